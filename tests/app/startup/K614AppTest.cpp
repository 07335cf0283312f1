// The application class's wiring: the start-up types of the units at late start-up, close and shut-down,
// the short sub-editors of the simple sample editor, and the batch-report handler of family 2.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FileTypeTable.h"
#include "app/MainFrame.h"
#include "app/settings/OptionKeyTable.h"
#include "app/startup/K614App.h"
#include "app/startup/NoviceSubEditors.h"
#include "app/startup/PictureClipboard.h"
#include "app/StartupServices.h"
#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "conditions/editors/analysis/GasAdsAnalysisCondEditor.h"
#include "conditions/editors/tables/DegasTableEditor.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/ReportDest.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/Clipboard.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/rpo/ROBaseEditor.h"
#include "reports/framework/run/BatchReportHandler.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphWin.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "sample/editors/DegasCondEditor.h"
#include "sample/editors/GasAdsSimpleSampleEditor.h"
#include "sample/editors/NoviceSubEditorFactories.h"
#include "ui/fields/Menu.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

namespace win = platform::win;
namespace fs = std::filesystem;

// The simple sample page with its sub-editors in view.
class CSamplePage : public CGasAdsSimpleSampleEditor {
 public:
  using CGasAdsSimpleSampleEditor::CGasAdsSimpleSampleEditor;
  using CHVEditorBase::RegisteredSubEditors;
};

// Makes the start-up steps callable one at a time, so that a test can run one without the whole
// application start.
class CTestApp : public CK614App {
 public:
  using CK614App::CreateMainFrame;
  using CK614App::LateStartUp;
  using CK614App::SetUpFileSubsystem;
};

// The start-up types of the units, each call one line of the trace.
class CRecordingStartupTypes : public CStartupTypes, public CDegasStartup {
 public:
  // One object stands in for both interfaces. It installs itself for as long as it lives, so
  // leaving its block returns the program to having no instrument subsystems.
  CRecordingStartupTypes() {
    CStartupTypes::Install(this);
    CDegasStartup::Install(this);
  }
  ~CRecordingStartupTypes() override {
    CStartupTypes::Uninstall(this);
    CDegasStartup::Uninstall(this);
  }
  bool PostStartupType(int index, int32_t value) override {
    trace.push_back("post " + std::to_string(index) + " " + std::to_string(value));
    return true;
  }
  void ReleaseStartupType(int index) override { trace.push_back("release " + std::to_string(index)); }
  // An answer of 0 refuses the end of the program. mayEnd starts as false, so a close is refused
  // until the test allows it.
  uint16_t CanEndOperations(uint16_t argument) override {
    trace.push_back("may end " + std::to_string(argument));
    return mayEnd ? 1 : 0;
  }
  void EndInstrumentSystems() override { trace.push_back("end systems"); }
  void StartUnitByIndex(int index) override { trace.push_back("start " + std::to_string(index)); }
  void StartDegasChain() override { trace.push_back("degas chain"); }

  std::vector<std::string> trace;
  bool mayEnd = false;
};

class K614AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::System().Reset();
    ResetUserMessagesForTest();
    InstallFakeLog(record);
  }
  void TearDown() override {
    // The instrument hooks are static on the frame class, so they are emptied to keep one test's
    // hooks from the next.
    CMainFrame::SetInstrumentHooks({});
    ResetUserMessagesForTest();
  }
  std::shared_ptr<SFakeLogRecord> record;
};

TEST_F(K614AppTest, TheUnitsStartupTypesAreAskedAtLateStartUpCloseAndShutDown) {
  {
    CRecordingStartupTypes types;
    CTestApp app;
    app.LateStartUp();
    EXPECT_EQ(types.trace, (std::vector<std::string>{"post 0 1020", "degas chain"}));
    // Cleared so that the second comparison holds only what closing and shutting down add.
    types.trace.clear();
    std::unique_ptr<CMainFrame> frame = app.CreateMainFrame();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->Close());  // refused
    types.mayEnd = true;
    EXPECT_TRUE(frame->Close());
    // The frame is destroyed before the application exits, and the trace is read after both.
    frame.reset();
    app.ExitInstance();
    // Each close asks once, and the refused one has no further effect. After the second answer the
    // systems are ended first and the start-up type is released last.
    EXPECT_EQ(types.trace, (std::vector<std::string>{"may end 0", "may end 0", "end systems", "release 0"}));
  }
  // Without instrument subsystems nothing is posted and the program may always end.
  CTestApp app;
  app.LateStartUp();
  std::unique_ptr<CMainFrame> frame = app.CreateMainFrame();
  EXPECT_TRUE(frame->Close());
  app.ExitInstance();
}

