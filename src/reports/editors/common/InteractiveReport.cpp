/*
 * Runs a report over a pressure range and a point selection that the user drags on an isotherm
 * graph, and serves the context menu of the graph windows. A drag reaches OnRangeSelected, goes
 * through the virtual ApplyReportRange to ApplyRange, which writes the range and the first data
 * set's exclusions, and ends in RefreshResults, which recalculates and replots. BuildRangeGraph
 * comes first: until it has made the range window, a refresh stops after the base class's results.
 * Menu commands change the report type's flags or the sample's options and, where the page must
 * follow, post a rebuild to a hidden window.
 */
#include "reports/editors/common/InteractiveReport.h"

#include <algorithm>
#include <utility>

#include "app/settings/Defaults.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/selection/FileListSelector.h"
#include "reports/framework/types/ReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
#include "reports/pore/PoreSummaryFace.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/interactive/InteractiveSize.h"
#include "reports/render/interactive/MarkPoints.h"
#include "reports/render/model/UpdateBase.h"
#include "sample/document/GasAdsSample.h"
#include "sample/SampleDocument.h"
#include "ui/container/Container.h"
#include "ui/editors/Editor.h"

using namespace platform::win;

namespace {

// Report types that get the pore-only menu entries and may show imported pore data sets.
constexpr int kPoreReportIds[] = {
    SPoreReportTypeIds::kBJHAdsorption, SPoreReportTypeIds::kBJHDesorption, SPoreReportTypeIds::kHK,
    SPoreReportTypeIds::kDFTPoreSize,   SPoreReportTypeIds::kDHAdsorption,  SPoreReportTypeIds::kDHDesorption,
    SPoreReportTypeIds::kDFTDualModel};
// Report types whose range graph gets a logarithmic pressure axis with fixed limits.
constexpr int kLogAxisIds[] = {SPoreReportTypeIds::kHK, SPoreReportTypeIds::kDFTPoreSize,
                               SPoreReportTypeIds::kDFTDualModel};
constexpr int kPressureAxis = 1;

// A function-local static is built on first use, so the dialog can be installed even while other
// static objects are still being set up.
CInteractiveReport::TImportedDataDialog& ImportedDataDialog() {
  static CInteractiveReport::TImportedDataDialog dialog;
  return dialog;
}

CFileSpec ProfileFile() {
  const CDefaults* defaults = GetDefaults();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

template <size_t N>
bool IsOneOf(int id, const int (&ids)[N]) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The message-only window that receives the posted page rebuilds.
Hwnd RebuildWindow() {
  // Kept between calls and tested again each time; a window destroyed in the meantime is replaced
  // by a new one.
  static Hwnd window = kNoWindow;
  WindowSystem& system = System();
  if (window != kNoWindow && system.IsWindow(window)) return window;
  const std::u16string name = u"CInteractiveReportRebuild";
  // The class outlives its window, so a second creation must not register it again.
  if (!system.IsClassRegistered(name))
    system.RegisterClass(name, [](WindowSystem& s, const Message& m) -> LResult {
      if (m.msg != CInteractiveReport::kRebuildMessage) return s.DefWindowProc(m);
      // A container closed in the meantime is no window any more: handles are never reused.
      if (auto* container = s.FindHandler<CContainer>(static_cast<Hwnd>(static_cast<uint32_t>(m.lParam))))
        container->ApplyViewChoice(true);
      return 0;
    });
  // The window hangs under no page, so a rebuild that destroys page windows does not take away the
  // window whose procedure is running.
  CreateParams p;
  p.className = name;
  p.text = name;
  p.parent = HWND_MESSAGE;
  window = system.CreateWindowEx(p);
  return window;
}

}  // namespace

// An empty function removes the dialog; its menu command then does nothing.
void CInteractiveReport::SetImportedDataDialog(TImportedDataDialog dialog) { ImportedDataDialog() = std::move(dialog); }

// The two report types are borrowed and must outlive this object, because the destructor switches
// their interactive mode off. The data sets are shared.
CInteractiveReport::CInteractiveReport(CReportType* type, CIsothermReportType* isotherm,
                                       std::shared_ptr<GADList> dataSets, CContainer* sizeWindow, CHVEditor* owner,
                                       int32_t dialogArgument)
    : CInteractive(owner),
      m_type(type),
      m_isotherm(isotherm),
      m_dataSets(std::move(dataSets)),
      m_dialogArgument(dialogArgument),
      m_rangeWindow(std::make_shared<CReportGraphRangeWin>()) {
  // Made before the test for a missing type, so the window size is handled even without a report
  // type.
  m_size = std::make_unique<CInteractiveSize>(sizeWindow, ProfileFile(), CStr(u"PhysiReportSize"), kDefaultWidth,
                                              kDefaultHeight);
  SetInteractiveMode(true);
  if (!m_type) return;
  const int id = m_type->GetReportTypeId();
  // The user-defined report's absolute mode follows its gas, which its own window decides.
  m_absolute = id == CLangmuirReportType::kReportTypeId;
  // Decides which branch is plotted and under which branch the point exclusions are read and
  // stored.
  m_desorption = id == SPoreReportTypeIds::kBJHDesorption || id == SPoreReportTypeIds::kDHDesorption;
  m_dualModel = id == SPoreReportTypeIds::kDFTDualModel;
  // With a single data set there is nothing to overlay, so the flag left on the type is cleared.
  if (m_dataSets && m_dataSets->GetCount() == 1) m_type->SetInteractivePerDataSet(false);
  auto* options = dynamic_cast<CReportOptionsSubset*>(GetReportOptions());
  // The flag for showing imported data is cleared when there is none to show; otherwise the type
  // keeps its earlier choice.
  const bool imported = IsPoreReport() && options && !options->GetImportedDataSets()->IsEmpty();
  if (!imported) m_type->SetInteractiveExtras(false);
}

CInteractiveReport::~CInteractiveReport() {
  SetInteractiveMode(false);
  m_size.reset();
  // The window draws m_rangeGraph and reports to this object, so it has to go while both still
  // exist.
  if (m_rangeWindow && m_rangeWindow->HasWindow()) System().DestroyWindow(m_rangeWindow->GetHwnd());
  m_rangeWindow.reset();
}

void CInteractiveReport::SetInteractiveMode(bool on) {
  if (m_type) m_type->SetInteractive(on);
  if (m_isotherm) m_isotherm->SetInteractive(on);
}

bool CInteractiveReport::IsPoreReport() const { return m_type && IsOneOf(m_type->GetReportTypeId(), kPoreReportIds); }

// The options come from the first data set's sample. The answer is null when the list, the data
// set or the sample is missing, or when the options are of another class.
CReportOptionsBase* CInteractiveReport::GetReportOptions() const {
  const GAD* first = m_dataSets ? m_dataSets->GetAt(0) : nullptr;
  CGasAdsSample* sample = first ? first->GetSample() : nullptr;
  return sample ? dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions()) : nullptr;
}

