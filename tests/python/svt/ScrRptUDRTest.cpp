// The service-test user report item: its record as made by Python's struct, the copy the report list
// makes, a report built on the build's worker program from two data lists and a log, its header block
// and its dialog headless.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/PyWorkerPath.h"
#include "common/ScopedEnv.h"
#include "common/TempFolder.h"
#include "foundation/text/Format.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "python/engine/PyEngine.h"
#include "python/library/ScriptTrust.h"
#include "python/svt/ScrRptUDR.h"
#include "python/svt/ScrUDRDialog.h"
#include "reports/framework/run/Report.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/log/SampleLog.h"
#include "sample/PythonFixture.h"
#include "scripts/library/ScrDataList.h"
#include "scripts/reports/UDRItemSeam.h"
#include "scripts/ScriptVariableTable.h"
#include "ui/dialogs/PostErrorDlg.h"

namespace win = platform::win;

namespace {

// Python helpers that pack the stored forms, little-endian and without padding. A string is the
// byte 0xE0, a 16-bit 1, a 32-bit byte length and UTF-16 text with its terminator: "Pump" takes 8
// bytes plus 2, so its length is 10. An empty string has length 0 and no terminator. A part is the
// byte 1, its selected flag, its script id and its title.
constexpr const char* kForms = R"(
def cstr(t):
    b = t.encode('utf-16le')
    return bytes([0xE0]) + struct.pack('<HI', 1, len(b) + 2 if t else 0) + (b + b'\0\0' if t else b'')
def config(selected, ident, title):
    return bytes([1]) + struct.pack('<iI', selected, ident) + cstr(title)
)";

// Version v of the item: name "Pump", disabled, parts 1 and 3 on scripts 2 and 4, a library of count scripts.
std::string StoredItem(int version, const std::string& count = "2") {
  // The count is pasted in as Python source, so it can be written in hex, and it does not alter
  // the two scripts that follow. That makes a record whose count disagrees with its content. The 5
  // after the count is the library's next free id.
  return sampletest::PythonBytes(std::string(kForms) + "out += bytes([" + std::to_string(version) +
                                 R"(]) + cstr('Pump') + bytes([0])
for c in ((0, 0, 'A'), (1, 2, 'B'), (0, 0, 'C'), (1, 4, 'D'), (0, 0, 'E')):
    out += config(*c)
out += bytes([2]) + struct.pack('<II', )" +
                                 count + R"(, 5)
for ident, name, text in ((2, 'a', 'print(1)'), (4, 'b', 'pass')):
    out += struct.pack('<I', ident) + cstr(name) + cstr(text) + struct.pack('<I', 0)
)");
}

// Each call reads from the start of a fresh stream, so nothing is left over from an earlier
// record.
bool ReadInto(CScrRptUDR& item, const std::string& bytes) {
  std::istringstream in(bytes);
  return item.Read(in);
}

}  // namespace

TEST(ScrRptUDR, RecordReadsAndWritesTheLayoutAndRefusesNewerOrOverlongOnes) {
  const std::string v1 = StoredItem(1);
  // Stops here if the Python helper gave no bytes, as the comparisons below would then say nothing
  // about the layout.
  ASSERT_FALSE(v1.empty());
  CScrRptUDR item(1);
  ASSERT_TRUE(ReadInto(item, v1));
  EXPECT_EQ(item.GetName(), CStr(u"Pump"));
  EXPECT_FALSE(item.IsEnabled());
  // Parts are counted from 0, so index 1 is the one titled "B", which is selected and runs script
  // 2.
  EXPECT_EQ(item.GetConfig(1)->selected, 1);
  EXPECT_EQ(item.GetConfig(3)->scriptId, 4u);
  EXPECT_EQ(item.GetConfig(4)->title, CStr(u"E"));
  EXPECT_EQ(item.GetState().library->GetScriptText(2), CStr(u"print(1)"));
  std::ostringstream out;
  item.Write(out);
  // Writing must give back the very bytes that were read, which covers fields the checks above do
  // not look at.
  EXPECT_EQ(out.str(), v1);

  // The three records have a newer version byte, a script count far beyond the content, and a last
  // field cut short: the final script ends in a 32-bit number, of which one byte is left.
  for (const std::string& bad : {StoredItem(2), StoredItem(1, "0xFFFFFFFF"), v1.substr(0, v1.size() - 3)}) {
    CScrRptUDR refused(1);
    EXPECT_FALSE(ReadInto(refused, bad));
  }
}

