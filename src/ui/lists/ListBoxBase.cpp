/*
 * Keeps list items in one of two places: while the field has no window they wait in m_pending, and
 * afterwards they live in the control, their number or pointer stored as item data. AttachToEditor
 * moves them across. Derived classes supply the calls to the actual control, and the last part
 * does so for what list-box controls share. m_selection remembers an index that RestoreSelection
 * can apply again. Events leave through the Raise methods, each using its own mixin.
 */
#include "ui/lists/ListBoxBase.h"

#include <boost/any.hpp>

#include "foundation/files/FileSpec.h"
#include "platform/win/controls/ListBoxControl.h"
#include "ui/dialogs/DialogFont.h"

using namespace platform::win;

namespace {
// Widens through the signed type, so -1 becomes a value with all bits set. GetItemValue keeps the
// low 32 bits and gets -1 back.
std::uintptr_t NumberData(std::int32_t number) {
  return static_cast<std::uintptr_t>(static_cast<std::intptr_t>(number));
}
}  // namespace

// A repeated call succeeds without doing anything. If the window cannot be attached, the pending
// items stay for a later attempt.
bool CHVListBoxBase::AttachToEditor(CHVEditorBase* editor) {
  if (HasWindow()) return true;
  m_selection = -1;
  if (!AttachWindow(editor)) return false;
  OnControlSubclassed();
  // All texts go in before an index is used, because a sorted control shifts items: with "b" then
  // "a", "b" is first at 0 and ends at 1. An index remembered halfway would be stale.
  for (const SPendingListItem& item : m_pending) AddControlText(item.text);
  for (const SPendingListItem& item : m_pending) {
    // Found again by text, so that the settings land on the right item of a sorted control.
    const int index = FindItem(item.text);
    if (m_valueKind == kValueNumbers)
      SetItemValue(index, item.number);
    else if (m_valueKind == kValuePointers)
      SetItemPointer(index, item.pointer);
    // With several selected items the last one in pending order is remembered.
    if (item.selected) m_selection = SelectItemRaw(index, true);
  }
  // Must follow both loops, which still walk this list; FindItem also reads it for an empty text.
  m_pending.clear();
  OnControlAttached();
  return true;
}

// Answers the former state, so a caller can silence the field and later pass that result back. The
// field and its mixins each have a switch of their own, so a mixin added to the class needs its
// line here too.
bool CHVListBoxBase::EnableNotify(bool notify) {
  const bool old = CHVField::EnableNotify(notify);
  CHVFieldChangedMixin::SetEnabled(notify);
  CHVFieldSelChangedMixin::SetEnabled(notify);
  CHVFieldClickedMixin::SetEnabled(notify);
  CHVFieldDragAndDropMixin::SetEnabled(notify);
  CHVFieldCheckedMixin::SetEnabled(notify);
  return old;
}

// The first add settles the value kind, and AttachToEditor transfers only that kind: in a list
// begun with numbers, a pending pointer would not reach the control. Do not mix the two. Without a
// window the result is a position in m_pending, which a sorted control need not keep.
int CHVListBoxBase::AddItem(const CStr& text, std::int32_t number, bool select) {
  if (m_valueKind == kValueNone) m_valueKind = kValueNumbers;
  if (HasWindow()) {
    const int index = AddControlText(text);
    SetItemValue(index, number);
    // A new item is unselected already; selecting it raw with false would make it the current
    // item of a single-selection list box.
    if (select) {
      SelectItemRaw(index, true);
      m_selection = index;
    }
    return index;
  }
  m_pending.push_back(SPendingListItem{text, number, select, nullptr});
  return static_cast<int>(m_pending.size()) - 1;
}

// The pointer is stored, not owned, so its target must live as long as someone may fetch it from
// the item.
int CHVListBoxBase::AddItemWithPointer(const CStr& text, void* pointer, bool select) {
  if (m_valueKind == kValueNone) m_valueKind = kValuePointers;
  if (HasWindow()) {
    const int index = AddControlText(text);
    SetItemPointer(index, pointer);
    if (select) {
      SelectItemRaw(index, true);
      m_selection = index;
    }
    return index;
  }
  m_pending.push_back(SPendingListItem{text, kNoItemValue, select, pointer});
  return static_cast<int>(m_pending.size()) - 1;
}