// The notebook's start-up steps, each call one line of the trace.
class CRecordingNotebook : public CNotebookStartup {
 public:
  CRecordingNotebook() { Install(this); }
  ~CRecordingNotebook() override { Uninstall(this); }
  void RegisterNotebookFactory() override { trace.emplace_back("factory"); }
  // The answer comes from listMade, so a test can make this step fail and see whether the load
  // still follows.
  bool BuildNotebookReportList(CFileSubsystem&) override {
    trace.emplace_back("list");
    return listMade;
  }
  bool LoadNotebookFile(CFileSubsystem&, const ReportFactory& factory) override {
    trace.emplace_back("load");
    // Calls the factory it was handed and keeps the result, so that the test can see which report
    // the application makes for type 2. The path names no file.
    made = factory(2, CFileSpec(u"/nonexistent/aldrane.NBK"));
    return true;
  }

  std::vector<std::string> trace;
  bool listMade = true;
  std::unique_ptr<CCoordSubset> made;
};

TEST_F(K614AppTest, TheFileSubsystemSetUpMakesTheNotebookListThenLoadsTheNotebookAndStopsAtARefusal) {
  testsupport::TempFolder folder{"k614-"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  CTestApp app;
  CFileTypeTable files;
  CreateFileManager(u"Aldrane K618");
  // The spc folder does not exist yet, and the set-up has to make it before it can put the report
  // list there.
  GetDirectoryInfoByType(21).SetLocation(CFileSpec(CStr::FromUtf8((folder.Path() / "spc" / "*.SPC").string())));
  EXPECT_TRUE(app.SetUpFileSubsystem(files));     // without a notebook subsystem every step succeeds
  ASSERT_NE(GetSPCDefaultReportList(), nullptr);  // the SPC list comes first, in a folder made for it
  EXPECT_EQ(GetSPCDefaultReportList()->GetCount(), 13);
  {
    CRecordingNotebook notebook;
    EXPECT_TRUE(app.SetUpFileSubsystem(files));
    // This step does not register the notebook's factory, or "factory" would be in the trace as
    // well.
    EXPECT_EQ(notebook.trace, (std::vector<std::string>{"list", "load"}));
    EXPECT_NE(dynamic_cast<CHOAReport*>(notebook.made.get()), nullptr);  // the heat-of-adsorption report
    notebook.trace.clear();
    notebook.listMade = false;
    // A refused list fails the whole set-up, and the notebook file is not loaded.
    EXPECT_FALSE(app.SetUpFileSubsystem(files));
    EXPECT_EQ(notebook.trace, (std::vector<std::string>{"list"}));
  }
  // The report lists and the directory entry are global, and the entry points into a temporary
  // folder, so all three are put back.
  SetDefaultReportList(nullptr);
  SetSPCDefaultReportList(nullptr);
  GetDirectoryInfoByType(21).SetLocation(CFileSpec());
}

// A main frame with its menu over a temporary folder of sample files, the sample documents and the report
// options registered as start-up makes them.
class ShellWiringTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ResetUserMessagesForTest();
    InstallFakeLog(record);
    keys.SetFlag(0, 1);
    CreateFileManager(u"Aldrane K618");
    // The registry is global, so it is emptied before the sample types are registered, and again
    // in TearDown.
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    SetDefaultReportList(std::make_unique<CReportListBase>());
    InstallReportOptionsFactories();
    InstallReportOptionsExportSection();
    steps.Install();
  }
  // Takes back what SetUp and the tests put into global places: the sub-editor factories, the main
  // window, the registry, the report list and the file manager. The window system goes last.
  void TearDown() override {
    for (auto kind : {ENoviceSubEditor::Adsorptive, ENoviceSubEditor::AnalysisConditions,
                      ENoviceSubEditor::DegasStepTable, ENoviceSubEditor::ReportOptions})
      SetNoviceSubEditorFactory(kind, nullptr);
    CMainFrameBase::SetMainWindow(nullptr);
    ClearSubsetTypeRegistry();
    SetDefaultReportList(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  std::string PathOf(const std::string& name) const { return (tmp.Path() / name).string(); }
  CFileSpec Spec(const std::string& name) const { return CFileSpec(CStr::FromUtf8(PathOf(name))); }
  std::unique_ptr<CGasAdsSample> MakeSample(const std::string& name) {
    auto sample = std::make_unique<CGasAdsSample>(Spec(name), kHVIEditing);
    EXPECT_TRUE(sample->HasAllParts());
    // An empty file name saves the sample under the name it was made with, so the file exists on
    // disk afterwards even if the caller drops the returned object.
    EXPECT_TRUE(sample->SaveAsFile(CFileSpec()));
    return sample;
  }

  testsupport::TempFolder tmp{"shellwiring-", "/tmp"};
  // The path is built from tmp and used by defaults, so these three members have to stay in this
  // order.
  fs::path ini = tmp.Path() / "aldrane.ini";
  testsupport::CTestDefaults defaults{ini};
  COptionKeyTable keys;
  std::shared_ptr<SFakeLogRecord> record;
  testsupport::InputScript steps;
};

TEST_F(ShellWiringTest, TheSimpleSampleEditorShowsTheConditionsAndReportChoicesOnceInstalled) {
  std::unique_ptr<CGasAdsSample> sample = MakeSample("a.SMP");
  // The factories have to be in place before the page is constructed, because the page makes its
  // sub-editors from them.
  InstallNoviceSubEditors();
  auto* page = new CSamplePage(CGasAdsSimpleSampleEditor::kSampleTemplateId, sample.get(), nullptr, main);
  CAnlCondNoviceSubEditor* conditions = nullptr;
  CNoviceReportsSubEditor* reports = nullptr;
  // The page knows its sub-editors only by their base class, so each is recognised by a cast.
  for (CSubEditor* sub : page->RegisteredSubEditors()) {
    if (auto* c = dynamic_cast<CAnlCondNoviceSubEditor*>(sub)) conditions = c;
    if (auto* r = dynamic_cast<CNoviceReportsSubEditor*>(sub)) reports = r;
  }
  ASSERT_NE(conditions, nullptr);
  ASSERT_NE(reports, nullptr);
  // Each is bound to its own control of the page.
  ASSERT_NE(conditions->GetCombo(), nullptr);
  EXPECT_EQ(conditions->GetCombo()->GetControlId(), CGasAdsSimpleSampleEditor::kAnalysisConditionsId);
  EXPECT_NE(page->FindFieldById(CGasAdsSimpleSampleEditor::kReportChoiceId), nullptr);
  // The page's window is destroyed while the sample it edits is still alive.
  s.DestroyWindow(page->GetSafeHwnd());
}

TEST_F(ShellWiringTest, TheDegasConditionsEditorShowsTheStepGridOnTheRecordsTableOnceInstalled) {
  auto caps = std::make_shared<CSubsetOptions>();
  // These two flags give the record ramp rate kind 2, which is asserted below because the grid
  // checks depend on it.
  for (uint32_t id : {3072u, 3073u}) caps->SetFlag(id, 1);
  RegisterProductCaps(CStr(u"DegasGrid"), caps);
  SelectCurrentProductCaps(CStr(u"DegasGrid"));
  CDegasCond degas(Spec("a.DEG"), kHVIEditing);
  ASSERT_EQ(degas.GetRampRateKind(), 2);
  // The defaults supply the table's single row, which the grid then shows.
  degas.SetDefaults();
  InstallNoviceSubEditors();
  auto* page = new CDegasCondEditor(degas.GetEditorTemplateId(), &degas, nullptr, main);
  auto* grid = dynamic_cast<CDegasTableEditor*>(page->GetGrid());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetGrid()->GetControlId(), CDegasCondEditor::kGridValueId);
  EXPECT_EQ(grid->GetDataRowCount(), 1);
  EXPECT_EQ(grid->GetGrid()->GetColumnCount(), 4);
  // The add button appends to the record's own table; the rate column edits the degas unit's rate.
  s.SetFocus(s.GetDlgItem(page->GetSafeHwnd(), CDegasCondEditor::kGridValueId));
  s.Click(s.GetDlgItem(page->GetSafeHwnd(), 2160));
  // The record's own table has grown from one entry to two, so the grid works on it directly and
  // not on a copy.
  EXPECT_EQ(degas.GetDegasTable().GetCount(), 2);
  // Rows and columns count from 0, so this edits the rate of the row just added. The value is then
  // read from the entry and through the record's accessor.
  EXPECT_TRUE(grid->CommitCellText(1, 1, CStr(u"2.5")));
  EXPECT_EQ(degas.GetDegasTable().GetEntry(1)->m_degasUnitRate.GetValue(), 2.5);
  EXPECT_EQ(degas.GetRowRampRate(1), 2.5);
  s.DestroyWindow(page->GetSafeHwnd());
  // The product capabilities are global, so they are cleared before another test can depend on
  // them.
  ClearProductCaps();
}

