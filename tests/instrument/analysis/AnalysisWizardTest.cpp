// The analysis wizard: its stored record against fixtures written from the record's item list, the
// transitions of each kind, the resumption at start, and the blank and PCP sample names.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/SelectSamplesState.h"
#include "instrument/calib/CalGasSel.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/model/StatusSrc.h"
#include "instrument/units/InstrumentOperation.h"
#include "scripts/ScrCommTransport.h"
#include "ui/dialogs/PostErrorDlg.h"

namespace analysiswizard_test {

namespace fs = std::filesystem;

// Checks the wizard from its stored bytes up to a run that cannot start. Record fixtures come from
// a script, are read by CAnalysisWizardRecord and, for version 4, are compared byte for byte with
// what the record writes. The transitions run through a wizard whose steps do nothing, while the
// naming and start tests use the real one on the rig's configuration file. What a wizard saves
// there is checked by constructing another on the same file.
class AnalysisWizardTest : public analysisrig::CAnalysisRig {
 protected:
  // Runs the script and returns the whole file as a string. The file name holds only the version,
  // so a second call for that version replaces the file but not the string returned before. EXPECT
  // is used because ASSERT cannot stand in a function that returns a value.
  std::string Fixture(int version, int state, const std::string& text = "REF-7") {
    const std::string out = (m_folder.Path() / ("wizard" + std::to_string(version) + ".bin")).string();
    EXPECT_EQ(0, testsupport::RunCommand({"/usr/bin/python3", ALDRANE_TEST_DATA_DIR "/wizard_record.py",
                                          std::to_string(version), std::to_string(state), out, text}));
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static std::string Written(CAnalysisWizardRecord& record) {
    std::ostringstream out;
    EXPECT_TRUE(record.Write(out));
    return out.str();
  }
};

TEST_F(AnalysisWizardTest, RecordOfVersion4And3AndOlderOnesAsDefaults) {
  {
    CAnalysisWizardRecord record(0);
    std::istringstream in(Fixture(4, 3));
    ASSERT_TRUE(record.Read(in));
    EXPECT_EQ(1, record.secondDest.GetKind());
    EXPECT_EQ(2, record.secondDest.GetCopies());
    EXPECT_EQ(1, record.secondDest.GetOutputSwitch());
    EXPECT_EQ(0, record.firstDest.GetKind());
    EXPECT_EQ(742.5, record.poPressure);
    EXPECT_EQ(77.35, record.bathTemperature);
    EXPECT_EQ(2, record.pcpMode);
    // 65535 has to come back as it is, so the counters use the full range of 16 unsigned bits.
    EXPECT_EQ((std::array<uint16_t, 8>{4, 65535, 0, 1, 2, 3, 9, 10}), record.counters);
    EXPECT_EQ(u"REF-7", record.pcpText);
    EXPECT_EQ(12.5, record.referenceVolume);
    EXPECT_EQ(u"/data/method.MTH", record.selection.methodFile.GetFullPath());
    EXPECT_EQ(u"/data/t3.STB", record.selection.tubeFiles[2].GetFullPath());
    EXPECT_TRUE(record.selection.tubeFiles[1].IsEmpty());
    EXPECT_EQ(3, record.stateId);
    EXPECT_EQ(8u, record.progress.size());
    // Written back: the same bytes (the running step's progress included).
    const std::string bytes = Fixture(4, 3);
    EXPECT_EQ(bytes, Written(record));
    // The progress is the running step's: the review record, then each port's saved sample state.
    CAnlysisState step(nullptr, nullptr, record.samples, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, &record.selection);
    std::istringstream progress(record.progress);
    step.Load(progress);
    // Still good means that the step did not try to read beyond the eight bytes: one 16-bit review
    // value and three port states.
    EXPECT_TRUE(progress.good());
    // Ports 0 and 2 hold different states, 8 and 64, so a shift in the order would show.
    EXPECT_EQ(8, step.GetSavedSampleState(0));
    EXPECT_EQ(64, step.GetSavedSampleState(2));
  }
  {
    // Version 3: no free-space selection, which is then empty.
    CAnalysisWizardRecord record(5);
    // Filled beforehand, so that an empty selection after reading proves that Read cleared it and
    // did not merely leave a default.
    record.selection.methodFile = CFileSpec(u"/left/over.MTH");
    std::istringstream in(Fixture(3, 1));
    ASSERT_TRUE(record.Read(in));
    EXPECT_EQ(1, record.stateId);
    EXPECT_EQ(12.5, record.referenceVolume);
    EXPECT_TRUE(record.selection.methodFile.IsEmpty());
    // The fixture was made with step 1, and only the running step stores progress.
    EXPECT_TRUE(record.progress.empty());
  }
  // Reading succeeds although the contents are given up: the fixture says step 3, yet the record
  // ends at step 0 with no pressure and no text.
  for (int version : {1, 2}) {
    CAnalysisWizardRecord record(1);
    std::istringstream in(Fixture(version, 3));
    ASSERT_TRUE(record.Read(in)) << version;
    EXPECT_EQ(0.0, record.poPressure) << version;
    EXPECT_EQ(0, record.stateId) << version;
    EXPECT_TRUE(record.pcpText.IsEmpty()) << version;
  }
  // A wrong marker or a cut record does not read.
  for (size_t cut : {size_t{1}, size_t{40}}) {
    std::string bytes = Fixture(4, 0);
    // Here 1 is no length but the choice to spoil byte 1, the marker; 40 shortens the record to 40
    // bytes.
    if (cut == 1)
      bytes[1] = 2;
    else
      bytes.resize(cut);
    CAnalysisWizardRecord record(0);
    std::istringstream in(bytes);
    EXPECT_FALSE(record.Read(in)) << cut;
  }
}

TEST_F(AnalysisWizardTest, SubsetTypesOfTheKinds) {
  // The list is not in rising order: kind 1 has 1479 and kind 2 has 1478. A type per kind is what
  // lets the records of several kinds stand in one configuration file.
  const uint16_t types[6] = {1477, 1479, 1478, 1480, 1481, 1483};
  for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(types[kind], CAnalysisWizardRecord(kind).GetSubsetType());
}

// The wizard's table, its steps stood in by plain ones.
struct CTableWizard : CAnalysisWizard {
  // The base class still decides which step follows a key; only the steps are replaced, so the
  // table can be run without an instrument or a configuration file.
  explicit CTableWizard(int32_t kind) : CAnalysisWizard(kind, CFileSpec()) {}
  std::unique_ptr<CWizzardState> CreateState(int16_t) override { return std::make_unique<CWizzardState>(this); }
  void End() override {
    // The flag tells the test that the wizard has ended, which it then reports as -1 in place of a
    // step.
    ended = true;
    SetState(nullptr, -1, 0);
  }
  bool ended = false;
};

TEST_F(AnalysisWizardTest, TransitionsOfEachKind) {
  // For kind 0, key 0 leads from step 0 to 1, key 1 on to 3 and again to 4, and from there key 1
  // starts over at 1 while key 3 ends. Kind 2 has no step 4: keys 1 and 2 both lead from 3 back to
  // 1. Kind 5 puts step 2 before 3, where key 0 goes back to 1 and key 3 stays.
  const struct {
    int32_t kind;
    std::vector<int> keys;
    std::vector<int> ids;  // the step after each key; -1 when the wizard ended
  } cases[] = {
      {0, {0, 1, 1, 1}, {1, 3, 4, 1}},
      {0, {0, 1, 2, 3}, {1, 3, 4, -1}},
      {1, {0, 1, 2, 1}, {1, 3, 4, 1}},
      {3, {0, 1, 1, 3}, {1, 3, 4, -1}},
      {4, {0, 1, 2, 1}, {1, 3, 4, 1}},
      {2, {0, 1, 1}, {1, 3, 1}},
      {2, {0, 1, 2}, {1, 3, 1}},
      {5, {0, 1, 1, 1}, {1, 2, 3, 1}},
      {5, {0, 1, 0}, {1, 2, 1}},
      {5, {0, 1, 3}, {1, 2, 2}},
      {0, {0, 3}, {1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind);
    CTableWizard wizard(c.kind);
    EXPECT_EQ(0, wizard.GetStateId());
    for (size_t i = 0; i < c.keys.size(); ++i) {
      wizard.OnKey(c.keys[i]);
      EXPECT_EQ(c.ids[i], wizard.ended ? -1 : wizard.GetStateId()) << "key " << i;
    }
  }
}

TEST_F(AnalysisWizardTest, BlankNamesRunThroughTheCounter) {
  const CFileSpec folder = CAnalysisWizardNormal::GetBlankFolder();
  // The folder has to exist before the files are touched, as a stream does not create one.
  fs::create_directories(folder.GetFolder().ToUtf8());
  const auto touch = [&](const char* name) {
    std::ofstream((fs::path(folder.GetFolder().ToUtf8()) / name).string()) << "x";
  };
  touch("BK1-0065535.smp");
  touch("BK1-0000000.smp");
  CAnalysisWizardNormal wizard(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, 3);
  // The search starts one above the counter: 65535 is taken, the number then wraps to 0, which is
  // taken too, so 1 is the first free name and becomes the counter.
  wizard.SetBlankCounter(0, 65534);
  EXPECT_EQ(u"BK1-0000001.smp", wizard.MakeBlankFileName(0, folder).GetFileName());
  EXPECT_EQ(1, wizard.GetBlankCounter(0));
  // A counter of 65535 tries 65536 first.
  wizard.SetBlankCounter(1, 65535);
  // No wrap before this first try: 65535 + 1 gives 65536, which still fits the seven digits. The
  // counter itself reads 65535 afterwards.
  EXPECT_EQ(u"BK2-0065536.smp", wizard.MakeBlankFileName(1, folder).GetFileName());
  EXPECT_EQ(65535, wizard.GetBlankCounter(1));
}

TEST_F(AnalysisWizardTest, PcpNamesAndTemplates) {
  // The name is the port index plus one, a letter for the mode, at most four characters of the
  // text and the counter: index 0, mode 2, "ABCDEF" and 3 give 1NABCD-3.
  EXPECT_EQ(u"1NABCD-3.smp", FormatPcpFileName(2, 0, u"ABCDEF", 3));
  EXPECT_EQ(u"2BDEM1-0.smp", FormatPcpFileName(0, 1, u"DEM1", 0));
  // A text shorter than four characters is used without padding.
  EXPECT_EQ(u"3KXY-9.smp", FormatPcpFileName(7, 2, u"XY", 9));
  EXPECT_EQ(u"TMPL-NB.TPL", GetPCPTemplateFile(0).GetFileName());
  // Mode 7 has a letter for names but no template: the file name is empty while the folder is
  // still given.
  EXPECT_TRUE(GetPCPTemplateFile(7).GetFileName().IsEmpty());
  EXPECT_NE(std::string::npos, GetPCPTemplateFile(7).GetFolder().ToUtf8().find("data/pcp"));
}

TEST_F(AnalysisWizardTest, PcpFileNamesFromTheModesCounter) {
  fs::create_directories(GetPcpFolder().GetFolder().ToUtf8());
  CAnalysisWizardNormal wizard(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, 4);
  wizard.Record().pcpMode = 2;
  wizard.SetPcpFileCounter(2, 3);
  CAnalysisSelectSamplesState step(&wizard, wizard.GetSamplesData(), 4, m_config, 30028);
  EXPECT_EQ(u"1NDEM1-3.smp", step.MakePcpFileName(0).GetFileName());
  // A free name leaves the counter as it was; it moves only when a name is taken.
  EXPECT_EQ(3, wizard.GetPcpFileCounter(2));
  // A complete sample takes its name: the next counter is used.
  const auto complete = [&](const std::string& name) {
    const CFileSpec file = CFileSpec(CStr::FromUtf8(GetPcpFolder().GetFolder().ToUtf8() + name));
    CGasAdsSample sample(file, kHVIEditing);
    // The complete status is what makes the name count as taken.
    sample.SetStatus(kSampleComplete);
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  };
  complete("1NDEM1-3.smp");
  EXPECT_EQ(u"1NDEM1-4.smp", step.MakePcpFileName(0).GetFileName());
  EXPECT_EQ(4, wizard.GetPcpFileCounter(2));
  // Every counter taken: the user is asked before counter 0 is used again; No gives no file.
  for (int c = 0; c <= 9; ++c) complete("1NDEM1-" + std::to_string(c) + ".smp");
  // Cleared so that the single box counted below can only be the question.
  m_record->boxes.clear();
  m_logUi->replies.assign(1, SMessageReply::kNo);
  EXPECT_TRUE(step.MakePcpFileName(0).IsEmpty());
  ASSERT_EQ(1u, m_record->boxes.size());
  // After a No the counter stays at 4, so the refusal changes nothing.
  EXPECT_EQ(4, wizard.GetPcpFileCounter(2));
  m_logUi->replies.assign(1, SMessageReply::kYesOrOk);
  // A Yes gives the name with counter 0 although a complete sample already has it, and the counter
  // follows to 0.
  EXPECT_EQ(u"1NDEM1-0.smp", step.MakePcpFileName(0).GetFileName());
  EXPECT_EQ(0, wizard.GetPcpFileCounter(2));
}

// A sample file that no longer opens when the run starts: no block, and the wizard goes back to the
// selection instead of staying in a running step without a run.
TEST_F(AnalysisWizardTest, ARunThatCannotStartReturnsToTheSelection) {
  CAnalysisWizardNormal wizard(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, 0);
  // Begin leads to the selection, step 1, and marks the unit as busy; End at the bottom has to
  // undo this.
  wizard.Begin();
  ASSERT_EQ(1, wizard.GetStateId());
  EXPECT_TRUE(m_config->IsBusy());
  wizard.Record().poPressure = 760.0;
  wizard.Record().bathTemperature = 77.35;
  const CFileSpec file = MakeSample("gone.SMP", {0.1}, [](CGasAdsSample&, CGasAdsAnalysisCond& cond) {
    // The gas is given a table that covers the run's 760 and 77.35, so the missing file is the
    // only thing that can stop the start.
    cond.GetAnalysisAdsorptive().SetCompressibilityCorrection(false);
    cond.GetAnalysisAdsorptive().GetCompressibilityTable().SetGrid({0, 1000}, {60, 100}, CDoubleMatrix(2, 2));
  });
  ASSERT_TRUE(wizard.GetSamplesData()->AssignSampleFile(1, file));
  // Removed only after the assignment has succeeded, so the failure falls at the start of the run
  // and not at the selection.
  fs::remove(file.GetFullPath().ToUtf8());
  m_record->boxes.clear();
  m_record->added.clear();
  wizard.OnButton1();
  EXPECT_EQ(1, wizard.GetStateId());
  // The message may come as an added item, a box or a posted dialog; all three are gathered, and
  // the text is looked for in the whole.
  std::string shown;
  for (const auto& item : m_record->added) shown += item.text.ToUtf8() + "\n";
  for (const auto& item : m_record->boxes) shown += item.text.ToUtf8() + "\n";
  // The problem stands in a posted error dialog.
  platform::win::WindowSystem& s = platform::win::System();
  for (platform::win::Hwnd h : s.TopLevelWindows())
    if (const platform::win::Hwnd text = s.GetDlgItem(h, kPostErrorTextId); s.FindHandler<CHVPostErrorDlg>(h)) {
      EXPECT_TRUE(s.IsWindowVisible(h));
      shown += CStr(s.GetWindowText(text)).ToUtf8() + "\n";
      // Closed here so that the dialog is not found by a later test.
      s.DestroyWindow(h);
    }
  EXPECT_NE(std::string::npos, shown.find("cannot be opened")) << shown;
  // Going back to the selection does not end the wizard; the busy mark and the operation are given
  // up only here.
  wizard.End();
  EXPECT_FALSE(m_config->IsBusy());
  EXPECT_FALSE(IsInstrumentOperationActive());
}

// The unit's gas selection edits the same configuration file: every kind's record is still saved and read
// back beside it.
TEST_F(AnalysisWizardTest, RecordsAreSavedBesideTheGasSelection) {
  // Opened before the wizards and kept throughout, so that two users of the configuration file are
  // at work at the same time.
  CCalGasSel gas(m_config, nullptr);
  ASSERT_TRUE(gas.IsLoaded());
  {
    // These wizards are gone before the next pair is made, so the values checked at the end can
    // only come from the file.
    CAnalysisWizardNormal normal(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, 0);
    CAnalysisWizardNormal blank(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, 3);
    normal.Record().poPressure = 745.5;
    normal.Record().bathTemperature = 87.3;
    blank.Record().poPressure = 700.0;
    normal.SaveProgress();
    blank.SaveProgress();
  }
  // Applied after the records are saved: if the gas selection wrote back an older state of the
  // file, the records would be lost here.
  gas.ApplyEditedGasNames();
  CAnalysisWizardNormal normal(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, 0);
  CAnalysisWizardNormal blank(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, 3);
  EXPECT_DOUBLE_EQ(745.5, normal.Record().poPressure);
  EXPECT_DOUBLE_EQ(87.3, normal.Record().bathTemperature);
  // The blank kind keeps its own pressure, 700 against 745.5, so neither record has replaced the
  // other.
  EXPECT_DOUBLE_EQ(700.0, blank.Record().poPressure);
}

}  // namespace analysiswizard_test
