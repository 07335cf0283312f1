// The main frame's commands over chosen files: imports into sample files, reports for a list of files and
// the log databases of the audit-trail report.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FileTypeTable.h"
#include "app/MainFrame.h"
#include "common/ChoosingFace.h"
#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/PoAndTDC.h"
#include "gas/adsorptive/GasDataRecords.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportListBase.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/IdealHighPressureGas.h"
#include "sample/imports/HighPressureImport.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/PythonFixture.h"
#include "ui/container/ContainerForSubset.h"
#include "ui/fields/Menu.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectSession.h"

namespace {

namespace win = platform::win;
namespace sfs = std::filesystem;

// A high-pressure file of version 7 with the ports given (points: absolute pressure, pressure B).
constexpr char kHighPressureWriter[] = R"(
def pad(b, n):
    return b + bytes(n - len(b))
def port(points):
    r = struct.pack('<h', 21) + bytes(428) + pad(b'10:20:30', 10) + pad(b'N2', 40) + b'\x01\x00' + bytes(204)
    r += struct.pack('<h', 25) + bytes(14) + struct.pack('<f', 1.0) + bytes(12) + struct.pack('<f', 2.0) + bytes(12)
    r += struct.pack('<ff', 10.0, 20.0) + bytes(20) + struct.pack('<I', len(points))
    for pa, pb in points:
        d = [0.0] * 13
        d[3] = -196.15; d[6] = pa; d[7] = 24.85; d[8] = pb; d[9] = 24.85; d[11] = -196.15
        r += (struct.pack('<HH', 0, 0) + struct.pack('<13d', *d) + struct.pack('<4d', pb, 0.0, 298.0, -196.15)) * 4
    return r
def hfile(ports):
    b = struct.pack('<H', 0) + pad(b'Head one', 32) + pad(b'Head two', 32) + pad(b'7', 10) + pad(b'12-31-1999', 12)
    b += bytes(24) + struct.pack('<f', 0) + bytes(250) + pad(b'Block one', 32) + pad(b'Block two', 32) + bytes(64)
    b += struct.pack('<f', 1.25) + bytes(396) + bytes(380) + struct.pack('<H', len(ports))
    for p in ports:
        b += p
    return b
)";

