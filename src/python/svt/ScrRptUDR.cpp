/*
 * Turns the recorded data of a service test into script input and the scripts' output into report
 * items. BuildReport is the main path: it asks for consent, hands a script factory to the part
 * runner, then places the entries found in the shared state one below another. A CPyScript copies
 * the data sets and log when it is constructed and builds the Python values from these copies in
 * FillParameters. Configurations, results and library sit in one state object behind m_type;
 * cloning and editing copy the configurations and the library between items, but not the results.
 */
#include "python/svt/ScrRptUDR.h"

#include <utility>

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "python/modules/HvlModuleSource.h"
#include "python/parts/UDRTrustCheck.h"
#include "python/PyManager.h"
#include "python/results/UDRResultEmit.h"
#include "python/svt/ScrUDRDialog.h"
#include "reports/framework/run/AttendedReportRun.h"
#include "reports/framework/run/Report.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/log/SampleLog.h"
#include "scripts/library/ScrDataList.h"
#include "scripts/reports/UDRItemSeam.h"
#include "scripts/ScriptVariableTable.h"

namespace {

constexpr uint16_t kNoScipyText = 1770;
constexpr uint32_t kNoResultText = 2201, kHeaderTitleText = 1749, kEnabledText = 2098;
constexpr int32_t kLeft = 75, kRight = 775;

// A missing manager counts as missing packages, so callers need no null check of their own.
bool HasScipyAndNumpy() {
  CPyManager* manager = CPyManager::Instance();
  return manager && manager->HasScipyAndNumpy();
}

CPyValue Text(const CStr& text) { return CPyValue::Str(text.ToUtf8()); }

// A text line of the page, from 75 to 775 and 50 high, below previous when there is one.
CReportDataItemBase* AddTextLine(CReportPageData& page, const CStr& text, CReportDataItemBase* previous) {
  CReportTextData* item = page.AddTextItem();
  item->SetText(text);
  item->SetRect(SItemRect{kLeft, 0, kRight, 50}, false);
  // Without a previous item the line keeps its place at the top of the page; otherwise the anchor
  // sets its height on the page, 6 below that item.
  if (previous) item->AnchorTo(previous, 6);
  return item;
}

// The report's name of the error list when a service-test run hands none.
class CItemErrors : public CReport {
 public:
  CStr GetTypeKey() const override { return CStr(u"ScrRptUDR"); }
  CStr GetDisplayName() const override { return CStr::CStrFromId(SUDRConfigBase::kDefaultTitleId); }
  uint16_t GetPartCount() const override { return 0; }
};

// Keeps only references to the item and the build arguments, so it must not be used after the
// BuildReport call that made it. The scripts it makes hold their own copies of the data.
class CCreateSvtScript : public CUserDefReportType::SCreateScript {
 public:
  CCreateSvtScript(const CScrRptUDR& item, const SScrRptBuildArgs& args) : m_item(item), m_args(args) {}

  std::shared_ptr<CPyScriptBase> CreateScript(const std::shared_ptr<CUDRSubReport>& results,
                                              const std::shared_ptr<CUDRScripts>& library, int part) override {
    // The part must be within 0 to kUDRPartCount - 1: GetConfig answers an empty pointer for
    // others, and it is dereferenced here unchecked.
    const std::shared_ptr<NScr::SUDRConfig>& config = m_item.GetConfig(part);
    static const std::vector<CSampleLogItem> kNoLog;
    // A part titled "Purge" gets the prefix "Purge : ", so the results of different parts can be
    // told apart on the page.
    CStr prefix = config->title;
    prefix.Append(CStr(u" : "));
    return std::make_shared<NScr::CPyScript>(m_item.GetVariant(), results, *m_args.dataLists, *m_args.values,
                                             m_args.log ? *m_args.log : kNoLog, std::move(prefix),
                                             library->GetScriptText(config->scriptId));
  }
  void PrepareData() override {}

 private:
  const CScrRptUDR& m_item;
  const SScrRptBuildArgs& m_args;
};

class CScrRptUDRMakerImpl : public CScrRptUDRMaker {
 public:
  std::unique_ptr<CScrRpt> MakeUDRItem(int variant) override { return std::make_unique<CScrRptUDR>(variant); }
};

}  // namespace

namespace NScr {

// The version is not looked at, so the three fields have one fixed order; changing it would make
// stored records unreadable.
void SUDRConfig::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(selected);
  archive.Transfer(scriptId);
  archive.Transfer(title);
}

