// The centre line and the control limits of one charted variable. Record version 1: u16 limit kind,
// u16 centre kind, f64 centre, f64 n, f64 upper limit, f64 lower limit.
#pragma once

#include <cstdint>

#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/DataContainer.h"

class CSPCControlData : public CDataContainer {
 public:
  enum ELimit : uint16_t { kNoLimits = 0, kSigmaLimits = 1, kStoredLimits = 2 };
  enum ECenter : uint16_t { kNoCenter = 0, kMeanCenter = 1, kStoredCenter = 2 };

  static constexpr uint64_t kBodyBytes = 2 + 2 + 4 * 8;

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  bool operator==(const CSPCControlData& other) const;

  uint16_t GetLimitKind() const { return m_limitKind; }
  uint16_t GetCenterKind() const { return m_centerKind; }
  void SetLimitKind(uint16_t kind) { m_limitKind = kind; }
  void SetCenterKind(uint16_t kind) { m_centerKind = kind; }
  // The stored centre and limits are unitless, compared with the chart's display values.
  double GetCenter() const { return m_center.GetValue(); }
  double GetSigmaFactor() const { return m_sigma.GetValue(); }
  double GetUpperLimit() const { return m_upper.GetValue(); }
  double GetLowerLimit() const { return m_lower.GetValue(); }
  void SetValues(double center, double sigma, double upper, double lower);
  // The fields of the control-settings dialog edit these in place.
  uint16_t& LimitKind() { return m_limitKind; }
  uint16_t& CenterKind() { return m_centerKind; }
  DGeneric& Center() { return m_center; }
  DNSigma& SigmaFactor() { return m_sigma; }
  DGeneric& UpperLimit() { return m_upper; }
  DGeneric& LowerLimit() { return m_lower; }

 private:
  uint16_t m_limitKind = kNoLimits;
  uint16_t m_centerKind = kNoCenter;
  DGeneric m_center;
  DNSigma m_sigma;
  DGeneric m_upper;
  DGeneric m_lower;
};
