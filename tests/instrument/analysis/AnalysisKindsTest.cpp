// The analysis kinds besides the normal one: the blank analysis's new samples and their blank reset when
// the run starts, the quick start's new samples, the start check of each kind, and the free-space
// analysis's selection (its tube rows, gases, preparation text and temporary samples).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/DefaultObjectFileSubsystem.h"
#include "foundation/numbers/UnitSelection.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "instrument/analysis/AnalysisStartCheck.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/kinds/FreeSpaceSelectView.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/analysis/SelectSamplesState.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/units/InstrumentOperation.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ReportDest.h"
#include "platform/win/WindowSystem.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/info/SampleInformation.h"
#include "sample/tube/SampleTube.h"
#include "ui/dialogs/ModelessOwner.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/lists/FileSelectComboField.h"

namespace analysiskinds_test {

namespace fs = std::filesystem;
using Edit = std::function<void(CGasAdsSample&, CGasAdsAnalysisCond&)>;

// Drives CAnalysisWizardNormal as a user would, through Begin, the numbered buttons and End, and
// checks what it leaves in its run record, in the samples data and on disk. The samples fed to it
// come from the rig's MakeSample with small edits stacked on Nitrogen, so a refused start can be
// traced to the one setting an edit changes. Failures are read back as message texts, matched by
// string id. Folder locations and the chosen temperature unit outlive a single test, so they are
// put back afterwards. Where a view is opened, its owner is dropped before the step is closed or
// the wizard ended.
class AnalysisKindsTest : public analysisrig::CAnalysisRig {
 protected:
  // Directory entries 1 and 8 are pointed into this test's own folder by some tests. They are
  // emptied here so that a later test does not create its files there; the base class is torn down
  // last.
  void TearDown() override {
    GetDirectoryInfo(1).SetLocation(CFileSpec());
    GetDirectoryInfoByType(8).SetLocation(CFileSpec());
    FreeInstrumentOperationCount();
    CAnalysisRig::TearDown();
  }
  // N2 with a compressibility table around the run's Po and bath temperature.
  static void Nitrogen(CGasAdsSample&, CGasAdsAnalysisCond& cond) {
    // The start check goes by this flag: with it off, the krypton kind reports 30140, and the
    // kryptonType edit, which differs only in turning it on, makes a normal analysis report 30142.
    cond.GetAnalysisAdsorptive().SetCompressibilityCorrection(false);
    // Two pressures by two temperatures, hence the 2 by 2 matrix. A Po of 760 and baths of 77.35
    // and 87.3 lie inside the grid; a test that uses other values must keep within it or widen it.
    cond.GetAnalysisAdsorptive().GetCompressibilityTable().SetGrid({0, 1000}, {60, 100}, CDoubleMatrix(2, 2));
  }
  // Writes the gas file under the rig's folder and returns its path. The constructor gets N2 for
  // every gas, so the mnemonic set afterwards is what makes the CO2 file differ in content from
  // the N2 one.
  CFileSpec GasFile(const char16_t* mnemonic) {
    const CFileSpec file = Path(CStr(mnemonic).ToUtf8() + ".ADP");
    CGasAdsAdsorptiveData gas(file, kHVIEditing, 320, CStr(u"N2"));
    gas.GetProperties().mnemonic = CStr(mnemonic);
    gas.SetCompressibilityCorrection(false);
    gas.GetCompressibilityTable().SetGrid({0, 1000}, {60, 100}, CDoubleMatrix(2, 2));
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(gas.SaveAsFile(CFileSpec()));
    return file;
  }
  // Opens the file anew, so it reports what has been written to disk and not what a wizard holds
  // in memory. Without sample information it gives -1.0, which equals neither mass the blank test
  // expects.
  double MassOf(const CFileSpec& file) {
    CGasAdsSample sample(file, kHVIReading);
    return sample.GetSampleInfo() ? sample.GetSampleInfo()->GetSampleMass().GetValue() : -1.0;
  }
  // Joins the wizard's own start errors with the boxes and items the rig recorded. The recorded
  // ones pile up until cleared, so a test that looks for one message clears the boxes first.
  std::string Errors(const CAnalysisWizardNormal& wizard) const {
    std::string shown = wizard.GetLastStartErrors().ToUtf8();
    for (const SMessageItem& box : m_record->boxes) shown += box.text.ToUtf8() + "\n";
    for (const auto& item : m_record->added) shown += item.text.ToUtf8() + "\n";
    return shown;
  }
  // Only the text before the first % is compared, since the shown message has its arguments filled
  // in: "Port %d is" would be looked for as "Port ". A string without % is compared whole. The
  // string must not begin with %, because an empty piece is found in any text.
  static bool Shows(const std::string& text, uint32_t id) {
    const std::string wanted = CStr().LoadString(id).ToUtf8();
    return text.find(wanted.substr(0, wanted.find('%'))) != std::string::npos;
  }
};

// Each port gets a new blank sample of its own name, written only when the run starts; a port the user
// empties gives up its sample; the run resets the sample's mass for the blank, whatever the file said.
TEST_F(AnalysisKindsTest, TheBlankRunResetsItsSamples) {
  CAnalysisWizardNormal wizard(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, CAnalysisWizard::kBlank);
  wizard.Begin();
  // State 1 is the selection step. Begin has already put the new samples on the ports by then.
  ASSERT_EQ(1, wizard.GetStateId());
  const std::shared_ptr<CGasAnalysisSamplesData>& samples = wizard.GetSamplesData();
  for (uint32_t port = 0; port < 3; ++port) {
    SCOPED_TRACE(port);
    CSampleDocument* blank = samples->GetSamplePtr(port);
    ASSERT_NE(nullptr, blank);
    // Ports count from 0 and file names from 1: port 0 has BK1-0000001.smp, port 2 has
    // BK3-0000001.smp.
    EXPECT_EQ("BK" + std::to_string(port + 1) + "-0000001.smp", blank->GetFileName().GetFileName().ToUtf8());
    EXPECT_FALSE(blank->GetFileName().FileExists());
    // The subset file can be read although nothing is on disk yet; the new sample lives in memory
    // until the start.
    EXPECT_FALSE(blank->GetSubsetFile()->GetAttribute(kAttrFamily).IsEmpty());
    EXPECT_EQ(1.0, blank->GetSampleInfo()->GetSampleMass().GetValue());
  }
  wizard.Record().poPressure = 760.0;
  wizard.Record().bathTemperature = 77.35;
  // A mass of 0.5 differs from the blank's 1.0, so finding 1.0 in this file later can only come
  // from the reset.
  const CFileSpec own = MakeSample("own.SMP", {0.1}, [](CGasAdsSample& s, CGasAdsAnalysisCond& cond) {
    Nitrogen(s, cond);
    s.GetSampleInfo()->GetMass().sampleMass = DSampleMass(0.5);
  });
  // Confirms that 0.5 really reached the disk; otherwise the check after the start would prove
  // nothing.
  ASSERT_EQ(0.5, MassOf(own));
  ASSERT_TRUE(samples->AssignSampleFile(1, own));
  // Leaves the user's own file on port index 1 as the only sample to be checked and started.
  for (uint32_t port : {0u, 2u}) samples->SetPortSample(port, nullptr);
  wizard.GetCurrentState()->OnButton(1);
  // The blank kind goes from selection straight to the running step, 1 to 3, while the free-space
  // kind stops at preparation, state 2.
  ASSERT_EQ(3, wizard.GetStateId()) << Errors(wizard);
  EXPECT_EQ(1.0, MassOf(own));
  // Port 0 gave up its sample before the start, so its reserved name must not have become a file.
  EXPECT_FALSE(fs::exists(m_folder.Path() / "data" / "blank" / "BK1-0000001.smp"));
  wizard.End();
}

// A quick start fills every port with a new sample of its own file name; the run's Po and bath
// temperature start from the first port's conditions.
TEST_F(AnalysisKindsTest, AQuickStartFillsEveryPort) {
  fs::create_directories(m_folder.Path() / "data");
  GetDirectoryInfo(1).SetLocation(Path("data/*.SMP"));
  // The subsystem is given a pointer to this object, so it is declared first and outlives both the
  // subsystem and the wizard.
  CGasAdsSample defaults(Path("aldrane.SMP"), kHVIEditing);
  ASSERT_TRUE(defaults.SaveAsFile(CFileSpec()));
  CDefaultObjectFileSubsystem files(&defaults);
  CAnalysisWizardNormal wizard(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, CAnalysisWizard::kQuickStart);
  // An impossible pressure as a marker: the comparison with the first port's Po then shows that
  // Begin replaced it.
  wizard.Record().poPressure = -1.0;
  wizard.Begin();
  const std::shared_ptr<CGasAnalysisSamplesData>& samples = wizard.GetSamplesData();
  std::vector<std::string> names;
  for (uint32_t port = 0; port < 3; ++port) {
    CSampleDocument* sample = samples->GetSamplePtr(port);
    ASSERT_NE(nullptr, sample) << port << " " << Errors(wizard);
    EXPECT_FALSE(sample->GetFileName().FileExists());  // written when the run starts
    EXPECT_FALSE(sample->GetSubsetFile()->GetAttribute(kAttrFamily).IsEmpty());
    // Full paths are compared with those of the ports before, three comparisons in all for three
    // ports.
    for (const std::string& other : names) EXPECT_NE(other, sample->GetFileName().GetFullPath().ToUtf8());
    names.push_back(sample->GetFileName().GetFullPath().ToUtf8());
  }
  auto* first = dynamic_cast<CGasAdsAnalysisCond*>(samples->GetGasSamplePtr(0)->GetAnalysisConditions());
  EXPECT_EQ(first->GetPoAndT().GetPoPressure().GetValue(), wizard.Record().poPressure);
  EXPECT_EQ(first->GetPoAndT().m_bathTemperature.GetValue(), wizard.Record().bathTemperature);
  wizard.End();
}

// What the start check asks of the samples of each kind.
TEST_F(AnalysisKindsTest, StartCheckOfEachKind) {
  const Edit kryptonType = [](CGasAdsSample& s, CGasAdsAnalysisCond& cond) {
    Nitrogen(s, cond);
    cond.GetAnalysisAdsorptive().SetCompressibilityCorrection(true);
  };
  const Edit dosing = [](CGasAdsSample& s, CGasAdsAnalysisCond& cond) {
    Nitrogen(s, cond);
    cond.SetCollectType(1);
  };
  // The sample's own gas is CO2 but the selection's gas file is N2, and the check passes: for free
  // space the selection's gas counts, not the sample's.
  const Edit co2 = [](CGasAdsSample& s, CGasAdsAnalysisCond& cond) {
    Nitrogen(s, cond);
    cond.GetAnalysisAdsorptive().SetMnemonic(u"CO2");
  };
  const Edit freeSpaceOption = [](CGasAdsSample& s, CGasAdsAnalysisCond& cond) {
    Nitrogen(s, cond);
    cond.GetFreeSpace().m_type = 1;
  };
  const CFileSpec n2 = GasFile(u"N2");
  const CFileSpec co2File = GasFile(u"CO2");
  const struct {
    const char* name;
    int32_t kind;
    // Matters in the kind 4 rows: the same nitrogen sample is refused with 30140 in mode 3 and
    // accepted in mode 2.
    uint16_t pcpMode;
    Edit edit;
    // Used by the free-space rows: an empty path gives 30432, the CO2 file gives 30431, and the N2
    // file passes.
    CFileSpec gasFile;
    bool result;
    std::vector<uint32_t> shown, absent;
  } cases[] = {
      {"krypton needs a krypton adsorptive", 1, 0, Nitrogen, {}, false, {30140}, {30142}},
      {"krypton dosing by increments", 1, 0, dosing, {}, false, {30427}, {}},
      {"PCP mode 3 is krypton-like", 4, 3, Nitrogen, {}, false, {30140}, {}},
      {"PCP mode 2 is not", 4, 2, Nitrogen, {}, true, {}, {30140}},
      {"a normal analysis of a krypton adsorptive", 0, 0, kryptonType, {}, false, {30142}, {30140}},
      {"free space with its gas", 5, 0, co2, n2, true, {}, {8194}},
      {"free space without a gas file", 5, 0, Nitrogen, {}, false, {30432}, {}},
      {"free space of a gas not connected", 5, 0, Nitrogen, co2File, false, {30431}, {}},
      {"free space option", 5, 0, freeSpaceOption, n2, false, {8200}, {}},
  };
  // Numbers the sample files k0.SMP to k8.SMP, so no row reuses the file of another.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new wizard per row keeps the record and samples of one case out of the next. Begin is not
    // called; the check works on the samples data directly.
    CAnalysisWizardNormal wizard(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, c.kind);
    wizard.Record().poPressure = 760.0;
    wizard.Record().bathTemperature = 77.35;
    wizard.Record().pcpMode = c.pcpMode;
    wizard.Record().selection.gasFile = c.gasFile;
    ASSERT_TRUE(
        wizard.GetSamplesData()->AssignSampleFile(1, MakeSample("k" + std::to_string(n++) + ".SMP", {0.1}, c.edit)));
    // Drops boxes left from earlier rows or from making the sample, which could otherwise satisfy
    // or spoil the message checks below.
    m_record->boxes.clear();
    EXPECT_EQ(c.result, wizard.CheckSamplesBeforeStart()) << Errors(wizard);
    const std::string shown = Errors(wizard);
    for (uint32_t id : c.shown) EXPECT_TRUE(Shows(shown, id)) << id << " in " << shown;
    for (uint32_t id : c.absent) EXPECT_FALSE(Shows(shown, id)) << id << " in " << shown;
  }
}

