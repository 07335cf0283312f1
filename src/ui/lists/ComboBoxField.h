// The combo box field and the typed combo, whose selection is bound to an integer member: the
// member takes the selected item's number (or its index when the items carry pointers).
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "ui/lists/ListBoxBase.h"

class CHVComboBoxField : public CHVListBoxBase {
 public:
  explicit CHVComboBoxField(int controlId) : CHVListBoxBase(controlId) {}
  // A combo box of a view, created at once in the editor's window (style 0: the default style).
  CHVComboBoxField(CHVEditorBase* editor, const platform::win::Rect& rect, std::uint32_t style, int controlId);

  static constexpr std::uint32_t kDefaultViewStyle = platform::win::WS_CHILD | platform::win::WS_VISIBLE |
                                                     platform::win::WS_VSCROLL | platform::win::WS_TABSTOP |
                                                     platform::win::CBS_DROPDOWNLIST;

  // Needs the control; when found and select, selects it (asking CanChangeSelection first when it
  // differs from the remembered one) and remembers it. Answers the found index or -1.
  int SelectItemByText(const CStr& text, bool select) override;
  // Selects without an event.
  int SetSelection(int index, bool select) override;
  // The combo's current selection, -1 for none.
  int GetSelection() override;
  bool IsItemSelected(int index) override { return index == GetSelection(); }
  CStr GetItemText(int index) const override;
  void ClearItems() override;
  const std::vector<int>& GetSelectedItems() override;
  int SelectItemRaw(int index, bool select) override;
  int AddControlText(const CStr& text) override;
  int InsertControlText(int index, const CStr& text) override;
  int GetItemCount() const override;

  // The edit part's text changed (combos with an edit part).
  virtual void OnEditTextChanged() {}
  // The list is about to drop down.
  virtual void OnDropDown() {}

 protected:
  std::uintptr_t GetControlItemData(int index) const override;
  bool SetControlItemData(int index, std::uintptr_t data) override;
  int FindControlText(const CStr& text) const override;
  void OnControlAttached() override { ApplyDialogFont(); }
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;
};

// A combo whose selection is bound to an integer member of type T (not owned).
template <typename T>
class CHVComboBoxTypedField : public CHVComboBoxField {
  static_assert(std::is_integral_v<T> && (sizeof(T) == 2 || sizeof(T) == 4));

 public:
  CHVComboBoxTypedField(int controlId, T* member) : CHVComboBoxField(controlId), m_member(member) {}

  void* GetBoundData() const override { return m_member; }

  bool AttachToEditor(CHVEditorBase* editor) override {
    if (!HasWindow() && m_member && m_valueKind == kValueNumbers) {
      // The item whose number is the member's value comes up selected; an item added as selected
      // overrides the member. Items that carry pointers have no number to compare or to write.
      for (SPendingListItem& item : m_pending) {
        if (item.selected)
          *m_member = static_cast<T>(item.number);
        else if (item.number == static_cast<std::int32_t>(*m_member))
          item.selected = true;
      }
    }
    return CHVComboBoxField::AttachToEditor(editor);
  }

  bool CommitChange() override {
    if (!CHVComboBoxField::CommitChange()) return false;
    const int selection = GetSelection();
    if (selection < 0) return false;
    if (m_member)
      *m_member = m_valueKind == kValueNumbers ? static_cast<T>(GetItemValue(selection)) : static_cast<T>(selection);
    RaiseChanged(m_selection);
    return true;
  }

  // Adds a choice with its value; the key 0x7FFF clears the choices instead.
  int SetChoice(std::int32_t key, const CStr& text, bool select) {
    if (key == kClearChoices) {
      ClearItems();
      return -1;
    }
    return AddItem(text, key, select);
  }
  int SetChoice(const CStr& text, std::int32_t value, bool select) { return SetChoice(value, text, select); }

  static constexpr std::int32_t kClearChoices = 0x7FFF;

 private:
  T* m_member;
};

// A combo box field for a control id, owned by the caller until added to a container.
std::unique_ptr<CHVComboBoxField> MakeComboBoxField(int controlId);
// The same, made into the caller's owning pointer; answers the field.
CHVComboBoxField* MakeComboBoxField(std::unique_ptr<CHVComboBoxField>& owner, int controlId);
// An integer combo bound to the value, owned by the caller until added to a container.
std::unique_ptr<CHVComboBoxTypedField<int>> MakeIntComboField(int controlId, int* value);
