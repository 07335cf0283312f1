/*
 * Shows the start-up lines and reports a user's close to its creator at most once.
 */
#include "instrument/units/CommInstInitDialog.h"

#include <utility>

#include "platform/win/WindowSystem.h"

CCommInstInitDialog::CCommInstInitDialog(platform::win::Hwnd parent, std::function<void()> onUserClose)
    : CHVFormDialog(parent, kTemplate), m_onUserClose(std::move(onUserClose)) {}

void CCommInstInitDialog::SetLine(int controlId, const CStr& text) {
  auto& system = platform::win::System();
  const platform::win::Hwnd window = GetEditorWindow();
  if (window == platform::win::kNoWindow) return;
  const platform::win::Hwnd line = system.GetDlgItem(window, controlId);
  if (line != platform::win::kNoWindow) system.SetWindowText(line, text.Text());
}

bool CCommInstInitDialog::CanCancel() {
  // The member is emptied before the call, since the callback may release this dialog and reach
  // ForgetUserClose while it is still running.
  if (auto close = std::exchange(m_onUserClose, nullptr)) close();
  return true;
}
