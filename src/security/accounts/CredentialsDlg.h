// CCredentialsDlg: the credential prompt of the secured mode. It shows the program's name and, after a
// failed attempt, why it failed; the user name is fixed when the caller names the user (else typed,
// "domain\user" or "user"); the password is masked and handed out as UTF-8, the typed copy wiped.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dialogs/MessageFormDlg.h"

class CHVTextEditField;

class CCredentialsDlg : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 1269;
  static constexpr int kMessageId = 1000;
  static constexpr int kUserId = 1001;
  static constexpr int kPasswordId = 1002;
  static constexpr int kErrorId = 1003;
  static constexpr uint32_t kCaptionTextId = 3671;
  static constexpr int kMaxUser = 512;
  static constexpr int kMaxPassword = 255;

  CCredentialsDlg(platform::win::Hwnd parent, const CStr& name, bool nameFixed, const CStr& message,
                  const CStr& previousError);
  ~CCredentialsDlg() override;

  const CStr& GetName() const { return m_name; }
  // The typed password; the caller takes it (and wipes it).
  std::string TakePassword();

 protected:
  bool ConfirmOk() override;

 private:
  CStr m_name;
  bool m_nameFixed;
  CStr m_message;
  CStr m_error;
  CStr m_typed;
  std::string m_password;
  CHVTextEditField* m_nameField = nullptr;
  CHVTextEditField* m_passwordField = nullptr;
};

// Runs the prompt over the main window; false when cancelled.
bool PromptForCredentials(CStr& name, bool nameFixed, std::string& password, int32_t previousError);
