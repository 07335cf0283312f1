/*
 * Turns a gas-adsorption run into the nested Python values a user script receives, and builds the
 * job for one report part. SCreateGasScript has the report type compute the requested built-in
 * results in PrepareData, then CreateScript makes a CPyScript. Its constructor copies points,
 * sample facts, scans, results and imported pore data into plain structs, with MakeData handling
 * one data set. FillParameters later reads those copies alone and does not go back to the data set
 * list. PrepareData has to run before CreateScript, because the constructor reads the request list
 * and the finished results.
 */
#include "python/gasads/UDRGasScript.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "foundation/text/Format.h"
#include "gas/models/GasCompressibilityBase.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/types/ReportType.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/SampleInformation.h"

namespace NGasAds {

namespace {

constexpr uint32_t kPartPrefixText = 3063;
// Stands in for the ambient temperature when the collected data has no Po source to ask.
constexpr double kNoAmbientTemperature = 298.0;
constexpr int kDosedColumn = 2;

CPyValue FloatList(const std::vector<double>& values) {
  CPyValue list = CPyValue::List();
  list.Items().reserve(values.size());
  for (double v : values) list.Append(CPyValue::Float(v));
  return list;
}

// Scalars go in under their own names and the distribution under its label as a pair [x, y]. An
// entry that received no results gives an empty dict.
CPyValue ResultsDict(const SReportResults& results) {
  CPyValue dict = CPyValue::Dict();
  for (const auto& [key, value] : results.values) dict.Set(key, CPyValue::Float(value));
  if (!results.x.empty())
    dict.Set(results.label.ToUtf8(), CPyValue::List({FloatList(results.x), FloatList(results.y)}));
  return dict;
}

// Scripts read this list by position, so the order is a contract: 0 to 4 are the five point
// vectors, 5 the adsorption count, 6 and 7 the warm and cold free space, 8 the sample mass, 9 the
// description. Add new items at the end.
CPyValue IsothermList(const CPyScript::SData& data) {
  // A key MakeData did not set reads as 0.0, which keeps the later positions in place.
  const auto number = [&](const char* key) {
    const auto at = data.numbers.find(key);
    return at == data.numbers.end() ? 0.0 : at->second;
  };
  const auto text = data.texts.find("sample description");
  return CPyValue::List(
      {FloatList(data.relativePressures), FloatList(data.absolutePressures), FloatList(data.quantitiesAdsorbed),
       FloatList(data.quantitiesDosed), FloatList(data.compressibilityFactors), CPyValue::Int(data.adsorptionCount),
       CPyValue::Float(data.warmFreeSpace), CPyValue::Float(data.coldFreeSpace), CPyValue::Float(number("sample mass")),
       CPyValue::Str(text == data.texts.end() ? std::string() : text->second.ToUtf8())});
}

// Numbers and texts share one dict, so a key must not be used in both maps.
CPyValue InfoDict(const CPyScript::SData& data) {
  CPyValue dict = CPyValue::Dict();
  for (const auto& [key, value] : data.numbers) dict.Set(key, CPyValue::Float(value));
  for (const auto& [key, value] : data.texts) dict.Set(key, CPyValue::Str(value.ToUtf8()));
  return dict;
}

// Item k of each list belongs to scan record k, as AddScanRecords appends one value per key for
// each record. A data set without scans gives an empty dict.
CPyValue ScanDict(const CPyScript::SData& data) {
  CPyValue dict = CPyValue::Dict();
  for (const auto& [key, values] : data.scanNumbers) dict.Set(key, FloatList(values));
  for (const auto& [key, values] : data.scanIntegers) {
    CPyValue list = CPyValue::List();
    for (int64_t v : values) list.Append(CPyValue::Int(v));
    dict.Set(key, std::move(list));
  }
  for (const auto& [key, values] : data.scanFlags) {
    CPyValue list = CPyValue::List();
    for (bool v : values) list.Append(CPyValue::Bool(v));
    dict.Set(key, std::move(list));
  }
  return dict;
}

// The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined. Low
// 5 and high 1 give 4294967301.
int64_t Time64(uint32_t low, uint32_t high) { return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low); }

// The scan records' values under the module's keys; a record's fields in their stored order.
void AddScanRecords(const std::vector<SScanRecord>& records, CPyScript::SData& data) {
  if (records.empty()) return;
  auto& numbers = data.scanNumbers;
  auto& integers = data.scanIntegers;
  auto& flags = data.scanFlags;
  for (const SScanRecord& r : records) {
    const std::pair<const char*, double> values[] = {
        {"press", r.m_first[0]},       {"vol", r.m_first[1]},       {"temp", r.m_first[2]},
        {"port_press", r.m_second[0]}, {"port_vol", r.m_second[1]}, {"port_temp", r.m_second[2]},
        {"amb_temp", r.m_second[3]},   {"anl_temp", r.m_second[4]}, {"amb_fs", r.m_second[5]},
        {"anl_fs", r.m_second[6]},     {"qdose", r.m_dosed[0]},     {"qads", r.m_dosed[1]},
        {"last_press", r.m_last[0]},   {"last_qdose", r.m_last[1]}, {"last_qads", r.m_last[2]},
        {"last_Po", r.m_last[3]}};
    for (const auto& [key, value] : values) numbers[key].push_back(value);
    integers["time"].push_back(Time64(r.m_firstWords[0], r.m_firstWords[1]));
    integers["points"].push_back(r.m_words[0]);
    integers["table_index"].push_back(r.m_words[1]);
    integers["last_time"].push_back(Time64(r.m_words[2], r.m_words[3]));
    flags["active"].push_back(r.m_shortWords[0] != 0);
    flags["port_open"].push_back(r.m_shortWords[1] != 0);
  }
}

// The cold part of the analysis free space from the warm and cold free spaces and the two temperatures.
double ColdPartOfFreeSpace(double warm, double cold, double ambient, double analysis) {
  // Equal temperatures or a zero ambient would make the division below fail, so the whole cold
  // free space counts as cold.
  if (std::fabs(analysis - ambient) < 1e-6 || ambient == 0.0) return cold;
  // Warm 10, cold 30, ambient 300 and analysis 75 give 20 / 0.75 = 26.67. With warm 0 the quotient
  // is 40 and is capped at the cold value 30; a negative result becomes 0.
  const double part = std::min(cold, (cold - warm) / (1.0 - analysis / ambient));
  return part < 0.0 ? 0.0 : part;
}

}  // namespace

