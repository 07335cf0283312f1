/*
 * Connects the list field interface to a Windows combo box, with m_selection as the remembered
 * choice beside the control's own selection. Programmatic changes pass through SelectItemRaw and
 * raise no selection event here; the user's choices arrive in WindowProc, which remembers, commits
 * and then reports them. Before the control exists, items are counted from the pending list and
 * GetSelection answers -1.
 */
#include "ui/lists/ComboBoxField.h"

#include "platform/win/controls/ComboBoxControl.h"

using namespace platform::win;

CHVComboBoxField::CHVComboBoxField(CHVEditorBase* editor, const Rect& rect, std::uint32_t style, int controlId)
    : CHVListBoxBase(editor, controlId) {
  Hwnd parent = editor ? editor->GetEditorWindow() : kNoWindow;
  // Without an editor window no control is made, and the object remains a field without a window.
  if (parent == kNoWindow) return;
  if (CreateControl(kComboBoxClass, u"", style == 0 ? kDefaultViewStyle : style, rect, parent, controlId))
    ApplyDialogFont();
}

int CHVComboBoxField::SelectItemByText(const CStr& text, bool select) {
  if (!HasWindow()) return -1;
  const int index = FindControlText(text);
  if (index < 0) return -1;
  if (select) {
    // Choosing the remembered item again skips this call. It must come before SelectItemRaw, which
    // overwrites m_selection.
    if (index != m_selection) CanChangeSelection();
    SelectItemRaw(index, true);
    m_selection = index;
  }
  return index;
}

int CHVComboBoxField::SetSelection(int index, bool select) {
  SelectItemRaw(index, select);
  // SelectItemRaw returns early without a window, so this line is what remembers the choice until
  // then.
  if (select) m_selection = index;
  // The two differ when the control did not take the index: asking for 9 in a list of 3 leaves the
  // combo at -1 and m_selection at 9.
  if (HasWindow() && GetSelection() != m_selection) CanChangeSelection();
  return m_selection;
}

int CHVComboBoxField::GetSelection() { return HasWindow() ? combobox::GetCurSel(GetSafeHwnd()) : -1; }

CStr CHVComboBoxField::GetItemText(int index) const {
  return HasWindow() ? CStr(combobox::GetLBText(GetSafeHwnd(), index)) : CStr();
}

void CHVComboBoxField::ClearItems() {
  CHVListBoxBase::ClearItems();
  if (HasWindow()) combobox::ResetContent(GetSafeHwnd());
}

const std::vector<int>& CHVComboBoxField::GetSelectedItems() {
  // The answer refers to a member rebuilt on each call, so a caller that keeps the list must copy
  // it.
  m_selectedItems.clear();
  if (const int selection = GetSelection(); selection >= 0) m_selectedItems.push_back(selection);
  return m_selectedItems;
}

int CHVComboBoxField::SelectItemRaw(int index, bool select) {
  if (!HasWindow()) return -1;
  if (select) {
    combobox::SetCurSel(GetSafeHwnd(), index);
    m_selection = index;
  }
  return GetSelection();
}

int CHVComboBoxField::AddControlText(const CStr& text) {
  return HasWindow() ? combobox::AddString(GetSafeHwnd(), text.Text()) : -1;
}

int CHVComboBoxField::InsertControlText(int index, const CStr& text) {
  return HasWindow() ? combobox::InsertString(GetSafeHwnd(), index, text.Text()) : -1;
}

int CHVComboBoxField::GetItemCount() const {
  return HasWindow() ? combobox::GetCount(GetSafeHwnd()) : static_cast<int>(m_pending.size());
}

std::uintptr_t CHVComboBoxField::GetControlItemData(int index) const {
  // Needs the control: the handle is used without a HasWindow test, as in the two methods below.
  return combobox::GetItemData(GetSafeHwnd(), index);
}

bool CHVComboBoxField::SetControlItemData(int index, std::uintptr_t data) {
  return combobox::SetItemData(GetSafeHwnd(), index, data);
}

int CHVComboBoxField::FindControlText(const CStr& text) const {
  // Starting at -1 searches from the first item. The whole text must match, but case does not
  // matter.
  return combobox::FindStringExact(GetSafeHwnd(), -1, text.Text());
}

LResult CHVComboBoxField::WindowProc(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case kReflectBase + WM_COMMAND:
      switch (static_cast<int>(HiWord(m.wParam))) {
        case CBN_SELCHANGE:
          // Stored first, so that CanChangeSelection and CommitChange already see the new choice.
          // A refusal skips the commit but not the event.
          m_selection = GetSelection();
          if (CanChangeSelection()) CommitChange();
          RaiseSelChanged(GetSelection());
          return 0;
        case CBN_EDITCHANGE:
          CommitChange();
          OnEditTextChanged();
          return 0;
        case CBN_DROPDOWN: OnDropDown(); return 0;
        default: return call.Default();
      }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return HandleFocusMessage(call);
    default: return call.Default();
  }
}

std::unique_ptr<CHVComboBoxField> MakeComboBoxField(int controlId) {
  return std::make_unique<CHVComboBoxField>(controlId);
}

CHVComboBoxField* MakeComboBoxField(std::unique_ptr<CHVComboBoxField>& owner, int controlId) {
  // A field already held by owner is destroyed here. The returned pointer is valid only while
  // owner keeps the new one.
  owner = MakeComboBoxField(controlId);
  return owner.get();
}

std::unique_ptr<CHVComboBoxTypedField<int>> MakeIntComboField(int controlId, int* value) {
  // The field keeps the pointer and writes through it on commit, so the integer must outlive the
  // field.
  return std::make_unique<CHVComboBoxTypedField<int>>(controlId, value);
}
