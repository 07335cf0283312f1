/*
 * Asks for a name and password in a modal dialog and hands them to the caller.
 * PromptForCredentials builds and runs the dialog; ConfirmOk moves the typed password out of the
 * edit field into a UTF-8 string, and TakePassword passes that string on. What was not taken is
 * wiped by the destructor.
 */
#include "security/accounts/CredentialsDlg.h"

#include "app/settings/Defaults.h"
#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "security/accounts/AccountCheck.h"
#include "security/accounts/Secret.h"
#include "ui/fields/EditField.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kPasswordFieldOptions = 32;
// Why the last attempt failed, by the account check's result.
constexpr uint32_t kFailureTextId = 3708;
constexpr uint32_t kLockedTextId = 3695;

CStr ProgramTitle() {
  const CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetProgramFileSpec().GetName() : CStr();
}

}  // namespace

CCredentialsDlg::CCredentialsDlg(win::Hwnd parent, const CStr& name, bool nameFixed, const CStr& message,
                                 const CStr& previousError)
    : CMessageFormDlg(parent, kTemplateId),
      m_name(name),
      m_nameFixed(nameFixed),
      m_message(message),
      m_error(previousError) {
  SetTitle(CStr::CStrFromId(kCaptionTextId));
  m_nameField = AddTextEditField(kUserId, &m_name, kMaxUser);
  m_passwordField = AddTextEditField(&m_typed, kMaxPassword, kPasswordFieldOptions, kPasswordId);
  // The texts and the focus need the dialog's controls, so they are set once the window is
  // initialised. A fixed name is disabled and the focus goes straight to the password.
  SetOnInitialised([this] {
    win::WindowSystem& s = win::System();
    const win::Hwnd dialog = GetEditorWindow();
    s.SetWindowText(s.GetDlgItem(dialog, kMessageId), m_message.Text());
    s.SetWindowText(s.GetDlgItem(dialog, kErrorId), m_error.Text());
    if (m_nameFixed) {
      s.EnableWindow(s.GetDlgItem(dialog, kUserId), false);
      s.SetFocus(s.GetDlgItem(dialog, kPasswordId));
    }
  });
}

CCredentialsDlg::~CCredentialsDlg() {
  m_typed.Wipe();
  NSecret::Wipe(m_password);
}

bool CCredentialsDlg::ConfirmOk() {
  // A fixed name is not read back from its field, so m_name keeps the caller's text.
  if (m_nameField && !m_nameFixed) m_nameField->CommitChange();
  if (m_passwordField) m_passwordField->CommitChange();
  NSecret::Wipe(m_password);
  m_password = m_typed.ToUtf8();
  m_typed.Wipe();
  if (m_passwordField) m_passwordField->SetText(CStr());
  return !m_name.IsEmpty();
}

// A moved-from string has an unspecified value, so the member is cleared explicitly; a second call
// gives an empty password.
std::string CCredentialsDlg::TakePassword() {
  std::string password = std::move(m_password);
  m_password.clear();
  return password;
}

bool PromptForCredentials(CStr& name, bool nameFixed, std::string& password, int32_t previousError) {
  CStr failure;
  // Zero is EResult::Passed and stands for no earlier attempt, so the error text stays empty.
  if (previousError != 0)
    failure = FormatId(
        previousError == static_cast<int32_t>(NAccountCheck::EResult::Locked) ? kLockedTextId : kFailureTextId, name);
  CCredentialsDlg dialog(win::System().GetMainWindow(), name, nameFixed, ProgramTitle(), failure);
  if (!dialog.RunModal()) return false;
  if (!nameFixed) name = dialog.GetName();
  // Wiped before the assignment, which could otherwise let the old bytes go without overwriting
  // them.
  NSecret::Wipe(password);
  password = dialog.TakePassword();
  return true;
}
