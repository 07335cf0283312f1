// The sample-selection step's view: the rows of the ports, the run-wide Po and bath temperature, the
// report destinations, the end reports through them, and the PCP mode's samples.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "foundation/numbers/UnitSelection.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/GasReviewState.h"
#include "instrument/analysis/select/GasSelectSamplesSubEditor.h"
#include "instrument/analysis/select/SelectSamplesStateView.h"
#include "instrument/analysis/SelectSamplesState.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/units/InstrumentOperation.h"
#include "platform/win/WindowSystem.h"
#include "sample/editors/NoviceFileSubEditor.h"
#include "sample/info/SampleInformation.h"
#include "sample/SampleReportOpener.h"
#include "sample/tube/SampleTube.h"
#include "ui/dialogs/ModelessOwner.h"
#include "ui/fields/NumericEditField.h"

namespace selectview_test {

namespace fs = std::filesystem;
namespace win = platform::win;
using View = CAnalysisSelectSamplesStateView;
using Rows = CGasSelectSamplesSubEditor;

class SelectSamplesViewTest : public analysisrig::CAnalysisRig {
 protected:
  void SetUp() override {
    CAnalysisRig::SetUp();
    frame = PlainWindow({0, 0, 900, 600});
  }
  void TearDown() override {
    owner.reset();
    if (wizard && wizard->IsActive()) wizard->End();
    wizard.reset();
    s.DestroyWindow(frame);
    FreeInstrumentOperationCount();
    CAnalysisRig::TearDown();
  }
  // The wizard of the kind in its selection step, the given files on their ports, and the step's view.
  void Open(int32_t kind, const std::vector<std::pair<uint32_t, CFileSpec>>& files = {}) {
    wizard = std::make_unique<CAnalysisWizardNormal>(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, kind);
    wizard->Begin();
    for (const auto& [port, file] : files) ASSERT_TRUE(wizard->GetSamplesData()->AssignSampleFile(port, file));
    step = dynamic_cast<CAnalysisSelectSamplesState*>(wizard->GetCurrentState());
    ASSERT_NE(nullptr, step);
    owner = step->CreateStateView(frame);
    ASSERT_TRUE(owner);
    view = step->GetView();
    ASSERT_NE(nullptr, view);
  }
  win::Hwnd Control(int id) const { return s.GetDlgItem(view->GetEditorWindow(), id); }
  std::u16string Shown(int id) const { return s.GetWindowText(Control(id)); }
  void Type(int id, const char16_t* text) {
    s.SetFocus(Control(id));
    s.SetWindowText(Control(id), u"");
    s.TypeText(text);
    s.SetFocus(Control(View::kReportDestinationsId));
  }
  CGasAdsAnalysisCond* Conditions(uint32_t port) const {
    CGasAdsSample* sample = wizard->GetSamplesData()->GetGasSamplePtr(port);
    return sample ? dynamic_cast<CGasAdsAnalysisCond*>(sample->GetAnalysisConditions()) : nullptr;
  }
  CFileSpec Gas(const std::string& name, const char16_t* gas, double po = 760.0) {
    return MakeSample(name, {0.1}, [&](CGasAdsSample&, CGasAdsAnalysisCond& cond) {
      cond.GetAnalysisAdsorptive().SetMnemonic(gas);
      cond.GetPoAndT().SetPoPressure(po);
    });
  }