// MakeItem has to copy deeply, as two items sharing a library would change each other's scripts.
TEST(ScrRptUDR, AMadeItemRunsTheSameScriptsFromALibraryOfItsOwn) {
  CScrRptUDR item(1);
  ASSERT_TRUE(ReadInto(item, StoredItem(1)));
  // The record made above has no field for this flag, so it is set by hand to a value the copy can
  // be checked for.
  item.GetConfig(1)->includeOverlays = 1;
  std::unique_ptr<CScrRpt> made = item.MakeItem();
  auto* copy = dynamic_cast<CScrRptUDR*>(made.get());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetVariant(), 1);
  EXPECT_EQ(copy->GetName(), CStr(u"Pump"));
  EXPECT_FALSE(copy->IsEnabled());
  EXPECT_EQ(copy->GetConfig(1)->includeOverlays, 1);
  // The id is looked up in the copy's own library, which shows that ids and scripts still belong
  // together after copying.
  EXPECT_EQ(copy->GetState().library->GetScriptText(copy->GetConfig(3)->scriptId), CStr(u"pass"));
  // The counter is copied too; starting again from a lower number could give a new script an id
  // already in use.
  EXPECT_EQ(copy->GetState().library->GetNextId(), 5u);
  // The copy is changed in both ways, an edited text and an added script, and the original must
  // show neither.
  copy->GetState().library->SetScriptText(2, CStr(u"print(2)"));
  copy->GetState().library->AddScript(CStr(u"c"), CStr(u"pass"));
  EXPECT_EQ(item.GetState().library->GetScriptText(2), CStr(u"print(1)"));
  EXPECT_EQ(item.GetState().library->GetScriptCount(), 2u);
}

TEST(ScrRptUDR, TheReportListMakesTheItemThroughTheInstalledMaker) {
  // Before anything is installed the factory has no way to make this kind and returns null. The
  // maker is shared by the whole process, so this holds only if no earlier test left one behind.
  EXPECT_EQ(MakeServiceTestReportItem(CScrRpt::kUserReport, 1), nullptr);
  InstallScrRptUDR();
  std::unique_ptr<CScrRpt> item = MakeServiceTestReportItem(CScrRpt::kUserReport, 1);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetReportKind(), 3);
  EXPECT_EQ(dynamic_cast<CScrRptUDR&>(*item).GetVariant(), 1);
  // The installed maker serves the user report kind alone and does not answer for other kinds.
  EXPECT_EQ(MakeServiceTestReportItem(CScrRpt::kLog, 1), nullptr);
  // Takes the maker out again, so the null expected at the top also holds for a later run in the
  // same process.
  CScrRptUDRMaker::Install(nullptr);
}