int CHVListBoxBase::InsertItem(int index, const CStr& text, std::int32_t number, bool select) {
  if (m_valueKind == kValueNone) m_valueKind = kValueNumbers;
  if (HasWindow()) {
    const int i = InsertControlText(index, text);
    SetItemValue(i, number);
    if (select) SelectItemRaw(i, true);
    return i;
  }
  // An index outside the list means the end: with 3 pending items, both -1 and 7 give 3. The
  // iterator arithmetic below is valid only from 0 to the size.
  const int at = (index < 0 || index > static_cast<int>(m_pending.size())) ? static_cast<int>(m_pending.size()) : index;
  m_pending.insert(m_pending.begin() + at, SPendingListItem{text, number, select, nullptr});
  return index;
}

int CHVListBoxBase::InsertItemWithPointer(int index, const CStr& text, void* pointer, bool select) {
  if (m_valueKind == kValueNone) m_valueKind = kValuePointers;
  if (HasWindow()) {
    const int i = InsertControlText(index, text);
    SetItemPointer(i, pointer);
    if (select) SelectItemRaw(i, true);
    return i;
  }
  const int at = (index < 0 || index > static_cast<int>(m_pending.size())) ? static_cast<int>(m_pending.size()) : index;
  m_pending.insert(m_pending.begin() + at, SPendingListItem{text, kNoItemValue, select, pointer});
  return index;
}

// -1 can also be a stored number, so it does not prove that the item is absent.
std::int32_t CHVListBoxBase::GetItemValue(int index) const {
  if (!HasWindow()) return -1;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetControlItemData(index)));
}

// The range is checked first because a Win32 list box reports a bad index as -1, which would turn
// into a non-null pointer here.
void* CHVListBoxBase::GetItemPointer(int index) const {
  if (!HasWindow() || index < 0 || index >= GetItemCount()) return nullptr;
  return reinterpret_cast<void*>(GetControlItemData(index));
}

// Without a window nothing happens, and a pending item keeps the number it was added with.
void CHVListBoxBase::SetItemValue(int index, std::int32_t number) {
  if (HasWindow()) SetControlItemData(index, NumberData(number));
}

void CHVListBoxBase::SetItemPointer(int index, void* pointer) {
  if (HasWindow()) SetControlItemData(index, reinterpret_cast<std::uintptr_t>(pointer));
}

void CHVListBoxBase::ClearItems() {
  SetDirty(false);
  m_pending.clear();
  m_selection = -1;
}

// The window is not consulted for an empty text, so once attaching has cleared m_pending the
// answer is -1. Other texts need the window and are not looked up among pending items.
int CHVListBoxBase::FindItem(const CStr& text) {
  if (text.IsEmpty()) {
    for (std::size_t i = 0; i < m_pending.size(); ++i)
      if (m_pending[i].text.IsEqual(text)) return static_cast<int>(i);
    return -1;
  }
  if (!HasWindow()) return -1;
  return FindControlText(text);
}

void CHVListBoxBase::RestoreSelection() {
  if (!HasWindow()) return;
  // Index -1 of a multiple-selection list means every item: with nothing remembered, restoring
  // deselects them all, quietly, as nothing was chosen.
  if (m_selection < 0 && IsMultipleSelection()) {
    SelectItemRaw(-1, false);
    return;
  }
  // Uses SetSelection rather than SelectItemRaw, so listeners hear of the restored selection. A
  // single-selection list with nothing remembered passes -1 on.
  SetSelection(m_selection, true);
}

// Dispatch is qualified because several bases offer one and the bare name would be ambiguous. The
// cast hands listeners the field itself as the sender, not one of its mixins.
void CHVListBoxBase::RaiseChanged(int value) {
  CHVFieldChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventValueChanged, m_controlId, value);
}

void CHVListBoxBase::RaiseSelChanged(int value) {
  CHVFieldSelChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventSelChanged, m_controlId, value);
}

void CHVListBoxBase::RaiseClicked(int code, int value) {
  CHVFieldClickedMixin::Dispatch(static_cast<CHVField*>(this), code, m_controlId, value);
}

