// The consent a report asks before it runs scripts that have not run under the user's account.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ScopedEnv.h"
#include "common/TempFolder.h"
#include "python/gasads/UDRGasType.h"
#include "python/library/ScriptTrust.h"
#include "python/parts/UDRTrustCheck.h"
#include "reports/framework/run/AttendedReportRun.h"
#include "reports/framework/run/GAD.h"

namespace {

// Replaces the question to the user with a recorder that keeps each text asked and returns a
// preset answer. Three parts use two scripts, as parts 0 and 1 share the first.
class UDRTrustCheck : public ::testing::Test {
 protected:
  UDRTrustCheck() {
    // The answer is read when the question comes, so a test may set it after construction.
    SetUDRTrustQuestion([this](const CStr& text) {
      asked.push_back(text.ToUtf8());
      return answer;
    });
    CUDRScripts& library = *type.GetGasState().library;
    // Four lines long, one more than the question shows, so the cut can be checked.
    const uint32_t first = library.AddScript(u"marker", u"open('marker', 'w')\r\nprint(1)\r\nprint(2)\r\nprint(3)");
    const uint32_t second = library.AddScript(u"other", u"import hvl");
    for (int part = 0; part < 3; ++part) {
      type.GetConfig(part)->selected = 1;
      type.GetConfig(part)->scriptId = part == 2 ? second : first;
    }
  }
  // The installed question captures this fixture and must not outlive it.
  ~UDRTrustCheck() override { SetUDRTrustQuestion(nullptr); }

  bool Confirm(bool attended) {
    return ConfirmUserReportScripts(*type.GetState(), false, u"other.SMP", attended, type);
  }

  // The order matters: the variable takes its path from the folder. A new folder for each test
  // means that no script is trusted at the start.
  testsupport::TempFolder m_folder{"udrtrust"};
  testsupport::ScopedEnv m_config{"XDG_CONFIG_HOME", m_folder.Path().string()};
  NGasAds::CUDRType type{nullptr};
  std::vector<std::string> asked;
  bool answer = false;
};

TEST_F(UDRTrustCheck, UnattendedOrRefusedRunsNoneAndSaysWhy) {
  EXPECT_FALSE(Confirm(false));
  EXPECT_TRUE(asked.empty());
  ASSERT_EQ(type.GetErrors().size(), 1u);
  EXPECT_NE(type.GetErrors()[0].ToUtf8().find("marker, other"), std::string::npos);

  // Cleared so that the single error counted below can only come from the refusal.
  type.ClearErrors();
  EXPECT_FALSE(Confirm(true));
  // Asked once for both scripts: the file, each name, its first three lines only.
  ASSERT_EQ(asked.size(), 1u);
  for (const char* shown : {"other.SMP", "marker:", "print(2)", "other:\r\nimport hvl"})
    EXPECT_NE(asked[0].find(shown), std::string::npos) << shown;
  EXPECT_EQ(asked[0].find("print(3)"), std::string::npos);
  EXPECT_EQ(type.GetErrors().size(), 1u);
  // A refusal must not leave the script trusted.
  EXPECT_FALSE(IsScriptTrusted(u"import hvl"));
}

TEST_F(UDRTrustCheck, YesIsRememberedAndTrustedScriptsAskNothing) {
  answer = true;
  EXPECT_TRUE(Confirm(true));
  // Passes unattended because the first yes has put both scripts on the trusted list.
  EXPECT_TRUE(Confirm(false));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(type.GetErrors().empty());
}

TEST_F(UDRTrustCheck, AReportRunInAFileAsksNobodyAndShowsTheReasonAsAPart) {
  answer = true;
  GADList list;
  list.Add(std::make_unique<GAD>(nullptr));
  {
    // Makes the run unattended until the block ends. The answer is set to yes beforehand, so the
    // failure shows that the question was never put.
    const CAttendedReportRun unattended(false);
    EXPECT_FALSE(type.DoInitReport(list, 1));
  }
  EXPECT_TRUE(asked.empty());
  // The refused report still has one part, named after the type, to carry the reason.
  EXPECT_EQ(type.GetPartCount(), 1);
  CStr name;
  type.GetPartName(name, 0);
  EXPECT_EQ(name.ToUtf8(), type.GetDisplayName().ToUtf8());
}

}  // namespace
