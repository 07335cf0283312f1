/*
 * Runs the standard and common controls as children of one top-level window and checks them from
 * the outside. Input goes in as clicks, keys, typed text or messages; results are read from the
 * control's state and from the notifications the parent logged. The log is cleared after the
 * preparation of a test, so the compared sequence covers just the steps under test. Where the
 * parent's answer matters, a test installs a handler in the spy to refuse, to redirect or to
 * record.
 */
#include "common/WindowTestSupport.h"

#include "platform/win/Clipboard.h"

namespace wintest {
namespace {

using Log = std::vector<std::string>;

// Gives a test a fresh parent window with a spy as its handler. Controls are created under that
// window, so their notifications end up in the log.
class ControlsTest : public WindowTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, because creating the window relies on it.
    WindowTest::SetUp();
    dlg = TopLevel(u"Main", &spy);
  }
  // Declared before the spy, which keeps a pointer to it: members are destroyed in reverse order,
  // so the log outlives the spy.
  Log log;
  Spy spy{&log, "dlg"};
  Hwnd dlg = kNoWindow;
  // Keeps the lines that begin with either prefix, in their order. Focus changes and reflected
  // notifications are logged too, but would only clutter the comparisons.
  Log Commands() const {
    Log out;
    for (const auto& l : log)
      if (l.rfind("command", 0) == 0 || l.rfind("notify", 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(ControlsTest, EditFiltersAndLimitsUserInputAndPastes) {
  Hwnd e = Child(dlg, kEditClass, 7, WS_TABSTOP | ES_UPPERCASE);
  edit::LimitText(e, 5);
  s.SetFocus(e);
  s.TypeText(u"ab");
  EXPECT_EQ(s.GetWindowText(e), u"AB");
  // The text is longer than the room left and holds a line break. After AB, the limit of 5 leaves
  // three places, so cde goes in, in upper case.
  clipboard::SetText(u"cdefg\r\nnext");
  s.SendMessage(e, WM_PASTE);  // one line, cut at the limit
  EXPECT_EQ(s.GetWindowText(e), u"ABCDE");
  s.PressKey(VK_HOME);
  // Deleting the A at the start makes room for exactly one more character.
  s.PressKey(VK_DELETE);
  EXPECT_EQ(s.GetWindowText(e), u"BCDE");
  EXPECT_TRUE(edit::GetModify(e));
  log.clear();
  s.TypeText(u"zz");  // the second character exceeds the limit
  EXPECT_EQ(s.GetWindowText(e), u"ZBCDE");
  // The first z gives EN_UPDATE (1024) and EN_CHANGE (768); the second gives just EN_MAXTEXT
  // (1281).
  EXPECT_EQ(Commands(), (Log{"command 7/1024", "command 7/768", "command 7/1281"}));
}

TEST_F(ControlsTest, ButtonsClickByMouseSpaceAndDialogKeysAndRadiosStayInGroup) {
  Hwnd b = Child(dlg, kButtonClass, 3, WS_TABSTOP, Rect{}, u"Go");
  Hwnd r1 = Child(dlg, kButtonClass, 100, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, Rect{}, u"A");
  // Without WS_GROUP this button belongs to the group begun by the one before it; the next button
  // begins a new group.
  Hwnd r2 = Child(dlg, kButtonClass, 101, BS_AUTORADIOBUTTON, Rect{}, u"B");
  Hwnd other = Child(dlg, kButtonClass, 102, WS_GROUP | BS_AUTORADIOBUTTON, Rect{}, u"C");
  // Checked in advance, to show that clicks in the first group do not clear a radio button in the
  // second.
  button::SetCheck(other, BST_CHECKED);
  log.clear();
  s.Click(b);
  // The click has moved the focus to the button, so the keys reach it.
  s.PressKey(VK_SPACE);
  s.PressKey(VK_RETURN);  // the focused push button is the one Enter presses
  EXPECT_EQ(Commands(), (Log{"command 3/0", "command 3/0", "command 3/0"}));
  s.Click(r1);
  s.Click(r2);
  EXPECT_EQ(button::GetCheck(r1), BST_UNCHECKED);
  EXPECT_EQ(button::GetCheck(r2), BST_CHECKED);
  EXPECT_EQ(button::GetCheck(other), BST_CHECKED);
  // Checks 100 and clears the others from 100 to 101, without any click.
  CheckRadioButton(dlg, 100, 101, 100);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 100), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 101), BST_UNCHECKED);
  // Disabled windows take no mouse input.
  s.EnableWindow(b, false);
  log.clear();
  s.Click(b);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ControlsTest, ListBoxSortsFindsAndNotifiesOnlyUserSelection) {
  Hwnd lb = Child(dlg, kListBoxClass, 20, LBS_SORT | LBS_NOTIFY | WS_TABSTOP, Rect{0, 0, 100, 130});
  // Added out of order; LBS_SORT places them as Apple, fig, pear.
  for (const char16_t* t : {u"pear", u"Apple", u"fig"}) listbox::AddString(lb, t);
  EXPECT_EQ(listbox::GetText(lb, 0), u"Apple");
  EXPECT_EQ(listbox::GetText(lb, 2), u"pear");
  EXPECT_EQ(listbox::FindStringExact(lb, -1, u"FIG"), 1);
  // The exact search ignores case but needs the whole text, so a mere beginning finds nothing.
  EXPECT_EQ(listbox::FindStringExact(lb, -1, u"fi"), LB_ERR);
  // A value near the top of the type shows that item data keeps its full width, as a stored
  // pointer would need. It also differs from LB_ERR, which is -1.
  std::uintptr_t big = ~std::uintptr_t{0} - 5;
  listbox::SetItemData(lb, 1, big);
  EXPECT_EQ(listbox::GetItemData(lb, 1), big);
  log.clear();
  listbox::SetCurSel(lb, 0);
  // A selection made by code is not reported; the user's selections below are.
  EXPECT_TRUE(Commands().empty());
  s.Click(lb, Point{5, 13 + 2});  // second row (13 px items)
  EXPECT_EQ(listbox::GetCurSel(lb), 1);
  s.PressKey(VK_DOWN);
  EXPECT_EQ(listbox::GetCurSel(lb), 2);
  s.DoubleClick(lb, Point{5, 2});
  // The click, the arrow key and the first press of the double-click each change the selection
  // (1); the second press adds the double-click (2).
  EXPECT_EQ(Commands(), (Log{"command 20/1", "command 20/1", "command 20/1", "command 20/2"}));
}

TEST_F(ControlsTest, CheckListAndKeyToItemHook) {
  Hwnd lb = Child(dlg, kListBoxClass, 21, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT | LBS_NOTIFY);
  listbox::EnableChecks(lb, true);
  listbox::AddString(lb, u"a");
  listbox::AddString(lb, u"b");
  s.Click(lb, Point{3, 3});  // inside the check square
  EXPECT_EQ(listbox::GetCheck(lb, 0), 1);
  // A click in the square toggles the check and selects nothing.
  EXPECT_EQ(listbox::GetCurSel(lb), -1);
  // Space toggles the check back, again without a selection.
  s.PressKey(VK_SPACE);
  EXPECT_EQ(listbox::GetCheck(lb, 0), 0);
  // LBS_WANTKEYBOARDINPUT makes the list box ask its owner about a key. The handler captures this
  // variable by reference, so changing it later changes the reply.
  int answer = -2;
  spy.onMessage = [&](const MessageCall& c, LResult& r) {
    if (c.Msg() != WM_VKEYTOITEM) return false;
    r = answer;
    return true;
  };
  s.PressKey(VK_DOWN);
  EXPECT_EQ(listbox::GetCurSel(lb), -1);  // -2: the owner handled the key
  // With -1 the list box does its usual work, and Down moves from no selection to the first item.
  answer = -1;
  s.PressKey(VK_DOWN);
  EXPECT_EQ(listbox::GetCurSel(lb), 0);
  // Owner-drawn items are drawn by the parent, with their data and selection.
  std::vector<std::pair<int, unsigned>> drawn;
  spy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.Msg() == WM_DRAWITEM) {
      auto* di = reinterpret_cast<DrawItemStruct*>(c.msg.lParam);
      // Other state bits, such as the focus, are masked out so that the comparison depends on the
      // selection alone.
      drawn.emplace_back(di->itemId, di->itemState & ODS_SELECTED);
    }
    return false;
  };
  s.UpdateWindow(lb);
  EXPECT_EQ(drawn, (std::vector<std::pair<int, unsigned>>{{0, ODS_SELECTED}, {1, 0}}));
  // One for the click on the square and one for Space.
  EXPECT_EQ(std::count(log.begin(), log.end(), "command 21/40"), 2);
}

