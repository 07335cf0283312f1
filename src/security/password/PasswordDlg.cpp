/*
 * Runs two modal password prompts on top of the scrypt helpers in NPasswordHash. Each dialog binds
 * its edit field to m_typed, and ConfirmOk commits the field first, then compares or stores the
 * text and reports whether OK is accepted. A wrong entry goes through RefuseTyped, which tells the
 * user and empties the field for another try. The settings file is looked up again on each
 * attempt, and the typed text is wiped after success or refusal and once more in the destructors.
 */
#include "security/password/PasswordDlg.h"

#include <cryptopp/misc.h>

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "platform/win/WindowSystem.h"
#include "security/password/PasswordHash.h"
#include "ui/fields/EditField.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kServiceFieldOptions = 32;
constexpr uint32_t kOptionFieldOptions = 0x10020;
constexpr char16_t kPrivate[] = u"private";
constexpr int kOptionPasswordSize = 200;

CFileSpec SettingsFile() {
  const CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

// The stored option password: a hash, or (written by an earlier version) the plain text, compared in
// constant time.
bool MatchesOptionPassword(const CStr& typed) {
  CStr stored;
  // The size limit has to hold a whole hash: with the default parameters that is 114 characters
  // (17 of prefix and numbers, 32 of salt, a colon, 64 of key), well under 200.
  SettingsFile().GetProfileString(kPrivate, NPasswordDlg::kOptionPasswordKey, stored, kOptionPasswordSize, CStr());
  if (stored.Text().starts_with(u"scrypt:")) return NPasswordHash::Verify(typed, stored);
  const std::u16string& a = stored.Text();
  const std::u16string& b = typed.Text();
  // The sizes are compared first because VerifyBufsEqual reads the same number of bytes from both
  // buffers; 5 characters make 10 bytes.
  return a.size() == b.size() &&
         CryptoPP::VerifyBufsEqual(reinterpret_cast<const CryptoPP::byte*>(a.data()),
                                   reinterpret_cast<const CryptoPP::byte*>(b.data()), a.size() * sizeof(char16_t));
}

void RefuseTyped(CStr& typed, CHVTextEditField* field) {
  ShowMessageBoxId(NPasswordDlg::kWrongPasswordTextId, nullptr, kSeverityNormal);
  typed.Wipe();
  if (field) {
    // The edit control has its own text beside the bound string, so both are cleared.
    field->SetText(CStr());
    if (field->HasWindow()) win::System().SetFocus(field->GetSafeHwnd());
  }
}

}  // namespace

CTestPasswordDlg::CTestPasswordDlg(win::Hwnd parent, const CStr& title, const CStr& accessText)
    : CMessageFormDlg(parent, kTemplateId), m_accessText(accessText) {
  SetTitle(title);
  m_field = AddTextEditField(&m_typed, NPasswordDlg::kMaxPasswordLength, kServiceFieldOptions, kPasswordControlId);
}

CTestPasswordDlg::~CTestPasswordDlg() { m_typed.Wipe(); }

bool CTestPasswordDlg::ConfirmOk() {
  if (m_field) m_field->CommitChange();
  const bool match = NPasswordHash::VerifySetting(SettingsFile(), NPasswordDlg::kServicePasswordKey, m_typed);
  if (!match) {
    RefuseTyped(m_typed, m_field);
    return false;
  }
  m_typed.Wipe();
  return true;
}

bool ShowTestPasswordDialog(win::Hwnd parent, const CStr& title, const CStr& accessText) {
  CTestPasswordDlg dialog(parent, title, accessText);
  return dialog.RunModal();
}

COptionsPassword::COptionsPassword(win::Hwnd parent, int mode)
    : CMessageFormDlg(parent, mode == kSetPassword ? kSetTemplateId : kAskTemplateId), m_mode(mode) {
  m_field = AddTextEditField(&m_typed, NPasswordDlg::kMaxPasswordLength, kOptionFieldOptions, kPasswordControlId);
}

COptionsPassword::~COptionsPassword() { m_typed.Wipe(); }

bool COptionsPassword::ConfirmOk() {
  if (m_field) m_field->CommitChange();
  if (m_mode == kAskPassword) {
    m_result = MatchesOptionPassword(m_typed);
    if (!m_result) {
      RefuseTyped(m_typed, m_field);
      return false;
    }
  } else {
    // When setting a password, the result tells whether the hash was written, so a failed write
    // also keeps OK from being accepted.
    m_result = NPasswordHash::StoreSetting(SettingsFile(), NPasswordDlg::kOptionPasswordKey, m_typed);
  }
  m_typed.Wipe();
  return m_result;
}

void COptionsPassword::OnCancel() {
  m_result = false;
  CMessageFormDlg::OnCancel();
}
