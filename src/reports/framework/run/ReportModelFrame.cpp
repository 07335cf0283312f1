/*
 * Opens a frame window around a report model and previews, prints or exports it through the view
 * it owns. Printing and export use the same window and view as a preview, but the window is not
 * shown and is told to close once the work is done. Frames enter themselves in a process-wide set
 * while they live, which lets all of them be closed together. Mouse wheel messages are turned into
 * scroll commands for the pane under the pointer.
 */
#include "reports/framework/run/ReportModelFrame.h"

#include "platform/picture/PainterDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/viewer/ReportModelSplitterWnd.h"
#include "reports/render/viewer/ReportModelView.h"

namespace win = platform::win;

namespace {

std::set<CReportModelFrame*>& OpenFrames() {
  static std::set<CReportModelFrame*> frames;
  return frames;
}

CReportModelFrame::TPrinterTargets& PrinterTargets() {
  static CReportModelFrame::TPrinterTargets targets;
  return targets;
}

CReportModelFrame::TWheelLinesQuery& WheelLinesQuery() {
  static CReportModelFrame::TWheelLinesQuery query;
  return query;
}

constexpr int kDefaultWheelLines = 3;

// A missing pane gives a default span, which PlanWheelScroll tests through its exists member.
SPaneSpan SpanOf(win::Hwnd pane) {
  if (pane == win::kNoWindow) return {};
  const win::Rect rect = win::System().GetWindowRect(pane);
  return {true, rect.top, rect.bottom};
}

int32_t NextViewId() {
  static int32_t id = 0;
  return ++id;
}

}  // namespace

CReportModelFrame::CReportModelFrame() { OpenFrames().insert(this); }

CReportModelFrame::~CReportModelFrame() {
  OpenFrames().erase(this);
  m_view.reset();
}

const std::set<CReportModelFrame*>& CReportModelFrame::GetOpenFrames() { return OpenFrames(); }

// Less than two notches scroll by lines, more scroll by pages. With 3 lines set, a delta of 120
// gives three line-up commands, while -360 gives three page-down commands.
SWheelScroll PlanWheelScroll(int delta, int lines, int32_t pointerY, const SPaneSpan& first, const SPaneSpan& second) {
  const int notches = (delta < 0 ? -delta : delta) / win::WHEEL_DELTA;
  const bool up = delta > 0;
  SWheelScroll plan;
  if (notches < 2) {
    plan.code = up ? win::SB_LINEUP : win::SB_LINEDOWN;
    plan.count = lines;
  } else {
    plan.code = up ? win::SB_PAGEUP : win::SB_PAGEDOWN;
    plan.count = notches;
  }
  // The first pane is tried first when both exist. Otherwise the second decides if it exists, and
  // a lone first pane is tested by itself. A pointer outside them leaves pane 0 and a count of 0.
  if (first.exists && second.exists && first.Holds(pointerY)) {
    plan.pane = 1;
  } else if (second.exists ? second.Holds(pointerY) : first.Holds(pointerY)) {
    plan.pane = second.exists ? 2 : 1;
  }
  if (plan.pane == 0) plan.count = 0;
  return plan;
}

void CReportModelFrame::SetWheelLinesQuery(TWheelLinesQuery query) { WheelLinesQuery() = std::move(query); }

void CReportModelFrame::SetPrinterTargets(TPrinterTargets targets) { PrinterTargets() = std::move(targets); }

void CReportModelFrame::CloseAllReportWindows() {
  // Posting delays each close until after this loop. A frame destroyed during the loop would erase
  // itself from the set being walked.
  for (CReportModelFrame* frame : OpenFrames()) win::System().PostMessage(frame->GetSafeHwnd(), win::WM_CLOSE);
}

CFileSpec CReportModelFrame::MakeExportFileSpec(const CReportDest& dest, const CFileSpec& source) {
  CFileSpec spec = dest.GetFileSpec();
  // A destination without a folder (the default "*.PDF") writes beside its source, as its name follows it.
  if (spec.GetFolder().IsEmpty() && !source.GetFolder().IsEmpty()) spec.SetFolder(source.GetFolder());
  const CStr name = spec.GetName();
  const int star = name.FindChar(u'*');
  // Text before the star is kept and text after it is dropped: "rep*" becomes "rep" followed by
  // the source's name.
  if (star >= 0) spec.SetName(name.Left(star).Concat(source.GetName()));
  const CStr pattern = CReportDest::ExtensionOf(dest.GetFileType());
  // Mid(2) skips the first two characters, so a pattern "*.PDF" yields "PDF".
  if (!pattern.IsEmpty()) spec.SetExtension(pattern.Mid(2));
  return spec;
}