namespace {

// A report that serves as the error list of a build; the overrides are there because the base
// class asks for them.
class CErrors : public CReport {
 public:
  CStr GetTypeKey() const override { return u"svt"; }
  CStr GetDisplayName() const override { return u"svt"; }
  uint16_t GetPartCount() const override { return 0; }
};

// Builds the item against a real Python worker, with two data lists and their values in place of a
// finished service test.
class ScrRptUDRBuild : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    // Installed once the base class is set up, and taken out by TearDown before that class is torn
    // down.
    CPyManager::Install(&engine);
    CScrVariableTable& table = GetScriptVariableTable(1);
    // The variable table outlives the fixture, so it is filled by the first test to come here and
    // found full by the others. Adding the variables again would give duplicates.
    if (table.GetVariableCount() == 0) {
      // The script in the first build test shows what these become: name and unit from the two
      // string ids, and the format "%8.2f" from 8, 2 and 0. The rate variable's 9, 3 and 1 give
      // "%9.3e".
      SScriptVariableRef pressure{3062, 3064, 8, 2, 0, CStr(u"p1")};
      SScriptVariableRef rate{3063, 3065, 9, 3, 1, CStr(u"rate")};
      table.AddVariables({pressure, rate});
    }
    // A list names its variables by index, so Leak holds p1 and rate, and Idle p1 alone.
    lists.AddEntry(u"Leak", {0, 1});
    lists.AddEntry(u"Idle", {0});
    // Tables go with the lists by position: times first, then one row of values for each variable.
    // The floats are exact in binary, which lets the script compare them with == after they become
    // doubles. Idle's table below has a value but no times.
    values.AddTable({{0.0, 1.5}, {{2.5f, 3.25f}, {0.5f, 0.125f}}});
    values.AddTable({{}, {{1.0f}}});
  }
  void TearDown() override {
    // The engine is a member and is destroyed after TearDown, so the installed pointer has to be
    // cleared before then.
    CPyManager::Install(nullptr);
    MainWindowTest::TearDown();
  }
  // The script runs in part; trusted as if the user had run it before.
  void Choose(int part, const char* script) {
    const CStr text = CStr::FromUtf8(script);
    // Trust has to be given for the exact text before the build. A failed ASSERT leaves this
    // helper alone, and the calling test goes on with the part not chosen.
    ASSERT_TRUE(TrustScript(text));
    const uint32_t id = item.GetState().library->AddScript(u"s", text);
    // A part runs when it is both selected and given the id of a script in the library.
    item.GetConfig(part)->selected = 1;
    item.GetConfig(part)->scriptId = id;
  }
  // Hands the build the fixture's own objects by pointer, so a test can fill the log or choose
  // scripts up to the moment of the call.
  CReportDataItemBase* Build() {
    SScrRptBuildArgs args;
    args.page = page;
    args.dataLists = &lists;
    args.values = &values;
    args.log = &log;
    args.errors = &errors;
    return item.BuildReport(args);
  }
  // Counts error windows by the handler behind each top-level window, so windows of other kinds do
  // not matter.
  int ErrorWindows() {
    int windows = 0;
    for (win::Hwnd w : s.TopLevelWindows())
      if (s.FindHandler<CHVPostErrorDlg>(w)) ++windows;
    return windows;
  }

  // Members are constructed in this order: the folder, then the environment variable that points
  // to it, then the engine. Moving the engine up would let it start with the user's own
  // configuration folder.
  testsupport::TempFolder tmp{"svtudr-", "/tmp"};
  testsupport::ScopedEnv config{"XDG_CONFIG_HOME", tmp.Path().string()};
  CPyEngine engine{testsupport::PythonWorkerOptions()};
  CScrRptUDR item{1};
  CScrDataList lists;
  CScrCollectedData values;
  std::vector<CSampleLogItem> log;
  CErrors errors;
  CReportModel model;
  CReportPageData* page = model.AddPage(CStr(u"Page"));
};

}  // namespace

