/*
 * Draws list items in their own colours and turns arrow keys into selection steps or, with Ctrl,
 * into move requests. A request is posted under a registered message to a window looked up by
 * class name; CHVFancyListCtrl takes that message in OnMessage and passes it to OnMoveEntry.
 * Colours sit in a vector parallel to the items, so inserting, deleting and clearing must change
 * both together.
 */
#include "ui/lists/FancyListField.h"

#include <string>

#include "platform/win/controls/ListBoxControl.h"
#include "ui/dialogs/DialogFont.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0x000000;
}  // namespace

// Windows gives the same number for the same string throughout a session, so sender and receiver
// can each ask for it.
unsigned GetMoveListBoxEntryMessage() { return Sys().RegisterWindowMessage(u"WM_MOVELISTBOXENTRY"); }

// ---- CHVFancyListField ----

CHVFancyListField::CHVFancyListField(int controlId, const CStr* messageWindowClass, int)
    : CHVListBoxField(controlId), m_messageWindowClass(messageWindowClass) {}

void CHVFancyListField::ClearItems() {
  CHVListBoxField::ClearItems();
  m_colors.clear();
}

void CHVFancyListField::DeleteItem(int index) {
  // The colour list has its own range test because it may be shorter than the item list.
  if (index >= 0 && static_cast<std::size_t>(index) < m_colors.size()) m_colors.erase(m_colors.begin() + index);
  if (HasWindow())
    listbox::DeleteString(GetSafeHwnd(), index);
  else if (index >= 0 && static_cast<std::size_t>(index) < m_pending.size())
    m_pending.erase(m_pending.begin() + index);
}

void CHVFancyListField::ClearSelection() {
  if (!HasWindow() || !IsMultipleSelection()) return;
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) SetSelection(i, false);
}

void CHVFancyListField::DrawItem(const DrawItemStruct& item) {
  if (!item.dc) return;
  DeviceContext& dc = *item.dc;
  if (item.itemId < 0) {
    if (item.itemState & ODS_FOCUS) dc.DrawFocusRect(item.rcItem);
    return;
  }
  const int saved = dc.SaveDC();
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const ColorRef back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  dc.FillRect(item.rcItem, back);
  const std::size_t i = static_cast<std::size_t>(item.itemId);
  // A selected item is white whatever its colour entry. Otherwise, with three colours stored, item
  // 2 uses the third and item 3 falls back to black.
  dc.SetTextColor(selected ? kWhite : (i < m_colors.size() ? m_colors[i] : kBlack));
  dc.SetBkColor(back);
  dc.SelectFont(CreateDialogFont());
  dc.TextOut(Point{item.rcItem.left, item.rcItem.top}, listbox::GetText(item.hwndItem, item.itemId));
  dc.RestoreDC(saved);
}

void CHVFancyListField::Step(int delta) {
  // Read before ClearSelection, which in a multiple-selection list would remove the position to
  // step from.
  const int s = GetSelection();
  ClearSelection();
  SetSelection(s + delta, true);
  const Hwnd h = GetSafeHwnd();
  Sys().InvalidateRect(h, nullptr, true);
  // Paints the invalidated list at once instead of waiting for the next paint message.
  Sys().UpdateWindow(h);
}

LResult CHVFancyListField::OnVKeyToItem(unsigned key, int caret) {
  if (key != VK_UP && key != VK_DOWN) return -2;
  // Stops at the ends: with five items, Down at caret 4 and Up at caret 0 do nothing.
  if (key == VK_UP ? caret <= 0 : caret >= GetItemCount() - 1) return -2;
  if (Sys().IsKeyDown(VK_CONTROL)) {
    // A request whose window cannot be found is dropped.
    if (!m_messageWindowClass) return -2;
    const Hwnd target = Sys().FindWindow(m_messageWindowClass->Text(), std::nullopt);
    // Posted rather than sent, so the list finishes handling this key before any reordering
    // starts.
    if (target != kNoWindow) Sys().PostMessage(target, GetMoveListBoxEntryMessage(), key, caret);
    return -2;
  }
  Step(key == VK_UP ? -1 : 1);
  return -2;
}

LResult CHVFancyListField::WindowProc(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case kReflectBase + WM_DRAWITEM:
      if (const auto* item = reinterpret_cast<const DrawItemStruct*>(m.lParam)) DrawItem(*item);
      return 1;
    // The low word holds the key and the high word the caret index. A list box sends this message
    // only with the LBS_WANTKEYBOARDINPUT style.
    case kReflectBase + WM_VKEYTOITEM: return OnVKeyToItem(LoWord(m.wParam), static_cast<int>(HiWord(m.wParam)));
    default: return CHVListBoxField::WindowProc(call);
  }
}

// ---- CHVFancyListCtrl ----

namespace {
int g_fancyListCount = 0;
}  // namespace

CHVFancyListCtrl::CHVFancyListCtrl(CHVEditorBase* owner, int controlId, int flag) : CSubEditor(owner) {
  // The counter rises before use and never falls, so each control gets a class name of its own,
  // the first ending in 1.
  m_className = CStr(u"CHVFancyListCtrl").Append(CStr::FromUtf8(std::to_string(++g_fancyListCount)));
  Sys().RegisterClass(m_className.Text(), [](WindowSystem& s, const Message& m) { return s.DefWindowProc(m); });
  // The field keeps the address of m_className, so this object must stay in place while the field
  // can handle keys. m_listField only refers to the field.
  m_listField = Add(std::make_unique<CHVFancyListField>(controlId, &m_className, flag));
  CreateParams p;
  p.className = m_className.Text();
  p.text = u"CHVFancyListCtrl";
  p.parent = HWND_MESSAGE;
  // Messages for the hidden window reach OnMessage through this pointer, which is why the
  // destructor destroys the window.
  p.handler = this;
  m_window = Sys().CreateWindowEx(p);
}

CHVFancyListCtrl::~CHVFancyListCtrl() {
  if (Sys().IsWindow(m_window)) Sys().DestroyWindow(m_window);
}

int CHVFancyListCtrl::InsertItem(int index, const CStr& text, std::int32_t number, bool select, ColorRef color) {
  if (!m_listField) return -1;
  std::vector<ColorRef>& colors = m_listField->GetColors();
  // A negative or too large index appends: with three colours, -1 and 7 both give position 3.
  const std::size_t at =
      (index < 0 || static_cast<std::size_t>(index) > colors.size()) ? colors.size() : static_cast<std::size_t>(index);
  // The colour goes in before the item, so a repaint during the insertion already finds it.
  colors.insert(colors.begin() + static_cast<std::ptrdiff_t>(at), color);
  return m_listField->InsertItem(index, text, number, select);
}

void CHVFancyListCtrl::DeleteItem(int index) {
  if (m_listField) m_listField->DeleteItem(index);
}

void CHVFancyListCtrl::ClearItems() {
  if (m_listField) m_listField->ClearItems();
}

LResult CHVFancyListCtrl::OnMessage(const MessageCall& call) {
  // Registered message numbers are known only at run time, so this is a comparison and not a
  // switch case. The casts undo the packing done in OnVKeyToItem.
  if (call.Msg() == GetMoveListBoxEntryMessage())
    return OnMoveEntry(static_cast<unsigned>(call.msg.wParam), static_cast<int>(call.msg.lParam));
  return call.Default();
}