TEST_F(AnalysisKindsTest, FreeSpaceGasesAndPreparationText) {
  // Upper and lower case are alike: "n2" and "ar" are accepted as well as "N2" and "He".
  for (const char16_t* gas : {u"N2", u"n2", u"He", u"ar"}) EXPECT_TRUE(NSampleTubeFreeSpace::IsAcceptedGasName(gas));
  for (const char16_t* gas : {u"CO2", u"Kr", u""}) EXPECT_FALSE(NSampleTubeFreeSpace::IsAcceptedGasName(gas));
  NSampleTubeFreeSpace::SSelection selection(3);
  // The text follows the number of tubes chosen: none gives 8199, one gives 8198 and two give 8199
  // again. The paths are enough; these tube files are never created.
  EXPECT_EQ(8199u, NSampleTubeFreeSpace::CPrepView::TextOf(selection));
  selection.tubeFiles[2] = Path("a.STB");
  EXPECT_EQ(8198u, NSampleTubeFreeSpace::CPrepView::TextOf(selection));
  selection.tubeFiles[0] = Path("b.STB");
  EXPECT_EQ(8199u, NSampleTubeFreeSpace::CPrepView::TextOf(selection));
}

// The selection view's tube rows: new tubes named for the minute, a tube chosen for a second port refused,
// Next only with a tube, a method and a gas; Close empties the tube choice.
TEST_F(AnalysisKindsTest, FreeSpaceSelectionRows) {
  fs::create_directories(m_folder.Path() / "tubes");
  GetDirectoryInfoByType(8).SetLocation(Path("tubes/*.STB"));
  CAnalysisWizardNormal wizard(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, CAnalysisWizard::kFreeSpace);
  wizard.Begin();
  auto* step = dynamic_cast<NSampleTubeFreeSpace::CSelectState*>(wizard.GetCurrentState());
  ASSERT_NE(nullptr, step);
  auto& s = platform::win::System();
  const platform::win::Hwnd frame = PlainWindow({0, 0, 800, 600});
  std::shared_ptr<CModelessOwner> owner = step->CreateStateView(frame);
  ASSERT_TRUE(owner);
  NSampleTubeFreeSpace::CSelectView* view = step->GetView();
  ASSERT_NE(nullptr, view);
  EXPECT_FALSE(view->CanGoOn());
  EXPECT_FALSE(wizard.IsButtonActive(1));
  view->NewTube(0);
  view->NewTube(1);
  ASSERT_TRUE(view->GetRowTube(0) && view->GetRowTube(1));
  const std::string first = view->GetRowTube(0)->GetFileName().GetName().ToUtf8();
  // rfind from position 0 can match only at the start, so a result of 0 means the name begins with
  // string 6961 and a space.
  EXPECT_EQ(0u, first.rfind(CStr().LoadString(6961).ToUtf8() + " ", 0)) << first;
  // Both tubes are made at about the same time and would share a name, so the second gets " (1)".
  EXPECT_EQ(first + " (1)", view->GetRowTube(1)->GetFileName().GetName().ToUtf8());
  EXPECT_TRUE(view->GetRowTube(0)->GetFileName().FileExists());
  // Cleared so that the single box counted below is the refusal of the duplicate tube.
  m_record->boxes.clear();
  view->BrowseTube(2, view->GetRowTube(0)->GetFileName());
  EXPECT_FALSE(view->GetRowTube(2));
  ASSERT_EQ(1u, m_record->boxes.size());
  // Tubes but no method or gas: Next stays off.
  view->UpdateNextButton();
  EXPECT_FALSE(view->CanGoOn());
  EXPECT_FALSE(wizard.Record().selection.tubeFiles[0].IsEmpty());
  // A description typed into a row is the tube file's.
  auto& system = platform::win::System();
  const platform::win::Hwnd description =
      system.GetDlgItem(view->GetEditorWindow(), NSampleTubeFreeSpace::CSelectView::kDescriptionBase);
  ASSERT_NE(platform::win::kNoWindow, description);
  system.SetWindowText(description, u"Tube 7");
  zEvent edited;
  edited.id = NSampleTubeFreeSpace::CSelectView::kDescriptionBase;
  // The handler is called by hand with the id of the edited control; the base id belongs to row 0.
  view->OnDescriptionChanged(&edited);
  {
    const CFileSpec tubeFile = view->GetRowTube(0)->GetFileName();
    // Keeps the tube object alive after the row lets go of it, so the description read from disk
    // cannot have been written by its destruction.
    const std::shared_ptr<CSampleTube> held = view->GetRowTube(0);
    view->ClearRow(0);
    CSampleTube stored(tubeFile, kHVIReading);
    EXPECT_EQ(u"Tube 7", stored.GetDescription());
    // Puts the tube back, so that Close later has a choice in row 0 to empty.
    view->BrowseTube(0, tubeFile);
  }
  view->ClearRow(1);
  view->CollectSelection();
  EXPECT_TRUE(wizard.Record().selection.tubeFiles[1].IsEmpty());
  // The view goes before the step is closed. The raw view pointer must not be used after this.
  owner.reset();
  step->OnButton3();
  EXPECT_TRUE(wizard.Record().selection.tubeFiles[0].IsEmpty());
  // -1 means that no step is current any more.
  EXPECT_EQ(-1, wizard.GetStateId());
  s.DestroyWindow(frame);
}

