/*
 * Opens a frame for a report model and sends the model to the screen, the printer or a file. All
 * three destinations take the same path: frame, title, view, then output; only a preview is shown,
 * while the other frames stay unshown and are closed by a posted message. Frames enter a shared
 * set in their constructor and leave it in their destructor, and CloseAllReportWindows walks that
 * set.
 */
#include "reports/framework/ReportModelFrame.h"

#include "platform/picture/PainterDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/model/ReportModel.h"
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

void CReportModelFrame::SetPrinterTargets(TPrinterTargets targets) { PrinterTargets() = std::move(targets); }

void CReportModelFrame::CloseAllReportWindows() {
  // The close is posted, not sent: a frame destroyed during the loop would erase itself from the
  // set being walked and invalidate the iterator.
  for (CReportModelFrame* frame : OpenFrames()) win::System().PostMessage(frame->GetSafeHwnd(), win::WM_CLOSE);
}

CFileSpec CReportModelFrame::MakeExportFileSpec(const CReportDest& dest, const CFileSpec& source) {
  CFileSpec spec = dest.GetFileSpec();
  const CStr name = spec.GetName();
  const int star = name.FindChar(u'*');
  // The source's name replaces the star and whatever follows it: "rep*" with source "A12" becomes
  // "repA12".
  if (star >= 0) spec.SetName(name.Left(star).Concat(source.GetName()));
  const CStr pattern = CReportDest::ExtensionOf(dest.GetFileType());
  // Mid(2) skips the first two characters of the pattern, such as the "*." of "*.TXT".
  if (!pattern.IsEmpty()) spec.SetExtension(pattern.Mid(2));
  return spec;
}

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
  // A frame that is not a preview is never sized for the screen, so its view starts with an empty
  // rectangle.
  const win::Rect rect = preview ? system.GetClientRect(hwnd) : win::Rect{};
  if (!frame->m_view->Create(hwnd, rect, NextViewId())) {
    system.DestroyWindow(hwnd);
    return;
  }
  const CFileSpec exportFile = MakeExportFileSpec(dest, source);
  if (dest.GetKind() == kDestPrinter) {
    // A failed copy is reported once by the viewer; the copies after it are not tried.
    for (int copy = 0; copy < dest.GetCopies(); ++copy) {
      // The installed function is asked again for each copy, with the copy's number counted from
      // 0. Without one the view prints to the target it already has.
      if (PrinterTargets()) frame->m_view->SetPrinterTarget(PrinterTargets()(copy));
      if (!frame->m_view->PrintToDefaultPrinter()) break;
    }
  } else if (dest.GetKind() == kDestFile) {
    frame->m_view->ExportReportModel(exportFile);
  }
  if (!preview) {
    // The posted message is handled only after this function has returned, so the frame and view
    // outlive the output above.
    system.PostMessage(hwnd, win::WM_CLOSE);
    return;
  }
  // The frame is shown only now that its view is in place. The zeros are ignored because the flags
  // keep its position and size.
  system.SetWindowPos(hwnd, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_SHOWWINDOW);
}

void CReportModelFrame::OnSized(int, int cx, int cy) {
  // Sizing can arrive while CreateFrame is still running, before the view exists.
  if (m_view && m_view->GetHwnd() != win::kNoWindow)
    win::System().MoveWindow(m_view->GetHwnd(), win::Rect{0, 0, cx, cy});
}
