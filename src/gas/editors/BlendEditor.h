// The blend composition dialog: the active gas's share, up to four further components and the
// balance gas that makes up the rest to 100 %. The fields work on a copy of the record that OK writes
// back, so Cancel leaves the record untouched.
#pragma once

#include <array>
#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "ui/dialogs/MessageFormDlg.h"

class CAdsorptiveDataSubset;
class CFileSelectComboField;
class CHVCheckField;
class CReadOnlyNumericEditField;
struct SAdsorptiveData;
struct zEvent;
template <typename T>
class CHVNumericEditField;

class CBlendEditor : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 1391;
  static constexpr int kComponents = 4;

  // The subset's container is edited: OK keeps the changes, Cancel restores it.
  CBlendEditor(platform::win::Hwnd parent, CAdsorptiveDataSubset* subset, const CStr& displayName);
  ~CBlendEditor() override;

  bool AttachFields() override;
  bool CanOk() override;
  // Recomputes the balance and tells what keeps the dialog from closing with OK.
  bool UpdateBalance(zEvent* event);

  double GetBalance() const { return m_balance.GetValue(); }
  const CStr& GetMessage() const { return m_message; }

 private:
  CAdsorptiveDataSubset* m_subset;
  std::unique_ptr<SAdsorptiveData> m_working;
  DActiveGasPctConc m_balance;
  std::array<CFileSelectComboField*, kComponents> m_choosers{};
  std::array<CHVCheckField*, kComponents> m_inUse{};
  std::array<CStr, kComponents> m_chosen;
  CReadOnlyNumericEditField* m_balanceField = nullptr;
  CStr m_message;
  bool m_updating = false;
};