// Drives a real main frame over the in-process window system. A test writes its input below the
// folder "in", RunCommand sends a menu command with the file choice already scripted, and the
// outcome is read back from disk, through the sample classes or as plain bytes. The registries,
// factories and file manager set up here are global, so TearDown has to undo them.
class MainFrameFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed zone keeps local times independent of the machine the test runs on; tzset makes the
    // C library take up the changed variable.
    setenv("TZ", "America/Chicago", 1);
    tzset();
    s.Reset();
    ResetUserMessagesForTest();
    InstallFakeLog(m_record);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    InstallContainerWindowOpener();
    // Whatever gas name is asked for, the model is an ideal one, so the high-pressure import needs
    // no real gas property data.
    NZerith::SetGasModelFactory([](const CStr& name) { return std::make_unique<CIdealHighPressureGas>(name); });
    sfs::create_directories(folder.Path() / "in");
    // A failed ASSERT here skips the test body, but TearDown still runs.
    ASSERT_TRUE(frame->Create(CStr(u"Main"), 128, &menu));
    CMainFrameBase::SetMainWindow(frame.get());
    frame->RegisterFileType(300, 300, CStr(u"*.SMP"), 1, 1);
    ASSERT_TRUE(frame->InitFrame());
  }
  void TearDown() override {
    // This factory goes first because the one a test installed may hold references to that test's
    // local variables, which are gone by now.
    SetFileSelectFaceFactory({});
    NZerith::SetGasModelFactory(nullptr);
    // The containers' windows are destroyed while the frame that lists them still exists. The menu
    // is a member of the fixture, so the frame gives it up before being deleted, and the file
    // manager goes last, after the code that works with files.
    for (CContainer* c : frame->GetContainers()) s.DestroyWindow(c->GetSafeHwnd());
    frame->ReleaseMainMenu();
    frame.reset();
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  // An empty name is useful too: the path then ends in a separator and denotes the folder itself,
  // which the export directory setting below relies on.
  sfs::path In(const std::string& name) const { return folder.Path() / "in" / name; }
  CFileSpec Spec(const sfs::path& path) const { return CFileSpec(CStr::FromUtf8(path.string())); }
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the next line runs.
  void WriteBytes(const sfs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::string ReadBytes(const sfs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Builds the Python call text and returns the bytes it writes. For two ports the list is
  // "[port(...),port(...),]"; Python accepts the trailing comma. Each port has three points, and
  // the writer repeats a point's record four times while the stored count stays 3. The result is
  // empty if Python did not run, so a caller checks it.
  std::string HighPressureFile(int ports) const {
    std::string list = "[";
    for (int i = 0; i < ports; ++i) list += "port([(2.0, 1.0), (5.0, 3.0), (9.0, 3.0)]),";
    return sampletest::PythonBytes(std::string(kHighPressureWriter) + "out += hfile(" + list + "])");
  }
  // Runs a command of the main menu with the user choosing the names in the folder.
  void RunCommand(unsigned id, const sfs::path& where, std::vector<CStr> names) {
    // The trailing slash makes the spec denote the folder; without it the last folder name would
    // read as a file name.
    const CFileSpec spec = Spec(where.string() + "/");
    // The lambda holds copies of the spec and the names, because the factory stays installed after
    // this method returns, until another one replaces it or TearDown clears it.
    SetFileSelectFaceFactory([spec, names](CFileSelector&) { return std::make_unique<CChoosingFace>(spec, names); });
    s.SendMessage(frame->GetSafeHwnd(), win::WM_COMMAND, id);
  }
  bool AnyMessageHas(const std::string& text) const {
    // Message boxes and lines added to the log are kept in separate lists; a text counts wherever
    // it turned up. The search is for a case-sensitive part of the message.
    for (const auto* list : {&m_record->boxes, &m_record->added})
      for (const SMessageItem& item : *list)
        if (item.text.ToUtf8().find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> Files(const sfs::path& where) const {
    std::vector<std::string> names;
    // The attribute cache of the folder is not one of them.
    for (const auto& entry : sfs::directory_iterator(where))
      if (entry.path().filename().string().rfind("HVLDIR.", 0) != 0) names.push_back(entry.path().filename().string());
    // The directory iterator gives no fixed order. The sort is by character code, so "one.HIsh"
    // comes before "one.SMP" and "three-0.SMP" before "three.HIsh", since '-' is lower than '.'.
    // Expected lists must be written in that order.
    std::sort(names.begin(), names.end());
    return names;
  }

  win::WindowSystem& s = win::System();
  testsupport::TempFolder folder{"files-", "/tmp"};
  // The order of these members matters: the defaults need the folder's path, and the frame,
  // declared last, is constructed after everything it may read and destroyed before it.
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  CFileTypeTable files;
  std::shared_ptr<SFakeLogRecord> m_record;
  CHVMenu menu;
  std::unique_ptr<CMainFrame> frame = std::make_unique<CMainFrame>();
};

TEST_F(MainFrameFiles, TheImportStartsAtTheImportFoldersForeignFiles) {
  files.LoadDirectoryInfo();
  CStr start;
  std::vector<std::string> patterns;
  // RunCommand is not used here because the test needs to see what the selector offers. The
  // factory notes the starting name and the filter patterns when the command asks for a face, then
  // supplies one that chooses nothing.
  SetFileSelectFaceFactory([&start, &patterns](CFileSelector& selector) {
    start = selector.GetInitialSpec().GetFileName();
    for (const SFileFilter& filter : selector.GetFilterList().GetEntries()) patterns.push_back(filter.pattern.ToUtf8());
    return std::make_unique<CChoosingFace>(CFileSpec(), std::vector<CStr>{});  // cancelled
  });
  s.SendMessage(frame->GetSafeHwnd(), win::WM_COMMAND, CMainFrame::kCmdImport);
  // The starting pattern is not simply the first filter: "*.KVX" is third in the list below.
  EXPECT_EQ(start.ToUtf8(), "*.KVX");
  // The kinds it reads, the isotherm text tables first.
  EXPECT_EQ(patterns, (std::vector<std::string>{"*.TXT", "*.CSV", "*.KVX", "*.HIsh", "*.*"}));
}

TEST_F(MainFrameFiles, AFileOfThreeSamplesGivesThreeNumberedSampleFilesAndOneSampleNoSuffix) {
  // One port of the file becomes one sample, so three ports must give the suffixes -0 to -2,
  // counted from zero. The file with a single port keeps its plain name.
  const std::string three = HighPressureFile(3);
  ASSERT_FALSE(three.empty()) << "python3 did not run";
  WriteBytes(In("three.HIsh"), three);
  WriteBytes(In("one.HIsh"), HighPressureFile(1));
  RunCommand(CMainFrame::kCmdImport, folder.Path() / "in", {u"three.HIsh", u"one.HIsh"});
  // The complete folder listing also shows that the source files stay and that nothing else is
  // left beside the samples.
  EXPECT_EQ(Files(folder.Path() / "in"), (std::vector<std::string>{"one.HIsh", "one.SMP", "three-0.SMP", "three-1.SMP",
                                                                   "three-2.SMP", "three.HIsh"}));
  // Each is a sample file the program reads back, its data marked as imported.
  CGasAdsSample sample(Spec(In("three-1.SMP")), kHVIEditing);
  // Loading through the sample class checks the written file as a whole, not merely that it
  // exists. The middle sample is taken, so a later port is covered as well.
  EXPECT_TRUE(sample.IsLoaded());
  EXPECT_EQ(sample.GetStatus(), 4);
  // The information: the first block's texts, the header's second text, the block's factor as the mass.
  const CGasAdsSmpInfo& info = *sample.GetGasAdsSmpInfo();
  EXPECT_EQ(info.GetTextField(1), CStr(u"Block one"));
  EXPECT_EQ(info.GetTextField(2), CStr(u"Head two"));
  EXPECT_EQ(info.GetComments(), CStr(u"Block two"));
  EXPECT_EQ(info.GetDataType(), kDataManual);
  // 1.25 is the factor the Python writer stores; a 32-bit float holds it exactly, so no tolerance
  // is needed.
  EXPECT_EQ(info.GetSampleMass().GetValue(), 1.25);
}

TEST_F(MainFrameFiles, AFailingConversionLeavesTheReplacedTargetAsItWas) {
  // The text is no valid record, so the conversion fails after the user has already agreed to
  // replace run.SMP. The old target must survive that.
  WriteBytes(In("run.HIsh"), "not a high-pressure file");
  const std::string old = "the old sample file";
  WriteBytes(In("run.SMP"), old);
  // The question whether to replace it is answered Yes (the fake's default answer).
  RunCommand(CMainFrame::kCmdImport, folder.Path() / "in", {u"run.HIsh"});
  // A byte comparison shows that the target was neither emptied nor partly written; the listing
  // below it shows that no temporary file remains.
  EXPECT_EQ(ReadBytes(In("run.SMP")), old);
  EXPECT_EQ(Files(folder.Path() / "in"), (std::vector<std::string>{"run.HIsh", "run.SMP"}));
  // The failure is a line of the import log.
  EXPECT_TRUE(AnyMessageHas("run.HIsh"));
}

TEST_F(MainFrameFiles, ImportedRecordsSelectTheReportsTheyAskFor) {
  std::vector<frameworktest::SStandIn> types;
  for (int id : {100, 102, 103, 104, 105, 106, 107, 108, 109, 110})
    types.push_back({id, static_cast<uint16_t>(1000 + id), 0, 1, true, u"Type"});
  SetDefaultReportList(frameworktest::MakeStandInList(types));
  InstallReportOptionsFactories();
  // KVX: BET and t-plot, the pore distribution with branch flags 1.
  std::string kvx(19604, '\0');
  for (size_t at : {8296, 8299, 8349, 8372}) kvx[at] = 1;
  WriteBytes(In("run.KVX"), kvx);
  // An older record of the extended kind: its report block from 202 with the name, the isotherm table,
  // the Horvath-Kawazoe and summary requests and the transpiration switch.
  std::string older(3072, '\0');
  older[0] = 1;
  // "Run SM" has exactly the six characters it replaces, so the record stays 3072 bytes long and
  // the offsets behind it do not move.
  older.replace(202, 6, "Run SM");
  // The offsets count from the start of the report block at 202, so the bytes set are 238, 242,
  // 245 and 246. Three of them ask for reports and one is the switch, hence three selected ids and
  // a switch value of 1 in the second case.
  for (size_t at : {36, 40, 43, 44}) older[202 + at] = 1;
  WriteBytes(In("sm01.dat"), older);
  RunCommand(CMainFrame::kCmdImport, folder.Path() / "in", {u"run.KVX", u"sm01.dat"});
  // A null name means that the case does not check the options' name.
  struct SCase {
    const char* file;
    std::vector<uint16_t> selected;
    const char16_t* name;
    uint16_t transpiration;
  };
  // Id 100 comes last in both cases although it is the lowest: the order of selection is part of
  // what is checked, not just the set.
  const SCase cases[] = {{"run.SMP", {102, 103, 105, 106, 100}, nullptr, 0},
                         {"sm01.SMP", {102, 108, 100}, u"Run SM", 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.file);
    CGasAdsSample sample(Spec(In(c.file)), kHVIEditing);
    ASSERT_TRUE(sample.IsLoaded());
    auto* options = dynamic_cast<CReportOptionsSubset*>(sample.GetReportOptions());
    ASSERT_TRUE(options);
    const auto& ids = options->GetSelectedIds();
    // The id array may be longer than the selection, so only its first GetSelectedCount entries
    // are compared.
    EXPECT_EQ(std::vector<uint16_t>(ids.begin(), ids.begin() + options->GetSelectedCount()), c.selected);
    if (c.name) {
      EXPECT_EQ(options->GetName(), CStr(c.name));
    }
    EXPECT_EQ(options->GetTranspirationSwitch(), c.transpiration);
  }
  // The default report list is shared with later tests and TearDown does not clear it, so the test
  // does so itself.
  SetDefaultReportList(nullptr);
}

// Imported records fill the whole sample: the information's line 1 and mass, the collected points with
// their quantities per gram as the source gives them, and (SM) the analysis conditions of the record's block.
TEST_F(MainFrameFiles, ImportsFillTheSampleFromTheRecord) {
  // One Python run makes all three records. The helpers put and text overwrite a slice with
  // exactly as many bytes as it had, so the arrays keep their sizes and the fixed offsets stay
  // valid. Numbers are packed little-endian without padding.
  const std::string script = std::string(sampletest::kPythonHelpers) + R"(
def put(b, at, fmt, *v):
    b[at:at + struct.calcsize('<' + fmt)] = struct.pack('<' + fmt, *v)
def text(b, at, s):
    b[at:at + len(s)] = s
kvx = bytearray(19604)
text(kvx, 8498, b'KVX line one'); put(kvx, 8520, 'ff', 0.25, 700.0); put(kvx, 8600, 'H', 3)
put(kvx, 8604, '3f', 70.0, 140.0, 350.0); put(kvx, 12604, '3f', 10.0, 15.0, 25.0); put(kvx, 16604, '3H', 1, 2, 3)
si = bytearray(3072)
si[0] = 3; text(si, 1, b'SI line one'); put(si, 193, 'f', 0.5); put(si, 745, '2f', 75.0, 150.0)
put(si, 1746, 'HH', 2, 2); put(si, 1750, '2f', 5.0, 10.0); si[695] = 1; put(si, 2950, 'Hf', 1, 750.0)
sm = bytearray(3072)
sm[0] = 3; text(sm, 1, b'SM line one'); put(sm, 193, 'f', -0.2); put(sm, 232, 'f', 0.375)
put(sm, 729, '2f', 76.0, 152.0); put(sm, 1739, 'H', 2); put(sm, 1741, '2f', 2.0, 4.0); put(sm, 2941, 'Hf', 1, 760.0)
text(sm, 612, b'SM conditions'); put(sm, 612 + 39, 'f', 77.5); sm[612 + 43] = 3; sm[612 + 48] = 1
put(sm, 612 + 55, 'H', 45); put(sm, 612 + 51, 'f', 755.0)
out += bytes(kvx) + bytes(si) + bytes(sm)
)";
  const std::string bytes = sampletest::PythonBytes(script);
  // The pieces are cut at fixed places, and substr throws when its start lies past the end, so a
  // short result has to stop the test here.
  ASSERT_EQ(bytes.size(), 19604u + 2 * 3072u) << "python3 did not run";
  WriteBytes(In("run.KVX"), bytes.substr(0, 19604));
  WriteBytes(In("si01.dat"), bytes.substr(19604, 3072));
  WriteBytes(In("sm01.dat"), bytes.substr(19604 + 3072));
  WriteBytes(In("GASDATM.DAT"), std::string(496, '\0'));
  RunCommand(CMainFrame::kCmdImport, folder.Path() / "in", {u"run.KVX", u"si01.dat", u"sm01.dat"});
  struct SCase {
    const char* file;
    const char* line1;
    double mass;
    std::vector<double> relative;
    std::vector<double> perGram;
  };
  // The expected values follow from the script. KVX: 70, 140 and 350 over 700 give 0.1, 0.2 and
  // 0.5, and 10, 15 and 25 over the mass 0.25 give 40, 60 and 100. SI: 75 and 150 over 750, and 5
  // and 10 over 0.5. SM: 76 and 152 over 760. Its mass is stored as -0.2 and must arrive as 0.2,
  // without the sign.
  const SCase cases[] = {{"run.SMP", "KVX line one", 0.25, {0.1, 0.2, 0.5}, {40.0, 60.0, 100.0}},
                         {"si01.SMP", "SI line one", 0.5, {0.1, 0.2}, {10.0, 20.0}},
                         {"sm01.SMP", "SM line one", 0.2, {0.1, 0.2}, {}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.file);
    CGasAdsSample sample(Spec(In(c.file)), kHVIEditing);
    ASSERT_TRUE(sample.IsLoaded());
    EXPECT_FALSE(sample.IsUnusable());
    EXPECT_EQ(sample.GetGasAdsSmpInfo()->GetTextField(1).ToUtf8(), c.line1);
    // The records hold 32-bit floats, which cannot represent 0.2 exactly, so the comparison needs
    // a small tolerance.
    EXPECT_NEAR(sample.GetGasAdsSmpInfo()->GetSampleMass().GetValue(), c.mass, 1e-7);
    CGasAdsCollectedData* data = sample.GetCollectedData();
    ASSERT_TRUE(data);
    std::vector<double> pressures, relative, adsorbed;
    // A wrong number of points ends the test here, before the loops below index past the end of
    // the arrays.
    ASSERT_EQ(data->CopyColumnsToArrays(pressures, relative, adsorbed, false), c.relative.size());
    for (size_t i = 0; i < c.relative.size(); ++i) EXPECT_NEAR(relative[i], c.relative[i], 1e-6) << i;
    // The SM record's free space is the conditions' (its own values are 0): no per-gram check there.
    for (size_t i = 0; i < c.perGram.size(); ++i) EXPECT_NEAR(adsorbed[i], c.perGram[i], 1e-4) << i;
  }
  // The SM record's block gave the analysis conditions; its code and diameter the gas.
  CGasAdsSample sm(Spec(In("sm01.SMP")), kHVIEditing);
  auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(sm.GetAnalysisConditions());
  ASSERT_TRUE(conditions);
  EXPECT_EQ(conditions->GetDescription(), CStr(u"SM conditions"));
  // The conditions block starts at 612. The interval 45 was written at 612 + 55, the bath
  // temperature 77.5 at 612 + 39 and the pressure 755 at 612 + 51.
  EXPECT_EQ(conditions->GetEquilibration().GetInterval(0), 45);
  EXPECT_NEAR(conditions->GetPoAndT().GetBathTemperature().GetValue(), 77.5, 1e-6);
  EXPECT_NEAR(conditions->GetPoAndT().GetPoPressure().GetValue(), 755.0, 1e-4);  // the record's Po
  // The record has two points, so there are two targets. Index 1 is the second: 152 / 760 = 0.2.
  // Dividing by the block's own 755 would give about 0.2013, far outside the tolerance, so the
  // check tells the two pressures apart.
  ASSERT_EQ(conditions->GetPressureTable().GetCount(), 2u);
  // Po measured: the targets are the pressures over the record's averaged Po (760).
  EXPECT_NEAR(conditions->GetPressureTable().GetPoint(1).GetValue(1), 0.2, 1e-6);
  // 0.375 is the float the script puts at offset 232 of the SM record.
  EXPECT_NEAR(conditions->GetAnalysisAdsorptive().GetHardSphereDiameter(), 0.375, 1e-7);
}

// An isotherm text table is one of the files Import Data Files reads: its points become entered data.
TEST_F(MainFrameFiles, ImportOfAnIsothermTextTable) {
  // The two data rows use different separators, a blank and a comma with a blank, and both must be
  // read. The last line holds no numbers and must be passed over without failing the import.
  WriteBytes(In("table.TXT"), "Relative pressure\tQuantity adsorbed (cm3/g STP)\n0.1 10.5\n0.2, 20.25\nnot a point\n");
  WriteBytes(In("plain.TXT"), "no header here\n1 2\n");
  RunCommand(CMainFrame::kCmdImport, folder.Path() / "in", {u"table.TXT", u"plain.TXT"});
  CGasAdsSample sample(Spec(In("table.SMP")), kHVIEditing);
  ASSERT_TRUE(sample.IsLoaded());
  EXPECT_EQ(sample.GetStatus(), 4);
  EXPECT_EQ(sample.GetGasAdsSmpInfo()->GetDataType(), kDataManual);
  // The table gives no information line: line 1 is the identification a new sample gets, not its "$".
  const std::string line1 = sample.GetGasAdsSmpInfo()->GetTextField(1).ToUtf8();
  EXPECT_TRUE(std::regex_match(line1, std::regex("[0-9]{3}-[0-9]{3}"))) << line1;
  std::vector<double> pressures, relative, adsorbed;
  // Two points: the line "not a point" adds none.
  ASSERT_EQ(sample.GetCollectedData()->CopyColumnsToArrays(pressures, relative, adsorbed, false), 2u);
  // The second point comes from the row with the comma, so this also shows that the comma did not
  // spoil the number before it.
  EXPECT_NEAR(relative[1], 0.2, 1e-9);
  // A text without a table header makes no sample.
  EXPECT_FALSE(sfs::exists(In("plain.SMP")));
}

TEST_F(MainFrameFiles, ReportsForAListDropTheFilesOfUnregisteredFamilies) {
  for (const char* name : {"ours.SMP", "theirs.SMP"}) {
    CSubsetFile file(Spec(In(name)), SHVIIdentity(), CSubsetFile::kModeCreate);
    ASSERT_TRUE(file.CreateOnDisk());
    // Attribute 0 holds the model name from which the family is found; the first letter of the
    // file name picks which one is written.
    file.SetAttribute(0, CStr(name[0] == 'o' ? u"K614" : u"Other"));
    ASSERT_TRUE(file.SaveAttributes());
  }
  // Both models are accepted and lead to different families, 2 and 5. A handler is registered for
  // 2 alone.
  CFileManager::GetFileManager()->SetAcceptedModels({{0, CStr(u"K614"), 2}, {0, CStr(u"Other"), 5}});
  std::vector<std::vector<CFileSpec>> calls;
  frame->RegisterBatchReportHandler(
      2, [&](const std::vector<CFileSpec>& chosen, const CReportDest&, const CExportOptions&) {
        calls.push_back(chosen);
        return true;
      });
  // The second file's family is recognised as 5, so it is left out below for want of a handler,
  // not because its model is unknown.
  EXPECT_EQ(CMainFrame::FamilyIdOfFile(Spec(In("theirs.SMP"))), 5);
  RunCommand(CMainFrame::kCmdReportsForList, folder.Path() / "in", {u"ours.SMP", u"theirs.SMP"});
  // One call for the whole list, not one for each file, and it carries just the file of family 2.
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].size(), 1u);
  EXPECT_EQ(calls[0][0].GetFileName(), CStr(u"ours.SMP"));
}

// The handler the application registers for family 2: the chosen samples of the family are exported with
// the options of dialog 5570 (here to XML files beside them); a file of another family is left alone.
TEST_F(MainFrameFiles, ReportsForAListExportTheFamilysSamplesThroughTheRegisteredNumber) {
  SetDefaultReportList(std::make_unique<CReportListBase>());
  InstallReportOptionsFactories();
  for (const char* name : {"ours.SMP", "theirs.SMP"}) {
    {
      // The inner block ends the sample's life before the same file is opened again for writing
      // its attributes.
      CGasAdsSample sample(Spec(In(name)), kHVIEditing);
      ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
    }
    CSubsetFile file(Spec(In(name)), SHVIIdentity(), CSubsetFile::kModeReadWrite);
    file.SetAttribute(0, CStr(name[0] == 'o' ? u"K614" : u"Other"));
    ASSERT_TRUE(file.SaveAttributes());
  }
  CFileManager::GetFileManager()->SetAcceptedModels({{0, CStr(u"K614"), 2}, {0, CStr(u"Other"), 5}});
  // The settings must be on disk before the command runs; the temporary stream closes at the end
  // of this statement. In("") supplies the folder with its trailing separator.
  std::ofstream(folder.Path() / "aldrane.ini")
      << "[private]\nExportFlags=5\nExportDest=2\nExportType=2\nExportDirectory=" << In("").string() << "\n";
  // The unsigned literal selects the overload that takes a dialog number instead of a function.
  frame->RegisterBatchReportHandler(2, 5570u);
  testsupport::InputScript steps;
  // The step presses OK in the dialog, so the export runs with the options just written to the
  // settings file.
  steps.Then([&](win::Hwnd d) { s.Click(s.GetDlgItem(d, win::IDOK)); });
  steps.Install();
  RunCommand(CMainFrame::kCmdReportsForList, folder.Path() / "in", {u"ours.SMP", u"theirs.SMP"});
  s.DispatchPending();
  // An unused step would mean that the dialog did not appear.
  EXPECT_TRUE(steps.Empty());
  // xmllint returns 0 only if the file exists and is well-formed; --noout keeps it from printing
  // the document.
  EXPECT_EQ(testsupport::RunProgram({"xmllint", "--noout", In("ours_Export.XML").string()}).exitCode, 0);
  EXPECT_FALSE(sfs::exists(In("theirs_Export.XML")));
  SetDefaultReportList(nullptr);
}

TEST_F(MainFrameFiles, TheAuditTrailListsTheLogDatabaseThenItsArchives) {
  // The names cover both spellings of the extension, a database with another base name, and a
  // matching base name with a wrong extension. The last two must not be listed.
  for (const char* name : {"aldrane.DB3", "aldrane-2024.DB3", "aldrane-2025.db3", "other-1.DB3", "aldrane-x.txt"})
    WriteBytes(folder.Path() / name, "");
  // The base name "aldrane" is taken from the settings file passed in, and the search covers the
  // folder beside it.
  const std::vector<CFileSpec> list = CMainFrame::ListAuditDatabases(Spec(folder.Path() / "aldrane.ini"));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].GetFileName(), CStr(u"aldrane.DB3"));
  // Only the main database has a fixed place, the first. The archives are sorted here because
  // their order among themselves is not being tested.
  std::vector<CStr> archives{list[1].GetFileName(), list[2].GetFileName()};
  std::sort(archives.begin(), archives.end());
  EXPECT_EQ(archives, (std::vector<CStr>{CStr(u"aldrane-2024.DB3"), CStr(u"aldrane-2025.db3")}));
}