bool CInteractiveReport::IsFirstSampleCollecting() const {
  const GAD* first = m_dataSets ? m_dataSets->GetAt(0) : nullptr;
  const CGasAdsSample* sample = first ? first->GetSample() : nullptr;
  const CSubsetFile* file = sample ? sample->GetSubsetFile() : nullptr;
  // The status is parsed from the text of this attribute; without a subset file the answer is
  // false.
  return file && CSampleDocument::ParseStatusText(file->GetAttribute(kAttrRecordVersion)) == kSampleAnalysing;
}

bool CInteractiveReport::HasNewPoints() const {
  const GAD* first = m_dataSets ? m_dataSets->GetAt(0) : nullptr;
  return first && first->HasNewPoints();
}

Hwnd CInteractiveReport::GetOwnerFrame() const {
  const CHVEditor* owner = GetOwnerEditor();
  if (!owner) return kNoWindow;
  const Hwnd h = owner->GetSafeHwnd();
  // An owner window is preferred, and the parent is the fallback for a window that has none.
  const Hwnd frame = System().GetOwner(h);
  return frame != kNoWindow ? frame : System().GetParent(h);
}

std::pair<double, double> CInteractiveReport::StoredRange() const {
  if (!m_type) return {0.0, 0.0};
  const CPressureRange& range = m_type->GetPressureRange();
  return {range.GetStart(), range.GetEnd()};
}

