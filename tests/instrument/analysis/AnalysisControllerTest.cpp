// The analysis controllers of a unit: their commands, when each is available, and what opening does.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/analysis/AnalysisController.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/units/InstrumentOperation.h"

namespace controller_test {

class AnalysisControllerTest : public analysisrig::CAnalysisRig {
 protected:
  void TearDown() override {
    FreeInstrumentOperationCount();
    CAnalysisRig::TearDown();
  }
  std::unique_ptr<CAnalysisController> Make(int32_t kind) {
    return std::make_unique<CAnalysisController>(m_config, nullptr, nullptr, nullptr, nullptr, nullptr, kind);
  }
};

TEST_F(AnalysisControllerTest, CommandsOfUnit1) {
  const struct {
    int32_t kind, command;
    const char16_t* key;
  } cases[] = {{0, 4030, u"AnalysisWindow"}, {2, 4031, u"QuickStartWindow"}, {1, 4032, u"KryptonWindow"},
               {3, 4033, u"BlankWindow"},    {4, 4047, u"PCPWindow"},        {5, 4050, u"FreespaceWindow"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.command, Make(c.kind)->GetCommandId()) << c.kind;
    EXPECT_EQ(CStr(c.key), CStr(GetAnalysisKindDesc(c.kind)->placementKey));
  }
  EXPECT_EQ(nullptr, GetAnalysisKindDesc(6));
}

TEST_F(AnalysisControllerTest, AvailabilityFollowsTheUnitsBusyWordAndTheActiveWizard) {
  auto normal = Make(0);
  auto blank = Make(3);
  auto pcp = Make(4);
  EXPECT_TRUE(normal->IsCommandEnabled());
  EXPECT_FALSE(pcp->IsCommandEnabled());  // outside service mode
  // Opening the normal analysis begins its wizard; the unit is busy for the others.
  normal->OnFrameOpened(true, true);
  EXPECT_TRUE(normal->GetWizard().IsActive());
  EXPECT_TRUE(normal->IsCommandEnabled());
  EXPECT_FALSE(blank->IsCommandEnabled());
  // The krypton command of a unit without a low-pressure transducer says why.
  EXPECT_EQ(CAnalysisController::kTextKryptonUnavailable, Make(1)->OnUnavailableCommand());
  m_config->SetLowPressureTransducer(true);
  EXPECT_EQ(CAnalysisController::kTextUnavailable, Make(1)->OnUnavailableCommand());
  // Ending the wizard frees the unit.
  normal->GetWizard().End();
  EXPECT_TRUE(blank->IsCommandEnabled());
  EXPECT_FALSE(normal->IsShownAtStart());
}

}  // namespace controller_test
