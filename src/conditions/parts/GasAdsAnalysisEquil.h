// The equilibration options of the analysis conditions: a table of up to ten equilibration intervals
// by pressure range, the high-pressure delay, and the equilibration method with its value.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "conditions/ConditionsDescriptions.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/CoordSubset.h"

class CReportDataItemBase;
class CReportPageData;

namespace NGasAdsAnalysisEquil {
// One range: the interval (s) that applies up to (adsorption) or down to (desorption) the pressure.
struct SEquil {
  uint16_t interval = 5;
  double pressure = 1.0;
  bool operator==(const SEquil& other) const = default;
};
}  // namespace NGasAdsAnalysisEquil

class CGasAdsAnalysisEquil : public CDataContainer, public CLinkSubsetOptions {
 public:
  enum EAnalysisMethod : uint16_t { kFixedInterval = 0 };
  static constexpr uint8_t kVersion = 3;
  static constexpr uint16_t kMaxEntries = 10;
  static constexpr uint16_t kDefaultInterval = 5;

  explicit CGasAdsAnalysisEquil(CCoordSubset* owner = nullptr) : CLinkSubsetOptions(owner) {
    RegisterConditionsDescriptions();
    CGasAdsAnalysisEquil::SetDefaults();
  }

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  // A count above ten fails the read.
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  bool ReadRecord(std::istream& in) override { return ReadMembers(in); }
  bool WriteRecord(std::ostream& out) override { return WriteMembers(out); }

  uint16_t GetEntryCount() const { return m_count; }
  // Entries beyond the table answer the default entry.
  uint16_t GetInterval(uint16_t index) const { return Entry(index).interval; }
  double GetPressureLimit(uint16_t index) const { return Entry(index).pressure; }
  uint16_t GetHighPressureDelay() const { return m_highPressureDelay; }
  void SetSingleInterval(uint16_t seconds);
  void SetFixedInterval(uint16_t seconds) { SetSingleInterval(seconds); }
  void SetHighPressureDelay(uint16_t seconds) { m_highPressureDelay = seconds; }
  uint16_t GetMethod() const { return m_method; }
  void SetMethod(uint16_t method) { m_method = method; }
  uint16_t GetMethodValue() const { return m_methodValue; }
  void SetMethodValue(uint16_t value) { m_methodValue = value; }
  // False for an index at or beyond the count.
  bool SetEntry(uint16_t index, NGasAdsAnalysisEquil::SEquil entry);
  // The members the equilibration form binds its fields to.
  uint16_t* FirstIntervalMember() { return &m_table[0].interval; }
  uint16_t* HighPressureDelayMember() { return &m_highPressureDelay; }
  uint16_t* MethodMember() { return &m_method; }
  uint16_t* MethodValueMember() { return &m_methodValue; }

  // Edits of the interval table; each answers false and changes nothing when the table's rules
  // forbid it (full table, last entry, index out of range).
  bool AppendEntry();
  bool InsertEntry(uint16_t index);
  bool DeleteEntry(uint16_t index);
  // Leaves the single default entry.
  void ClearEntries() { SetSingleInterval(kDefaultInterval); }
  // The pressures rise strictly to one maximum and then fall strictly.
  static bool IsValidPressureSequence(const std::vector<double>& pressures);
  // Whether the pressure column stays valid with the value at the index.
  bool AcceptsPressure(uint16_t index, double pressure) const;

  // The equilibration section of the conditions report; answers the last item added.
  CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* previous, bool absolute,
                                      bool showTitle) const;

 private:
  const NGasAdsAnalysisEquil::SEquil& Entry(uint16_t index) const;
  bool HasCapability(uint32_t id) const;

  uint16_t m_count = 1;
  std::array<NGasAdsAnalysisEquil::SEquil, kMaxEntries> m_table{};
  uint16_t m_highPressureDelay = 600;
  uint16_t m_method = kFixedInterval;
  uint16_t m_methodValue = 10;
};

// Display text of an equilibration method; 3433 for an unknown one.
uint32_t EquilibrationMethodText(uint16_t method);