// A missing sample or missing collected data is no failure: the points are still taken, the free
// spaces stay 0 and the keys that need the sample are left out.
std::shared_ptr<CPyScript::SData> CPyScript::MakeData(const GAD& set, const CPressureRange& range) {
  auto data = std::make_shared<SData>();
  CGasAdsSample* sample = set.GetSample();
  CGasAdsCollectedData* collected = sample ? sample->GetCollectedData() : nullptr;
  const double analysis = set.Record().m_analysisTemperature;
  double ambient = kNoAmbientTemperature;
  if (collected) {
    data->warmFreeSpace = collected->GetFreeSpace().GetWarmFreeSpace();
    data->coldFreeSpace = collected->GetFreeSpace().GetColdFreeSpace();
    if (const std::shared_ptr<CPoAndT> source = collected->GetPoSource()) ambient = source->GetAmbientTemperature();
  }
  const double coldPart = ColdPartOfFreeSpace(data->warmFreeSpace, data->coldFreeSpace, ambient, analysis);
  // This assignment replaces the whole map, so the single keys below have to be added after it.
  // The cold and warm parts add up to the cold free space, as in 26.67 + 3.33 = 30.
  data->numbers = {{"ambient temperature", ambient},
                   {"analysis temperature", analysis},
                   {"warm freespace", data->warmFreeSpace},
                   {"cold freespace", data->coldFreeSpace},
                   {"cold part of analysis freespace", coldPart},
                   {"warm part of analysis freespace", data->coldFreeSpace - coldPart},
                   {"molecular csa", set.Record().m_crossSectionalArea},
                   {"hard sphere diameter", set.Record().m_hardSphereDiameter},
                   {"density conversion factor", set.Record().m_densityConversionFactor}};
  data->texts = {{"analysis gas", set.GetGasName()}};
  // Scripts find this key only for data with a reference model id.
  if (collected && collected->HasReferenceModelId())
    data->numbers["zerith upper stem volume"] = collected->GetFreeSpace().GetAdditionalFreeSpace();
  if (sample) {
    // Other kinds of sample information fail the cast; IsothermList then hands over mass 0.0 and
    // an empty description.
    if (const auto* info = dynamic_cast<const CSampleInformationBase*>(sample->GetSampleInfo())) {
      data->numbers["sample mass"] = info->GetSampleMass().GetValue();
      data->numbers["sample density"] = info->GetMass().density.GetValue();
      data->texts["sample description"] = info->GetDescription();
    }
    if (const auto* conditions = dynamic_cast<const CGasAdsAnalysisCond*>(sample->GetAnalysisConditions())) {
      const CAnalysisCondAdsorptiveData& adsorptive = conditions->GetAnalysisAdsorptive();
      data->numbers["molecular weight"] = adsorptive.GetMolecularWeight().GetValue();
      adsorptive.WriteJsonText(data->adsorptiveText);
    }
  }

  if (collected) AddScanRecords(collected->GetScanData().LoadScans(collected), *data);

  // The points of the part's range the user report does not exclude, adsorption first.
  const std::vector<CPressureData>& points = set.GetMainPoints();
  // A negative bit means the data set keeps no exclusion flag for this report, and no point is
  // dropped for that reason.
  const int bit = set.FindBit(CUDRType::kReportTypeId);
  CGasCompressibilityBase* compressibility = collected ? collected->GetCompressibilitySource() : nullptr;
  // Appends one point to all five vectors or to none, so an index means the same point in each.
  // The result tells the adsorption loop whether to count it.
  const auto take = [&](size_t i) {
    const CPressureData& point = points[i];
    if (bit >= 0 && point.IsFlagSet(bit)) return false;
    const double relative = point.GetValue(kRelativeColumn), absolute = point.GetValue(kAbsoluteColumn);
    // The range is compared in its own unit: a point at relative 0.35 and absolute 266 is tested
    // as 0.35 when the range is relative.
    if (!range.Contains(range.IsRelative() ? relative : absolute)) return false;
    data->relativePressures.push_back(relative);
    data->absolutePressures.push_back(absolute);
    data->quantitiesAdsorbed.push_back(point.GetValue(kQuantityColumn));
    data->quantitiesDosed.push_back(point.GetValue(kDosedColumn));
    // Without a compressibility source the factor is 1.0, the ideal-gas value.
    data->compressibilityFactors.push_back(
        compressibility ? compressibility->GetCompressibilityFactor(absolute, analysis) : 1.0);
    return true;
  };
  const size_t adsorption = std::min<size_t>(set.GetAdsorptionCount(), points.size());
  // Kept points alone are counted, so adsorptionCount is also the index where desorption starts in
  // the filtered vectors. With 40 adsorption points and 5 dropped it is 35.
  for (size_t i = 0; i < adsorption; ++i)
    if (take(i)) ++data->adsorptionCount;
  // The stored counts are clamped to the points present: start 40 and count 25 with 60 points end
  // at 60.
  const size_t desorptionEnd =
      std::min<size_t>(points.size(), static_cast<size_t>(set.GetBranchStart(false)) + set.GetDesorptionCount());
  // Starting no earlier than the end of adsorption keeps a shared turning point from being taken
  // twice: with 40 adsorption points and a branch start of 39, the loop begins at 40.
  for (size_t i = std::max<size_t>(adsorption, set.GetBranchStart(false)); i < desorptionEnd; ++i) take(i);
  return data;
}

