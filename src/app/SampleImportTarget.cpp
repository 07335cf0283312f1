/*
 * Spreads an imported foreign record over the parts of one sample: its information, analysis
 * conditions, collected data and report options. Each part is looked up on the sample when needed
 * and skipped when it is absent. The parts calls fill information, conditions and report
 * selections, the collected calls bring in the measured data, and FinishImport comes last because
 * it recomputes the points and converts their selections. Every route to the collected data goes
 * through PreparedCollectedData, which first gives it the current report types and, on request,
 * the analysis conditions.
 */
#include "app/SampleImportTarget.h"

#include <fstream>
#include <vector>

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/types/ReportListFace.h"
#include "reports/framework/types/ReportTypeFace.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/PointRangeReport.h"

namespace {

constexpr size_t kOlderTextOffset = 104;
constexpr size_t kOlderBlockOffset = 202;
// Where an older record holds the block of its analysis conditions, and its byte 201.
constexpr size_t kSiConditionsBlock = 656, kSkConditionsBlock = 655, kSmConditionsBlock = 612;
constexpr size_t kConditionsByte = 201;
constexpr size_t kSmHardSphereDiameter = 232;
// Kinds of older records: 4 holds entered relative pressures.
constexpr uint8_t kEnteredKind = 4;

// Any code other than 0 and 1 becomes "OTH", so an unknown code still yields a name.
CStr SkGasName(uint8_t code) { return CStr(code == 0 ? u"N2" : code == 1 ? u"Kr" : u"OTH"); }

}  // namespace

// The cast gives null both when the sample has no conditions and when they are of another class,
// so callers must test the result.
CGasAdsAnalysisCond* CSampleImportTarget::Conditions() const {
  return dynamic_cast<CGasAdsAnalysisCond*>(m_sample.GetAnalysisConditions());
}

CReportOptionsSubset* CSampleImportTarget::ReportOptions() const {
  return dynamic_cast<CReportOptionsSubset*>(m_sample.GetReportOptions());
}

// The collected data is left alone here; ImportCollectedKvx fills it and hands it the conditions
// set by this call.
void CSampleImportTarget::ImportKvxParts(CStr& errors, const CRecordBlock& record) {
  if (CGasAdsSmpInfo* info = m_sample.GetGasAdsSmpInfo()) info->FillFromKvxRecord(record);
  if (CGasAdsAnalysisCond* conditions = Conditions()) conditions->SetFromKvxRecord(errors, record);
  if (CReportOptionsSubset* options = ReportOptions()) options->ImportSelectionFromKvx(record);
}

void CSampleImportTarget::ImportHighPressureParts(CStr& errors, const NZerith::SData& data) {
  if (CGasAdsSmpInfo* info = m_sample.GetGasAdsSmpInfo()) info->FillFromHIshData(data);
  if (CGasAdsAnalysisCond* conditions = Conditions()) {
    conditions->GetAnalysisAdsorptive().SetImportedGasFromIsothermFile(errors, data.m_gasName, data.m_molarMass, true);
    CGasAdsAnalysisCond::SHishConditions hish;
    // The record holds the cold volume at index 0 and the warm one at index 1, the reverse of the
    // order GetConditionsFreeSpaceVolumes answers in.
    hish.warmFreeSpace = data.m_heliumFreeVolume[1];
    hish.coldFreeSpace = data.m_heliumFreeVolume[0];
    hish.saturationPressure = data.m_po;
    hish.temperature = data.m_analysisTemperature;
    conditions->SetFromHishRecord(hish);
  }
  // Unlike the other record kinds, this one brings in its measured data in the same call.
  if (CGasAdsCollectedData* collected = PreparedCollectedData(false)) collected->ImportHighPressureRecord(data);
  if (CReportOptionsSubset* options = ReportOptions())
    options->ImportSelectionFromHish(data.m_poValid != 0, data.GetPressureAtHighestPoint());
}