TEST_F(ScrRptUDRBuild, PartsOneAndThreeRunOneErrorWindowAndTheGraphsFollowEachOther) {
  if (!engine.HasScipyAndNumpy()) GTEST_SKIP() << "NumPy or SciPy missing";
  // Part 1 fails while part 3 is sound, so the test shows that a failing script does not keep
  // later parts from running.
  Choose(1, "import hvl\nraise ValueError('broken part')\n");
  // The list without times is left out; the empty log is an empty list.
  Choose(3, R"(import hvl
d = hvl.get_service_test_data()
assert d == {'Leak': {'time': [0.0, 1.5], 'var': {
    'p1': {'value': [2.5, 3.25], 'name': 'User Report', 'format': '%8.2f', 'unit': 'Title'},
    'rate': {'value': [0.5, 0.125], 'name': 'Part %d : ', 'format': '%9.3e', 'unit': 'Script'}}}}, d
assert hvl.get_service_test_log() == []
v = d['Leak']
hvl.graph('First', 't', 'p').add('p1', v['time'], v['var']['p1']['value'])
hvl.graph('Second', 't', 'rate').add('rate', v['time'], v['var']['rate']['value'])
)");
  Build();
  EXPECT_EQ(ErrorWindows(), 1);
  // The failure reaches both the window and the error list, once each.
  ASSERT_EQ(errors.GetErrors().size(), 1u);
  EXPECT_NE(errors.GetErrors()[0].ToUtf8().find("broken part"), std::string::npos) << errors.GetErrors()[0].ToUtf8();
  // The two graphs of part 3 are the page's whole content; the failed part has placed no item of
  // its own.
  ASSERT_EQ(page->GetItems().size(), 2u);
  auto* first = dynamic_cast<CReportGraphData*>(page->GetItems()[0].get());
  auto* second = dynamic_cast<CReportGraphData*>(page->GetItems()[1].get());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetTitle().GetText().ToUtf8(), "User Report : First");
  EXPECT_EQ(first->GetRect().bottom, 650);
  // The second graph hangs on the first, with the same 650 and 630 as when results are emitted
  // without a build.
  EXPECT_EQ(second->GetAnchor(), first);
  EXPECT_EQ(second->GetRect().bottom, 630);
}

TEST_F(ScrRptUDRBuild, TheLogIsHandedInOrderAndNoResultIsSaid) {
  if (!engine.HasScipyAndNumpy()) GTEST_SKIP() << "NumPy or SciPy missing";
  CDateTime when;
  // 86400 seconds is one day, and the script sees that same number. Both entries share the time,
  // so their order can come only from the log and not from sorting.
  when.SetFromTime64(86400);
  log.emplace_back(when, CStr(u"started"));
  log.emplace_back(when, CStr(u"ended"));
  Choose(0, R"(import hvl
l = hvl.get_service_test_log()
assert l == [(86400, 'started'), (86400, 'ended')], l
)");
  // The script prints and draws nothing, and the build then puts a line of text on the page. If an
  // assertion in the script had failed, the error list would hold its message, which is why it is
  // printed here.
  auto* text = dynamic_cast<CReportTextData*>(Build());
  ASSERT_TRUE(text) << (errors.GetErrors().empty() ? std::string() : errors.GetErrors()[0].ToUtf8());
  EXPECT_TRUE(errors.GetErrors().empty());
  EXPECT_EQ(ErrorWindows(), 0);
  EXPECT_EQ(text->GetText(), FormatId(2201, CStr::CStrFromId(3062)));
  EXPECT_EQ(page->GetItems().size(), 1u);
  // Without recorded data nothing is emitted.
  SScrRptBuildArgs none;
  // Just the page is set, so there are no lists or values to report on. The build returns null and
  // leaves the page as it was.
  none.page = page;
  EXPECT_EQ(item.BuildReport(none), nullptr);
  EXPECT_EQ(page->GetItems().size(), 1u);
}

TEST_F(ScrRptUDRBuild, AScriptNotRunUnderThisAccountRunsNoneUnasked) {
  if (!engine.HasScipyAndNumpy()) GTEST_SKIP() << "NumPy or SciPy missing";
  // The script goes into the library directly and not through Choose, so its text was never
  // trusted. It would draw a graph if it ran, which makes a text item the sign that it did not.
  const uint32_t id = item.GetState().library->AddScript(u"s", u"import hvl\nhvl.graph('G').add('a', [0], [1])\n");
  item.GetConfig(0)->selected = 1;
  item.GetConfig(0)->scriptId = id;
  auto* text = dynamic_cast<CReportTextData*>(Build());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetText(), FormatId(2201, CStr::CStrFromId(3062)));
  EXPECT_EQ(errors.GetErrors().size(), 1u) << "the reason is in the report's error list";
}

