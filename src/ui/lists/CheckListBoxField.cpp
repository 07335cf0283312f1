/*
 * Keeps two separate states for a list of check items: the check mark, which is read from and
 * written to the control, and the highlight, which the control shows and m_selection remembers.
 * Callers change them through SelectItemRaw and SetSelection; the user's changes arrive in
 * WindowProc as reflected notifications, which update m_selection before events are raised.
 * OnControlAttached sets the owner-draw styles that DrawItem relies on.
 */
#include "ui/lists/CheckListBoxField.h"

#include "platform/win/controls/ListBoxControl.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
}  // namespace

int CHVCheckListBoxField::SelectItemByText(const CStr& text, bool select) {
  return SelectItemRaw(FindItem(text), select);
}

int CHVCheckListBoxField::SetSelection(int index, bool select) {
  int result = -1;
  if (HasWindow()) {
    const Hwnd h = GetSafeHwnd();
    // SetSel reports only success, so the index itself becomes the result, also when deselecting.
    // A single-selection list has no per-item deselect, and select is not looked at there.
    if (IsMultipleSelection())
      result = listbox::SetSel(h, index, select) ? index : -1;
    else
      result = listbox::SetCurSel(h, index);
  }
  m_selection = result;
  // The event carries the requested index even when the result is -1, as it is without a window.
  RaiseSelChanged(index);
  return m_selection;
}

int CHVCheckListBoxField::SelectItemRaw(int index, bool select) {
  if (HasWindow()) listbox::SetCheck(GetSafeHwnd(), index, select ? BST_CHECKED : BST_UNCHECKED);
  return index;
}

int CHVCheckListBoxField::AddControlText(const CStr& text) {
  return HasWindow() ? listbox::AddString(GetSafeHwnd(), text.Text()) : -1;
}

int CHVCheckListBoxField::InsertControlText(int index, const CStr& text) {
  return HasWindow() ? listbox::InsertString(GetSafeHwnd(), index, text.Text()) : -1;
}

bool CHVCheckListBoxField::IsChecked(int index) const {
  return HasWindow() && listbox::GetCheck(GetSafeHwnd(), index) == BST_CHECKED;
}

int CHVCheckListBoxField::SetCheckNotify(int index, bool check) {
  // The mark is set before the event, so a handler that calls IsChecked sees the new state.
  SelectItemRaw(index, check);
  RaiseChecked(index);
  return index;
}

void CHVCheckListBoxField::OnControlAttached() {
  const Hwnd h = GetSafeHwnd();
  constexpr std::uint32_t kOwnerDrawStrings = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
  // Both bits must be present, so a control with only one of them is changed too. Without
  // LBS_HASSTRINGS an owner-drawn list keeps no text for DrawItem to fetch.
  if ((Sys().GetStyle(h) & kOwnerDrawStrings) != kOwnerDrawStrings) Sys().ModifyStyle(h, 0, kOwnerDrawStrings);
  listbox::EnableChecks(h, true);
  // SetSelection raises an event, so notification is off while the first item is highlighted. The
  // earlier setting is put back, not simply true.
  const bool notify = EnableNotify(false);
  SetSelection(0, true);
  EnableNotify(notify);
  ApplyDialogFont();
}

// The check box is a square as wide as the item is high at the item's left; the text follows.
void CHVCheckListBoxField::DrawItem(const DrawItemStruct& item) {
  if (!item.dc) return;
  DeviceContext& dc = *item.dc;
  // Windows sends item -1 for an empty list that has the focus; there is only a focus frame to
  // draw.
  if (item.itemId < 0) {
    if (item.itemState & ODS_FOCUS) dc.DrawFocusRect(item.rcItem);
    return;
  }
  const int saved = dc.SaveDC();
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const Rect& r = item.rcItem;
  const int side = r.Height();
  // For an item 16 high at 0,0 the box spans 2 to 14 both ways, and the tick runs from 4,8 through
  // 8,11 to 12,4.
  const Rect box{r.left + 2, r.top + 2, r.left + side - 2, r.bottom - 2};
  dc.FillSysColor(r, COLOR_WINDOW);
  dc.FrameRect(box, GetSysColor(COLOR_WINDOWTEXT));
  if (listbox::GetCheck(item.hwndItem, item.itemId) == BST_CHECKED) {
    dc.MoveTo(Point{box.left + 2, box.top + box.Height() / 2});
    dc.LineTo(Point{box.left + box.Width() / 2, box.bottom - 3});
    dc.LineTo(Point{box.right - 2, box.top + 2});
  }
  Rect text{r.left + side, r.top, r.right, r.bottom};
  const ColorRef back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  dc.FillRect(text, back);
  dc.SetBkColor(back);
  dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  dc.SelectFont(Sys().GetFont(item.hwndItem));
  dc.DrawText(listbox::GetText(item.hwndItem, item.itemId), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) dc.DrawFocusRect(text);
  dc.RestoreDC(saved);
}

LResult CHVCheckListBoxField::WindowProc(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case kReflectBase + WM_COMMAND: {
      const int code = static_cast<int>(HiWord(m.wParam));
      // The notification carries no item index, so the caret item stands for the one the user
      // acted on.
      const int caret = listbox::GetCaretIndex(GetSafeHwnd());
      switch (code) {
        case CLBN_CHKCHANGE:
          m_selection = caret;
          CommitChange();
          CanChangeSelection();
          RaiseChecked(caret);
          return 0;
        case LBN_DBLCLK: RaiseClicked(kEventDoubleClicked, caret); return 0;
        case LBN_SELCHANGE:
          m_selection = caret;
          RaiseSelChanged(caret);
          return 0;
        default: return call.Default();
      }
    }
    case kReflectBase + WM_DRAWITEM:
      if (const auto* item = reinterpret_cast<const DrawItemStruct*>(m.lParam)) DrawItem(*item);
      return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return HandleFocusMessage(call);
    default: return call.Default();
  }
}

bool CCheckListBoxIsChecked(const CHVCheckListBoxField& list, int index) { return list.IsChecked(index); }

std::unique_ptr<CHVCheckListBoxField> MakeCheckListBoxField(int controlId) {
  return std::make_unique<CHVCheckListBoxField>(controlId);
}
