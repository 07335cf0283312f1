/*
 * Runs the five parts of a user-defined report and lists what they produced. RunUserReportParts
 * empties each part's result list and lets a Python job refill it, collecting error texts on the
 * way. The functions after it read the lists as one sequence, part after part, so an index counts
 * across all of them. The state and the jobs share these lists, and a part without one is skipped.
 */
#include "python/parts/UDRState.h"

#include <utility>

#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "python/PyManager.h"
#include "reports/framework/run/Report.h"
#include "ui/dialogs/PostErrorDlg.h"

namespace {

constexpr uint16_t kNoScipyText = 1770;
constexpr uint32_t kGraphKindText = 3041, kTableKindText = 2099, kSummaryKindText = 2667;
// The kind of an empty entry in the listing.
constexpr int kEmptyKind = 4;

int KindOf(const SUDRResultEntry& entry) {
  const SUDRResultEntry::EKind kind = entry.GetKind();
  return kind == SUDRResultEntry::kNone ? kEmptyKind : static_cast<int>(kind);
}

// The first pointer set in this order decides, so an entry with an output takes the output's title
// even if it also has a graph.
CStr NameOf(const SUDRResultEntry& entry) {
  if (entry.output) return entry.output->title;
  if (entry.graph) return entry.graph->title;
  if (entry.table) return entry.table->title;
  if (entry.summary) return entry.summary->title;
  return CStr();
}

CStr KindText(int kind) {
  switch (kind) {
    case SUDRResultEntry::kGraph: return CStr::CStrFromId(kGraphKindText);
    case SUDRResultEntry::kTable: return CStr::CStrFromId(kTableKindText);
    case SUDRResultEntry::kSummary: return CStr::CStrFromId(kSummaryKindText);
    default: return CStr();
  }
}

template <typename Visit>
void ForEachEntry(const SUDRStateBase& state, const Visit& visit) {
  // Runs on across the parts, so its numbers match the indexes of GetResultEntryAt.
  size_t global = 0;
  for (const std::shared_ptr<CUDRSubReport>& part : state.results)
    if (part)
      for (const SUDRResultEntry& entry : part->Entries()) visit(global++, entry);
}

// Every part's failure in one window under the main window, without Cancel.
void ShowPartErrors(const CStr& errors) {
  const platform::win::Hwnd main = platform::win::System().GetMainWindow();
  // The window is modeless and outlives this call, hence the allocation with new; it is deleted
  // here only if it could not be created.
  auto* dialog = new CHVPostErrorDlg(main, errors, true, false);
  if (dialog->CreateModeless(main))
    dialog->ShowCentredOver(main);
  else
    delete dialog;
}

}  // namespace

size_t CUDRSubReport::CountGraphEntries() const {
  size_t count = 0;
  for (const SUDRResultEntry& entry : m_entries)
    if (entry.graph) ++count;
  return count;
}

std::shared_ptr<SUDRGraph> CUDRSubReport::GetNthGraph(size_t n) const {
  // The left test shields the countdown, so n drops at graph entries only: with a table and two
  // graphs in the list, n = 1 gives the second graph.
  for (const SUDRResultEntry& entry : m_entries)
    if (entry.graph && n-- == 0) return entry.graph;
  return nullptr;
}

std::shared_ptr<SUDRSummary> CUDRSubReport::GetNthSummary(size_t n) const {
  for (const SUDRResultEntry& entry : m_entries)
    if (entry.summary && n-- == 0) return entry.summary;
  return nullptr;
}

SUDRStateBase::SUDRStateBase(uint32_t maxScripts) : library(std::make_shared<CUDRScripts>(maxScripts)) {}

CUserDefReportType::CUserDefReportType(std::shared_ptr<SUDRStateBase> state) : m_state(std::move(state)) {
  if (m_state)
    for (std::shared_ptr<CUDRSubReport>& part : m_state->results) part = std::make_shared<CUDRSubReport>();
}