// The adsorptive takes the gas, the analysis conditions their block of the record, then the report options
// the text at 104, the block from 202 and the adsorptive's gas name.
void CSampleImportTarget::ImportOlderParts(CStr& errors, const SOlderImport& record) {
  const CRecordBlock block = record.Block();
  if (CGasAdsSmpInfo* info = m_sample.GetGasAdsSmpInfo()) {
    if (record.m_kind == EForeignKind::Si) info->FillFromSiRecord(block);
    if (record.m_kind == EForeignKind::Sk) info->FillFromSkRecord(block);
    if (record.m_kind == EForeignKind::Sm) info->FillFromSmRecord(block);
  }
  CGasAdsAnalysisCond* conditions = Conditions();
  if (conditions) {
    CAdsorptiveDataSubset& gas = conditions->GetAnalysisAdsorptive();
    // Mode is 1 only for records with entered relative pressures: kind 4 gives 1, kind 3 gives 0.
    const uint16_t mode = record.RecordKind() == kEnteredKind ? 1 : 0;
    const double po = record.m_averagedValue;
    switch (record.m_kind) {
      case EForeignKind::Si:
        gas.SetImportedGasFromCodeA(errors, record.m_gasCode);
        conditions->SetFromGasdatRecord(errors, mode, block.From(kSiConditionsBlock), po, record.RecordKind(),
                                        block.U8(kConditionsByte) != 0);
        break;
      case EForeignKind::Sk:
        gas.SetImportedGasByName(errors, SkGasName(record.m_gasCode));
        conditions->SetFromOthRecord(errors, mode, block.From(kSkConditionsBlock), po);
        break;
      case EForeignKind::Sm:
        gas.SetImportedGasFromCodeB(errors, record.m_gasCode, static_cast<double>(block.F32(kSmHardSphereDiameter)));
        conditions->SetFromGasdatmRecord(errors, mode, block.From(kSmConditionsBlock), po);
        break;
      default: break;
    }
  }
  // Called only for its effect: it passes the conditions filled above to the collected data, so it
  // must stay after the switch. ImportCollectedOlder relies on this and does not pass them again.
  PreparedCollectedData(true);
  CReportOptionsSubset* options = ReportOptions();
  if (!options) return;
  // The text takes 202 - 104 = 98 bytes, offsets 104 to 201, and ends where the option block
  // begins.
  const CStr text = CStr::FromAnsi(block.Text(kOlderTextOffset, kOlderBlockOffset - kOlderTextOffset));
  // Read after the switch so that it is the imported gas's name; it is empty when the sample has
  // no such conditions.
  const CStr gasName = conditions ? conditions->GetAnalysisAdsorptive().GetGasName() : CStr();
  if (record.m_kind == EForeignKind::Sm)
    options->ImportSelectionFromExtendedRecord(text, block.From(kOlderBlockOffset), gasName);
  else
    options->ImportSelectionFromBasicRecord(text, block.From(kOlderBlockOffset), gasName);
}

// Warm volume first, then cold; both are 0 without analysis conditions.
std::array<double, 2> CSampleImportTarget::GetConditionsFreeSpaceVolumes() const {
  const CGasAdsAnalysisCond* conditions = Conditions();
  if (!conditions) return {0.0, 0.0};
  return {conditions->GetFreeSpace().GetWarmVolume(), conditions->GetFreeSpace().GetColdVolume()};
}

void CSampleImportTarget::SetStatus(uint16_t status) { m_sample.SetStatus(status); }

// Null when the sample has no collected data. The report types are rebuilt from the options' list
// on each call, so repeated calls replace them instead of adding to them.
CGasAdsCollectedData* CSampleImportTarget::PreparedCollectedData(bool withConditions) const {
  CGasAdsCollectedData* collected = m_sample.GetCollectedData();
  if (!collected) return nullptr;
  if (CReportOptionsSubset* options = ReportOptions()) {
    std::vector<uint16_t> types;
    const CReportListFace& list = options->GetReportListFace();
    for (int i = 0; i < list.GetCount(); ++i)
      if (const CReportTypeFace* type = list.GetAt(i)) types.push_back(static_cast<uint16_t>(type->GetReportTypeId()));
    collected->GetPressureTable().GetPointTable().SetReportTypes(std::move(types));
  }
  if (CGasAdsAnalysisCond* conditions = Conditions(); conditions && withConditions)
    collected->SetAnalysisConditions(conditions->GetPoAndT(), conditions->GetFreeSpace(),
                                     &conditions->GetAnalysisAdsorptive(), 0.0);
  return collected;
}

void CSampleImportTarget::ImportCollectedKvx(const CRecordBlock& record) {
  if (CGasAdsCollectedData* collected = PreparedCollectedData(true)) collected->ImportKvxRecord(record);
}

void CSampleImportTarget::ImportCollectedOlder(const SOlderImport& record) {
  if (CGasAdsCollectedData* collected = PreparedCollectedData(false)) collected->ImportOlderRecord(record);
}

// The collected data recomputes its points; the point selections of the record become the ranges of the
// report options' report types.
void CSampleImportTarget::FinishImport() {
  CGasAdsCollectedData* collected = PreparedCollectedData(false);
  if (!collected) return;
  // The points are recomputed before the selections are turned into ranges, so the conversion
  // works on the table as it stands after the import.
  collected->RecomputePoints();
  CReportOptionsSubset* options = ReportOptions();
  if (!options) return;
  CReportListFace& list = options->GetReportListFace();
  // The lookup answers null for a report type that is not in the list or whose report has no point
  // ranges.
  collected->GetPressureTable().ConvertPointSelections(
      [&list](uint16_t id) { return dynamic_cast<CPointRangeReport*>(list.FindByReportTypeId(id)); }, true);
}

// Answers the parser's count. A 0 can also mean that the sample has no collected data, which adds
// no error text, or that the file did not open, which adds text 1794. The stream is tested before
// the data type is set to manual, so an unreadable file leaves the sample information as it was.
int CSampleImportTarget::ImportTextTable(CStr& errors, const CFileSpec& file) {
  CGasAdsCollectedData* collected = PreparedCollectedData(true);
  if (!collected) return 0;
  std::ifstream in(file.GetFullPath().ToUtf8(), std::ios::binary);
  if (!in) {
    errors += CStr::CStrFromId(1794);
    return 0;
  }
  if (CGasAdsSmpInfo* info = m_sample.GetGasAdsSmpInfo()) info->SetDataType(kDataManual);
  const int parsed = collected->ImportIsothermText(in, &file);
  // Points are recomputed only when the parser reports a positive count.
  if (parsed > 0) collected->RecomputePoints();
  return parsed;
}
