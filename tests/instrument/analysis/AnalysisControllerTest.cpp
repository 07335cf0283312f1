// The analysis controllers of a unit: their commands, when each is available, and what opening does.
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/analysis/AnalysisController.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/SelectSamplesState.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/units/InstrumentOperation.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/ModelessOwner.h"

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

// The selection step's form: one sample-file field per port, filled from the ports' samples; Start takes
// what the fields name.
TEST_F(AnalysisControllerTest, SelectionFieldsNameThePortsSampleFiles) {
  auto normal = Make(0);
  normal->OnFrameOpened(true, true);
  auto* step = dynamic_cast<CAnalysisSelectSamplesState*>(normal->GetWizard().GetCurrentState());
  ASSERT_NE(nullptr, step);
  EXPECT_EQ(30022u, step->GetTemplateId());
  auto& s = platform::win::System();
  platform::win::CreateParams p;
  p.className = platform::win::kPlainWindowClass;
  p.style = platform::win::WS_OVERLAPPEDWINDOW | platform::win::WS_VISIBLE;
  p.rect = {0, 0, 800, 600};
  const platform::win::Hwnd frame = s.CreateWindowEx(p);
  EXPECT_EQ(nullptr, step->CreateStateView(platform::win::kNoWindow));  // a pane needs its frame
  const auto field = [&](const std::shared_ptr<CModelessOwner>& view, uint32_t port) {
    return s.GetDlgItem(view->GetDialog()->GetEditorWindow(),
                        CAnalysisSelectSamplesState::kFirstFileField + static_cast<int>(port));
  };
  const CFileSpec sample = MakeSample("port2.SMP", {0.1});
  const std::shared_ptr<CGasAnalysisSamplesData>& samples = normal->GetWizard().GetSamplesData();
  {
    std::shared_ptr<CModelessOwner> view = step->CreateStateView(frame);
    ASSERT_TRUE(view);
    EXPECT_EQ(std::u16string(), s.GetWindowText(field(view, 1)));
    s.SetWindowText(field(view, 1), sample.GetFullPath().Text());
    ASSERT_TRUE(step->TakeViewFiles());
    EXPECT_TRUE(samples->GetSampleFile(1).IsSamePath(sample));
    EXPECT_TRUE(samples->GetSampleFile(0).IsEmpty());
  }
  // A new view shows the chosen file; a file that is no sample is refused, an emptied field frees its port.
  std::shared_ptr<CModelessOwner> view = step->CreateStateView(frame);
  ASSERT_TRUE(view);
  EXPECT_EQ(sample.GetFullPath().Text(), s.GetWindowText(field(view, 1)));
  const CFileSpec junk = Path("junk.SMP");
  std::ofstream(junk.GetFullPath().ToUtf8()) << "not a sample";
  s.SetWindowText(field(view, 0), junk.GetFullPath().Text());
  EXPECT_FALSE(step->TakeViewFiles());
  EXPECT_TRUE(samples->GetSampleFile(0).IsEmpty());
  s.SetWindowText(field(view, 0), u"");
  s.SetWindowText(field(view, 1), u"  ");
  ASSERT_TRUE(step->TakeViewFiles());
  EXPECT_TRUE(samples->GetSampleFile(1).IsEmpty());
  view.reset();
  normal->GetWizard().End();
  s.DestroyWindow(frame);
}

}  // namespace controller_test
