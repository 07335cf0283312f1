// The dosing options of the analysis conditions: up to ten dosing entries (a relative pressure with a
// dose amount or an alternate value), the low-pressure dose settings, and the compact-layout values
// the editor keeps in memory only.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/CoordSubset.h"

class CReportDataItemBase;
class CReportPageData;

class CGasAdsDoseOptEntry : public CDataContainer {
 public:
  enum EDoseType : uint16_t { DoseTypeAmount = 0, DoseTypeAlternate = 1 };
  static constexpr uint8_t kVersion = 2;
  static constexpr double kDefaultPressure = 0.1;
  static constexpr double kDefaultAlternate = 10.0;

  CGasAdsDoseOptEntry() { CGasAdsDoseOptEntry::SetDefaults(); }

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  // The line of the dosing list; with absolute set an amount entry shows its pressure × 1000 as an
  // absolute pressure.
  CStr FormatEntryLine(bool absolute) const;

  DPressureRel GetPressure() const { return m_pressure; }
  DDoseIncrement GetDoseAmount() const { return m_doseAmount; }
  double GetAlternateValue() const { return m_alternate; }
  uint16_t GetDoseType() const { return m_doseType; }
  void SetPressure(double value) { m_pressure = DPressureRel(value); }
  void SetDoseAmount(double value) { m_doseAmount = DDoseIncrement(value); }
  void SetAlternateValue(double value) { m_alternate = value; }
  void SetDoseType(uint16_t type) { m_doseType = type; }

 private:
  DPressureRel m_pressure;
  DDoseIncrement m_doseAmount;
  double m_alternate = kDefaultAlternate;
  uint16_t m_doseType = DoseTypeAmount;
};

// Text of a dose type; 3433 for an unknown one.
uint32_t DoseTypeText(uint16_t type);

class CGasAdsDoseOpt : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr uint8_t kVersion = 2;
  static constexpr uint16_t kMaxEntries = 10;

  explicit CGasAdsDoseOpt(CCoordSubset* owner = nullptr);
  CGasAdsDoseOpt(const CGasAdsDoseOpt& other);
  CGasAdsDoseOpt& operator=(const CGasAdsDoseOpt& other);

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  bool ReadRecord(std::istream& in) override { return ReadMembers(in); }
  bool WriteRecord(std::ostream& out) override { return WriteMembers(out); }

  void ClearEntries();
  uint16_t GetEntryCount() const { return m_count; }
  // Null at or beyond the count.
  CGasAdsDoseOptEntry* GetEntry(uint16_t index) const { return index < m_count ? m_entries[index].get() : nullptr; }
  // False (the entry dropped) when the table is full or the index is beyond the count.
  bool InsertEntry(std::unique_ptr<CGasAdsDoseOptEntry> entry, uint16_t index);
  // False when the index is not below the count.
  bool RemoveEntry(uint16_t index);
  // Length of the leading run whose pressures do not fall.
  uint16_t CountAscendingEntries() const;

  // The dosing section of the conditions report; with absolute set the pressures are listed as
  // absolute pressures (the stored value × 1000). Answers the last table placed.
  CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* previous, bool showTitle,
                                      bool absolute = false) const;

  uint16_t m_lowPressureFlag = 0;
  double m_lowPressureAmount = 0.01;
  double m_lowPressureLower = 0.0;
  double m_lowPressureUpper = 999.0;
  // Values of the compact layout; not stored.
  uint16_t m_compactFlag1 = 0;
  uint16_t m_compactFlag2 = 0;
  double m_compactAmount1 = 0.01;
  double m_compactAmount2 = 25.0;
  double m_compactPressure = 5.0;
  double m_compactNumber = 5.0;

 private:
  void SetLowPressureDefaults();

  uint16_t m_count = 0;
  std::array<std::unique_ptr<CGasAdsDoseOptEntry>, kMaxEntries> m_entries;
};