void CInteractiveReport::BuildRangeGraph(bool live) {
  m_rangeGraph.ResetPlacement();
  if (!IsUserRestricted()) m_rangeGraph.SetInteractiveMark();
  m_live = live;
  const int id = m_type ? m_type->GetReportTypeId() : 0;
  if (m_isotherm && m_dataSets) {
    // The isotherm type is initialised for these data sets before it plots them.
    m_isotherm->DoInitReport(*m_dataSets, m_isotherm->GetInstanceCount(*m_dataSets));
    m_isotherm->PlotRangeGraph(m_rangeGraph, *m_dataSets, !m_desorption, !m_absolute,
                               m_type && m_type->IsInteractivePerDataSet());
  }
  const auto [low, high] = StoredRange();
  if (const GAD* first = m_dataSets ? m_dataSets->GetAt(0) : nullptr)
    first->GetExclusions(!m_desorption, id, m_selection);
  // Ten decades, from 1e-10 to 1, with automatic ranging off. The lower limit must stay above
  // zero, which has no place on a logarithmic axis.
  if (IsOneOf(id, kLogAxisIds))
    if (SReportGraphAxis* axis = m_rangeGraph.FindAxis(kPressureAxis)) {
      axis->linear = 0;
      axis->SetAutoRange(false, false);
      axis->SetRange(1e-10, 1.0);
    }
  CHVEditor* owner = GetOwnerEditor();
  m_rangeWindow->FreezeScaledRect();
  // A repeated build keeps the existing window. Without an owner none is made, yet the stored
  // range is still applied below.
  if (owner && !m_rangeWindow->HasWindow()) m_rangeWindow->CreateItemWindow(&m_rangeGraph, owner->GetSafeHwnd());
  m_rangeWindow->SetRangeAndSelection(low, high, m_selection, this, 0);
  // Added once, however often the graph is built; a second registration could repeat the menu
  // entries.
  if (!m_contextAdded) m_rangeWindow->AddCommandExtension(this);
  m_contextAdded = true;
  // The stored range applied once: the report runs over it, and nothing is modified yet.
  m_applyingStored = true;
  // The final argument is 1 so that the call passes the test in OnRangeSelected even when the
  // graph is not live.
  OnRangeSelected(0, 1, low, high, m_selection);
  m_applyingStored = false;
  m_rangeGraph.StoreAxisRanges();
  if (!m_rangeWindow->HasWindow()) return;
  System().UpdateWindow(m_rangeWindow->GetHwnd());
  m_rangeWindow->OnDataChanged(kChangeRebuild);
}

// The base class's results run first, then the curve is replotted and its points marked again from
// the window's current range. During a drag this runs inside OnRangeSelected, which afterwards
// marks the curve with the values it was given.
void CInteractiveReport::RefreshGraph() {
  CInteractive::RefreshResults();
  if (!m_isotherm || !m_rangeWindow || !m_rangeWindow->HasWindow() || !m_dataSets || !m_type) return;
  m_isotherm->ReplotRangeGraph(m_rangeGraph, *m_dataSets, m_absolute, m_type->GetInstanceCount(*m_dataSets),
                               !m_desorption);
  if (SReportCurve* curve = m_rangeGraph.GetCurve(0))
    MarkPointsInRangeMasked(*curve, m_rangeWindow->GetLow(), m_rangeWindow->GetHigh(), m_selection);
  m_rangeGraph.StoreAxisRanges();
  m_rangeWindow->OnDataChanged(kChangeRebuild);
  System().InvalidateRect(m_rangeWindow->GetHwnd(), nullptr, false);
}

void CInteractiveReport::OnRangeSelected(int /*index*/, int final, double low, double high,
                                         const TSelection& selection) {
  // When not live, a move (final 0) returns before anything is stored, and the release (final 1)
  // does the work once.
  if (!m_live && final == 0) return;
  m_selection = selection;
  ApplyReportRange(low, high, selection);
  if (SReportCurve* curve = m_rangeGraph.GetCurve(0)) MarkPointsInRangeMasked(*curve, low, high, selection);
  if (!m_rangeWindow || !m_rangeWindow->HasWindow()) return;
  m_rangeWindow->OnDataChanged(kChangeRebuild);
  System().InvalidateRect(m_rangeWindow->GetHwnd(), nullptr, false);
}