CPyScript::CPyScript(int variant, std::shared_ptr<CUDRSubReport> results, const CScrDataList& dataLists,
                     const CScrCollectedData& values, const std::vector<CSampleLogItem>& log, CStr titlePrefix,
                     CStr scriptText)
    : CUDRScriptBase(BuildHvlServiceTestModuleSource, std::move(results), std::move(titlePrefix),
                     std::move(scriptText)),
      m_variant(variant) {
  const std::vector<SScrDataEntry>& entries = dataLists.GetEntries();
  // A list past the tables the values can hold has no values of its own.
  for (size_t c = 0; c < entries.size() && c < CScrCollectedData::kMaxTables; ++c) {
    // List and table belong together by index: entry 2 takes table 2. An entry without a table is
    // skipped, so positions in m_dataSets may differ from those in the data lists.
    const CScrCollectedData::STable* table = values.GetTable(c);
    if (!table) continue;
    m_dataSets.push_back({entries[c].name, entries[c].channels, *table});
  }
  m_log.reserve(log.size());
  for (const CSampleLogItem& entry : log) m_log.emplace_back(entry.GetTime().ToTime64(), entry.GetText());
}

bool CPyScript::FillParameters(CPyValue& parameters) {
  const CScrVariableTable& variables = GetScriptVariableTable(m_variant);
  CPyValue dataSets = CPyValue::Dict();
  for (const SDataSet& set : m_dataSets) {
    const CScrCollectedData::STable& table = set.table;
    // A set lacking times, values or variables is left out whole, so a script does not find its
    // name in the dictionary.
    if (table.times.empty() || table.values.empty() || set.variables.empty()) continue;
    CPyValue times = CPyValue::List();
    times.Items().reserve(table.times.size());
    for (double time : table.times) times.Append(CPyValue::Float(time));
    CPyValue vars = CPyValue::Dict();
    // Column v holds the values of variable v, and the shorter side ends the loop: three variables
    // with two value columns give two entries.
    for (size_t v = 0; v < set.variables.size() && v < table.values.size(); ++v) {
      const SScriptVariableRef& variable = variables.At(set.variables[v]);
      CPyValue list = CPyValue::List();
      list.Items().reserve(table.values[v].size());
      for (float value : table.values[v]) list.Append(CPyValue::Float(static_cast<double>(value)));
      CPyValue entry = CPyValue::Dict();
      entry.Set("value", std::move(list));
      entry.Set("name", Text(CStr::CStrFromId(variable.nameTextId)));
      entry.Set("format", Text(variable.GetFormat()));
      entry.Set("unit", Text(CStr::CStrFromId(variable.unitTextId)));
      vars.Set(variable.keyText.ToUtf8(), std::move(entry));
    }
    CPyValue setEntry = CPyValue::Dict();
    setEntry.Set("time", std::move(times));
    setEntry.Set("var", std::move(vars));
    dataSets.Set(set.name.ToUtf8(), std::move(setEntry));
  }
  CPyValue log = CPyValue::List();
  for (const TScrLogEntry& entry : m_log) log.Append(CPyValue::Tuple({CPyValue::Int(entry.first), Text(entry.second)}));
  // Both keys are set even when nothing was recorded; a script then gets an empty dictionary and
  // an empty list.
  parameters.Set("svt-datasets", std::move(dataSets));
  parameters.Set("svt-log", std::move(log));
  return true;
}

}  // namespace NScr

// The state must exist before SetDefaults runs, since that reaches the configurations, results and
// library through m_type.
CScrRptUDR::CScrRptUDR(int variant) : m_variant(variant), m_type(std::make_shared<NScr::SUDRState>()) {
  CScrRptUDR::SetDefaults();
}

// Returns a reference, so a part out of range gets a static empty pointer that outlives the call.
// Callers must test it before use.
const std::shared_ptr<NScr::SUDRConfig>& CScrRptUDR::GetConfig(int part) const {
  static const std::shared_ptr<NScr::SUDRConfig> kNone;
  return part >= 0 && part < kUDRPartCount ? GetState().configs[static_cast<size_t>(part)] : kNone;
}

// Resets the objects in place instead of replacing them, so whoever shares a configuration, a
// result list or the library sees the reset too.
void CScrRptUDR::SetDefaults() {
  m_name = CStr::CStrFromId(SUDRConfigBase::kDefaultTitleId);
  m_enabled = 1;
  NScr::SUDRState& state = GetState();
  for (const std::shared_ptr<CUDRSubReport>& results : state.results) results->ClearResultEntries();
  for (const std::shared_ptr<NScr::SUDRConfig>& config : state.configs) config->SetDefaults();
  state.library->Clear();
}

// Record: name, enabled, the five part records, the library.
void CScrRptUDR::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  // The order here is the record's layout; the part records carry no index and are told apart by
  // position alone.
  archive.Transfer(m_name);
  archive.Transfer(m_enabled);
  NScr::SUDRState& state = GetState();
  for (const std::shared_ptr<NScr::SUDRConfig>& config : state.configs) archive.Transfer(*config);
  archive.Transfer(*state.library);
}

