#include "reports/render/viewer/ReportModelView.h"

#include <utility>

#include "platform/win/WindowSystem.h"
#include "reports/render/model/ReportModel.h"

using namespace platform::win;

namespace {
constexpr const char16_t* kViewClass = u"CReportModelView";
}  // namespace

CReportModelView::CReportModelView(std::shared_ptr<CReportModel> model, const CFileSpec& proposedFile)
    : m_model(std::move(model)), m_proposedFile(proposedFile) {}

CReportModelView::~CReportModelView() {
  if (m_hwnd != kNoWindow && System().IsWindow(m_hwnd)) System().DestroyWindow(m_hwnd);
}

bool CReportModelView::Create(Hwnd parent, const Rect& rect, int32_t id) {
  WindowSystem& system = System();
  if (!system.IsClassRegistered(kViewClass))
    system.RegisterClass(kViewClass, [](WindowSystem& s, const Message& m) { return s.DefWindowProc(m); });
  CreateParams params;
  params.className = kViewClass;
  params.style = WS_CHILD | WS_VISIBLE;
  params.rect = rect;
  params.parent = parent;
  params.id = id;
  params.handler = this;
  m_hwnd = system.CreateWindowEx(params);
  return m_hwnd != kNoWindow;
}

void CReportModelView::ShowPage(CReportPageData*) {}

void CReportModelView::LayoutChildren() {}

bool CReportModelView::ExportReportModel(const CFileSpec&) { return false; }

bool CReportModelView::PrintToDefaultPrinter() { return false; }

LResult CReportModelView::OnMessage(const MessageCall& call) {
  if (call.Msg() == WM_NCDESTROY) m_hwnd = kNoWindow;
  return call.Default();
}
