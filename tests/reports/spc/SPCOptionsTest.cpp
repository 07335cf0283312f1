// The SPC options of an "*.SPC" file: the record against a fixture made from its layout, older records of
// its parts, truncated records, the file with its attributes and chart sets, and the default report
// list of type 580.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/GasLibSPCVariable.h"
#include "reports/spc/SPCRecordIO.h"
#include "reports/spc/SPCReports.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

using spctest::ReadFixture;
using spctest::ReadRecord;
using spctest::SpcTypes;
using spctest::WriteRecord;

// Checks CGasLibSPCOpt and its parts by passing bytes through their Read and Write, and by saving
// and reopening a whole file in a temporary folder. Several tests load the same record,
// spcopt_v4.bin, so its values come back in their expectations: ids 0, 108 and 135, two samples
// and two collected lots. SetUp installs the process-wide state the options work with, namely time
// zone, resources, file manager, type registry and default report list. TearDown clears or
// restores it so that the next test starts clean.
constexpr int64_t kMarch = 1709634030;    // 2024-03-05 10:20:30 UTC
constexpr int64_t kJanuary = 1704873600;  // 2024-01-10 08:00:00 UTC

class SPCOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied before setenv, which may invalidate the pointer from getenv. m_hadTz is
    // kept apart from the text so that TearDown can tell an unset TZ from an empty one.
    if (tz) m_oldTz = tz;
    m_hadTz = tz != nullptr;
    // The expected times are UTC instants, so the zone is fixed here instead of following the
    // machine. tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    ResetUserMessagesForTest();
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    // The default list must be in place before a test calls Options, which passes it to the
    // constructor.
    SetSPCDefaultReportList(SpcTypes());
    InstallSPCOptions();
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    SetSPCDefaultReportList(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
    if (m_hadTz)
      setenv("TZ", m_oldTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((tmp.Path() / name).string())); }
  // The file need not exist yet: the save test expects IsLoaded to be true for a name that has not
  // been written.
  std::unique_ptr<CGasLibSPCOpt> Options(const std::string& name) {
    return std::make_unique<CGasLibSPCOpt>(Path(name), kHVIEditing, GetSPCDefaultReportList());
  }

  testsupport::TempFolder tmp{"spcopt-", "/tmp"};
  testsupport::CTestDefaults defaults{tmp.Path() / "aldrane.ini"};
  std::string m_oldTz;
  bool m_hadTz = false;
};

TEST_F(SPCOptionsTest, TheRecordReadsEveryFieldAndWritesTheFixtureAgain) {
  // The version 4 bytes are the target for both inputs, so the version 1 record must read into the
  // same fields and come out upgraded.
  const std::string fixture = ReadFixture("spcopt_v4.bin");
  for (const char* name : {"spcopt_v4.bin", "spcopt_v1.bin"}) {
    SCOPED_TRACE(name);
    auto options = Options("a.SPC");
    ASSERT_TRUE(ReadRecord(*options, ReadFixture(name)));
    EXPECT_EQ(options->GetName(), CStr(u"Line A"));
    EXPECT_TRUE(options->IsSelected(3000));
    EXPECT_TRUE(options->IsSelected(3001));
    EXPECT_FALSE(options->IsRecollect());
    EXPECT_TRUE(options->IsLabelPoints());
    ASSERT_EQ(options->GetSampleList().GetEntries().size(), 2u);
    EXPECT_EQ(options->GetSampleList().GetEntries()[1].GetFullPath(), CStr(u"/data/b.SMP"));
    EXPECT_EQ(options->GetVariableList()->GetIds(), (std::vector<uint16_t>{0, 108, 135}));
    EXPECT_EQ(options->GetVariableList()->FindVariable(135)->GetFirst(), 760.0);
    EXPECT_EQ(options->GetReportDest().GetKind(), 2);
    EXPECT_EQ(options->GetReportDest().GetFileSpec().GetFullPath(), CStr(u"/data/out/*.PDF"));
    const CSPCAllData& data = options->GetCollectedData();
    ASSERT_EQ(data.GetCount(), 2);
    // The two lots stand in opposite orders: Lot 1 is first by name but has the March time, and
    // Lot 2 is first by date with the January time. A mix-up of the two orders would therefore
    // show at index 0.
    EXPECT_EQ(data.GetEntry(0, CSPCAllData::kByName).text, CStr(u"Lot 1"));
    EXPECT_EQ(data.GetEntry(0, CSPCAllData::kByDate).text, CStr(u"Lot 2"));
    EXPECT_EQ(data.GetEntry(0, CSPCAllData::kByName).time, kMarch);
    EXPECT_EQ(data.GetEntry(0, CSPCAllData::kByName).values.at(135), 45.0);
    EXPECT_EQ(data.GetFirstTime(), kJanuary);
    EXPECT_EQ(data.GetLastTime(), kMarch);
    // Past the end: the shared empty record.
    EXPECT_TRUE(data.GetEntry(2, CSPCAllData::kByDate).IsEmpty());
    EXPECT_EQ(data.GetEntry(2, CSPCAllData::kByDate).time, 0);
    // Every version is written as version 4.
    EXPECT_EQ(WriteRecord(*options), fixture);
  }
}