TEST_F(ControlsTest, SpinAsksBeforeMovingThenUpdatesItsBuddy) {
  Hwnd buddy = Child(dlg, kEditClass, 30, WS_TABSTOP);
  // Has to follow the edit, since the automatic buddy is the window created before it.
  Hwnd sp = Child(dlg, kUpDownClass, 31, UDS_AUTOBUDDY | UDS_SETBUDDYINT, Rect{0, 0, 16, 20});
  EXPECT_EQ(spin::GetBuddy(sp), buddy);
  spin::SetRange(sp, 0, 3);
  spin::SetPos(sp, 2);
  EXPECT_EQ(s.GetWindowText(buddy), u"2");
  log.clear();
  s.Click(sp, Point{5, 2});  // upper half
  EXPECT_EQ(spin::GetPos(sp), 3);
  // The question to the parent (-722) precedes the edit's own notifications, which come from the
  // new text being written.
  EXPECT_EQ(Commands(), (Log{"notify -722", "command 30/1024", "command 30/768"}));
  s.Click(sp, Point{5, 2});  // at the top of the range: asked, nothing moves
  EXPECT_EQ(s.GetWindowText(buddy), u"3");
  // From here on the parent answers notifications with 1, which forbids the move that the click on
  // the lower half asks for.
  spy.onMessage = [](const MessageCall& c, LResult& r) {
    r = 1;
    return c.Msg() == WM_NOTIFY;
  };
  s.Click(sp, Point{5, 18});
  EXPECT_EQ(spin::GetPos(sp), 3);  // vetoed
  // The text is set directly, so the position can become 1 only if the control reads its buddy.
  s.SetWindowText(buddy, u"1");
  EXPECT_EQ(spin::GetPos(sp), 1);  // read back from the buddy
}