// The clone shares the variant but gets a state of its own from the constructor, with no results
// in it until it is run.
std::unique_ptr<CScrRpt> CScrRptUDR::MakeItem() const {
  auto item = std::make_unique<CScrRptUDR>(m_variant);
  item->CopyFrom(*this);
  return item;
}

void CScrRptUDR::CopyFrom(const CScrRptUDR& other) {
  m_name = other.m_name;
  m_enabled = other.m_enabled;
  const NScr::SUDRState& from = other.GetState();
  NScr::SUDRState& to = GetState();
  // Assigns the pointed-to objects, not the pointers. Copying the pointers would make both items
  // share their parts, and edits in the dialog's copy would reach the original before OK.
  for (size_t i = 0; i < from.configs.size(); ++i) *to.configs[i] = *from.configs[i];
  *to.library = *from.library;
}

// The dialog edits a copy, taken over on OK: Cancel leaves the parts and the library as they were.
bool CScrRptUDR::Edit(platform::win::Hwnd parent) {
  // Declared before the dialog because the dialog keeps a reference to it and must be destroyed
  // first.
  CScrRptUDR edited(m_variant);
  edited.CopyFrom(*this);
  NScr::CUDRDialog dialog(parent, edited);
  if (!dialog.RunModal()) return false;
  CopyFrom(edited);
  return true;
}

// Returns the last item placed, to which the caller can anchor what follows. When nothing can be
// placed, that is the previous item it was given.
CReportDataItemBase* CScrRptUDR::BuildReport(const SScrRptBuildArgs& args) {
  if (!args.page || !args.dataLists || !args.values) return args.previous;
  CReportPageData& page = *args.page;
  if (!HasScipyAndNumpy()) return AddTextLine(page, CStr::CStrFromId(kNoScipyText), args.previous);
  CItemErrors ownErrors;
  CReport& errors = args.errors ? *args.errors : ownErrors;
  NScr::SUDRState& state = GetState();
  // A script that has not run under this account runs only with the user's consent.
  if (ConfirmUserReportScripts(state, false, args.fileName, CAttendedReportRun::IsAttended(), errors)) {
    RunUserReportParts(m_type, errors, false, std::make_shared<CCreateSvtScript>(*this, args));
  } else {
    // Results of an earlier run would otherwise still be in the state and be placed below as if
    // this run had made them.
    for (const std::shared_ptr<CUDRSubReport>& results : state.results) results->ClearResultEntries();
  }
  CReportDataItemBase* previous = args.previous;
  // Counted only after the run or the clearing, over the result lists of the whole state.
  const size_t count = CountAllResultEntries(state);
  if (count == 0) return AddTextLine(page, FormatId(kNoResultText, m_name), previous);
  for (size_t i = 0; i < count; ++i) {
    const SUDRResultEntry entry = GetResultEntryAt(state, i);
    if (entry.output) {
      // An output entry with no text adds no line and leaves the anchor as it was, but it still
      // counts as a result, so the "no result" line does not appear for it.
      if (!entry.output->combined.IsEmpty()) previous = AddTextLine(page, entry.output->combined, previous);
      continue;
    }
    previous = EmitUserReportResult(errors, page, entry, previous);
  }
  return previous;
}

CReportDataItemBase* CScrRptUDR::AddHeaderLines(CReportPageData& page, CReportDataItemBase* previous) {
  CStr title = CStr::CStrFromId(kHeaderTitleText);
  title.Append(CStr(u" ")).Append(m_name);
  CReportLabelValueTable table(&page, SUnitAwareText(title), kLeft, kRight);
  table.SetLabelFraction(0.5);
  // The table takes its place before its rows are added; the rows below go into the same table, so
  // this item stays the right anchor for whatever follows.
  CReportDataItemBase* last = table.PlaceAfter(previous);
  table.AddYesNoRow(kEnabledText, m_enabled != 0);
  // Without the packages the script rows are left out and the notice becomes the last item instead
  // of the table.
  if (!HasScipyAndNumpy()) return AddTextLine(page, CStr::CStrFromId(kNoScipyText), last);
  const NScr::SUDRState& state = GetState();
  // Lists a part only when it is selected and its script id is still found in the library, so a
  // part pointing to a deleted script gets no row.
  for (const std::shared_ptr<NScr::SUDRConfig>& config : state.configs)
    if (config->selected != 0 && state.library->HasScript(config->scriptId))
      table.AddTextRow(config->title, state.library->GetScriptName(config->scriptId));
  return last;
}

void InstallScrRptUDR() {
  // Static because Install receives its address, which has to stay valid after this function
  // returns.
  static CScrRptUDRMakerImpl maker;
  CScrRptUDRMaker::Install(&maker);
}