// Covers the header table first and then the dialog, with one item in which part 2 is complete and
// part 4 points to a script that does not exist.
TEST_F(ScrRptUDRBuild, HeaderBlockListsTheChosenPartsAndTheDialogEnablesTheirTitles) {
  if (!engine.HasScipyAndNumpy()) GTEST_SKIP() << "NumPy or SciPy missing";
  Choose(2, "pass");
  item.GetConfig(2)->title = u"Leak rate";
  item.GetConfig(4)->selected = 1;
  item.GetConfig(4)->scriptId = 99;  // not in the library
  auto* table = dynamic_cast<CReportTableData*>(item.AddHeaderLines(*page, nullptr));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetTitleText(), CStr(u"User report: User Report"));
  ASSERT_EQ(table->GetColumnCount(), 2u);
  std::vector<std::string> rows;
  for (size_t row = 0; row < table->GetColumn(0)->GetData()->GetCount(); ++row)
    rows.push_back(table->GetColumn(0)->GetCellText(row).ToUtf8() + "=" +
                   table->GetColumn(1)->GetCellText(row).ToUtf8());
  // A row pairs a part's title with the name of its script, after a first row for the enabled
  // state. Part 4 is selected but gets no row, as id 99 finds no script.
  EXPECT_EQ(rows, (std::vector<std::string>{"Enabled=Yes", "Leak rate=s"}));
  ASSERT_EQ(page->GetItems().size(), 1u);

  // Added after the header was checked, to give the dialog's lists a second script to choose.
  const uint32_t other = item.GetState().library->AddScript(u"t", u"pass");
  testsupport::InputScript script;
  // The steps run while Edit has the dialog open, with d as its window, so they must be installed
  // before Edit is called.
  script.Then([&](win::Hwnd d) {
    // The title fields have consecutive ids in part order. Part 4 counts as having no script, so
    // its field is disabled like those of the parts never chosen.
    for (int part = 0; part < kUDRPartCount; ++part)
      EXPECT_EQ(s.IsWindowEnabled(s.GetDlgItem(d, NScr::CUDRDialog::kFirstTitleId + part)), part == 2) << part;
    // Item 2 of part 0's combo is the second script.
    win::combobox::ChooseItem(s.GetDlgItem(d, NScr::CUDRDialog::kFirstComboId), 2);
    // Lets the dialog handle the new choice, which is what enables the title field, before its
    // state is read.
    s.DispatchPending();
    EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(d, NScr::CUDRDialog::kFirstTitleId)));
    s.SendMessage(d, win::WM_COMMAND, win::IDOK, 0);
  });
  script.Install();
  EXPECT_TRUE(item.Edit(main));
  // OK carries the choice into the item as a script id, not as the position in the list.
  EXPECT_EQ(item.GetConfig(0)->scriptId, other);
  EXPECT_EQ(item.GetConfig(0)->selected, 1);
  EXPECT_EQ(item.GetConfig(4)->selected, 0) << "a part whose script is gone has none";

  // Cancel keeps the item as it was, library included.
  testsupport::InputScript cancel;
  // Changes part 1 this time, which has had no script so far, so any change that slipped through
  // would show.
  cancel.Then([&](win::Hwnd d) {
    win::combobox::ChooseItem(s.GetDlgItem(d, NScr::CUDRDialog::kFirstComboId + 1), 2);
    s.DispatchPending();
    s.SendMessage(d, win::WM_COMMAND, win::IDCANCEL, 0);
  });
  cancel.Install();
  // Edit returns false after Cancel, and the choice made in the dialog is given up.
  EXPECT_FALSE(item.Edit(main));
  EXPECT_EQ(item.GetConfig(1)->selected, 0);
}