TEST_F(ShellWiringTest, TheBatchReportHandlerExportsTheFilesWithTheOptionsOfItsOwnDialog) {
  CMainFrame frame;
  CMainFrameBase::SetMainWindow(&frame);
  MakeSample("S1.SMP");
  // The export settings are written to the defaults file before the handler is made. The temporary
  // stream closes at the end of the statement, so the file is complete by then.
  std::ofstream(ini) << "[private]\nExportFlags=5\nExportDest=2\nExportType=2\nExportDirectory=" << tmp.Path().string()
                     << "/\n";
  const BatchReportHandler handler = MakeBatchReportHandler(5570, CStr());
  std::u16string caption;
  steps.Then([&](win::Hwnd d) {
    caption = s.GetWindowText(d);
    s.Click(s.GetDlgItem(d, win::IDOK));
  });
  CReportDest destination;
  CExportOptions options;
  options.Unpack(65537);
  // GONE.SMP does not exist. The handler leaves it out and still returns true for the run.
  ASSERT_TRUE(handler({Spec("S1.SMP"), Spec("GONE.SMP")}, destination, options));
  // Handles messages that are still waiting before the exported files are looked for.
  s.DispatchPending();
  EXPECT_EQ(caption, u"Export Reports");
  ASSERT_TRUE(fs::exists(PathOf("S1_Export.XML")));
  // xmllint exits with 0 only if the file parses as well-formed XML, and --noout keeps it from
  // printing the document.
  EXPECT_EQ(testsupport::RunProgram({"xmllint", "--noout", PathOf("S1_Export.XML")}).exitCode, 0);
  EXPECT_FALSE(fs::exists(PathOf("GONE_Export.XML")));
  // Cancelled: nothing more is written, and the handler says so.
  fs::remove(PathOf("S1_Export.XML"));
  steps.Then([&](win::Hwnd) { s.PressKey(win::VK_ESCAPE); });
  EXPECT_FALSE(handler({Spec("S1.SMP")}, destination, options));
  EXPECT_FALSE(fs::exists(PathOf("S1_Export.XML")));
}

