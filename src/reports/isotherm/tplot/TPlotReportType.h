// The t-plot report type (id 105, subset 314): quantity adsorbed against statistical thickness over a
// thickness range, with micropore volume, micropore area and external surface area; its options and
// their record, the run over the data sets, its validation checks and its parts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/Equation.h"
#include "calc/TPlotCalc.h"
#include "calc/UserDefinedEquation.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/framework/types/ReportType.h"
#include "reports/isotherm/RunNotes.h"
#include "reports/spc/SPCValueSource.h"

class CReportGraphData;
class CReportLabelValueTable;
struct SReportCurve;

// DoInitReport fills m_calcs, m_failed and m_runFailed, and the result readers (GetResultValues,
// FailsValidation, GetSPCValue) go through GetCalc to what that run left. None of those three
// starts a calculation, so a run has to come first for them to answer with real figures.
class CTPlotReportType : public CReportType, public CSPCValueSource {
 public:
  // BuildCalcInput also uses this id to find the t-plot type attached to a data set, so it is a
  // lookup key as well as an identity.
  static constexpr int kReportTypeId = 105;
  static constexpr uint16_t kSubsetType = 314;
  static constexpr uint8_t kCurrentVersion = 5;
  // Both the cap on a run's data sets and the size of m_failed; the two must stay equal, because
  // the run writes m_failed by data set position without a further check.
  static constexpr int kMaxDataSets = 26;
  static constexpr uint32_t kOptionsTemplateId = 5149;
  // These values are positions in m_thickness, so their order has to match the initialiser there:
  // minimum, maximum, correction.
  enum TPlotEnum : int32_t { kMinThickness = 0, kMaxThickness = 1, kCorrection = 2 };
  // The underlying type is the same as that of m_areaSource, which stores one of these values as a
  // plain int16_t.
  enum TPlotTotAreaEnum : int16_t { kBetArea = 0, kLangmuirArea = 1, kEnteredArea = 2 };
  enum EPart : int { kErrorPart = -1, kTabularPart = 0, kGraphPart = 1 };

  static CStr ThicknessLabel(int32_t index);
  static CStr AreaSourceLabel(int32_t index);
  static CStr EquationLabel(int32_t index);