TEST_F(ControlsTest, ComboBoxesWithAndWithoutEditPart) {
  Hwnd list = Child(dlg, kComboBoxClass, 40, CBS_DROPDOWNLIST | WS_TABSTOP, Rect{0, 0, 100, 120});
  Hwnd edit = Child(dlg, kComboBoxClass, 41, CBS_DROPDOWN | WS_TABSTOP, Rect{0, 30, 100, 150});
  // The closed height depends on the text row, not on the rectangle passed at creation, whose 120
  // pixels serve the open list.
  EXPECT_EQ(s.GetRectInParent(list).Height(), 13 + kComboEditExtra);
  EXPECT_EQ(combobox::GetDroppedHeight(list), 120);
  for (Hwnd c : {list, edit}) {
    combobox::AddString(c, u"one");
    combobox::AddString(c, u"two");
  }
  combobox::SetCurSel(list, 1);
  EXPECT_EQ(s.GetWindowText(list), u"two");
  log.clear();
  // Goes through opening, selecting and closing as a user would, whereas SetCurSel above merely
  // sets the state.
  combobox::ChooseItem(list, 0);
  EXPECT_EQ(s.GetWindowText(list), u"one");
  s.SetFocus(edit);
  s.TypeText(u"x");
  EXPECT_EQ(s.GetWindowText(edit), u"x");
  // The typed x is free text, so the edit part's combo box has no current item.
  EXPECT_EQ(combobox::GetCurSel(edit), -1);
  // Set-focus 3, drop-down 7, selection 1, end-ok 9, close-up 8, kill-focus 4; edit-update 6, edit-change 5.
  EXPECT_EQ(Commands(), (Log{"command 40/3", "command 40/7", "command 40/1", "command 40/9", "command 40/8",
                             "command 40/4", "command 41/3", "command 41/6", "command 41/5"}));
}

