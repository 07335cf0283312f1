// The scaling of one graph axis that report types keep among their options: automatic, or a fixed
// minimum and maximum, and the choice between a linear and a logarithmic scale.
#pragma once

#include <cstdint>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

enum ELogLinearAxis : uint16_t { kAxisLinear = 0, kAxisLogarithmic = 1 };

// The display text of a scale value; values other than the two scales get the no-value text.
CStr GetLogLinearAxisText(uint16_t value);

class CGraphAxisOptions : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;

  CGraphAxisOptions() = default;
  explicit CGraphAxisOptions(const TFormattedNumeric<double>& limits);
  CGraphAxisOptions(const CGraphAxisOptions& other);
  CGraphAxisOptions& operator=(const CGraphAxisOptions& other);
  ~CGraphAxisOptions() override = default;

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  bool IsAutomatic() const { return m_automatic != 0; }
  uint16_t GetAutomaticFlag() const { return m_automatic; }
  void SetAutomatic(bool automatic) { m_automatic = automatic ? 1 : 0; }
  const TFormattedNumeric<double>& GetMinimum() const { return m_minimum; }
  const TFormattedNumeric<double>& GetMaximum() const { return m_maximum; }
  // The fields of an axis sub-editor edit the three in place.
  uint16_t& AutomaticFlag() { return m_automatic; }
  TFormattedNumeric<double>& Minimum() { return m_minimum; }
  TFormattedNumeric<double>& Maximum() { return m_maximum; }
  void SetMinimum(double value) { m_minimum.SetValue(value); }
  void SetMaximum(double value) { m_maximum.SetValue(value); }
  // The stored scale value; it may be outside the two scales when a record held another.
  uint16_t GetScale() const { return m_scale; }
  void SetScale(uint16_t scale) { m_scale = scale; }
  uint16_t& Scale() { return m_scale; }
  // Whose meaning lies with the owning report type; not stored.
  uint8_t GetFlag() const { return m_flag; }
  void SetFlag(uint8_t flag) { m_flag = flag; }

 private:
  uint16_t m_automatic = 1;
  TFormattedNumeric<double> m_minimum;
  TFormattedNumeric<double> m_maximum;
  uint16_t m_scale = kAxisLinear;
  uint8_t m_flag = 1;
};