void CInteractiveReport::ApplyReportRange(double low, double high, const TSelection& selection) {
  if (m_type) ApplyRange(m_type->GetPressureRange(), low, high, selection);
}

// The range may be another than the type's own, so an override of ApplyReportRange can pass a
// different one. Range and exclusions must both be written before RefreshResults, which calculates
// from them.
void CInteractiveReport::ApplyRange(CPressureRange& range, double low, double high, const TSelection& selection) {
  // Absolute pressures are held within the limits of their number type: a low value under the
  // minimum becomes the minimum.
  if (m_absolute) {
    const auto& limits = DPressureAbs::Definition();
    low = std::clamp(low, limits.minimum, limits.maximum);
    high = std::clamp(high, limits.minimum, limits.maximum);
  }
  range.Set(low, high, m_absolute ? 0 : 1);
  // The selection goes to the first data set alone, under the branch and report id that
  // BuildRangeGraph reads it with.
  if (GAD* first = m_dataSets ? m_dataSets->GetAt(0) : nullptr)
    if (m_type) first->SetExclusions(!m_desorption, m_type->GetReportTypeId(), selection);
  RefreshResults();
  if (!m_applyingStored) MarkOwnerModified();
}

void CInteractiveReport::MarkOwnerModified() {
  if (CHVEditor* owner = GetOwnerEditor()) owner->SetModified(true);
}

// Calls RefreshResults directly instead of ApplyRange, so a change of unit rewrites neither range
// nor exclusions and does not mark the owner modified here.
void CInteractiveReport::OnUnitSelectionChanged() {
  const auto [low, high] = StoredRange();
  if (m_rangeWindow) m_rangeWindow->SetRange(low, high);
  RefreshResults();
}

namespace {

struct SMenuItem {
  int command;  // 0: a separator
  uint32_t text;
  bool poreOnly;
};
// The table order is the menu order. The separator before the pore entries is pore-only too, so
// other reports do not get two separators in a row: they receive six entries, pore reports all
// ten.
constexpr SMenuItem kMenuItems[] = {{CInteractiveReport::kCmdSelect, 2960, false},
                                    {CInteractiveReport::kCmdOverlay, 2961, false},
                                    {0, 0, false},
                                    {CInteractiveReport::kCmdOptions, 2966, false},
                                    {CInteractiveReport::kCmdOverlayFiles, 2962, false},
                                    {0, 0, true},
                                    {CInteractiveReport::kCmdPasteImported, 2963, true},
                                    {CInteractiveReport::kCmdImportedDialog, 2965, true},
                                    {CInteractiveReport::kCmdImportedShown, 2964, true},
                                    {0, 0, false}};

// The commands a restricted user may not give.
bool IsRestrictedCommand(int command) {
  // The two commands left out, overlay and imported data shown, just switch what is displayed. The
  // same test greys the entry and refuses the command.
  return command == CInteractiveReport::kCmdSelect || command == CInteractiveReport::kCmdOverlayFiles ||
         command == CInteractiveReport::kCmdPasteImported || command == CInteractiveReport::kCmdImportedDialog ||
         command == CInteractiveReport::kCmdOptions;
}

}  // namespace

int CInteractiveReport::AddContextMenuItems(Hmenu menu, int position) {
  const bool pore = IsPoreReport();
  const bool restricted = IsUserRestricted();
  const CReportOptionsBase* options = GetReportOptions();
  int inserted = 0;
  for (const SMenuItem& item : kMenuItems) {
    if (item.poreOnly && !pore) continue;
    // Counts successful insertions, so a skipped or failed entry leaves no gap: from position 3,
    // with two entries in, the next goes to 5.
    const auto at = static_cast<unsigned>(position + inserted);
    if (item.command == 0) {
      if (InsertMenu(menu, at, MF_BYPOSITION | MF_SEPARATOR)) ++inserted;
      continue;
    }
    bool checked = false;
    if (m_type && item.command == kCmdSelect) checked = options && options->IsSelected(m_type->GetReportTypeId());
    if (m_type && item.command == kCmdOverlay) checked = m_type->IsInteractivePerDataSet();
    if (m_type && item.command == kCmdImportedShown) checked = m_type->HasInteractiveExtras();
    unsigned flags = MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED);
    if (restricted && IsRestrictedCommand(item.command)) flags |= MF_GRAYED;
    if (InsertMenu(menu, at, flags, static_cast<uintptr_t>(item.command), CStr::CStrFromId(item.text).Text()))
      ++inserted;
  }
  return inserted;
}