// The free-space bath temperature is shown and typed in the user's temperature unit and kept in kelvin; a change
// of the unit shows it again in the new one.
TEST_F(AnalysisKindsTest, FreeSpaceBathTemperatureInTheUsersUnit) {
  CAnalysisWizardNormal wizard(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, CAnalysisWizard::kFreeSpace);
  wizard.Begin();
  // Set before the view is created, because the field is filled from the record.
  wizard.Record().bathTemperature = 77.35;
  auto* step = dynamic_cast<NSampleTubeFreeSpace::CSelectState*>(wizard.GetCurrentState());
  ASSERT_NE(nullptr, step);
  auto& s = platform::win::System();
  const platform::win::Hwnd frame = PlainWindow({0, 0, 800, 600});
  const std::shared_ptr<CUnitSelection> temperature = GetUnitSelection_AbsAnlTemp();
  // The unit choice is shared by the whole program, so it is remembered here and selected again at
  // the end.
  const int32_t kept = temperature->GetSelectedId();
  temperature->Select(57);
  {
    std::shared_ptr<CModelessOwner> owner = step->CreateStateView(frame);
    ASSERT_TRUE(owner && step->GetView());
    const platform::win::Hwnd window = step->GetView()->GetEditorWindow();
    using View = NSampleTubeFreeSpace::CSelectView;
    const platform::win::Hwnd field = s.GetDlgItem(window, View::kTemperature);
    EXPECT_EQ(u"77.35", s.GetWindowText(field));
    EXPECT_EQ(u"K", s.GetWindowText(s.GetDlgItem(window, View::kTemperatureUnit)));
    temperature->Select(56);
    NotifyUnitSelectionChanged();
    // 77.35 - 273.15 = -195.80, shown with two decimals. Id 57 is kelvin and 56 is degrees
    // Celsius.
    EXPECT_EQ(u"-195.80", s.GetWindowText(field));
    EXPECT_EQ(u"\u00B0C", s.GetWindowText(s.GetDlgItem(window, View::kTemperatureUnit)));
    s.SetFocus(field);
    s.SetWindowText(field, u"");
    s.TypeText(u"-196.15");
    // Moving the focus away is what takes the typed text over: -196.15 + 273.15 = 77.0 K. The
    // small tolerance allows for the conversion.
    s.SetFocus(s.GetDlgItem(window, View::kMethodCombo));
    EXPECT_NEAR(77.0, wizard.Record().bathTemperature, 1e-4);
    // Below absolute zero: refused, the value stays.
    s.SetFocus(field);
    s.SetWindowText(field, u"");
    // -300 degrees Celsius would be -26.85 K, so the record must still hold 77.0 after the focus
    // moves.
    s.TypeText(u"-300");
    s.SetFocus(s.GetDlgItem(window, View::kMethodCombo));
    EXPECT_NEAR(77.0, wizard.Record().bathTemperature, 1e-4);
    owner.reset();
  }
  temperature->Select(kept);
  NotifyUnitSelectionChanged();
  wizard.End();
  s.DestroyWindow(frame);
}

