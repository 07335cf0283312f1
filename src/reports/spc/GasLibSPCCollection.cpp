/*
 * Opens one sample file and gathers a value for each requested variable it can answer. The sample
 * becomes a data set, and the report types named by NeededReportTypes are run over it before any
 * value is read. Each variable goes first to PartValue, which reads sample information, analysis
 * conditions or collected data; one that belongs to a report type falls through to the types that
 * ran. Ids that are unknown or find no value are left out of the result, which is never a null
 * pointer.
 */
#include "reports/spc/GasLibSPCCollection.h"

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/framework/types/ReportType.h"
#include "reports/spc/GasLibSPCVariable.h"
#include "reports/spc/SPCValueSource.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

constexpr uint16_t kNewSampleStatus = 8;
constexpr int kReadOnlyMode = 2;

// The value of a variable of a part of the sample; false when the part has none.
bool PartValue(const CGasAdsSample& sample, const NGasLibSPC::SVariableDef& def, double& value) {
  const uint16_t id = def.id;
  if (def.source == NGasLibSPC::kSampleInformation) {
    const CGasAdsSmpInfo* info = sample.GetGasAdsSmpInfo();
    if (!info) return false;
    if (id == 100) {
      value = info->GetSampleMass().GetValue();
      return true;
    }
    // Ids 143 to 145 become parameters 0 to 2. The catalogue gives this source only to them and to
    // id 100, handled above, so the subtraction cannot wrap.
    const CUserParameter& parameter = info->GetUserParameters().GetAt(static_cast<uint16_t>(id - 143u));
    // A user parameter not in use delivers nothing.
    if (parameter.flag == 0) return false;
    value = parameter.value;
    return true;
  }
  if (def.source == NGasLibSPC::kAnalysisConditions) {
    const auto* conditions = dynamic_cast<const CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
    if (!conditions) return false;
    // The catalogue ties just 102, 103 and 104 to this part, so the last branch stands for 104; a
    // further id given this source would silently take the same value.
    if (id == 102)
      value = conditions->GetEquilibration().GetInterval(0);
    else if (id == 103)
      value = conditions->GetPreparation().m_evacuationRate;
    else
      value = conditions->GetPreparation().m_evacuationRatePerMinute;
    return true;
  }
  // Variables of report types end here with false, which sends the caller on to the report types.
  if (def.source != NGasLibSPC::kCollectedData) return false;
  const CGasAdsCollectedData* data = sample.GetCollectedData();
  if (!data) return false;
  // The free space's first value is the cold one, its second the warm one.
  switch (id) {
    case 101:
    case 134: value = data->GetFreeSpace().GetVolume(1); return true;
    case 135: value = data->GetFreeSpace().GetVolume(0); return true;
    case 105: value = data->GetAnalysisTemperature(); return true;
    case 106: value = data->GetPo(); return true;
    case 157: value = data->GetPortVolume(); return true;
    default: return false;
  }
}

}  // namespace

std::shared_ptr<CSPCData> CollectGasLibSPCData(const CFileSpec& file, const std::vector<uint16_t>& variables) {
  auto result = std::make_shared<CSPCData>(file);
  if (!file.FolderExists() || !file.FileExists()) return result;
  // Owns the sample. The data set and the report types below are reached through plain pointers
  // into it, so it is declared before them and destroyed after them.
  std::unique_ptr<CCoordSubset> opened = NewGasAdsSample(file, static_cast<EHVIState>(kReadOnlyMode));
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  if (!sample || !sample->IsLoaded() || sample->GetStatus() == kNewSampleStatus) return result;

  GADList list;
  list.Add(std::make_unique<GAD>(sample));
  list.GetAt(0)->Fill();

  // The needed types in their order; those that fail or are missing deliver nothing.
  auto* options = dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions());
  CReportListBase* types = options ? options->GetReportList() : nullptr;
  std::vector<const CSPCValueSource*> sources;
  for (int id : NGasLibSPC::NeededReportTypes(variables)) {
    auto* type = types ? dynamic_cast<CReportType*>(types->FindTypeById(id)) : nullptr;
    // A type joins the sources only after it has run over the filled data set, so GetSPCValue is
    // not asked of one that has not.
    if (!type || !type->DoInitReport(list, type->GetInstanceCount(list))) continue;
    if (const auto* source = dynamic_cast<const CSPCValueSource*>(type)) sources.push_back(source);
  }

  if (const CGasAdsSmpInfo* info = sample->GetGasAdsSmpInfo()) result->text = info->GetDescription();
  if (const CGasAdsCollectedData* data = sample->GetCollectedData()) result->time = data->GetStart().ToTime64();
  for (uint16_t id : variables) {
    const NGasLibSPC::SVariableDef* def = NGasLibSPC::FindVariable(id);
    if (!def) continue;
    double value = 0.0;
    bool found = PartValue(*sample, *def, value);
    // The first source that answers wins, so the order from NeededReportTypes decides between
    // types that answer for the same id.
    for (size_t i = 0; !found && def->source > 0 && i < sources.size(); ++i) found = sources[i]->GetSPCValue(id, value);
    // Stored only when found: an absent id means no value, which a stored 0.0 would hide.
    if (found) result->values[id] = value;
  }
  return result;
}
