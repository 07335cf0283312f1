// The thickness-curve export: the area choice by what the sample's report types give, the written
// table read back by numpy, and the refusals that keep the dialog open.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/MainFrameBase.h"
#include "app/settings/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/FakeMainFrame.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/selection/SurfaceAreaSelector.h"
#include "reports/framework/StandInReportTypes.h"
#include "sample/document/GasAdsSample.h"

using namespace platform::win;

namespace {

using frameworktest::CActiveDocumentFrame;
using frameworktest::MakeStandInList;
using frameworktest::SStandIn;

// The dialog finds its sample through the main window's active document, so the fixture installs a
// frame whose `active` pointer the tests control. MakeActiveSample fills it; without that call
// there is no active sample.
class SurfaceAreaSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    ResetUserMessagesForTest();
    InstallFakeLog(log);
    keys.SetFlag(0, 1);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    SetDefaultReportList(MakeStandInList(
        {{102, 313, 0, 1, true, u"Isotherm"}, {103, 311, 0, 1, true, u"BET"}, {104, 312, 0, 1, true, u"Langmuir"}}));
    InstallReportOptionsFactories();
    CMainFrameBase::SetMainWindow(&frame);
    steps.Install();
  }
  void TearDown() override {
    // The main window is withdrawn first, so nothing can reach the document through it once
    // `active` is released. The document in turn goes before the registry and the file manager.
    CMainFrameBase::SetMainWindow(nullptr);
    // The area sources are static and hold references to a test's local variables, so they must be
    // cleared with the test.
    SurfaceAreaSelector::SetAreaSources(nullptr, nullptr);
    active.reset();
    ClearSubsetTypeRegistry();
    SetDefaultReportList(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
    s.Reset();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((tmp.Path() / name).string())); }

  // A sample whose quantities are 100 × p at the relative pressures, saved and made the active document.
  void MakeActiveSample(uint16_t status, const std::vector<int>& selected, bool conversionConstant = true,
                        const std::vector<double>& relative = {0.05, 0.1, 0.2, 0.3, 1.0}) {
    // The frame holds a plain pointer to the document that `active` owns, so the pointer is
    // cleared before the document is destroyed.
    frame.active = nullptr;
    active.reset();
    const CFileSpec path = Path("S1.SMP");
    {
      CGasAdsSample sample(path, kHVIEditing);
      ASSERT_TRUE(sample.HasAllParts());
      std::vector<double> absolute, adsorbed;
      for (double p : relative) {
        // A relative pressure of 0.05 gives an absolute pressure of 38 and, on the next line, a
        // quantity of 5.
        absolute.push_back(760.0 * p);
        adsorbed.push_back(100.0 * p);
      }
      sample.GetCollectedData()->GetPressureTable().SetPointsFromArrays(absolute, relative, adsorbed,
                                                                        std::vector<double>(relative.size(), 0.0),
                                                                        static_cast<uint32_t>(relative.size() - 1));
      // The adsorptive's own conversion constant, 0.0015468 for nitrogen.
      auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
      ASSERT_TRUE(conditions);
      // False leaves the sample with a conversion constant of 0, which one of the refusal cases
      // relies on.
      conditions->GetAnalysisAdsorptive().SetCompressibilityCorrection(conversionConstant);
      auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
      ASSERT_TRUE(options);
      // All three types are deselected first, so that `selected` alone decides, whatever the
      // default options select.
      for (int id : {102, 103, 104}) options->DeselectReport(id);
      for (int id : selected) options->SelectReport(id);
      sample.SetStatus(status);
      ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
    }
    // The editing document is closed at the end of the block above; the dialog then works on what
    // was saved, opened for reading.
    active = NewGasAdsSample(path, kHVIReading);
    frame.active = active.get();
  }
  Hwnd Ctl(Hwnd dialog, int id) const { return s.GetDlgItem(dialog, id); }
  bool Enabled(Hwnd dialog, int id) const { return s.IsWindowEnabled(Ctl(dialog, id)); }

  WindowSystem& s = System();
  testsupport::TempFolder tmp{"thickness-", "/tmp"};
  COptionKeyTable keys;
  std::shared_ptr<SFakeLogRecord> log;
  CActiveDocumentFrame frame;
  std::unique_ptr<CCoordSubset> active;
  testsupport::InputScript steps;
};

