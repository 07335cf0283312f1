// The SPC report types of an SPC options file: the tabular report (subset 582, report id 3000) and the
// twelve chart sets (subsets 583 to 594, report ids 3001 to 3012), and the names of SPC files.
#pragma once

#include <array>
#include <cstdint>
#include <set>

#include "reports/framework/types/ReportTypeBase.h"
#include "reports/render/graph/GraphAxisOptions.h"
#include "reports/spc/SPCControlData.h"

class CBaseSPCVariable;
class CReportPageData;
class CSPCAllData;
class CSPCReportOpt;
class CSPCSampleList;

// The folder of directory record 21, where SPC files are kept.
CFileSpec GetSpcFolder();
// The SPC data file of a program family: the program file's name, "SPC" (for families 4, 7 and 6 also
// "_" and the family's text) and ".SPC", in the folder of directory kind 21.
CFileSpec GetSpcFileSpec(int programFamily);

// The base of the SPC report types: a subset of its options' file whose parts are emitted from the
// collected records of the options, outside the sample report run.
class CSPCReport : public CReportTypeBase {
 public:
  static constexpr int32_t kFeatureFlag = 13;

  // A report type of its own file (the subclass reads its record), or held by the SPC options.
  CSPCReport(const CFileSpec& path, int hubMode, int kind);
  CSPCReport(CCoordSubset* owner, int kind);

  uint16_t GetPartCount() const override { return 1; }
  // The display name; a type of several parts names each.
  virtual CStr GetPartName(uint16_t part) const;
  // Emits part onto the page from the collected records.
  virtual void EmitPart(uint16_t part, const CSPCAllData& data, const CSPCSampleList& samples,
                        CReportPageData& page) = 0;

  int GetKind() const { return m_kind; }
  // The owning options; none for a type of its own file.
  CSPCReportOpt* GetOptions() const;
  // The options' variable of the id; none when the options do not list it (or id 0).
  const CBaseSPCVariable* FindVariable(uint16_t id) const;
  // The name in a form of the listed variable of the id, else that of id 0, else empty.
  CStr GetVariableName(uint16_t id, int form) const;

 protected:
  // A record of version 1 without a body (as the first releases of these types wrote it) reads as the
  // defaults; true when the archive held such a record.
  bool ReadAsBodylessRecord(CDataArchive& archive, uint8_t version);

 private:
  int m_kind;
};

// Record version 1: u16 row order, u32 id count, the ids ascending. A count above 10,000,000 or beyond
// the bytes left fails; repeated ids collapse.
class CSPCTabularReport : public CSPCReport {
 public:
  static constexpr uint16_t kSubsetType = 582;
  static constexpr int kReportTypeId = 3000;
  static constexpr uint32_t kNameId = 2323;
  static constexpr uint32_t kEditorTemplateId = 1141;
  // Ids read beyond this count fail the record.
  static constexpr uint32_t kMaxStoredIds = 10000000;
  static constexpr size_t kVariablesPerPart = 4;

  CSPCTabularReport(const CFileSpec& path, int hubMode, int kind) : CSPCReport(path, hubMode, kind) { InitFromFile(); }
  CSPCTabularReport(CCoordSubset* owner, int kind) : CSPCReport(owner, kind) {}

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  int GetReportTypeId() const override { return kReportTypeId; }
  int GetOptionsTemplateId() const override { return static_cast<int>(kEditorTemplateId); }
  CHVEditor* MakeOptionsEditor(platform::win::Hwnd parent) override;
  CStr GetTypeKey() const override { return u"CSPCTabularReport"; }
  CStr GetDisplayName() const override { return CStr::CStrFromId(kNameId); }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CSPCTabularReport(owner, GetKind()); }

  // One part for an "*.XLS" file destination, else one per four shown variables.
  uint16_t GetPartCount() const override;
  CStr GetPartName(uint16_t part) const override;
  void EmitPart(uint16_t part, const CSPCAllData& data, const CSPCSampleList& samples, CReportPageData& page) override;

  // The selected ids that the options' variable list holds, ascending.
  std::vector<uint16_t> GetShownIds() const;
  // 1: rows by sample file name; 0: by analysis date.
  uint16_t GetRowOrder() const { return m_rowOrder; }
  void SetRowOrder(uint16_t order) { m_rowOrder = order; }
  uint16_t& RowOrder() { return m_rowOrder; }
  // The variables shown as columns, ascending.
  const std::set<uint16_t>& GetSelectedIds() const { return m_selected; }
  void SelectId(uint16_t id) { m_selected.insert(id); }
  void UnselectId(uint16_t id) { m_selected.erase(id); }

 private:
  uint16_t m_rowOrder = 0;
  std::set<uint16_t> m_selected;
};

