// CCommInstInitDialog: the modeless status window of a unit's start-up (template 1105): the boot-block
// and firmware texts and the status line. Closing it by the user abandons the start-up.
#pragma once

#include <functional>

#include "ui/dialogs/FormDialog.h"

class CCommInstInitDialog : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplate = 1105;
  static constexpr int kBootBlockLine = 1016;
  static constexpr int kFirmwareLine = 1032;
  static constexpr int kStatusLine = 1044;

  CCommInstInitDialog(platform::win::Hwnd parent, std::function<void()> onUserClose);

  void SetLine(int controlId, const CStr& text);
  // The window goes without abandoning (the start-up has ended).
  void ForgetUserClose() { m_onUserClose = nullptr; }

 protected:
  bool CanCancel() override;

 private:
  std::function<void()> m_onUserClose;
};
