// A dialog with one control of each kind and an editor that records what fields tell it.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "common/TemplateDialogTest.h"
#include "platform/win/commoncontrols/SpinControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "ui/fields/Field.h"

namespace fieldtest {

using namespace platform::win;

enum : int {
  kEdit = 100,
  kLabel = 101,
  kUnit = 102,
  kNumber = 110,
  kNumberUnit = 112,
  kCheck = 120,
  kRadio0 = 130,
  kRadio1 = 131,
  kRadio2 = 132,
  kButton = 140,
  kBuddy = 150,
  kSpin = 151,
  kStatic = 160,
  kOther = 170,
};

// Counts error notices without passing them on to the base class, so a test sees exactly what a
// field reported.
class TestEditor : public CHVEditorBase {
 public:
  void OnFieldError(CHVField*) override { ++errors; }
  void OnFieldErrorCleared(CHVField*) override { ++cleared; }
  int errors = 0;
  int cleared = 0;
};

// Counts the events of one server by code.
struct EventLog {
  std::vector<int> codes;
  // The binding captures this, so the log must not be moved or destroyed while the server can
  // still send the event. Call it once for each code to be recorded.
  void Listen(CEventServer& server, int code) {
    server.AddBinding(this, code, 0, 0, [this](zEvent* e) {
      codes.push_back(e->code);
      return 0;
    });
  }
  int Count(int code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
};

// The order of the items matters: a dialog tabs through its controls, and forms radio groups, in
// template order.
inline DialogTemplate MakeTemplate() {
  DialogTemplate t;
  t.caption = u"Fields";
  t.style |= WS_VISIBLE;
  t.rect = DluRect{0, 0, 300, 200};
  auto item = [&](int id, const char16_t* cls, uint32_t style, int y, const char16_t* caption = u"") {
    t.items.push_back(
        DialogItemTemplate{id, cls, static_cast<uint32_t>(WS_VISIBLE) | style, 0, DluRect{10, y, 80, 12}, caption});
  };
  item(kLabel, kStaticClass, 0, 5, u"Name");
  item(kEdit, kEditClass, WS_TABSTOP | WS_BORDER, 20);
  item(kUnit, kStaticClass, 0, 35, u"unit");
  item(kNumber, kEditClass, WS_TABSTOP | WS_BORDER, 50);
  item(kNumberUnit, kStaticClass, 0, 65);
  item(kCheck, kButtonClass, WS_TABSTOP | uint32_t{BS_AUTOCHECKBOX}, 80, u"Check");
  // WS_GROUP starts the radio group here and the one on kButton ends it, so checking A, B or C
  // clears only the other two.
  item(kRadio0, kButtonClass, WS_TABSTOP | WS_GROUP | uint32_t{BS_AUTORADIOBUTTON}, 95, u"A");
  item(kRadio1, kButtonClass, BS_AUTORADIOBUTTON, 110, u"B");
  item(kRadio2, kButtonClass, BS_AUTORADIOBUTTON, 125, u"C");
  item(kButton, kButtonClass, WS_TABSTOP | WS_GROUP | uint32_t{BS_PUSHBUTTON}, 140, u"Go");
  item(kBuddy, kEditClass, WS_TABSTOP | WS_BORDER, 155);
  // UDS_SETBUDDYINT makes the spin control write its position into its buddy. UDS_AUTOBUDDY is not
  // set, so sharing a row with kBuddy does not pair them; the buddy has to be assigned.
  item(kSpin, kUpDownClass, uint32_t{UDS_SETBUDDYINT}, 155);
  item(kStatic, kStaticClass, 0, 170, u"Template");
  item(kOther, kEditClass, WS_TABSTOP | WS_BORDER, 185);
  return t;
}

class FieldDialogTest : public testsupport::TemplateDialogTest {
 protected:
  // Base classes are built before members, so editor is passed on here before its own constructor
  // has run.
  FieldDialogTest() : TemplateDialogTest(MakeTemplate(), editor) {}

  std::u16string TextOf(int id) const { return System().GetWindowText(Item(id)); }
  void Focus(int id) { System().SetFocus(Item(id)); }

  // The background colour the control's parent would paint it with.
  ColorRef Background(int id) {
    RecordingDeviceContext dc;
    // Windows asks for the colours of a disabled edit control with the static message, so the
    // enabled state picks the message. CLR_NONE means that the answer held no brush colour.
    const unsigned msg = System().IsWindowEnabled(Item(id)) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    auto c = BrushColor(System().SendMessage(dialog, msg, reinterpret_cast<WParam>(&dc), ToLParam(Item(id))));
    return c ? *c : CLR_NONE;
  }

  TestEditor editor;
};

}  // namespace fieldtest
