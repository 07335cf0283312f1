// A dialog with one list-type control of each kind, and helpers that attach fields to it.
#pragma once

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "common/TemplateDialogTest.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "ui/fields/Field.h"

namespace listtest {

using namespace platform::win;

enum : int {
  kSortedList = 200,  // sorted, notifying, accepts dropped files
  kMultiList = 201,   // extended selection
  kPlainList = 202,   // unsorted, tab stops
  kCombo = 210,       // drop-down list
  kSortedCombo = 211,
  kCheckList = 220,
  kFancyList = 230,  // owner-drawn, wants keyboard input
  kFancyMulti = 231,
  kListView = 240,
};

// A concrete editor with no behaviour of its own, there for the fields to attach to.
class Editor : public CHVEditorBase {};

// The codes and values of the events one server dispatched.
struct Events {
  // The three vectors grow together, so the same index in each belongs to the same event.
  std::vector<int> codes;
  std::vector<int> values;
  std::vector<zEvent> events;
  // The binding captures this object's address, so the object must stay in place for as long as
  // the server can dispatch to it. Call it once for each code to be recorded.
  void Listen(CEventServer& server, int code) {
    server.AddBinding(this, code, 0, 0, [this](zEvent* e) {
      codes.push_back(e->code);
      values.push_back(e->value);
      // Copied, so that a test can still look at the event after the dispatch.
      events.push_back(*e);
      return 0;
    });
  }
  int Count(int code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
};

// Lays the controls out in three columns at x 5, 90 and 175; the 80 wide ones leave gaps of 5.
inline DialogTemplate MakeListTemplate() {
  DialogTemplate t;
  t.caption = u"Lists";
  t.style |= WS_VISIBLE;
  t.rect = DluRect{0, 0, 400, 300};
  // Adds the styles common to all items, so the calls below name only what sets each control
  // apart.
  auto item = [&](int id, const char16_t* cls, std::uint32_t style, DluRect r, std::uint32_t ex = 0) {
    t.items.push_back(
        DialogItemTemplate{id, cls, static_cast<std::uint32_t>(WS_VISIBLE | WS_TABSTOP) | style, ex, r, u""});
  };
  item(kSortedList, kListBoxClass, LBS_SORT | LBS_NOTIFY, DluRect{5, 5, 80, 60}, WS_EX_ACCEPTFILES);
  item(kMultiList, kListBoxClass, LBS_NOTIFY | LBS_EXTENDEDSEL, DluRect{90, 5, 80, 60});
  item(kPlainList, kListBoxClass, LBS_NOTIFY | LBS_USETABSTOPS, DluRect{175, 5, 80, 60});
  item(kCombo, kComboBoxClass, CBS_DROPDOWNLIST, DluRect{5, 70, 80, 60});
  item(kSortedCombo, kComboBoxClass, CBS_DROPDOWNLIST | CBS_SORT, DluRect{90, 70, 80, 60});
  item(kCheckList, kListBoxClass, LBS_NOTIFY, DluRect{175, 70, 80, 60});
  // LBS_HASSTRINGS makes an owner-drawn list keep its item texts, without which Texts could not
  // read them back.
  item(kFancyList, kListBoxClass, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT,
       DluRect{5, 140, 80, 60});
  item(kFancyMulti, kListBoxClass,
       LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT | LBS_EXTENDEDSEL,
       DluRect{90, 140, 80, 60});
  item(kListView, kListViewClass, LVS_REPORT, DluRect{175, 140, 200, 100});
  return t;
}

class ListDialogTest : public testsupport::TemplateDialogTest {
 protected:
  // The base class is constructed before the editor member and only binds a reference to it, so
  // the base constructor must not call into the editor.
  ListDialogTest() : TemplateDialogTest(MakeListTemplate(), editor) {}

  // Clicks the text of item i of a list box (right of any check square).
  void ClickItem(Hwnd list, int i) {
    // An item whose rectangle starts at (0, 16) is clicked at (40, 17): past the check square and
    // just inside the top edge of the row. The item has to be scrolled into view.
    Rect r = listbox::GetItemRect(list, i);
    System().Click(list, Point{r.left + 40, r.top + 1});
    System().DispatchPending();
  }
  // Gives the window the focus first, because key presses go to the focused window, then handles
  // the pending messages so that the test can check the outcome at once.
  void Key(Hwnd h, unsigned vk, unsigned mods = kNoMods) {
    System().SetFocus(h);
    System().PressKey(vk, mods);
    System().DispatchPending();
  }
  // Answers the texts in list order, which for a sorted list is the sorted order; an empty list
  // gives an empty vector.
  std::vector<std::u16string> Texts(Hwnd list) const {
    std::vector<std::u16string> out;
    for (int i = 0; i < listbox::GetCount(list); ++i) out.push_back(listbox::GetText(list, i));
    return out;
  }

  Editor editor;
};

}  // namespace listtest