// Next of the free-space selection: a temporary "STB" sample per tube, made from the method with the
// bath temperature, loaded into its port; the preparation step comes next, and back at the selection the
// temporary files go.
TEST_F(AnalysisKindsTest, FreeSpaceTemporarySamples) {
  CAnalysisWizardNormal wizard(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, CAnalysisWizard::kFreeSpace);
  wizard.Begin();
  // A reference into the wizard's record: the choices are made here directly, without opening the
  // selection view.
  NSampleTubeFreeSpace::SSelection& selection = wizard.Record().selection;
  selection.methodFile = MakeSample("method.MTH", {0.1}, Nitrogen);
  selection.gasFile = GasFile(u"N2");
  const CFileSpec tube = Path("tube.STB");
  {
    CSampleTube made(tube, kHVIEditing);
    ASSERT_TRUE(made.SaveAsFile(CFileSpec()));
  }
  selection.tubeFiles[2] = tube;
  // Not the 77.35 of the other tests, so the sample's bath temperature can be told apart as the
  // record's.
  wizard.Record().bathTemperature = 87.3;
  wizard.Record().poPressure = 760.0;
  wizard.GetCurrentState()->OnButton(1);
  ASSERT_EQ(2, wizard.GetStateId()) << Errors(wizard);
  const std::shared_ptr<CGasAnalysisSamplesData>& samples = wizard.GetSamplesData();
  EXPECT_EQ(nullptr, samples->GetSamplePtr(0));
  CGasAdsSample* made = samples->GetGasSamplePtr(2);
  ASSERT_NE(nullptr, made);
  // A copy of the path, since the sample is released further down while the path is still needed.
  const CFileSpec temporary = made->GetFileName();
  EXPECT_EQ("STB", temporary.GetName().Left(3).ToUtf8());
  EXPECT_TRUE(temporary.FileExists());
  auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(made->GetAnalysisConditions());
  EXPECT_EQ(87.3, cond->GetPoAndT().m_bathTemperature.GetValue());
  // The run measures with the selection's gas (its compressibility text), not the method's.
  {
    // The gas file is changed only after the temporary sample was made. The new text can therefore
    // reach the sample only if the running step reads the selection's gas file when it begins.
    CGasAdsAdsorptiveData gas(selection.gasFile, kHVIEditing, 320, CStr(u"N2"));
    gas.GetProperties().compressibilityText = CStr(u"from the gas file");
    ASSERT_TRUE(gas.SaveAsFile(CFileSpec()));
  }
  // Declared outside the block because the running step is given pointers to both and must be
  // destroyed before them.
  CReportDest first, second;
  {
    // The running step is built by hand on the same samples data, so the wizard itself stays at
    // preparation, state 2.
    CAnlysisState run(nullptr, nullptr, samples, CAnalysisWizard::kFreeSpace, 0, &second, &first, nullptr, nullptr,
                      nullptr, m_config, nullptr, nullptr, &selection);
    run.Begin();
    CGasAdsSample* measured = samples->GetGasSamplePtr(2);
    ASSERT_NE(nullptr, measured);
    EXPECT_EQ(u"from the gas file", measured->GetCollectedData()->GetCompressibilityText());
    samples->ReleaseAllSamples();
  }
  // The ports were emptied above, so the temporary sample is loaded again to restore what the
  // wizard had before going back.
  samples->AssignSampleFile(2, temporary);
  wizard.OnButton0();
  EXPECT_EQ(1, wizard.GetStateId());
  EXPECT_FALSE(temporary.FileExists());
  // Only the temporary sample is removed; the user's tube file must survive going back.
  EXPECT_TRUE(tube.FileExists());
  wizard.End();
}

}  // namespace analysiskinds_test