// An SI record of the user gas takes the gas of the GASDAT.DAT beside it: the saved sample names it.
TEST_F(MainFrameFiles, AnSIImportNamesTheGasOfItsGasRecord) {
  // The gas record is 32 + 8 bytes of UTF-16 text and 23 + 100 floats of 4 bytes: 40 + 492 = 532.
  // Python fills the unused part of both texts with zeros. Byte 710 of the SI record marks the
  // user gas, and "SI gas test" fills the 11 bytes from 1 to 11.
  const std::string script = std::string(sampletest::kPythonHelpers) + R"(
si = bytearray(3072)
si[0] = 3; si[710] = 1
si[1:12] = b'SI gas test'
gas = struct.pack('<32s8s23f100f', 'Xenon mix'.encode('utf-16-le'), 'Xe'.encode('utf-16-le'),
                  *([0.5] * 123))
out += bytes(si) + gas
)";
  const std::string bytes = sampletest::PythonBytes(script);
  ASSERT_EQ(bytes.size(), 3072u + 532u) << "python3 did not run";
  WriteBytes(In("si02.dat"), bytes.substr(0, 3072));
  WriteBytes(In("GASDAT.DAT"), bytes.substr(3072));
  RunCommand(CMainFrame::kCmdImport, folder.Path() / "in", {u"si02.dat"});
  CGasAdsSample sample(Spec(In("si02.SMP")), kHVIEditing);
  ASSERT_TRUE(sample.IsLoaded());
  auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
  ASSERT_TRUE(conditions);
  // The 8-byte text is the short name and the 32-byte text the full one; checking both shows that
  // they are not swapped.
  EXPECT_EQ(conditions->GetAnalysisAdsorptive().GetGasName(), CStr(u"Xe"));
  EXPECT_EQ(conditions->GetAnalysisAdsorptive().GetFullName(), CStr(u"Xenon mix"));
  // The import puts the gas into a table that outlives the sample, so it is reset to keep later
  // tests from finding it.
  ResetUserGas(EGasTable::A);
}

}  // namespace