  explicit CTPlotReportType(CCoordSubset* owner);
  CTPlotReportType(const CFileSpec& path, int hubMode);
  ~CTPlotReportType() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"TPlotReportType"; }
  CStr GetDisplayName() const override;
  CStr GetReportTitle() const;
  int GetReportTypeId() const override { return kReportTypeId; }
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return kOptionsTemplateId; }
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CTPlotReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;
  void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const override;
  void MarkOldOptions(bool selected) override;

  // Run.
  bool IsPerDataSet() const override;
  // The options come from the t-plot type attached to the data set, while the choice of total
  // surface area comes from the object the call is made on; the two may be different objects.
  STPlotInput BuildCalcInput(const GAD& set) const;
  // A true answer does not mean that each data set was computed: a later one may have failed while
  // the run went on. Ask IsFailed or HasRunFailed for that.
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  // Data set i's calculation of the last run; the shared empty one (status 2) beyond it.
  const CTPlotCalc& GetCalc(size_t index) const;
  void GetResultValues(std::vector<std::pair<CStr, double>>& values, int dataSetIndex) override;
  // An index outside 0 to 25 answers false, and so does a data set the last run did not reach;
  // false alone is no proof that a result exists.
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  bool HasRunFailed() const { return m_runFailed != 0; }
  // SPC variables 110 (micropore area), 111 (external area), 116 (micropore volume) of data set 0.
  bool GetSPCValue(uint16_t variableId, double& value) const override;

  // Validation over data set 0 of the last run.
  CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList& list,
                                          CReportDataItemBase* after) override;
  // It doesn't use the list it is given; the answer rests on the calculations already held.
  bool FailsValidation(const GADList& list) const override;

  // Parts.
  uint16_t GetPartCount() const override { return static_cast<uint16_t>(PresentParts().size()); }
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  void AddResultRows(CReportLabelValueTable& table) const;
  CReportDataItemBase* EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor);
  CReportDataItemBase* EmitGraphPart(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor,
                                     bool hadPrevious);
  SReportCurve* AddDataSetCurve(CReportGraphData& graph, size_t i, int xAxis, int yAxis,
                                const SUnitAwareText& title) const;
  void FillDataSetCurves(SReportCurve& curve, size_t i) const;

  // Options.
  int32_t GetEquationType() const { return m_equationType; }
  // The value is stored unchecked; the fallback to Halsey happens when the equation is fetched, so
  // GetEquationType can still return an out-of-range number.
  void SetEquationType(int32_t type) { m_equationType = type; }
  // The equation of the selected type; Halsey for a value outside 0 to 5.
  Equation& GetThicknessEquation();
  const Equation& GetThicknessEquation() const;
  Equation& GetEquation(int32_t type);
  const Equation& GetEquation(int32_t type) const;
  CStr GetThicknessEquationName() const;
  CStr GetTotalAreaSourceText() const;
  CPlotData& GetPlotOptions() { return m_plot; }
  const CPlotData& GetPlotOptions() const { return m_plot; }
  // The remainder keeps each index inside the three values instead of reporting a bad one: 4 reads
  // entry 1 (the maximum), and -1, converted to the largest size_t, reads entry 0.
  double GetThicknessValue(int index) const { return m_thickness[static_cast<size_t>(index) % 3]; }
  void SetThicknessValue(int index, double value) { m_thickness[static_cast<size_t>(index) % 3] = value; }
  void SetThicknessRange(double minimum, double maximum);
  uint16_t GetShowTabular() const { return m_showTabular; }
  uint16_t GetShowGraph() const { return m_showGraph; }
  void SetShowTabular(uint16_t on) { m_showTabular = on; }
  void SetShowGraph(uint16_t on) { m_showGraph = on; }
  // The members the option faces bind their fields to.
  double* ThicknessData(int index) { return &m_thickness[static_cast<size_t>(index) % 3]; }
  // Like the other field bindings, this hands out the address of the member itself, so an edit
  // takes effect at once and the pointer lasts no longer than this object.
  uint16_t* ShowTabularData() { return &m_showTabular; }
  uint16_t* ShowGraphData() { return &m_showGraph; }
  // Returned by reference so that a field can write the choice directly. A value outside the three
  // of TPlotTotAreaEnum makes BuildCalcInput set no area at all.
  int16_t& GetAreaSourceData() { return m_areaSource; }
  int16_t GetAreaSource() const { return m_areaSource; }
  void SetAreaSource(int16_t source) { m_areaSource = source; }
  DSurfaceArea& GetEnteredArea() { return m_enteredArea; }
  const DSurfaceArea& GetEnteredArea() const { return m_enteredArea; }

 private:
  // GetPartCount takes the size of this list, building it afresh on each call, so the count
  // follows the current options.
  std::vector<int> PresentParts() const;

  // The initial type is Harkins-Jura, which differs from the Halsey fallback used for an unknown
  // type.
  int32_t m_equationType = CThicknessFunction::kHarkinsJura;
  // One object of each equation is kept at the same time, so changing the selected type leaves the
  // parameters of the others as they were.
  HalseyEquation m_halsey;
  HarkinsEquation m_harkins;
  CCarbonEquation m_carbon;
  BroekhoffDeBoerEquation m_broekhoff;
  UserDefinedEquation m_userDefined;
  KrukJaroniecSayariEquation m_kjs;
  CPlotData m_plot;
  // Minimum 3.5, maximum 5.0 and correction 1.0, in the order of TPlotEnum.
  std::array<double, 3> m_thickness{3.5, 5.0, 1.0};
  uint16_t m_showTabular = 1;
  uint16_t m_showGraph = 1;
  int16_t m_areaSource = kBetArea;
  // Enters the calculation when the source is kEnteredArea; with the other two sources
  // BuildCalcInput passes over it.
  DSurfaceArea m_enteredArea;

  // Position i belongs to data set i of the run's list. The vector can be shorter than the list,
  // as a run may stop after the first data set and takes 26 at most.
  std::vector<std::shared_ptr<CTPlotCalc>> m_calcs;
  // Set as soon as one data set fails and cleared when the next run starts; m_failed tells which
  // ones.
  uint8_t m_runFailed = 0;
  std::array<uint8_t, kMaxDataSets> m_failed{};
  CRunNotes m_notes;
};

// The legacy-options converter of the t-plot type: it fills the object it was made on.
class COldTPlotReportConverter : public COldReportConverter {
 public:
  explicit COldTPlotReportConverter(CTPlotReportType& type);
  void ConvertKvxRecord(const CStr& first, const CRecordBlock& record) override;
  void ConvertExtendedRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override;
  void ConvertBasicRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override;

 private:
  // A reference, not a copy: the type being filled must outlive its converter.
  CTPlotReportType& m_type;
};

void InstallTPlotReportType();
bool RegisterTPlotReportDescription();