  win::WindowSystem& s = win::System();
  win::Hwnd frame = win::kNoWindow;
  std::unique_ptr<CAnalysisWizardNormal> wizard;
  CAnalysisSelectSamplesState* step = nullptr;
  std::shared_ptr<CModelessOwner> owner;
  View* view = nullptr;
};

// The rows show the ports that have samples; the run-wide values come from the samples, go back into every
// sample's conditions and reach the wizard's record; two gases lock the fields; "next" needs a sample.
TEST_F(SelectSamplesViewTest, RowsAndTheRunWideValues) {
  const struct {
    const char* name;
    std::vector<std::pair<uint32_t, const char16_t*>> ports;  // port, gas
    bool fieldsEnabled, nextEnabled;
  } cases[] = {
      {"none", {}, true, false},
      {"port 2", {{1, u"N2"}}, true, true},
      {"same gas in two cases", {{0, u"N2"}, {2, u"n2"}}, true, true},
      {"two gases", {{0, u"N2"}, {1, u"Ar"}}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<uint32_t, CFileSpec>> files;
    for (const auto& [port, gas] : c.ports)
      files.emplace_back(port, Gas(std::string(c.name) + std::to_string(port) + ".SMP", gas));
    Open(0, files);
    for (uint32_t port = 0; port < 3; ++port) {
      const bool has = wizard->GetSamplesData()->GetSamplePtr(port) != nullptr;
      const int file = Rows::kFileFieldBase + static_cast<int>(port);
      EXPECT_EQ(has, !Shown(file).empty()) << port;
      EXPECT_EQ(has, s.IsWindowEnabled(Control(Rows::kClearButtonBase + static_cast<int>(port)))) << port;
      EXPECT_TRUE(s.IsWindowEnabled(Control(Rows::kBrowseButtonBase + static_cast<int>(port)))) << port;
    }
    EXPECT_EQ(c.fieldsEnabled, s.IsWindowEnabled(Control(Rows::kPoFieldId)));
    EXPECT_EQ(c.fieldsEnabled, s.IsWindowEnabled(Control(Rows::kBathFieldId)));
    EXPECT_EQ(c.nextEnabled ? 1 : 0, wizard->GetButtonEnabled(1));
    if (!c.ports.empty()) {
      EXPECT_DOUBLE_EQ(760.0, wizard->Record().poPressure);
    }
    owner.reset();
    wizard->End();
  }
}

// The quick start has a tube selector for each port's sample, and none elsewhere; a chosen tube file goes
// into the tube of the sample that the port holds by then.
TEST_F(SelectSamplesViewTest, QuickStartTubeSelectorsReadIntoThePortsSample) {
  const CFileSpec tubeFile = Path("quartz.STB");
  {
    CSampleTube tube(tubeFile, kHVIEditing);
    tube.SetDescription(u"Quartz tube");
    ASSERT_TRUE(tube.SaveAsFile(CFileSpec()));
  }
  for (int32_t kind : {2, 0}) {
    SCOPED_TRACE(kind);
    Open(kind, {{1, Gas("quick" + std::to_string(kind) + ".SMP", u"N2")}});
    Rows* rows = view->GetSubEditor();
    ASSERT_NE(nullptr, rows);
    for (uint32_t port = 0; port < 3; ++port) {
      const bool loaded = wizard->GetSamplesData()->GetGasSamplePtr(port) != nullptr;
      EXPECT_EQ(kind == 2 && loaded, rows->GetTubeEditor(port) != nullptr) << port;
    }
    if (kind == 2) {
      ASSERT_NE(nullptr, rows->GetTubeEditor(1));
      ASSERT_TRUE(wizard->GetSamplesData()->AssignSampleFile(1, Gas("other.SMP", u"N2")));
      EXPECT_TRUE(rows->GetTubeEditor(1)->LoadFile(tubeFile));
      EXPECT_EQ(CStr(u"Quartz tube"), wizard->GetSamplesData()->GetGasSamplePtr(1)->GetSampleTube()->GetDescription());
    }
    owner.reset();
    wizard->End();
  }
}

TEST_F(SelectSamplesViewTest, TypedPoAndBathReachTheSamplesAndTheRecord) {
  Open(0, {{1, Gas("p2.SMP", u"N2")}, {2, Gas("p3.SMP", u"N2", 700.0)}});
  // The field shows the user's pressure unit; the record and the conditions hold the internal one.
  Type(Rows::kPoFieldId, DPoPress(745.5).FormatForField().Text().c_str());
  Type(Rows::kBathFieldId, u"87.3");
  Rows* rows = view->GetSubEditor();
  ASSERT_TRUE(rows->ValidateRows());
  rows->Commit();
  const double po = wizard->Record().poPressure;
  EXPECT_NEAR(745.5, po, 0.01);
  EXPECT_DOUBLE_EQ(87.3, wizard->Record().bathTemperature);
  for (uint32_t port : {1u, 2u}) {
    EXPECT_DOUBLE_EQ(po, Conditions(port)->GetPoAndT().GetPoPressure().GetValue()) << port;
    EXPECT_DOUBLE_EQ(87.3, Conditions(port)->GetPoAndT().m_bathTemperature.GetValue()) << port;
  }
  // Return and Escape in a field leave the step's view in its pane.
  for (const int key : {win::VK_RETURN, win::VK_ESCAPE}) {
    s.SetFocus(Control(Rows::kPoFieldId));
    s.PressKey(key);
    ASSERT_EQ(view, step->GetView()) << key;
  }
  // A Po that is no number: the rows refuse, "next" is disabled and the step stays.
  Type(Rows::kPoFieldId, u"abc");
  EXPECT_FALSE(rows->ValidateRows());
  EXPECT_EQ(0, wizard->GetButtonEnabled(1));
  step->OnButton1();
  EXPECT_EQ(1, wizard->GetStateId());
  EXPECT_DOUBLE_EQ(po, wizard->Record().poPressure);
}

// Before a sample the run-wide fields are blank and in no error; a sample fills them. The Po selector shows the
// value in its unit: a Po typed in mmHg is kept in mmHg and shown again in kPa, whatever the user's pressure unit.
TEST_F(SelectSamplesViewTest, RunWideFieldsWaitForASampleAndPoFollowsItsSelector) {
  Open(0);
  EXPECT_EQ(u"", Shown(Rows::kPoFieldId));
  EXPECT_EQ(u"", Shown(Rows::kBathFieldId));
  EXPECT_FALSE(view->HasVisibleError());
  Rows* rows = view->GetSubEditor();
  ASSERT_TRUE(rows->ValidateRows());
  owner.reset();
  wizard->End();

  Open(0, {{1, Gas("po.SMP", u"N2", 700.0)}});
  rows = view->GetSubEditor();
  const win::Hwnd selector = Control(Rows::kPoUnitSelectorId);
  ASSERT_NE(win::kNoWindow, selector);
  // The selector starts at the user's pressure unit and offers the six of the pressure selection.
  EXPECT_EQ(GetUnitSelection_GasPressure()->GetSelectedId(), rows->GetPoUnitId());
  CStr po = DPoPress(700.0).FormatForField();
  po.Trim();
  EXPECT_EQ(po.Text(), Shown(Rows::kPoFieldId));
  EXPECT_FALSE(Shown(Rows::kBathFieldId).empty());
  const auto choose = [&](const char16_t* unit) {
    s.SetFocus(selector);
    for (int i = 0; i < 6; ++i) s.PressKey(win::VK_UP);
    for (int i = 0; i < 6 && s.GetWindowText(selector) != unit; ++i) s.PressKey(win::VK_DOWN);
    ASSERT_EQ(unit, s.GetWindowText(selector));
  };
  const struct {
    const char16_t* unit;
    double perMmHg;
  } units[] = {{u"mmHg", 1.0}, {u"kPa", 0.1333224}, {u"psia", 0.01933684210526316}};
  choose(u"mmHg");
  EXPECT_EQ(u"700.000", Shown(Rows::kPoFieldId));
  Type(Rows::kPoFieldId, u"745.5");
  for (const auto& u : units) {
    SCOPED_TRACE(testing::Message() << CStr(u.unit).ToUtf8());
    choose(u.unit);
    EXPECT_NEAR(745.5 * u.perMmHg, std::stod(CStr(Shown(Rows::kPoFieldId)).ToUtf8()), 0.0005);
  }
  ASSERT_TRUE(rows->ValidateRows());
  rows->Commit();
  EXPECT_NEAR(745.5, wizard->Record().poPressure, 1e-9);
  EXPECT_NEAR(745.5, Conditions(1)->GetPoAndT().GetPoPressure().GetValue(), 1e-9);
  // Typed in kPa, kept in mmHg.
  choose(u"kPa");
  Type(Rows::kPoFieldId, u"99.000");
  rows->Commit();
  EXPECT_NEAR(99.0 / 0.1333224, Conditions(1)->GetPoAndT().GetPoPressure().GetValue(), 1e-6);
  // The bath field follows the user's temperature unit: typed in degrees Celsius, kept in kelvin.
  const std::shared_ptr<CUnitSelection> temperature = GetUnitSelection_AbsAnlTemp();
  const int32_t kept = temperature->GetSelectedId();
  temperature->Select(56);
  NotifyUnitSelectionChanged();
  Type(Rows::kBathFieldId, u"-196.150");
  rows->Commit();
  temperature->Select(kept);
  NotifyUnitSelectionChanged();
  EXPECT_NEAR(77.0, wizard->Record().bathTemperature, 1e-4);
  EXPECT_NEAR(77.0, Conditions(1)->GetPoAndT().m_bathTemperature.GetValue(), 1e-4);
}

// Button 1460 runs the destinations dialog over both destinations: OK keeps the edit, Cancel restores.
TEST_F(SelectSamplesViewTest, ReportDestinationsOkKeepsCancelRestores) {
  Open(0);
  testsupport::InputScript steps;
  steps.Install();
  // A file destination needs an existing folder.
  wizard->Record().firstDest.SetFileSpec(Path("*.PDF"));
  const int16_t before = wizard->Record().firstDest.GetKind();
  ASSERT_NE(kDestFile, before);
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    std::u16string title;
    steps.Then([&](win::Hwnd d) {
      title = s.GetWindowText(d);
      s.Click(s.GetDlgItem(d, 1460));  // the report switched on
    });
    steps.Then([&](win::Hwnd d) {
      s.Click(s.GetDlgItem(d, 1362));  // to a file
      s.Click(s.GetDlgItem(d, 1461));  // the export switched on
    });
    steps.Then([&] { s.PressKey(ok ? win::VK_RETURN : win::VK_ESCAPE); });
    s.Click(Control(View::kReportDestinationsId));
    EXPECT_TRUE(steps.Empty());
    EXPECT_EQ(u"Report Destinations", title);
    EXPECT_EQ(ok ? int16_t{kDestFile} : before, wizard->Record().firstDest.GetKind());
    EXPECT_EQ(ok ? 1 : 0, wizard->Record().firstDest.GetOutputSwitch());
    EXPECT_EQ(ok ? 1 : 0, wizard->Record().secondDest.GetExportSwitch() != 0);
  }
}

// The end reports of a port: the report through the first destination, then the second report through
// the second one, each only when its switch is on; a port without a sample gives none.
TEST_F(SelectSamplesViewTest, EndReportsFollowBothSwitches) {
  struct CFakeOpener : CSampleReportOpener {
    std::vector<std::string> calls;
    void OpenSampleForReport(const CFileSpec& file, CReportDest&, int) override {
      calls.push_back("report " + file.GetFileName().ToUtf8());
    }
    void ProduceSecondReport(const CFileSpec& file, CReportDest&) override {
      calls.push_back("second " + file.GetFileName().ToUtf8());
    }
  } opener;
  SetSampleReportOpener(&opener);
  auto samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
  ASSERT_TRUE(samples->AssignSampleFile(1, Gas("run.SMP", u"N2")));
  const struct {
    int16_t first, second;
    std::vector<std::string> expected;
  } cases[] = {
      {1, 1, {"report run.SMP", "second run.SMP"}}, {1, 0, {"report run.SMP"}}, {0, 1, {"second run.SMP"}}, {0, 0, {}}};
  for (const auto& c : cases) {
    CReportDest first, second;
    first.SetOutputSwitch(c.first);
    second.SetExportSwitch(c.second);
    second.SetOutputSwitch(1);  // the second destination's own first switch does not count
    CGasAnalysisState state(nullptr, nullptr, m_config, nullptr, &first, &second, samples);
    opener.calls.clear();
    for (uint32_t port = 0; port < 3; ++port) state.ProduceEndReports(port);
    EXPECT_EQ(c.expected, opener.calls) << c.first << c.second;
  }
  SetSampleReportOpener(nullptr);
}

// A PCP mode whose template is missing says so and disables "next"; mode 1 shows its reference fields,
// hides the destinations, makes samples on ports 1 and 2 only and writes the reference into both.
TEST_F(SelectSamplesViewTest, PcpModeChangeMakesTheSamplesFromTheTemplate) {
  const fs::path pcp = GetPcpFolder().GetFolder().ToUtf8();
  fs::create_directories(pcp);
  fs::copy_file(Gas("template.SMP", u"N2").GetFullPath().ToUtf8(), pcp / "TMPL-VB.TPL");
  Open(4);
  ASSERT_EQ(1u, m_record->boxes.size());
  EXPECT_NE(std::string::npos, m_record->boxes[0].text.ToUtf8().find("TMPL-NB.TPL"));
  EXPECT_EQ(0, wizard->GetButtonEnabled(1));
  EXPECT_FALSE(s.IsWindowVisible(Control(View::kPcpTextId)));
  EXPECT_TRUE(s.IsWindowVisible(Control(View::kReportDestinationsId)));
  s.Click(Control(View::kFirstPcpModeId + 1));
  EXPECT_EQ(1, wizard->Record().pcpMode);
  EXPECT_TRUE(s.IsWindowVisible(Control(View::kPcpTextId)));
  EXPECT_TRUE(s.IsWindowVisible(Control(View::kPcpVolumeId)));
  EXPECT_FALSE(s.IsWindowVisible(Control(View::kReportDestinationsId)));
  const auto& samples = *wizard->GetSamplesData();
  EXPECT_EQ(u"1VDEM1-0.smp", samples.GetSampleFile(0).GetFileName());
  EXPECT_EQ(u"2VDEM1-0.smp", samples.GetSampleFile(1).GetFileName());
  EXPECT_TRUE(samples.GetSampleFile(2).IsEmpty());
  ASSERT_NE(nullptr, Conditions(0));
  EXPECT_EQ(1, wizard->GetButtonEnabled(1));
  Type(View::kPcpTextId, u"REF-7");
  Type(View::kPcpVolumeId, u"2.5");
  view->CommitPcp();
  for (uint32_t port : {0u, 1u}) {
    const CStr third = samples.GetSamplePtr(port)->GetSampleInfo()->GetTextField(3);
    EXPECT_EQ(0u, third.ToUtf8().find("S/N REF-7  2.5")) << third.ToUtf8();
    EXPECT_NE(std::string::npos, third.ToUtf8().find("cm3")) << third.ToUtf8();
  }
}

}  // namespace selectview_test
