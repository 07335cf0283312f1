// The port-action prompt: which ports can be chosen in each mode, and what confirming does.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/GasReviewState.h"
#include "instrument/analysis/PortActionPrompt.h"
#include "instrument/helpers/AnalysisRig.h"
#include "platform/win/WindowSystem.h"

namespace portprompt_test {

// The running step's interface with the port states the test sets; it records the actions.
struct CActions : CAnalysisStateInterface {
  std::vector<int> done;
  std::shared_ptr<CGasAnalysisSamplesData> samples;
  void StopPorts() override { done.push_back(0); }
  void PortAction1() override { done.push_back(1); }
  void PortAction2() override { done.push_back(2); }
  void PortAction3() override { done.push_back(3); }
  uint16_t GetPortStateFor(uint32_t port) const override { return samples->GetPortRunState(port); }
};

class PortActionPromptTest : public analysisrig::CAnalysisRig {
 protected:
  void SetUp() override {
    CAnalysisRig::SetUp();
    m_samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
    for (uint32_t port = 0; port < 3; ++port)
      ASSERT_TRUE(m_samples->AssignSampleFile(port, MakeSample("p" + std::to_string(port) + ".SMP", {0.1})));
    m_samples->SetPortRunState(0, 1);
    m_samples->SetPortRunState(1, 2);
    m_samples->SetPortRunState(2, 5);
    m_actions.samples = m_samples;
  }
  // Whether each check box 100 to 105 is enabled and visible, as "ev" letters.
  std::string Checks(CAnalysisStatePromptBase& prompt) {
    auto& s = platform::win::System();
    std::string out;
    for (int i = 0; i < CAnalysisStatePromptBase::kChecks; ++i) {
      const platform::win::Hwnd h = s.GetDlgItem(prompt.GetEditorWindow(), CAnalysisStatePromptBase::kFirstCheck + i);
      out += !(s.GetStyle(h) & platform::win::WS_VISIBLE) ? '-' : s.IsWindowEnabled(h) ? 'e' : 'd';
    }
    return out;
  }
  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  CActions m_actions;
};

TEST_F(PortActionPromptTest, ChoosablePortsByModeAndWhatOkDoes) {
  const struct {
    int mode;
    std::string checks;     // ports 1 to 3 in states 1, 2, 5; ports 4 to 6 do not exist
    std::vector<int> done;  // after OK with the ports as they came
  } cases[] = {{0, "eed---", {0}}, {1, "edd---", {1}}, {2, "ded---", {2}}, {3, "eed---", {3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    m_actions.done.clear();
    auto* prompt =
        new CAnalysisStatePromptBase(platform::win::kNoWindow, c.mode, CStr(u"Ports"), &m_actions, m_samples, nullptr);
    ASSERT_TRUE(prompt->CreateModeless(platform::win::kNoWindow));
    EXPECT_EQ(c.checks, Checks(*prompt));
    prompt->OnOK();
    EXPECT_EQ(c.done, m_actions.done);
  }
  // Confirming with no port checked does nothing and logs nothing.
  m_actions.done.clear();
  auto* prompt =
      new CAnalysisStatePromptBase(platform::win::kNoWindow, 2, CStr(u"Ports"), &m_actions, m_samples, nullptr);
  ASSERT_TRUE(prompt->CreateModeless(platform::win::kNoWindow));
  m_samples->SetPortSelected(1, 0);
  const size_t entries = m_samples->GetSamplePtr(1)->GetLogEntries().size();
  prompt->OnOK();
  EXPECT_TRUE(m_actions.done.empty());
  EXPECT_EQ(entries, m_samples->GetSamplePtr(1)->GetLogEntries().size());
}

TEST_F(PortActionPromptTest, TheActionIsLoggedForEachChosenPort) {
  auto* prompt =
      new CAnalysisStatePromptBase(platform::win::kNoWindow, 1, CStr(u"Ports"), &m_actions, m_samples, nullptr);
  ASSERT_TRUE(prompt->CreateModeless(platform::win::kNoWindow));
  const size_t entries = m_samples->GetSamplePtr(0)->GetLogEntries().size();
  const size_t failedEntries = m_samples->GetSamplePtr(1)->GetLogEntries().size();
  prompt->OnOK();
  const auto log = m_samples->GetSamplePtr(0)->GetLogEntries();
  ASSERT_EQ(entries + 1, log.size());
  EXPECT_NE(std::string::npos, log.back().text.ToUtf8().find("on port 1 was marked failed"))
      << log.back().text.ToUtf8();
  // The failed port could not be chosen in mode 1: nothing logged for it.
  EXPECT_EQ(failedEntries, m_samples->GetSamplePtr(1)->GetLogEntries().size());
}

}  // namespace portprompt_test
