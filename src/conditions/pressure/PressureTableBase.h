// The persistent table of pressure points that target and collected pressure tables share: the points
// with their report assignments, the absolute flag, the expansion of targets into the list the
// instrument receives, and the (x, y) points of two columns.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "conditions/pressure/PressureData.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "gas/massspec/MassSpecList.h"
#include "gas/models/HVPoint.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/containers/DynamicTable.h"
#include "reports/framework/types/ReportListFace.h"

// The assignment face of a table: which report column is being looked at, and a marker byte. Counts
// and indexes are 32-bit in memory whatever width a stored form gives them.
class CAssignmentTable {
 public:
  virtual ~CAssignmentTable() = default;
  // Whether point n is assigned in the current column (the default point outside the table).
  virtual bool IsAssignedAt(uint32_t index) const = 0;
  virtual void SetColumn(uint16_t column) { m_column = column; }
  virtual uint32_t GetCount() const = 0;

  uint16_t GetColumn() const { return m_column; }
  uint8_t GetAssignmentMarker() const { return m_marker; }

 protected:
  uint16_t m_column = 0;
  uint8_t m_marker = 1;
};

// One step of a target table as the expansion reads it.
struct STargetStep {
  double start = 0.0;      // pressure the range starts from (used for the first point only)
  double target = 0.0;     // column 1
  double increment = 0.0;  // step between intermediate targets; 0 or less: none
  double dose = 0.0;       // dose increment while approaching the target
  uint16_t interval = 0;   // equilibration interval at the target (s)
};

// The four parallel lists the expansion fills, and the adsorption count.
struct SExpandedTargets {
  std::vector<DPressureAbs> absolute;
  std::vector<DPressureRel> relative;
  std::vector<DVolumeAds> dose;
  std::vector<DEquilibrationInterval> equilibration;
  uint16_t adsorptionCount = 0;
};

// The text format of the value's definition, made a width format and fitted to the value.
SNumberFormat FormatRangedNumber(const TFormattedNumeric<double>& number);

// Expands steps into targets: intermediate targets by increment towards each target, at most
// kMaxExpandedTargets in all (the analysis block's limit).
constexpr size_t kMaxExpandedTargets = 2000;
void ExpandTargetSteps(const std::vector<STargetStep>& steps, SExpandedTargets& out);

class CReportDataItemBase;
class CReportPageData;

// What a report asks of a pressure table section: a shown title, and for collected points whether
// pressures and details are listed.
struct SPressureReportOptions {
  uint8_t showTitle = 1;
  bool pressures = true;
  bool details = false;
};

class CPressureTableBase : public CDataContainer, public TDynamicTableBase<CPressureData, 0>, public CAssignmentTable {
 public:
  // Copies the report types of the list that accept point assignments.
  explicit CPressureTableBase(const CReportListFace* reports = nullptr);
  CPressureTableBase(const CPressureTableBase& other);
  CPressureTableBase& operator=(const CPressureTableBase& other);
  ~CPressureTableBase() override;

  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  // Sets the flag only while the table is empty; answers the flag in force.
  uint16_t SetAbsoluteIfEmpty(uint16_t flag);
  uint16_t GetAbsolute() const { return m_absolute; }
  void SetAbsolute(uint16_t flag) { m_absolute = flag; }
  bool IsRelative() const { return m_absolute == 0; }
  bool HasAbsolutePressures() const { return m_absolute != 0; }
  bool HasRelativePressures() const { return m_absolute == 0; }

  // Point n, or the default point outside the table.
  const CPressureData& GetEntry(uint32_t index) const {
    return index < m_elements.size() ? m_elements[index] : m_default;
  }
  // The stored table word: the absolute flag of the points (0: relative pressures).
  uint16_t GetTableWord() const { return m_absolute; }
  void SetTableWord(uint16_t word) { m_absolute = word; }
  // Copies everything, the report list included; self-assignment changes nothing.
  virtual void Assign(const CPressureTableBase& other);
  using TDynamicTableBase<CPressureData, 0>::Assign;

  void SetAssignmentMarker(uint8_t marker) { m_marker = marker; }
  virtual bool HasOwnFlag() const { return false; }
  // The member layout of stored table versions 3 and 4: each point followed by one byte.
  bool ReadRecordV3V4(std::istream& in);
  static SNumberFormat GetPrimaryFormat() { return SNumberFormat(8, 4); }
  static SNumberFormat GetSecondaryFormat() { return SNumberFormat(11, 9); }

  // AssignmentTable face.
  bool IsAssignedAt(uint32_t index) const override;
  void SetColumn(uint16_t column) override;
  uint32_t GetCount() const override { return static_cast<uint32_t>(m_elements.size()); }

  void SetAllAssignments(bool on);
  // Clears the points and appends (column value, column 4) for every point.
  void MakeCurvePoints(CHVPointList& points, int column) const;
  void ExpandTargets(SExpandedTargets& out) const;
  void ExpandAbsoluteTargets(std::vector<DPressureAbs>& absolute) const;

  // Drops the gases the given list lacks, then adds the reference entries of its gases that have a
  // positive first intensity.
  void SyncMassSpecGases(const CMassSpecList& gases, const CMassSpecList& reference);
  void SyncMassSpecGases(const CMassSpecList& gases);
  const CMassSpecList& GetMassSpecGases() const { return m_gases; }

  // The target table of the conditions report: start, increment, (dose, interval,) target. Without
  // options nothing is built and the previous item is answered.
  CReportDataItemBase* AddTargetPressureReport(CReportPageData* page, CReportDataItemBase* previous, bool absolute,
                                               bool withDosing, const SPressureReportOptions* options) const;
  // The collected points of a data report, in the columns the options choose.
  CReportDataItemBase* AddCollectedPressureReport(CReportPageData* page, CReportDataItemBase* previous, bool titleFlag,
                                                  const SPressureReportOptions* options) const;

  const CReportListFace* GetReportList() const { return m_reports.get(); }
  // Entry of a report type in the table's report list; -1 when absent or beyond bit 30.
  int FindReportEntry(int reportTypeId) const;

 protected:
  // Hook called by both readers after the points and the flag.
  virtual void OnAfterRead() {}
  // The stored form of one point; the point classes answer whether the stream is still good.
  virtual bool ReadPoint(std::istream& in, CPressureData& point);
  virtual bool ReadPointWithByte(std::istream& in, CPressureData& point);
  virtual bool WritePoint(std::ostream& out, const CPressureData& point) const;
  // What the expansion reads of point n.
  virtual STargetStep GetTargetStep(uint32_t index) const;

 protected:
  uint16_t m_absolute = 1;

 private:
  void CopyReportList(const CReportListFace* reports);
  // The stored points and the absolute flag; the older layout has one byte after every point.
  bool ReadPoints(std::istream& in, bool olderLayout);

  std::unique_ptr<CReportListFace> m_reports;
  CMassSpecList m_gases;
};

// The derived table, for the code that includes only this header.
#include "conditions/pressure/PressureTable.h"  // IWYU pragma: export