// True means the command is dealt with, even if nothing changed; false leaves an id outside this
// menu's range to others.
bool CInteractiveReport::OnContextCommand(uintptr_t parameter) {
  if (HiWord(parameter) != 0) return true;
  const int command = static_cast<int>(LoWord(parameter));
  // Relies on the ids running without a gap from kCmdOverlay to kCmdOptions; a new command needs
  // an id between these bounds or a changed test.
  if (command < kCmdOverlay || command > kCmdOptions) return false;
  if (!m_type || (IsUserRestricted() && IsRestrictedCommand(command))) return true;
  CReportOptionsBase* options = GetReportOptions();
  // Selection and overlays need just the base options, while imported data sets need this derived
  // class.
  auto* gasAdsOptions = dynamic_cast<CReportOptionsSubset*>(options);
  CImportedPoreDataSetList* imported = gasAdsOptions ? gasAdsOptions->GetImportedDataSets() : nullptr;
  const int id = m_type->GetReportTypeId();
  switch (command) {
    case kCmdSelect:
      if (!options) return true;
      if (options->IsSelected(id))
        options->DeselectReport(id);
      else
        options->SelectReport(id);
      MarkOwnerModified();
      return true;
    case kCmdOverlay:
      m_type->SetInteractivePerDataSet(!m_type->IsInteractivePerDataSet());
      // A display switch: the owner is not marked modified, and the page is rebuilt only if there
      // are overlays to show or hide.
      if (options && !options->GetOverlays().HasNoOverlays()) PostPageRebuild();
      return true;
    case kCmdOverlayFiles:
      if (!options || !ChooseOverlayFiles(*options->GetOverlayList())) return true;
      MarkOwnerModified();
      // Choosing files turns the overlay on at once, and emptying the list turns it off.
      m_type->SetInteractivePerDataSet(!options->GetOverlays().HasNoOverlays());
      PostPageRebuild();
      return true;
    case kCmdPasteImported:
      if (!IsPoreReport() || !imported) return true;
      if (!imported->PasteFromClipboard()) return true;
      m_type->SetInteractiveExtras(!imported->IsEmpty());
      MarkOwnerModified();
      PostPageRebuild();
      return true;
    case kCmdImportedShown:
      m_type->SetInteractiveExtras(!m_type->HasInteractiveExtras());
      if (imported && !imported->IsEmpty()) PostPageRebuild();
      return true;
    case kCmdImportedDialog:
      // The empty function is tested before the call, since calling it would throw.
      if (!IsPoreReport() || !imported || !ImportedDataDialog() || !ImportedDataDialog()(*imported, GetOwnerEditor()))
        return true;
      MarkOwnerModified();
      PostPageRebuild();
      return true;
    case kCmdOptions:
      if (!m_type->EditOptionsModal(nullptr, m_dialogArgument)) return true;
      RefreshResults();
      MarkOwnerModified();
      PostPageRebuild();
      return true;
    default: return true;
  }
}

// Posted rather than called, because applying the view choice can replace the page whose handler
// is still running.
void CInteractiveReport::PostPageRebuild() {
  CHVEditor* owner = GetOwnerEditor();
  if (!owner) return;
  CContainer* container = owner->GetContainer();
  // An editor without a container of its own falls back to its frame, if that is a container.
  if (!container) container = System().FindHandler<CContainer>(GetOwnerFrame());
  if (!container) return;
  const Hwnd target = RebuildWindow();
  if (target == kNoWindow) return;
  // Sends the handle and not a pointer, so that the receiver can look it up and ignore a container
  // closed since.
  System().PostMessage(target, kRebuildMessage, 0,
                       static_cast<LParam>(static_cast<uint32_t>(container->GetSafeHwnd())));
}
