// The common base of the list-type fields (list box, combo box, check list): items with a value
// each, selection, finding, and the events of selection, clicks, checks and dropped files. Items
// added before the control exists wait in a pending list and reach the control when the field is
// attached.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"
#include "ui/fields/Field.h"

class CFileSpec;

// The item value that stands for no value (the plain text operations use it).
inline constexpr std::int32_t kNoItemValue = static_cast<std::int32_t>(0x80000000u);

// An item added while the control does not exist.
struct SPendingListItem {
  CStr text;
  std::int32_t number = kNoItemValue;
  bool selected = false;
  void* pointer = nullptr;  // not owned
};

class CHVListBoxBase : public CHVWindowField,
                       public CHVFieldChangedMixin,
                       public CHVFieldSelChangedMixin,
                       public CHVFieldClickedMixin,
                       public CHVFieldDragAndDropMixin,
                       public CHVFieldCheckedMixin {
 public:
  // Which item value the first add or insert used.
  enum EValueKind : int { kValueNone = 0, kValueNumbers = 1, kValuePointers = 2 };

  using CHVField::IsEnabled;

  explicit CHVListBoxBase(int controlId) : CHVWindowField(controlId) {}
  CHVListBoxBase(CHVEditorBase* editor, int controlId) : CHVWindowField(editor, controlId) {}
  ~CHVListBoxBase() override = default;

  bool AttachToEditor(CHVEditorBase* editor) override;
  bool EnableNotify(bool notify) override;
  void* GetBoundData() const override { return nullptr; }
  // Selects the remembered selection again.
  void UpdateControl() override { RestoreSelection(); }
  bool AcceptsMnemonic() const override { return false; }

  virtual int AddItemText(const CStr& text) { return AddItem(text, kNoItemValue, false); }
  virtual int AddItemWithPointer(const CStr& text, void* pointer, bool select);
  virtual int AddItem(const CStr& text, std::int32_t number, bool select);
  virtual int InsertItemText(int index, const CStr& text) { return InsertItem(index, text, kNoItemValue, false); }
  virtual int InsertItemWithPointer(int index, const CStr& text, void* pointer, bool select);
  virtual int InsertItem(int index, const CStr& text, std::int32_t number, bool select);
  virtual int SelectItemByText(const CStr& text, bool select) = 0;
  // Selects and tells listeners (per class).
  virtual int SetSelection(int index, bool select) = 0;
  virtual int GetSelection() = 0;
  virtual bool IsItemSelected(int index) = 0;
  // The control's text of the item; empty for an unknown index or without a control.
  virtual CStr GetItemText(int index) const = 0;
  // The item's number (the low 32 bits of its value); -1 for an unknown index or without a control.
  virtual std::int32_t GetItemValue(int index) const;
  // The item's pointer (its whole value); null for an unknown index or without a control.
  virtual void* GetItemPointer(int index) const;
  virtual void SetItemValue(int index, std::int32_t number);
  virtual void SetItemPointer(int index, void* pointer);
  // Empties the field: dirty cleared, pending items freed, no remembered selection (the value kind
  // stays); classes then empty the control.
  virtual void ClearItems();
  virtual const std::vector<int>& GetSelectedItems() = 0;
  // Asked before a selection changes; file-select combos run their browse step here.
  virtual bool CanChangeSelection() { return true; }
  // Selects without telling anyone.
  virtual int SelectItemRaw(int index, bool select) = 0;
  virtual int AddControlText(const CStr& text) = 0;
  virtual int InsertControlText(int index, const CStr& text) = 0;
  // An empty text: the first pending item with an equal text, else -1; any other text: the
  // control's case-insensitive exact search, -1 when absent.
  virtual int FindItem(const CStr& text);
  // The number of items (pending items while the control does not exist).
  virtual int GetItemCount() const = 0;

  // Selects the remembered item in the control again.
  void RestoreSelection();
  // Whether the control has a multiple-selection style (extended or multiple).
  virtual bool IsMultipleSelection() const { return false; }
  // Selects an item and tells listeners; check lists check it.
  virtual int SelectItemNotify(int index, bool select) { return SetSelection(index, select); }

  int GetRememberedSelection() const { return m_selection; }
  int GetValueKind() const { return m_valueKind; }
  const std::vector<SPendingListItem>& GetPendingItems() const { return m_pending; }

 protected:
  // The control's item data.
  virtual std::uintptr_t GetControlItemData(int index) const = 0;
  virtual bool SetControlItemData(int index, std::uintptr_t data) = 0;
  virtual int FindControlText(const CStr& text) const = 0;
  // Class steps once the control was subclassed, before the pending items reach it.
  virtual void OnControlSubclassed() {}
  // Class steps once the control was attached and filled.
  virtual void OnControlAttached() {}

  void RaiseChanged(int value);
  void RaiseSelChanged(int value);
  void RaiseClicked(int code, int value);
  void RaiseChecked(int value);
  void RaiseDropped(int value, void* data);
  // WM_SETFOCUS and WM_KILLFOCUS: the control's own handling, and the field told of the change.
  platform::win::LResult HandleFocusMessage(const platform::win::MessageCall& call);
  // WM_DROPFILES: collects the dropped paths in order, finishes the drop and raises event 11.
  void HandleDroppedFiles(const platform::win::Message& m);
  // Sets the shared dialog font on the control.
  void ApplyDialogFont();

  std::vector<SPendingListItem> m_pending;
  int m_selection = -1;
  std::vector<int> m_selectedItems;
  int m_valueKind = kValueNone;
};

// What the list box and the check list share: the operations on a list-box control.
class CHVListBoxControlBase : public CHVListBoxBase {
 public:
  using CHVListBoxBase::CHVListBoxBase;

  bool IsItemSelected(int index) override;
  CStr GetItemText(int index) const override;
  void ClearItems() override;
  const std::vector<int>& GetSelectedItems() override;
  int GetItemCount() const override;
  bool IsMultipleSelection() const override;

 protected:
  std::uintptr_t GetControlItemData(int index) const override;
  bool SetControlItemData(int index, std::uintptr_t data) override;
  int FindControlText(const CStr& text) const override;
};

// The files of a drop event (code 11 with data): a copy of the list it carries; otherwise empty.
// Data of another type fails with boost::bad_any_cast.
std::vector<CFileSpec> GetDroppedFiles(const zEvent* event);
