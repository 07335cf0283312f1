// The degas step table: up to five heating steps, each a soak temperature, one ramp rate per heater
// kind and a soak time; the table's kind selects the ramp rate that is shown and reported.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>

#include "conditions/ConditionsDescriptions.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

class CReportDataItemBase;
class CReportPageData;

class CDegasTableEntry : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 5;

  CDegasTableEntry() = default;

  void SetDefaults() override { *this = CDegasTableEntry(); }
  uint8_t GetVersion() const override { return kVersion; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  // The ramp rate of a table kind; null for kinds without one (5 and above).
  TFormattedNumeric<double>* RampRateOfKind(int16_t kind);
  const TFormattedNumeric<double>* RampRateOfKind(int16_t kind) const;

  DSoakTemp m_soakTemperature;
  DOXRampRate m_preparationUnitRate;
  DKTRampRate m_degasUnitRate;
  DHeatingMantleRampRate m_mantleRate;
  DPrepRampRate m_preparationRate;
  UISoakTime m_soakTime;
};

class CDegasTable : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 3;
  static constexpr uint16_t kMaxSteps = 5;

  explicit CDegasTable(int16_t kind = 3) : m_kind(kind) { RegisterConditionsDescriptions(); }

  // One default step.
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  // A count above five fails the read.
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  bool ReadRecord(std::istream& in) override { return ReadMembers(in); }
  bool WriteRecord(std::ostream& out) override { return WriteMembers(out); }

  uint16_t GetCount() const { return m_count; }
  // No step in use; the steps keep their values.
  void Empty() { m_count = 0; }
  // Null at or beyond the count.
  CDegasTableEntry* GetEntry(uint16_t index) { return index < m_count ? &m_steps[index] : nullptr; }
  const CDegasTableEntry* GetEntry(uint16_t index) const { return index < m_count ? &m_steps[index] : nullptr; }
  int16_t GetKind() const { return m_kind; }
  void SetKind(int16_t kind) { m_kind = kind; }
  // False (nothing changed) on a full table or an index beyond the count.
  bool InsertEntry(const CDegasTableEntry& step, uint16_t index);
  // False when the index is not below the count.
  bool RemoveEntry(uint16_t index);
  void CopyFrom(const CDegasTable& other);

  // The steps as a four-column report table titled with the text; answers the table.
  CReportDataItemBase* AddReportRows(CReportPageData* page, CReportDataItemBase* previous, const CStr& title) const;

 private:
  uint16_t m_count = 0;
  std::array<CDegasTableEntry, kMaxSteps> m_steps{};
  int16_t m_kind;
};