TEST_F(SPCOptionsTest, ATruncatedRecordFailsAndLeavesTheDefaults) {
  const std::string fixture = ReadFixture("spcopt_v4.bin");
  auto options = Options("a.SPC");
  // The cuts fall after 1, 8, 15 and so on bytes, which spreads them over the record without
  // trying each length. One object serves them all, so fields read before a cut must not survive
  // the failure.
  for (size_t n = 1; n < fixture.size(); n += 7) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(ReadRecord(*options, fixture.substr(0, n)));
    // These are the defaults: recollect on, no collected data, and a variable list that holds just
    // the none variable, id 0.
    EXPECT_TRUE(options->IsRecollect());
    EXPECT_EQ(options->GetCollectedData().GetCount(), 0);
    EXPECT_EQ(options->GetVariableList()->GetIds(), std::vector<uint16_t>{0});
  }
  // Counts far beyond the bytes fail before anything is made of them.
  CSPCAllData data;
  EXPECT_FALSE(ReadRecord(data, std::string("\x01\xff\xff\x01", 4)));
  CSPCVarTable table(std::make_unique<CGasLibSPCVariable>());
  EXPECT_FALSE(ReadRecord(table, std::string("\x02\xff\xff\xff\xff", 5)));
  CSPCSampleList samples(2);
  // The length is passed because the literal contains zero bytes, where a plain C string would
  // end.
  EXPECT_FALSE(ReadRecord(samples, std::string("\x03\x00\x00\xff\xff", 5)));
}

TEST_F(SPCOptionsTest, OlderSampleListsAndVariableTablesRead) {
  CSPCSampleList samples(2);
  ASSERT_TRUE(ReadRecord(samples, ReadFixture("samplelist_v1.bin")));
  EXPECT_TRUE(samples.IsFolderMode());
  ASSERT_EQ(samples.GetEntries().size(), 1u);
  EXPECT_EQ(samples.GetEntries()[0].GetFullPath(), CStr(u"/data/c.SMP"));
  // The same object reads the second record, so the read must replace what was there: folder mode
  // goes from on to off and the entries from one to two, not three.
  ASSERT_TRUE(ReadRecord(samples, ReadFixture("samplelist_v2.bin")));
  EXPECT_FALSE(samples.IsFolderMode());
  ASSERT_EQ(samples.GetEntries().size(), 2u);
  EXPECT_EQ(samples.GetEntries()[1].GetFullPath(), CStr(u"/data/d.SMP"));

  // Markers other than 0 give the none variable, once; bit 15 makes an id 0.
  CSPCVarTable table(std::make_unique<CGasLibSPCVariable>());
  ASSERT_TRUE(ReadRecord(table, ReadFixture("vartable_v1.bin")));
  ASSERT_EQ(table.GetCount(), 3u);
  EXPECT_EQ(table.GetAt(0)->GetId(), 110);
  EXPECT_EQ(table.GetAt(1)->GetId(), 0);
  EXPECT_EQ(table.GetAt(2)->GetId(), 109);
  EXPECT_EQ(table.GetAt(2)->GetSecond(), 3.0);
}