// Record version 1: u16 chart kind, u16 x kind, u16 x variable, the x-axis options record, 3 x u16 y
// variables, the three y-axis options records, the three control-settings records.
class CSPCGraphSet : public CSPCReport {
 public:
  static constexpr uint16_t kFirstSubsetType = 583;
  static constexpr uint16_t kLastSubsetType = 594;
  static constexpr int kFirstReportTypeId = 3001;
  static constexpr uint32_t kNameId = 2298;
  static constexpr uint32_t kEditorTemplateId = 1140;
  static constexpr size_t kYCount = 3;

  enum ECalcType : uint16_t { kRegression = 0, kControl = 1 };

  // The chart set of a subset type 583 to 594.
  CSPCGraphSet(const CFileSpec& path, int hubMode, int kind, uint16_t subsetType);
  CSPCGraphSet(CCoordSubset* owner, int kind, uint16_t subsetType);

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t GetSubsetType() const override { return m_subsetType; }
  int GetReportTypeId() const override;
  // 1 to 12 by the subset type; 0 for another type.
  int GetOrdinal() const;
  int GetOptionsTemplateId() const override { return static_cast<int>(kEditorTemplateId); }
  CHVEditor* MakeOptionsEditor(platform::win::Hwnd parent) override;
  CStr GetTypeKey() const override { return u"CSPCGraphSet"; }
  // The charted names, " vs. " the x variable for regression charts, and the duplicate number.
  CStr GetDisplayName() const override;
  // "SPC Chart Set" and the ordinal: the display name comes from the settings that the record holds.
  CStr GetRecordName() const override;
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override {
    return new CSPCGraphSet(owner, GetKind(), m_subsetType);
  }
  void EmitPart(uint16_t part, const CSPCAllData& data, const CSPCSampleList& samples, CReportPageData& page) override;

  // Same object, or the same y variables and either this a control set or the same x variable.
  bool IsEquivalent(const CSPCGraphSet& other) const;

  uint16_t GetChartKind() const { return m_chartKind; }
  void SetChartKind(uint16_t kind) { m_chartKind = kind; }
  bool IsControlChart() const { return m_chartKind == kControl; }
  // An x kind of NSPC::ESort.
  uint16_t GetXKind() const { return m_xKind; }
  void SetXKind(uint16_t kind) { m_xKind = kind; }
  uint16_t GetXVariable() const { return m_xVariable; }
  void SetXVariable(uint16_t id) { m_xVariable = id; }
  // Slot i of 0 to 2; 0 leaves the slot empty.
  uint16_t GetYVariable(size_t i) const { return m_yVariables[i]; }
  void SetYVariable(size_t i, uint16_t id) { m_yVariables[i] = id; }
  bool HasYVariable() const { return m_yVariables[0] != 0 || m_yVariables[1] != 0 || m_yVariables[2] != 0; }
  CGraphAxisOptions& GetXAxis() { return m_xAxis; }
  const CGraphAxisOptions& GetXAxis() const { return m_xAxis; }
  CGraphAxisOptions& GetYAxis(size_t i) { return m_yAxes[i]; }
  const CGraphAxisOptions& GetYAxis(size_t i) const { return m_yAxes[i]; }
  CSPCControlData& GetControlData(size_t i) { return m_control[i]; }
  const CSPCControlData& GetControlData(size_t i) const { return m_control[i]; }
  // The editors bind these.
  uint16_t& ChartKind() { return m_chartKind; }
  uint16_t& XKind() { return m_xKind; }
  uint16_t& XVariable() { return m_xVariable; }
  uint16_t& YVariable(size_t i) { return m_yVariables[i]; }
  // 0 when no other chart set of the options has equal settings, else its rank among them; not stored.
  uint16_t GetDuplicateNumber() const { return m_duplicate; }
  void SetDuplicateNumber(uint16_t number) { m_duplicate = number; }

 private:
  void EmitControlCharts(const CSPCAllData& data, CReportPageData& page);
  void EmitRegressionCharts(const CSPCAllData& data, CReportPageData& page);
  // The set y slots that the options list; each one missing adds error 3725.
  std::vector<size_t> TakeChartedSlots();
  void EmitErrors(CReportPageData& page);

  uint16_t m_subsetType;
  uint16_t m_chartKind = kRegression;
  uint16_t m_xKind = 1;
  uint16_t m_xVariable = 0;
  CGraphAxisOptions m_xAxis{DGeneric()};
  std::array<uint16_t, kYCount> m_yVariables{};
  std::array<CGraphAxisOptions, kYCount> m_yAxes{CGraphAxisOptions(DGeneric()), CGraphAxisOptions(DGeneric()),
                                                 CGraphAxisOptions(DGeneric())};
  std::array<CSPCControlData, kYCount> m_control{};
  uint16_t m_duplicate = 0;
};