TEST_F(SurfaceAreaSelectorTest, TheStartingChoiceFollowsTheAreasTheReportTypesGive) {
  struct SCase {
    double bet, langmuir;
    short choice;
  };
  // BET wins when both areas are known, Langmuir is taken when it is the only one, and the entered
  // area is the fallback.
  const SCase cases[] = {
      {0, 0, SurfaceAreaSelector::kEnteredArea},
      {0, 300, SurfaceAreaSelector::kLangmuirArea},
      {250, 0, SurfaceAreaSelector::kBetArea},
      {250, 300, SurfaceAreaSelector::kBetArea},
  };
  // No report is selected in this sample, yet the areas are still asked for: the choice does not
  // hang on the selection.
  MakeActiveSample(1, {});
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.choice);
    int betCalls = 0;
    SurfaceAreaSelector::SetAreaSources(
        [&](const CReportType& bet, const GAD& set) {
          ++betCalls;
          EXPECT_EQ(bet.GetReportTypeId(), 103);
          EXPECT_EQ(set.GetMainPoints().size(), 5u);
          return c.bet;
        },
        [&](const CReportType& langmuir) {
          EXPECT_EQ(langmuir.GetReportTypeId(), 104);
          return c.langmuir;
        });
    SurfaceAreaSelector dialog(kNoWindow, Path("out.THK"));
    // The areas are asked for once, in the constructor, so the sources must be set before the
    // dialog is built and are not asked again when it opens.
    EXPECT_EQ(betCalls, 1);
    steps.Then([&](Hwnd d) {
      EXPECT_EQ(dialog.GetChoice(), c.choice);
      // Buttons 100 and 101 offer the BET and Langmuir areas, and the checked one is 100 plus the
      // choice. Fields 103 and 104 show those areas, with dashes for an area of 0, and 105 takes
      // the entered one.
      EXPECT_EQ(button::GetCheck(Ctl(d, 100 + c.choice)), 1);
      EXPECT_EQ(s.GetWindowText(Ctl(d, 103)) == u"--", c.bet == 0);
      EXPECT_EQ(s.GetWindowText(Ctl(d, 104)) == u"--", c.langmuir == 0);
      // A button is enabled when its area exists, a field just when its choice is the current one.
      // With 250 and 300 both buttons are enabled, but field 104 is disabled because BET is
      // chosen.
      EXPECT_EQ(Enabled(d, 100), c.bet > 0);
      EXPECT_EQ(Enabled(d, 101), c.langmuir > 0);
      EXPECT_EQ(Enabled(d, 105), c.choice == SurfaceAreaSelector::kEnteredArea);
      EXPECT_EQ(Enabled(d, 103), c.choice == SurfaceAreaSelector::kBetArea);
      EXPECT_EQ(Enabled(d, 104), c.choice == SurfaceAreaSelector::kLangmuirArea);
      s.PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(dialog.RunModal());
  }
}

TEST_F(SurfaceAreaSelectorTest, TheThicknessIsTheQuantityTimesTheConstantOverTheArea) {
  MakeActiveSample(1, {});
  GAD set(dynamic_cast<CGasAdsSample*>(active.get()));
  std::vector<CPressureData> points(2);
  points[0].SetValue(kRelativeColumn, 0.3);
  points[0].SetValue(kQuantityColumn, 100.0);
  points[1].SetValue(kRelativeColumn, 0.5);
  points[1].SetValue(kQuantityColumn, 123.456789);
  // The points are put in directly, without Fill, so the expected text depends on these two rows
  // and not on the sample's data.
  set.CopyMainPoints(points);
  // Area 10, constant 0.0015468: 100 × 0.0015468 × 10000 / 10 = 154.68; six significant digits.
  EXPECT_EQ(SurfaceAreaSelector::FormatThicknessTable(set, 5, 0.0015468 * 10000 / 10), "0.3\t154.68\n0.5\t190.963\n");
  // The second argument limits the rows: with 1 just the first point is written, and a factor of
  // 1.0 leaves its quantity unchanged.
  EXPECT_EQ(SurfaceAreaSelector::FormatThicknessTable(set, 1, 1.0), "0.3\t100\n");
}