TEST_F(SPCOptionsTest, AFileKeepsItsAttributesChartSetRecordsAndDropsRecollectedData) {
  const CFileSpec path = Path("line.SPC");
  // The settings keep collected records without asking.
  std::ofstream(tmp.Path() / "aldrane.ini") << "[public]\nAskAboutSPCWrite=0\nWriteSPCRecalc=1\n";
  {
    // The block ends the first object's life before the file is opened again, so what is checked
    // later can come from the file alone.
    auto options = Options("line.SPC");
    ASSERT_TRUE(options->IsLoaded());
    ASSERT_EQ(options->GetReportList()->GetCount(), 13);
    EXPECT_EQ(options->GetChartSets().size(), 12u);
    ASSERT_TRUE(ReadRecord(*options, ReadFixture("spcopt_v4.bin")));
    // A chart set's record is stored with the options.
    CReportTypeBase* chart = options->GetReportList()->FindTypeById(3005);
    ASSERT_TRUE(chart);
    ASSERT_TRUE(ReadRecord(*chart, ReadFixture("graphset.bin")));
    // An empty file spec saves under the options' own path, line.SPC, which is the file opened
    // next.
    ASSERT_TRUE(options->SaveAsFile(CFileSpec()));
  }
  // Opening by type number 580 goes through the type registry, unlike Options, and the cast
  // confirms which class the registry made.
  std::unique_ptr<CCoordSubset> opened = CreateSubsetByType(580, path, kHVIEditing, false);
  auto* options = dynamic_cast<CGasLibSPCOpt*>(opened.get());
  ASSERT_TRUE(options);
  ASSERT_TRUE(options->IsLoaded());
  EXPECT_EQ(options->GetCollectedData().GetCount(), 2);
  EXPECT_EQ(options->GetVariableList()->GetIds(), (std::vector<uint16_t>{0, 108, 135}));
  auto* chart = dynamic_cast<CSPCGraphSet*>(options->GetReportList()->FindTypeById(3005));
  ASSERT_TRUE(chart);
  EXPECT_EQ(WriteRecord(*chart), ReadFixture("graphset.bin"));
  {
    // The attributes are read from the raw file, without the options class in between. The block
    // closes the stream before the same file is saved again.
    std::ifstream in(path.GetFullPath().ToUtf8(), std::ios::binary);
    ReadSubsetFileAttributes attributes(in);
    ASSERT_TRUE(attributes.IsRead());
    EXPECT_EQ(attributes.GetGroup().GetText(1), CStr(u"V01.00"));
    EXPECT_EQ(attributes.GetGroup().GetText(2), CStr(u"SPCOpts"));
    EXPECT_EQ(attributes.GetGroup().GetText(4), CStr(u"Line A"));
  }
  // With the recollect switch on, saving stores no collected data.
  options->SetRecollect(true);
  ASSERT_TRUE(options->SaveAsFile(CFileSpec()));
  // options points into opened and is dead after this line; the checks that follow use a newly
  // loaded object.
  opened.reset();
  auto reopened = Options("line.SPC");
  EXPECT_TRUE(reopened->IsRecollect());
  EXPECT_EQ(reopened->GetCollectedData().GetCount(), 0);
  EXPECT_EQ(reopened->GetKindName(), CStr::CStrFromId(3740));
}

TEST_F(SPCOptionsTest, TheOptionsRowsListTheSamplesTheVariablesAndTheSwitches) {
  auto options = Options("a.SPC");
  ASSERT_TRUE(ReadRecord(*options, ReadFixture("spcopt_v4.bin")));
  CReportPageData page{u"page"};
  CExportOptions exportOptions;
  options->ExportToReport(page, exportOptions, nullptr);
  // The next line dereferences begin(), so an empty page has to stop the test here.
  ASSERT_FALSE(page.begin() == page.end());
  const auto* table = dynamic_cast<const CReportTableData*>(page.begin()->get());
  ASSERT_TRUE(table);
  std::vector<std::pair<std::string, std::string>> rows;
  for (size_t row = 0; row < table->GetColumn(0)->GetData()->GetCount(); ++row)
    rows.emplace_back(table->GetColumn(0)->GetCellText(row).ToUtf8(), table->GetColumn(1)->GetCellText(row).ToUtf8());
  auto text = [](uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); };
  // A blank row holds two blanks in each cell.
  const std::vector<std::pair<std::string, std::string>> expected = {{text(3740), "Line A"},
                                                                     {"  ", "  "},
                                                                     {text(3742), ""},
                                                                     {"", "/data/a.SMP"},
                                                                     {"", "/data/b.SMP"},
                                                                     {"  ", "  "},
                                                                     {text(3741), ""},
                                                                     {"", GetVariableLabel(108, 1).ToUtf8()},
                                                                     {"", GetVariableLabel(135, 1).ToUtf8()},
                                                                     {"  ", "  "},
                                                                     {text(3743), text(10349)},
                                                                     {text(3744), text(10348)}};
  // Id 0 is in the variable list but gets no row; 108 and 135 are the ones shown. The fixture has
  // recollect off and point labels on, so the last two rows carry different texts.
  EXPECT_EQ(rows, expected);
}