// Ctrl+C on a graph of the viewer puts the graph's picture on the clipboard, in place of what it held.
TEST_F(ShellWiringTest, ACopiedGraphPictureLandsOnTheClipboard) {
  InstallPictureClipboard();
  // Text is put there first, so that its absence later shows that the picture replaced the old
  // content and was not added to it.
  platform::win::clipboard::SetText(u"before");
  CReportGraphData graph;
  graph.AddAxis(SReportGraphAxis::kBottom, 1, u"x");
  graph.AddAxis(SReportGraphAxis::kLeft, 2, u"y");
  SReportCurve* curve = graph.AddCurve(u"c", 1, 2);
  for (int i = 0; i <= 4; ++i) curve->AddPoint(i, i * i);
  graph.SetRect(SItemRect{0, 0, 299, 199}, false);
  CReportGraphWin window;
  ASSERT_TRUE(window.CreateItemWindow(&graph, main));
  // The modifier state is set before the key-up is sent and taken back after it, so that Ctrl does
  // not stay down for later input.
  s.SetModifiers(win::kCtrl);
  s.SendMessage(window.GetHwnd(), win::WM_KEYUP, 'C', 0);
  s.SetModifiers(0);
  // The sink installed at the start is static on the window class, so it is emptied once the copy
  // has been made.
  CReportGraphWin::SetPictureSink({});
  EXPECT_FALSE(platform::win::clipboard::HasText());
  const auto picture = platform::win::clipboard::GetImage();
  ASSERT_TRUE(picture);
  // The picture has the size of the window's client area in both directions.
  const win::Rect client = s.GetClientRect(window.GetHwnd());
  EXPECT_EQ(picture->Width(), client.Width());
  EXPECT_EQ(picture->Height(), client.Height());
  // The curve and axes are drawn on the white ground.
  const auto& pixels = picture->Pixels();
  // Counts the pure white pixels. If they made up the whole picture, nothing would have been
  // drawn. The size is cast because count returns a signed number.
  EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0xFFFFFFFFu), static_cast<std::ptrdiff_t>(pixels.size()));
  platform::win::clipboard::Clear();
}

}  // namespace