TEST_F(ControlsTest, ListViewStateChangesSortingAndClicks) {
  Hwnd lv = Child(dlg, kListViewClass, 50, LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP, Rect{0, 0, 200, 200});
  listview::InsertColumn(lv, 0, u"Name", 60);
  listview::InsertColumn(lv, 1, u"Size", 40);
  // The data runs 30, 20, 10 against the alphabetical order, so the sort has to reverse the items.
  for (int i = 0; i < 3; ++i) listview::InsertItem(lv, i, std::u16string(1, char16_t(u'a' + i)), 30 - i * 10);
  listview::SetItemText(lv, 2, 1, u"big");
  log.clear();
  listview::SetItemState(lv, 0, listview::LVIS_SELECTED, listview::LVIS_SELECTED);
  EXPECT_EQ(Commands(), (Log{"notify -101"}));
  // The final 1 reaches the comparison as dir; -1 would turn the order round.
  listview::SortItems(lv, [](LParam a, LParam b, LParam dir) { return static_cast<int>((a - b) * dir); }, 1);
  EXPECT_EQ(listview::GetItemText(lv, 0, 0), u"c");
  EXPECT_EQ(listview::GetItemText(lv, 0, 1), u"big");
  // Item a keeps its selection on its way from index 0 to 2.
  EXPECT_EQ(listview::GetNextItem(lv, -1, listview::LVNI_SELECTED), 2);

  const int header = listview::GetHeaderHeight(lv), row = listview::GetRowHeight(lv);
  log.clear();
  s.Click(lv, Point{70, 3});  // header of column 1
  // Header and row heights are asked from the control, so this point hits the second row whatever
  // they are.
  s.Click(lv, Point{5, header + row + 2});  // row 1
  EXPECT_EQ(Commands(), (Log{"notify -108", "notify -101", "notify -101", "notify -2"}));  // deselect 2, select 1
  EXPECT_EQ(listview::GetSelectedCount(lv), 1);
  header::SetItemFormat(listview::GetHeader(lv), 1, header::HDF_SORTUP);
  EXPECT_EQ(header::GetItemFormat(listview::GetHeader(lv), 1), header::HDF_SORTUP);
}

TEST_F(ControlsTest, TabSelectionAsksFirstAndOwnerDrawGetsItemData) {
  Hwnd t = Child(dlg, kTabClass, 60, TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED, Rect{0, 0, 300, 100});
  tab::SetItemSize(t, Size{80, 0});
  tab::InsertItem(t, 0, u"One", 11);
  tab::InsertItem(t, 1, u"Two", 22);
  EXPECT_EQ(tab::GetItemRect(t, 1), (Rect{82, 2, 162, 22}));
  // The display area begins 2 pixels under the tabs' lower edge at 22 and keeps 4 pixels from the
  // other sides.
  EXPECT_EQ(tab::AdjustRect(t, false, Rect{0, 0, 300, 100}), (Rect{4, 24, 296, 96}));
  EXPECT_EQ(tab::AdjustRect(t, true, Rect{4, 24, 296, 96}), (Rect{0, 0, 300, 100}));
  log.clear();
  s.Click(t, Point{100, 10});
  EXPECT_EQ(tab::GetCurSel(t), 1);
  EXPECT_EQ(Commands(), (Log{"notify -552", "notify -551"}));
  std::vector<std::uintptr_t> data;
  // Records the data of drawn tabs and refuses a change of selection; other messages pass on with
  // false.
  spy.onMessage = [&](const MessageCall& c, LResult& r) {
    if (c.Msg() == WM_DRAWITEM) data.push_back(reinterpret_cast<DrawItemStruct*>(c.msg.lParam)->itemData);
    if (c.Msg() == WM_NOTIFY && reinterpret_cast<NmHdr*>(c.msg.lParam)->code == TCN_SELCHANGING) {
      r = 1;
      return true;
    }
    return false;
  };
  s.Click(t, Point{10, 10});
  EXPECT_EQ(tab::GetCurSel(t), 1);  // refused
  s.UpdateWindow(t);
  // The values are those given at insertion, in tab order.
  EXPECT_EQ(data, (std::vector<std::uintptr_t>{11, 22}));
}

