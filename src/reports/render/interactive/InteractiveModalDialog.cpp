#include "reports/render/interactive/InteractiveModalDialog.h"

#include "platform/win/MouseTracking.h"
#include "platform/win/WindowSystem.h"
#include "ui/editors/Editor.h"

using namespace platform::win;

namespace {
// The style bits of a child form that a pop-up does not keep (WS_CHILD and WS_POPUP themselves).
constexpr uint32_t kKeptStyle = 0x3FFFFFFF;
}  // namespace

CInteractiveModalDialog::CInteractiveModalDialog(CHVEditor* owner, uint32_t templateId, CDataContainer* data)
    : CInteractiveModalDialog(System().GetMainWindow(), owner, templateId, data) {}

CInteractiveModalDialog::CInteractiveModalDialog(Hwnd parent, CHVEditor* owner, uint32_t templateId,
                                                 CDataContainer* data)
    : CMessageFormDlg(parent, templateId, false, true), m_data(data), m_owner(owner) {
  if (m_data) AddDataContainer(*m_data);
  // A template drawn as a child form opens as a pop-up.
  if (std::optional<DialogTemplate> t = LoadTemplate(templateId); t && t->style != 0) {
    t->style = (t->style & kKeptStyle) | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    SetDialogTemplate(*t);
  }
}

bool CInteractiveModalDialog::OnInitDialog(const MessageCall& call) {
  const bool answer = CMessageFormDlg::OnInitDialog(call);
  WindowSystem& system = System();
  // The dialog opens with its top-left corner at the pointer.
  const Point at = GetCursorPos(system);
  system.SetWindowPos(GetEditorWindow(), kNoWindow, at.x, at.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  for (const int id : {IDOK, IDCANCEL})
    if (const Hwnd button = system.GetDlgItem(GetEditorWindow(), id); button != kNoWindow)
      system.ShowWindow(button, SW_SHOW);
  return answer;
}

bool CInteractiveModalDialog::CanOk() {
  if (m_owner) {
    m_owner->SetModified(true);
    m_owner->RefreshFields();
  }
  return true;
}

bool CInteractiveModalDialog::CanCancel() {
  if (m_owner) m_owner->RefreshFields();
  return true;
}