TEST_F(SPCOptionsTest, ImportingOldDataResetsTheOptions) {
  for (int kind : {0, 1, 2}) {
    auto options = Options("old.SPC");
    ASSERT_TRUE(ReadRecord(*options, ReadFixture("spcopt_v4.bin")));
    // The import answers false for the three kinds and still resets the object. The fixture is
    // loaded first so that there is something to lose: its recollect switch is off and reports
    // 3000 and 3001 are selected.
    EXPECT_FALSE(options->ImportOldData(kind));
    EXPECT_TRUE(options->IsRecollect());
    EXPECT_EQ(options->GetSelectedCount(), 0);
    EXPECT_EQ(options->GetVariableList()->GetIds(), std::vector<uint16_t>{0});
  }
}

TEST_F(SPCOptionsTest, TheDefaultListHoldsTheTabularReportAndTwelveChartSetsOfTheSpcFile) {
  std::shared_ptr<SFakeLogRecord> record;
  InstallFakeLog(record);
  // The location is a folder and a pattern in one; GetSpcFileSpec takes the folder from it and
  // puts its own file name in place of the pattern.
  GetDirectoryInfo(21).SetLocation(CFileSpec(CStr::FromUtf8((tmp.Path() / "*.SPC").string())));
  const CFileSpec spec = GetSpcFileSpec(2);
  EXPECT_EQ(spec.GetFileName(), CStr(u"aldraneSPC.SPC"));
  EXPECT_EQ(spec.GetFolder(), CStr::FromUtf8(tmp.Path().string() + "/"));

  ASSERT_TRUE(InstallSPCReportList());
  CReportListBase* list = GetSPCDefaultReportList();
  ASSERT_EQ(list->GetCount(), 13);
  // Position, subset type and report id run in step: index 0 is the tabular report with 582 and
  // 3000, index 12 the last chart set with 594 and 3012. Just the display name sets the first
  // apart from the rest.
  for (int i = 0; i < 13; ++i) {
    const CReportTypeBase* type = list->GetTypeAt(i);
    EXPECT_EQ(type->GetSubsetType(), 582 + i);
    EXPECT_EQ(type->GetReportTypeId(), 3000 + i);
    EXPECT_EQ(type->GetOptionKey(), 13);
    EXPECT_EQ(type->GetDisplayName(), CStr::CStrFromId(i == 0 ? 2323 : 2324));
  }
  EXPECT_TRUE(record->boxes.empty());

  // A missing SPC folder is made; one that cannot be made leaves the tabular report unloaded: 1560 and false.
  GetDirectoryInfo(21).SetLocation(CFileSpec(CStr::FromUtf8((tmp.Path() / "new" / "*.SPC").string())));
  EXPECT_TRUE(InstallSPCReportList());
  EXPECT_TRUE(std::filesystem::is_directory(tmp.Path() / "new"));
  // plain is a file, so no folder can be made beneath it. This makes the failure certain whatever
  // rights the test runs with.
  std::ofstream(tmp.Path() / "plain") << "x";
  GetDirectoryInfo(21).SetLocation(CFileSpec(CStr::FromUtf8((tmp.Path() / "plain" / "gone" / "*.SPC").string())));
  EXPECT_FALSE(InstallSPCReportList());
  // One box in total means that the two successful installs before it reported nothing.
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].text, FormatId(1560, CStr::CStrFromId(2323)));
  // The list is asked for anew, since the pointer above was taken before two further installs. A
  // failed install leaves it empty, without the chart sets too.
  EXPECT_EQ(GetSPCDefaultReportList()->GetCount(), 0);
}

}  // namespace