// The caller gets no pointer back, so the frame's lifetime follows its window. Only a null model
// is handled by a direct delete, as no window exists at that point.
void CReportModelFrame::OpenReportWindow(int /*iconId*/, std::shared_ptr<CReportModel> model, const CReportDest& dest,
                                         const CFileSpec& source) {
  auto* frame = new CReportModelFrame();
  if (!model) {
    delete frame;
    return;
  }
  // The frame deletes itself when its window cannot be made.
  if (!frame->CreateFrame(win::Rect{})) return;
  win::WindowSystem& system = win::System();
  const win::Hwnd hwnd = frame->GetSafeHwnd();
  const bool preview = dest.GetKind() == kDestPreview;
  system.SetWindowText(hwnd, preview ? model->GetTitle().Text() : CStr::CStrFromId(3067).Text());
  frame->m_view = std::make_unique<CReportModelView>(model, source);
  const win::Rect rect = preview ? system.GetClientRect(hwnd) : win::Rect{};
  // From here on a window exists, so a failure is cleaned up through DestroyWindow instead of
  // delete.
  if (!frame->m_view->Create(hwnd, rect, NextViewId())) {
    system.DestroyWindow(hwnd);
    return;
  }
  const CFileSpec exportFile = MakeExportFileSpec(dest, source);
  if (dest.GetKind() == kDestPrinter) {
    // A failed copy is reported once by the viewer; the copies after it are not tried.
    for (int copy = 0; copy < dest.GetCopies(); ++copy) {
      // The installed factory is called once for each copy with a number from 0, so each copy can
      // have its own target.
      if (PrinterTargets()) frame->m_view->SetPrinterTarget(PrinterTargets()(copy));
      if (!frame->m_view->PrintToDefaultPrinter()) break;
    }
  } else if (dest.GetKind() == kDestFile) {
    frame->m_view->ExportReportModel(exportFile);
  }
  if (!preview) {
    system.PostMessage(hwnd, win::WM_CLOSE);
    return;
  }
  system.SetWindowPos(hwnd, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_SHOWWINDOW);
}

void CReportModelFrame::OnSized(int, int cx, int cy) {
  // Sizing can happen while the frame is being created, before OpenReportWindow has made the view.
  if (m_view && m_view->GetHwnd() != win::kNoWindow)
    win::System().MoveWindow(m_view->GetHwnd(), win::Rect{0, 0, cx, cy});
}

win::LResult CReportModelFrame::OnMouseWheel(const win::MessageCall& call) {
  win::WindowSystem& system = win::System();
  const win::Hwnd splitter = m_view && m_view->GetHwnd() != win::kNoWindow
                                 ? system.GetDlgItem(m_view->GetHwnd(), CReportModelSplitterWnd::kSplitterId)
                                 : win::kNoWindow;
  // The panes are found by window order: the splitter's first child, then its next sibling. Either
  // handle may be missing.
  const win::Hwnd first = splitter != win::kNoWindow ? system.GetWindow(splitter, win::GW_CHILD) : win::kNoWindow;
  const win::Hwnd second = first != win::kNoWindow ? system.GetWindow(first, win::GW_HWNDNEXT) : win::kNoWindow;
  if (first != win::kNoWindow) {
    int lines = system.GetWheelScrollLines();
    // An installed query that answers false puts 3 in place of the system's line count.
    if (WheelLinesQuery() && !WheelLinesQuery()(lines)) lines = kDefaultWheelLines;
    // The high word is signed: 0xFF88 means -120, a turn downwards. The pointer position needs the
    // same cast, because screen coordinates can be negative.
    const int delta = static_cast<int16_t>(win::HiWord(call.msg.wParam));
    const int32_t pointerY = static_cast<int16_t>(win::HiWord(static_cast<std::uintptr_t>(call.msg.lParam)));
    const SWheelScroll plan = PlanWheelScroll(delta, lines, pointerY, SpanOf(first), SpanOf(second));
    // Pane 0 also selects second here, but its count is 0, so nothing is sent.
    const win::Hwnd pane = plan.pane == 1 ? first : second;
    for (int i = 0; i < plan.count; ++i) system.SendMessage(pane, win::WM_VSCROLL, plan.code, 0);
  }
  return call.Default();
}