CPyScript::CPyScript(std::shared_ptr<CUDRSubReport> results, CStr titlePrefix, const TUDRReportRequests& requests,
                     const CPressureRange& range, const GADList& list, uint32_t dataSetCount, CStr scriptText)
    : CUDRScriptBase(std::move(results), std::move(titlePrefix), std::move(scriptText)) {
  const GAD* first = list.GetAt(0);
  for (uint32_t i = 0; i < dataSetCount && i < list.GetCount(); ++i) {
    const GAD* set = list.GetAt(i);
    // A null data set is skipped in both vectors, which keeps them the same length. Script keys
    // are positions in m_data, so A, null, C become 0 and 1.
    if (!set) continue;
    m_data.push_back(MakeData(*set, range));
    std::vector<std::shared_ptr<SReportResults>> requested;
    for (const auto& [id, key] : requests) {
      // An entry is stored even when the report type is not found, so each requested key exists in
      // ReportData, with an empty dict if need be.
      auto entry = std::make_shared<SReportResults>();
      entry->name = key;
      // Results for all data sets come from the first set's report types, where PrepareReportData
      // computed them; the index i picks the data set.
      if (CReportType* type = first ? first->FindReportType(id) : nullptr) {
        std::vector<std::pair<CStr, double>> values;
        type->GetResultValues(values, static_cast<int>(i));
        for (const auto& [name, value] : values) entry->values.emplace_back(name.ToUtf8(), value);
        SNamedDataSeries series(key);
        type->GetIncrementalDistribution(series, i);
        if (!series.xs.empty()) {
          entry->label = series.name;
          entry->x = series.xs;
          entry->y = series.ys;
        }
      }
      requested.push_back(std::move(entry));
    }
    m_reportResults.push_back(std::move(requested));
  }
  // The pore data sets imported into the sample's report options.
  CGasAdsSample* sample = first ? first->GetSample() : nullptr;
  auto* options = sample ? dynamic_cast<CReportOptionsSubset*>(sample->GetReportOptions()) : nullptr;
  // Nothing may be added after the import loop that has to run without report options, as this
  // return ends the constructor.
  if (!options) return;
  for (const CImportedPoreDataSet& set : *options->GetImportedDataSets()) {
    auto entry = std::make_shared<SReportResults>();
    entry->name = u"imported data";
    entry->label = set.GetName();
    CDoubleArray widths, values;
    // When the arrays cannot be had the entry stays empty but is still stored, so the numbers of
    // the following imports do not shift.
    if (set.GetPlotArrays(widths, values)) {
      entry->x = widths.Values();
      entry->y = values.Values();
    }
    m_imports.push_back(std::move(entry));
  }
}