TEST_F(ControlsTest, StatusBarTooltipAndEditColours) {
  Hwnd bar = Child(dlg, kStatusBarClass, 70, CCS_BOTTOM);
  Rect client = s.GetClientRect(dlg);
  // The bar spans the parent's client width and ends at its lower edge, although no rectangle was
  // passed.
  EXPECT_EQ(s.GetRectInParent(bar), (Rect{0, client.bottom - kStatusBarHeight, client.right, client.bottom}));
  statusbar::SetSimple(bar, true);
  statusbar::SetText(bar, statusbar::SB_SIMPLEID, u"Ready");
  EXPECT_EQ(statusbar::GetText(bar, 255), u"Ready");

  Hwnd b = Child(dlg, kButtonClass, 3, 0, Rect{}, u"&Save");
  CreateParams p;
  p.className = kTooltipClass;
  p.style = WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP;
  // A popup cannot be owned by a child window, so the owner becomes the button's top-level window.
  p.parent = b;
  Hwnd tip = s.CreateWindowEx(p);
  EXPECT_EQ(s.GetOwner(tip), dlg);
  tooltip::ToolInfo ti;
  ti.flags = tooltip::TTF_IDISHWND | tooltip::TTF_SUBCLASS;
  ti.hwnd = dlg;
  // With TTF_IDISHWND the id is the tool's window handle, and the lookup below must pass the same
  // value.
  ti.id = static_cast<std::uintptr_t>(b);
  ti.text = StripFirstAmpersand(s.GetWindowText(b));
  EXPECT_TRUE(tooltip::AddTool(tip, ti));
  EXPECT_EQ(tooltip::GetToolText(tip, dlg, static_cast<std::uintptr_t>(b)), u"Save");

  // The parent's colour answer paints the edit's background.
  Hwnd e = Child(dlg, kEditClass, 8, 0, Rect{0, 0, 60, 20}, u"x");
  spy.onMessage = [&](const MessageCall& c, LResult& r) {
    if (c.Msg() != WM_CTLCOLOREDIT) return false;
    // The message carries the device context in wParam. A transparent mode keeps the text from
    // painting its own background over the brush.
    reinterpret_cast<DeviceContext*>(c.msg.wParam)->SetBkMode(TRANSPARENT);
    // The brush is returned as the message result, and true marks the message as answered.
    r = BrushResult(Rgb(255, 0, 0));
    return true;
  };
  s.UpdateWindow(e);
  const RecordingDeviceContext* rec = s.LastPaint(e);
  ASSERT_NE(rec, nullptr);
  // Checked before the indexing below, which needs the background fill first and the text after
  // it.
  ASSERT_GE(rec->Calls().size(), 2u);
  EXPECT_EQ(rec->Calls()[0].color, Rgb(255, 0, 0));
  EXPECT_EQ(rec->Calls()[1].text, u"x");
  EXPECT_EQ(rec->Calls()[1].bkMode, TRANSPARENT);
  EXPECT_EQ(s.PaintCount(e), 1);
}

}  // namespace
}  // namespace wintest
