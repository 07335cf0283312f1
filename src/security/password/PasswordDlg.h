// The two password dialogs: CTestPasswordDlg asks for the service password before the service mode goes
// on; COptionsPassword sets (mode 0) or asks for (mode 1) the password of the option-presentation commands.
// Both passwords are kept as salted hashes in section "private" of the settings file; a typed password
// is wiped once it was compared or stored.
#pragma once

#include <cstdint>

#include "ui/dialogs/MessageFormDlg.h"

class CHVTextEditField;

namespace NPasswordDlg {
inline constexpr uint32_t kWrongPasswordTextId = 1980;
inline constexpr int kMaxPasswordLength = 32;
inline constexpr char16_t kServicePasswordKey[] = u"ServicePassword";
inline constexpr char16_t kOptionPasswordKey[] = u"OptionPresentationPassword";
}  // namespace NPasswordDlg

class CTestPasswordDlg : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 1104;
  static constexpr int kPasswordControlId = 1014;

  CTestPasswordDlg(platform::win::Hwnd parent, const CStr& title, const CStr& accessText);
  ~CTestPasswordDlg() override;

 protected:
  bool ConfirmOk() override;
  // The text the field hands over; wiped once compared.
  const CStr& GetTypedText() const { return m_typed; }

 private:
  CStr m_accessText;
  CStr m_typed;
  CHVTextEditField* m_field = nullptr;
};

// True when the dialog was closed with OK, which only the right service password allows.
bool ShowTestPasswordDialog(platform::win::Hwnd parent, const CStr& title, const CStr& accessText);

class COptionsPassword : public CMessageFormDlg {
 public:
  static constexpr uint32_t kSetTemplateId = 1146;
  static constexpr uint32_t kAskTemplateId = 1147;
  static constexpr int kPasswordControlId = 1021;
  enum : int { kSetPassword = 0, kAskPassword = 1 };

  COptionsPassword(platform::win::Hwnd parent, int mode);
  ~COptionsPassword() override;

  bool GetResult() const { return m_result; }

 protected:
  bool ConfirmOk() override;
  void OnCancel() override;
  // The text the field hands over; wiped once compared or stored.
  const CStr& GetTypedText() const { return m_typed; }

 private:
  int m_mode;
  bool m_result = false;
  CStr m_typed;
  CHVTextEditField* m_field = nullptr;
};
