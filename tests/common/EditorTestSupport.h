// Fixtures shared by the editor and form-dialog tests: a small record with snapshots, and a window
// with controls for an editor to bind to.
#pragma once

#include <gtest/gtest.h>

#include "common/WindowTestSupport.h"
#include "persistence/containers/DataContainer.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EditField.h"

namespace edtest {

using namespace platform::win;

struct SRecord : CDataContainer {
  CStr name{u"alpha"};
  CStr note{u"n"};
  short flag = 1;
  void SetDefaults() override {
    name = CStr(u"alpha");
    note = CStr(u"n");
    flag = 1;
  }
  void SerializeMembers(CDataArchive& ar, uint8_t) override {
    ar.Transfer(name);
    ar.Transfer(note);
    ar.Transfer(flag);
  }
};

// Counts the notices an editor gets from its fields.
struct CCountingEditor : CHVEditorBase {
  using CHVEditorBase::CHVEditorBase;
  int modifiedCalls = 0;
  void SetModified(bool modified) override {
    ++modifiedCalls;
    CHVEditorBase::SetModified(modified);
  }
};

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override { System().Reset(); }
  void TearDown() override { System().Reset(); }
  WindowSystem& s = System();

  Hwnd Top() { return testsupport::CreateTopLevel(u"Editor"); }
  Hwnd Child(Hwnd parent, const char16_t* cls, int id, std::uint32_t style, std::u16string text = {},
             Rect r = Rect{0, 0, 80, 20}) {
    return testsupport::CreateChild(parent, cls, id, style, r, std::move(text));
  }
};

}  // namespace edtest
