/*
 * Shows log lines in a list inside a frame that CLogUI creates and fills; the frame builds and
 * deletes its view and tells its owner when it goes away.
 */
#include "security/log/ErrorLogFrame.h"

#include "platform/win/controls/ListBoxControl.h"
#include "security/log/LogUI.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/lists/ListBoxField.h"

namespace win = platform::win;
namespace listbox = platform::win::listbox;

namespace {
constexpr int kLinesAfterCut = 99;
}

CErrorLogView::CErrorLogView(CHVViewFrame* frame) : CHVFormView(frame, kTemplateId) {
  m_list = Add(MakeUniqueListBoxField(kListControlId));
  AttachFields();
}

CErrorLogView::~CErrorLogView() { DestroyViewWindow(); }

void CErrorLogView::AddLine(const CStr& line) {
  if (!m_list || !m_list->HasWindow()) return;
  const win::Hwnd h = m_list->GetSafeHwnd();
  // At 101 lines the two oldest go and the new one makes 100; the next brings 101 again, so a full
  // list is cut at every second line.
  if (listbox::GetCount(h) > kMaxLines - 1)
    while (listbox::GetCount(h) > kLinesAfterCut) listbox::DeleteString(h, 0);
  const int index = m_list->AddControlText(line);
  if (index >= 0) listbox::SetCurSel(h, index);
}

int CErrorLogView::GetLineCount() const { return m_list ? m_list->GetItemCount() : 0; }

CStr CErrorLogView::GetLine(int index) const { return m_list ? m_list->GetItemText(index) : CStr(); }

CErrorLogFrame::CErrorLogFrame(CLogUI* owner) : m_owner(owner), m_title(CStr::CStrFromId(kTitleId)) {}

CErrorLogFrame::~CErrorLogFrame() {
  // Without this the owner would keep a pointer to a deleted frame.
  if (m_owner) m_owner->ForgetLogWindow(this);
}

bool CErrorLogFrame::BuildContents() {
  if (!MeasureDialogTemplate(CErrorLogView::kTemplateId).IsValid()) return false;
  auto* view = new CErrorLogView(this);
  // The frame has not been given the view yet, so a view without a window is deleted here.
  if (view->GetEditorWindow() == win::kNoWindow) {
    delete view;
    return false;
  }
  PutView(view, -1);
  m_view = view;
  win::System().SetWindowText(GetSafeHwnd(), m_title.Text());
  return true;
}

bool CErrorLogFrame::CanClose() {
  const win::Hwnd h = GetSafeHwnd();
  if (!win::System().IsWindowVisible(h)) return true;
  win::System().ShowWindow(h, win::SW_HIDE);
  return false;
}

void CErrorLogFrame::RemoveView(CHVFrameInterface* view) {
  // Cleared so that OnDestroying does not delete a view that has already been removed.
  if (view == m_view) m_view = nullptr;
  CHVViewFrame::RemoveView(view);
}

void CErrorLogFrame::OnDestroying() { delete m_view; }
