/*
 * Runs a dialog template modally: RunModal blocks in DialogBoxIndirect while the messages reach
 * OnMessage, which keeps the window handle from WM_INITDIALOG to WM_NCDESTROY and ends the dialog
 * with IDOK or IDCANCEL as the result.
 */
#include "reports/render/graphwin/TemplateDialog.h"

#include "platform/resources/ResourceTemplates.h"
#include "reports/render/itemwin/ModalDlgManager.h"

using namespace platform::win;

int CTemplateDialog::RunModal() {
  const auto dialogTemplate = platform::resources::FindDialogTemplate(m_templateId);
  if (!dialogTemplate) return -1;
  const int result = DialogBoxIndirect(*dialogTemplate, m_parent, this);
  if (m_manager) m_manager->ClearActiveDialog();
  return result;
}

LResult CTemplateDialog::OnMessage(const MessageCall& call) {
  switch (call.Msg()) {
    case WM_INITDIALOG: {
      m_hwnd = call.Window();
      if (m_manager) m_manager->SetActiveDialog(m_hwnd);
      const LResult result = call.Default();
      OnInit();
      return result;
    }
    case WM_COMMAND: {
      const int id = static_cast<int>(LoWord(call.msg.wParam));
      if (id == IDOK || id == IDCANCEL) {
        // A refused OK returns before EndDialog, so the dialog stays open; Cancel never asks OnOk.
        if (id == IDOK && !OnOk()) return 0;
        EndDialog(m_hwnd, id);
        return 0;
      }
      // The high word of wParam carries the control's notification code.
      if (OnControl(id, LoWord(call.msg.wParam >> 16))) return 0;
      return call.Default();
    }
    case WM_NCDESTROY: m_hwnd = kNoWindow; return call.Default();
    default: return call.Default();
  }
}