bool RunUserReportParts(CUserDefReportType& type, CReport& report, bool interactiveOnly,
                        const std::shared_ptr<CUserDefReportType::SCreateScript>& factory) {
  CPyManager* manager = CPyManager::Instance();
  // Checked before any list is emptied, so a run refused here leaves the earlier results in place.
  if (!manager || !manager->HasScipyAndNumpy()) {
    report.AddErrorFromId(kNoScipyText);
    return false;
  }
  const std::shared_ptr<SUDRStateBase>& state = type.GetState();
  if (!state || !factory) return true;
  factory->PrepareData();
  const UDRPartConfigs configs = state->GetPartConfigs();
  CStr errors;
  for (int part = 0; part < kUDRPartCount; ++part) {
    const std::shared_ptr<SUDRConfigBase>& config = configs[static_cast<size_t>(part)];
    const std::shared_ptr<CUDRSubReport>& results = state->results[static_cast<size_t>(part)];
    if (!config || !results) continue;
    // Skipped before the clearing, so a part not shown interactively keeps the results of its last
    // run.
    if (interactiveOnly && config->shownInteractively == 0) continue;
    // Emptied before the script is looked up, so a part whose script was deselected or removed
    // does not go on showing old results.
    results->ClearResultEntries();
    if (config->selected == 0 || !state->library->HasScript(config->scriptId)) continue;
    const std::shared_ptr<CPyScriptBase> job = factory->CreateScript(results, state->library, part);
    if (!job) continue;
    const CStr error = RunPythonJob(job);
    // A failing part does not stop the ones after it, and the function still answers true at the
    // end.
    if (error.IsEmpty()) continue;
    report.AddError(error);
    errors.Append(error);
  }
  if (!errors.IsEmpty()) ShowPartErrors(errors);
  return true;
}

CStr GetPartTitle(const SUDRStateBase& state, int index) {
  // The configurations arrive as a temporary array, so the pointer is copied out; a reference to
  // its element would dangle.
  if (index >= 0 && index < kUDRPartCount)
    if (const std::shared_ptr<SUDRConfigBase> config = state.GetPartConfigs()[static_cast<size_t>(index)])
      return config->title;
  return CStr::CStrFromId(SUDRConfigBase::kDefaultTitleId);
}

size_t CountAllResultEntries(const SUDRStateBase& state) {
  size_t count = 0;
  for (const std::shared_ptr<CUDRSubReport>& part : state.results)
    if (part) count += part->CountResultEntries();
  return count;
}

SUDRResultEntry GetResultEntryAt(const SUDRStateBase& state, size_t index) {
  for (const std::shared_ptr<CUDRSubReport>& part : state.results) {
    if (!part) continue;
    if (index < part->CountResultEntries()) return part->GetResultEntry(index);
    // Makes the index relative to the next part. With parts of 2, 0 and 3 entries, index 3 becomes
    // 1, stays 1 and finds the second entry of the third part.
    index -= part->CountResultEntries();
  }
  return SUDRResultEntry();
}

// Two graphs and one table all titled "A" are listed as "A (graph 1)", "A (graph 2)" and "A
// (table)", if those are the kind texts; a title that occurs once stays bare.
CStr GetResultDisplayName(const SUDRStateBase& state, size_t index) {
  const SUDRResultEntry target = GetResultEntryAt(state, index);
  const CStr name = NameOf(target);
  const int kind = KindOf(target);
  size_t sameName = 0, sameKind = 0, rank = 0;
  ForEachEntry(state, [&](size_t at, const SUDRResultEntry& entry) {
    if (NameOf(entry).Compare(name) != 0) return;
    ++sameName;
    if (KindOf(entry) != kind) return;
    ++sameKind;
    // The rank is the number of matching entries met so far, this one included, so it starts at 1.
    if (at == index) rank = sameKind;
  });
  if (sameName <= 1) return name;
  if (sameKind <= 1) return FormatStr(CStr(u"%1% (%2%)"), name, KindText(kind));
  return FormatStr(CStr(u"%1% (%2% %3%)"), name, KindText(kind), static_cast<int>(rank));
}