// Fails before setting a parameter if data and results do not pair up one to one.
bool CPyScript::FillParameters(CPyValue& parameters) {
  if (m_data.size() != m_reportResults.size()) return false;
  CPyValue overlay = CPyValue::Dict(), info = CPyValue::Dict(), scans = CPyValue::Dict(), reports = CPyValue::Dict();
  for (size_t i = 0; i < m_data.size(); ++i) {
    const SData& data = *m_data[i];
    const CPyValue key = CPyValue::Int(static_cast<int64_t>(i));
    // The first data set becomes Isotherm and the others go to Overlay under their index. Three
    // sets give Overlay the keys 1 and 2, while SampleInfo, ScanData and ReportData have 0, 1 and
    // 2.
    if (i == 0)
      parameters.Set("Isotherm", IsothermList(data));
    else
      overlay.Entries().emplace_back(key, IsothermList(data));
    info.Entries().emplace_back(key, InfoDict(data));
    scans.Entries().emplace_back(key, ScanDict(data));
    CPyValue results = CPyValue::Dict();
    for (const std::shared_ptr<SReportResults>& entry : m_reportResults[i])
      results.Set(entry->name.ToUtf8(), ResultsDict(*entry));
    reports.Entries().emplace_back(key, std::move(results));
  }
  parameters.Set("Overlay", std::move(overlay));
  parameters.Set("ReportData", std::move(reports));
  parameters.Set("SampleInfo", std::move(info));
  parameters.Set("ScanData", std::move(scans));
  CPyValue adsorptive = CPyValue::List();
  // The adsorptive text comes from the first data set; without data the list is empty.
  if (!m_data.empty()) adsorptive.Append(CPyValue::Str(m_data[0]->adsorptiveText));
  parameters.Set("AdsorptiveData", std::move(adsorptive));
  CPyValue imports = CPyValue::Dict();
  // Imports are numbered from 1, unlike the data sets, which start at 0.
  for (size_t j = 0; j < m_imports.size(); ++j)
    imports.Entries().emplace_back(CPyValue::Int(static_cast<int64_t>(j + 1)), ResultsDict(*m_imports[j]));
  parameters.Set("Import", std::move(imports));
  return true;
}

CStr SCreateGasScript::MakeTitlePrefix(const SUDRConfigBase& config, int part) {
  // Compared with the loaded default text, so a title typed exactly like it also gets the numbered
  // form. Part 0 is shown as 1.
  if (config.title.Compare(CStr::CStrFromId(SUDRConfigBase::kDefaultTitleId)) == 0)
    return FormatId(kPartPrefixText, part + 1);
  return config.title.Concat(CStr(u" : "));
}

std::shared_ptr<CPyScriptBase> SCreateGasScript::CreateScript(const std::shared_ptr<CUDRSubReport>& results,
                                                              const std::shared_ptr<CUDRScripts>& library, int part) {
  const std::shared_ptr<SUDRConfig>& config = m_type.GetConfig(part);
  // A part number out of range gives a null config and so no job. An unselected part does get a
  // job, but with a data set count of 0.
  if (!config || !library) return nullptr;
  return std::make_shared<CPyScript>(results, MakeTitlePrefix(*config, part), m_type.GetReportRequests(),
                                     config->pressureRange, m_list, m_type.GetPartDataSetCount(m_list, part),
                                     library->GetScriptText(config->scriptId));
}

}  // namespace NGasAds