TEST_F(SurfaceAreaSelectorTest, AnEnteredAreaWritesTheSamplesTableThatNumpyReads) {
  MakeActiveSample(1, {});
  SurfaceAreaSelector dialog(kNoWindow, Path("out.THK"));
  // The entered area is set before the dialog runs; no area sources are installed in this test.
  dialog.EnteredArea().SetValue(10.0);
  steps.Then([&](Hwnd d) { s.Click(Ctl(d, IDOK)); });
  ASSERT_TRUE(dialog.RunModal());
  EXPECT_TRUE(log->boxes.empty());

  GAD set(dynamic_cast<CGasAdsSample*>(active.get()));
  // Fill takes the points and the conversion factor from the sample, as the expected table needs
  // both.
  set.Fill();
  ASSERT_DOUBLE_EQ(set.Record().m_densityConversionFactor, 0.0015468);
  std::ifstream in(Path("out.THK").GetFullPath().ToUtf8());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The factor is 1.5468, so the first row, with quantity 5, has a thickness of 7.734. The
  // formatter itself is checked by the test above; here the point is that the file holds exactly
  // its output.
  EXPECT_EQ(text, SurfaceAreaSelector::FormatThicknessTable(set, 5, 0.0015468 * 10000 / 10));

  // A missing numpy fails the test instead of skipping it.
  ASSERT_EQ(testsupport::MissingPythonModules({"numpy"}), "");
  // An independent reader confirms the layout: five rows, two columns, and 0.05 as the first
  // value.
  const testsupport::ProgramResult result = testsupport::RunProgram(
      {testsupport::kSystemPython, "-c",
       "import sys, numpy\nt = numpy.loadtxt(sys.argv[1])\nprint(t.shape[0], t.shape[1], '%.6g' % t[0][0])",
       Path("out.THK").GetFullPath().ToUtf8()});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "5 2 0.05\n");
}

TEST_F(SurfaceAreaSelectorTest, RefusalsKeepTheDialogOpenWithTheirMessages) {
  struct SCase {
    uint16_t status;
    bool conversionConstant;
    const char* outputName;
    uint32_t message;
  };
  // Each case differs from the successful export in one thing: the sample's status, the conversion
  // constant, or an output folder that does not exist.
  const SCase cases[] = {
      {3, true, "out.THK", kNoThicknessCurveStringId},
      {1, false, "out.THK", 7364},  // no thickness from a conversion constant of 0
      {1, true, "missing/out.THK", kThicknessWriteFailedStringId},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.message);
    log->boxes.clear();
    MakeActiveSample(c.status, {}, c.conversionConstant);
    SurfaceAreaSelector dialog(kNoWindow, Path(c.outputName));
    dialog.EnteredArea().SetValue(10.0);
    // Two steps are needed: OK is refused and leaves the dialog open, then Escape closes it, so
    // RunModal answers false.
    steps.Then([&](Hwnd d) { s.Click(Ctl(d, IDOK)); });
    steps.Then([&](Hwnd d) {
      EXPECT_TRUE(s.IsWindowVisible(d));  // still open
      s.PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(dialog.RunModal());
    ASSERT_EQ(log->boxes.size(), 1u);
    const CStr expected = CStr::CStrFromId(c.message);
    // Just the first ten characters are compared, because a message may carry inserted text such
    // as a path; the one message whose insertion is known is compared in full below.
    EXPECT_EQ(log->boxes[0].text.Left(10), expected.Left(10));
    if (c.message == kNoThicknessCurveStringId) {
      EXPECT_EQ(log->boxes[0].text, FormatId(kNoThicknessCurveStringId, Path("S1.SMP").GetFullPath()));
    }
    EXPECT_FALSE(Path("out.THK").FileExists());
  }
}

TEST_F(SurfaceAreaSelectorTest, WithoutAnActiveSampleOnlyTheEnteredAreaIsOffered) {
  // MakeActiveSample was not called, so the dialog has no sample to take an area or points from.
  SurfaceAreaSelector dialog(kNoWindow, Path("out.THK"));
  steps.Then([&](Hwnd d) {
    EXPECT_EQ(dialog.GetChoice(), SurfaceAreaSelector::kEnteredArea);
    EXPECT_FALSE(Enabled(d, 100));
    EXPECT_FALSE(Enabled(d, 101));
    s.Click(Ctl(d, IDOK));
  });
  // The refused OK leaves the dialog open, so Escape is needed for RunModal to return.
  steps.Then([&] { s.PressKey(VK_ESCAPE); });
  EXPECT_FALSE(dialog.RunModal());
  ASSERT_EQ(log->boxes.size(), 1u);
  EXPECT_EQ(log->boxes[0].text, CStr::CStrFromId(7363));
}

}  // namespace