void CHVListBoxBase::RaiseChecked(int value) {
  CHVFieldCheckedMixin::Dispatch(static_cast<CHVField*>(this), kEventCheckChanged, m_controlId, value);
}

void CHVListBoxBase::RaiseDropped(int value, void* data) {
  CHVFieldDragAndDropMixin::Dispatch(static_cast<CHVField*>(this), kEventFilesDropped, m_controlId, value, data);
}

// A message without drop data still raises the event, with an empty list. The paths are copied
// before the drop is marked finished.
void CHVListBoxBase::HandleDroppedFiles(const Message& m) {
  auto* drop = reinterpret_cast<DropFiles*>(m.wParam);
  std::vector<CFileSpec> files;
  if (drop) {
    files.reserve(drop->paths.size());
    for (const std::u16string& path : drop->paths) files.emplace_back(CStr(path));
    drop->finished = true;
  }
  // The held type must remain std::vector<CFileSpec>, since GetDroppedFiles casts to exactly that.
  // The object is local, so listeners may use the event's data only during the call and must copy
  // what they keep.
  boost::any data(std::move(files));
  RaiseDropped(m_selection, &data);
}

void CHVListBoxBase::ApplyDialogFont() {
  if (Hwnd h = GetSafeHwnd(); h != kNoWindow) System().SetFont(h, CreateDialogFont());
}

std::vector<CFileSpec> GetDroppedFiles(const zEvent* event) {
  if (!event || event->code != kEventFilesDropped || !event->data) return {};
  // The event code alone vouches for the type behind data, so whoever raises this code must pass a
  // boost::any.
  const auto* data = static_cast<const boost::any*>(event->data);
  return boost::any_cast<std::vector<CFileSpec>>(*data);
}

// On gaining focus the control acts first and the field is told afterwards; on losing it the order
// is reversed. Whatever is not WM_SETFOCUS is handled as a loss, so route only these two messages
// here. wParam names the other window involved.
LResult CHVListBoxBase::HandleFocusMessage(const MessageCall& call) {
  const Message& m = call.msg;
  if (m.msg == WM_SETFOCUS) {
    const LResult r = call.Default();
    OnSetFocus(HwndFrom(m.wParam));
    return r;
  }
  OnKillFocus(HwndFrom(m.wParam));
  return call.Default();
}

bool CHVListBoxControlBase::IsMultipleSelection() const {
  return (System().GetStyle(GetSafeHwnd()) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
}

bool CHVListBoxControlBase::IsItemSelected(int index) { return HasWindow() && listbox::GetSel(GetSafeHwnd(), index); }

CStr CHVListBoxControlBase::GetItemText(int index) const {
  return HasWindow() ? CStr(listbox::GetText(GetSafeHwnd(), index)) : CStr();
}

// The base step runs first, so the remembered index is gone before the items it referred to.
void CHVListBoxControlBase::ClearItems() {
  CHVListBoxBase::ClearItems();
  if (HasWindow()) listbox::ResetContent(GetSafeHwnd());
}

// The reference is to a member that the next call refills; copy it to keep a selection across
// calls.
const std::vector<int>& CHVListBoxControlBase::GetSelectedItems() {
  m_selectedItems.clear();
  if (HasWindow()) m_selectedItems = listbox::GetSelItems(GetSafeHwnd());
  return m_selectedItems;
}

int CHVListBoxControlBase::GetItemCount() const {
  return HasWindow() ? listbox::GetCount(GetSafeHwnd()) : static_cast<int>(m_pending.size());
}

// No window check here or in the next two methods: the base class tests HasWindow before calling
// them.
std::uintptr_t CHVListBoxControlBase::GetControlItemData(int index) const {
  return listbox::GetItemData(GetSafeHwnd(), index);
}

bool CHVListBoxControlBase::SetControlItemData(int index, std::uintptr_t data) {
  return listbox::SetItemData(GetSafeHwnd(), index, data);
}

// Starting at -1 makes the control search the whole list from its first item.
int CHVListBoxControlBase::FindControlText(const CStr& text) const {
  return listbox::FindStringExact(GetSafeHwnd(), -1, text.Text());
}
