// The wizard state machine: transitions by key, the order of a step change, buttons, save and load.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/wizard/WizzardState.h"

namespace wizzard_test {

using Calls = std::vector<std::string>;

// Logs its life into the wizard's call list. Base Begin and End run before the entry is added, so
// an entry means the base part is done. The list is held by reference and must outlive the step,
// because even the destructor writes to it.
struct SStep : CWizzardState {
  SStep(CWizzardState* wizard, int id, Calls& calls) : CWizzardState(wizard), m_id(id), m_calls(calls) {}
  ~SStep() override { m_calls.push_back("delete " + std::to_string(m_id)); }
  void Begin() override {
    CWizzardState::Begin();
    m_calls.push_back("begin " + std::to_string(m_id));
  }
  void End() override {
    CWizzardState::End();
    m_calls.push_back("end " + std::to_string(m_id));
  }
  // The key may delete this step while OnKey is still running, so nothing after the call may touch
  // a member.
  void OnButton1() override {
    if (GetWizard()) static_cast<CWizzardHandler*>(GetWizard())->OnKey(1);
  }
  int m_id;
  Calls& m_calls;
};

// Turns notifications into log entries, so that their order can be compared with that of the
// steps. The wizard gets a raw pointer only: the test owns the object and keeps it alive until the
// wizard has let go of it.
struct SButtons : CWizzardButtonViewFace {
  explicit SButtons(Calls& calls) : m_calls(calls) {}
  void UpdateButtonVisible(int n) override { m_calls.push_back("visible " + std::to_string(n)); }
  void UpdateButtonEnabled(int n) override { m_calls.push_back("enabled " + std::to_string(n)); }
  void UpdateButtonText(int n) override { m_calls.push_back("text " + std::to_string(n)); }
  void UpdateDefaultButton() override { m_calls.push_back("default"); }
  void CloseFrame() override { m_calls.push_back("close frame"); }
  void ForgetWizard() override {}
  Calls& m_calls;
};

// Handed to the wizard in a unique_ptr. Its destructor logs nothing, so it may go after the call
// list.
struct SView : CWizzardViewFace {
  explicit SView(Calls& calls) : m_calls(calls) {}
  void Refresh() override { m_calls.push_back("refresh"); }
  void DropStepView() override { m_calls.push_back("drop view"); }
  std::shared_ptr<CModelessOwner> GetHostedOwner() const override { return nullptr; }
  void ForgetWizard() override {}
  Calls& m_calls;
};

struct SWizard : CWizzardHandler {
  // The steps record into calls: they go while it lives.
  ~SWizard() override { SetState(nullptr, -1, 0); }
  // A member of the derived class is destroyed before the base part that keeps the current step,
  // hence the removal in the destructor.
  Calls calls;
  std::unique_ptr<CWizzardState> CreateState(int16_t id) override {
    // Id 9 is a state without a step, which the table test uses as a transition target.
    if (id == 9) return nullptr;
    return std::make_unique<SStep>(this, id, calls);
  }
  void SaveProgress() override { calls.push_back("save"); }
};

TEST(WizzardState, KeysFollowTheFirstMatchingTransition) {
  const struct {
    const char* name;
    // A row is state, key, next state; a next state of 0 ends the wizard.
    std::vector<std::array<uint16_t, 3>> table;
    int16_t from;
    // Wider than the 16-bit keys of the table: 65536 cut to 16 bits would be 0 and match the entry
    // {1, 0, 2}.
    int32_t key;
    int16_t stateAfter;  // -1: the wizard ended
    bool ended;
  } cases[] = {
      {"end wins over a later entry", {{1, 3, 0}, {1, 3, 2}}, 1, 3, -1, true},
      {"next state", {{1, 3, 2}, {1, 3, 4}}, 1, 3, 2, false},
      {"key of another state", {{2, 3, 4}}, 1, 3, 1, false},
      {"unknown key", {{1, 3, 2}}, 1, 4, 1, false},
      {"key out of range", {{1, 0, 2}}, 1, 65536, 1, false},
      {"no state", {{1, 3, 2}}, -1, 3, -1, false},
      {"empty table", {}, 1, 3, 1, false},
      {"next without a step", {{1, 3, 9}}, 1, 3, 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SWizard wizard;
    for (const auto& t : c.table) wizard.AddTransition(t[0], t[1], t[2]);
    wizard.Begin();
    // The last argument 1 begins the step. A start of -1 leaves the wizard running without one.
    if (c.from >= 0) wizard.SetState(wizard.CreateState(c.from), c.from, 1);
    wizard.OnKey(c.key);
    EXPECT_EQ(c.stateAfter, wizard.GetStateId());
    EXPECT_EQ(c.ended ? CWizzardState::kIdle : CWizzardState::kRunning, wizard.GetRunMark());
    // Checked both ways: id 9 must come without a step, and the other cases must not end in that
    // state.
    EXPECT_EQ(c.stateAfter == 9, wizard.GetCurrentState() == nullptr && wizard.GetStateId() == 9);
  }
}

TEST(WizzardState, AStepChangeEndsDropsDeletesThenBeginsSavesAndUpdates) {
  SWizard wizard;
  SButtons buttons(wizard.calls);
  wizard.SetButtonView(&buttons);
  wizard.SetWizardView(std::make_unique<SView>(wizard.calls));
  wizard.AddTransition(1, 1, 2);
  wizard.AddTransition(2, 1, 0);
  wizard.Begin();
  wizard.SetState(wizard.CreateState(1), 1, 1);
  wizard.calls.clear();
  // The step's own button leads on: it is gone before the key returns.
  wizard.OnButton(1);
  EXPECT_EQ((Calls{"end 1", "drop view", "delete 1", "begin 2", "save", "refresh", "default"}), wizard.calls);
  wizard.calls.clear();
  wizard.OnButton(1);
  // The button view is told to close before the step ends, and it gets no default-button update
  // afterwards.
  EXPECT_EQ((Calls{"close frame", "end 2", "drop view", "delete 2", "save", "refresh"}), wizard.calls);
  EXPECT_EQ(-1, wizard.GetStateId());
  EXPECT_EQ(nullptr, wizard.GetButtonView());

  // Installed without begin: no Begin, no save; its run mark waits for Resume.
  SWizard restored;
  restored.SetState(restored.CreateState(3), 3, 0);
  EXPECT_EQ((Calls{}), restored.calls);
  EXPECT_EQ(CWizzardState::kIdle, restored.GetCurrentState()->GetRunMark());
  EXPECT_TRUE(restored.Resume());
  EXPECT_EQ(CWizzardState::kRunning, restored.GetCurrentState()->GetRunMark());
  // None as the state: the id stays, progress is saved.
  restored.calls.clear();
  restored.SetState(nullptr, 5, 1);
  EXPECT_EQ(5, restored.GetStateId());
  // The old step is still ended before it is deleted; no view is attached, so no drop is logged.
  EXPECT_EQ((Calls{"end 3", "delete 3", "save"}), restored.calls);
  // End without a button view posts no close.
  restored.calls.clear();
  restored.End();
  EXPECT_EQ((Calls{"save"}), restored.calls);
}

TEST(WizzardState, ButtonsAndThePersistentForm) {
  SWizard wizard;
  for (int n = 0; n < 4; ++n) {
    EXPECT_TRUE(wizard.IsButtonActive(n));
    EXPECT_EQ(CStr().LoadString(2025 + static_cast<uint32_t>(n)), wizard.GetButtonCaption(n));
  }
  EXPECT_EQ("Next >", wizard.GetButtonCaption(1).ToUtf8());
  SButtons buttons(wizard.calls);
  wizard.SetButtonView(&buttons);
  wizard.EnableButton(4, 0);  // ignored
  wizard.EnableButton(1, 0);
  wizard.ShowButton(2, 0);
  wizard.SetButtonText(3, CStr(u"Finish"));
  EXPECT_EQ((Calls{"enabled 1", "visible 2", "text 3"}), wizard.calls);
  // Disabled (1) and hidden (2) both count as inactive.
  EXPECT_FALSE(wizard.IsButtonActive(1));
  EXPECT_FALSE(wizard.IsButtonActive(2));
  EXPECT_EQ("Finish", wizard.GetButtonCaption(3).ToUtf8());
  // A step asks its wizard.
  SStep step(&wizard, 7, wizard.calls);
  EXPECT_FALSE(step.IsButtonActive(1));
  EXPECT_TRUE(step.IsButtonActive(0));
  // The view is destroyed before the wizard, so the raw pointer is cleared first.
  wizard.SetButtonView(nullptr);

  SWizard saved;
  saved.SetState(saved.CreateState(3), 3, 1);
  std::stringstream stream;
  saved.Save(stream);
  // Id 3 as two bytes, low byte first. The explicit length keeps the zero byte in the string.
  EXPECT_EQ(std::string("\x03\x00", 2), stream.str());
  SWizard loaded;
  loaded.Load(stream);
  EXPECT_EQ(3, loaded.GetStateId());
  // Load brings back the id alone; no step is created for it.
  EXPECT_EQ(nullptr, loaded.GetCurrentState());
}

}  // namespace wizzard_test
