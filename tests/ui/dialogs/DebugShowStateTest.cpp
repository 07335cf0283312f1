/*
 * Checks the debug report that a menu command sends to the debugger output. Items enter themselves
 * in the single CDebugShowState while it exists and leave it when destroyed; the command writes a
 * heading, then the name and state of each listed item. That object and the output sink are
 * global, so the fixture clears both after each test.
 */
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "ui/dialogs/DebugShowState.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/Menu.h"

namespace {

class ShownItem : public CDebugShowStateItem {
 public:
  // An item without a state appears as its name line alone; a state text has to bring its own line
  // end.
  explicit ShownItem(const char16_t* name, std::string state = {}) : m_name(name), m_state(std::move(state)) {}
  const CStr& GetName() const override { return m_name; }
  void ShowState(std::ostream& out) const override { out << m_state; }

 private:
  CStr m_name;
  std::string m_state;
};

class DebugShowState : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDebugOutputSink([this](const std::string& text) { outputs.push_back(text); });
  }
  void TearDown() override {
    // Also runs after a test that has already deleted the object, so a second call must do no
    // harm.
    DeleteDebugShowState();
    // The sink captures the fixture and must not outlive it.
    SetDebugOutputSink(nullptr);
  }
  // Runs the menu command and answers what reached the debugger output.
  std::string Command(unsigned id = 1262) {
    // Cleared first, so the answer can come only from this command and not from an earlier one.
    outputs.clear();
    menu.DispatchCommand(nullptr, id);
    return outputs.empty() ? std::string("(nothing)") : outputs.back();
  }

  CHVMenu menu;
  std::vector<std::string> outputs;
  const std::string heading = "CDebugShowState::OnShowStatus\n";
};

TEST_F(DebugShowState, MenuCommandWritesTheHeadingAndEveryItemInOrder) {
  ShownItem before(u"made before");  // never listed
  CreateDebugState(1262, &menu);
  EXPECT_EQ(Command(), heading);
  EXPECT_EQ(outputs.size(), 1u);

  ShownItem a(u"A", "a=1\n");
  auto b = std::make_unique<ShownItem>(u"B");
  ShownItem c(u"Z\u00fcrich");
  EXPECT_EQ(Command(), heading + "A\na=1\nB\nZ\xfcrich\n");  // names in the narrow code page
  b.reset();
  EXPECT_EQ(Command(), heading + "A\na=1\nZ\xfcrich\n");
  EXPECT_EQ(Command(1263), "(nothing)");
}

TEST_F(DebugShowState, HoldsAtMostAHundredItems) {
  CreateDebugShowState(1262, &menu);
  CDebugShowState* state = CDebugShowState::Instance();
  ASSERT_NE(state, nullptr);
  std::vector<std::unique_ptr<ShownItem>> items;
  for (int i = 0; i < 100; ++i) items.push_back(std::make_unique<ShownItem>(u"x"));
  EXPECT_EQ(state->GetCount(), 100);
  {
    ShownItem extra(u"extra");  // not registered; its destruction changes nothing
    EXPECT_EQ(state->GetCount(), 100);
  }
  EXPECT_EQ(state->GetCount(), 100);
  EXPECT_EQ(state->GetItem(99), items[99].get());

  // Frees one of the 100 places: the items at 11 to 99 move to 10 to 98, and the next one made
  // takes index 99.
  items.erase(items.begin() + 10);
  EXPECT_EQ(state->GetCount(), 99);
  EXPECT_EQ(state->GetItem(10), items[10].get());  // later items moved forward
  ShownItem late(u"late");
  EXPECT_EQ(state->GetItem(99), &late);
}

TEST_F(DebugShowState, TheReportIsAnsweredBeforeOlderBindingsOfTheCommand) {
  int older = 0;
  // The comma expression counts the call and then returns 1.
  menu.GetEventServer().AddBinding(this, kEventMenuCommand, 1262, 0, [&](zEvent*) { return ++older, 1; });
  CreateDebugShowState(1262, &menu);
  CreateDebugShowState(1262, &menu);  // one object, one binding
  EXPECT_EQ(menu.GetEventServer().GetBindingCount(), 2u);
  EXPECT_EQ(Command(), heading);
  EXPECT_EQ(older, 0);

  // Deleted, the object leaves the menu; items made or destroyed afterwards do nothing.
  auto item = std::make_unique<ShownItem>(u"A");
  DeleteDebugShowState();
  EXPECT_EQ(CDebugShowState::Instance(), nullptr);
  // The item was listed in the deleted object, so its destructor has to cope with there being no
  // instance.
  item.reset();
  ShownItem after(u"after");
  EXPECT_EQ(Command(), "(nothing)");
  // With the report's binding gone the command reaches the older one, so its count goes from 0 to
  // 1.
  EXPECT_EQ(older, 1);
}

}  // namespace
