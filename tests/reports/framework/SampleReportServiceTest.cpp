// The report request of a sample file: the refusals and their messages, the report window's title and
// the export file of a file destination, and the report options asked first.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ReportDest.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/rpo/ROBaseEditor.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "reports/framework/run/SampleReportRunner.h"
#include "reports/framework/run/SampleReportService.h"
#include "reports/framework/StandInReportTypes.h"
#include "sample/document/GasAdsSample.h"

namespace {

using frameworktest::MakeStandInList;

class SampleReportServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    // InstallFakeLog also fills m_record, the record that Shown reads and the tests clear between
    // cases.
    m_log = InstallFakeLog(m_record);
    m_keys.SetFlag(0, 1);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    // The default list has to be in place before a sample is made, as MakeSample selects report
    // 102 in the options of its sample.
    SetDefaultReportList(MakeStandInList({{102, 313, 0, 1, true, u"Isotherm"}}));
    testsupport::CreateMainWindow();
    InstallReportFramework();
  }
  void TearDown() override {
    // Report windows are closed and the waiting messages handled first, while the runner, the
    // report list and the file manager still exist.
    CloseAllReportWindows();
    platform::win::System().DispatchPending();
    // The editor is a static hook that may hold references to a test's local variables, so it must
    // not outlive the test.
    CSampleReportService::SetOptionsEditor(nullptr);
    SetSampleReportOpener(nullptr);
    CReportRunner::Uninstall(CReportRunner::Get());
    ClearSubsetTypeRegistry();
    SetDefaultReportList(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }

  // Writes a sample of three points to disk and returns its path. The document is closed on
  // return, so a report request has to open the file itself. The checks around the save show that
  // a report becomes possible once the file exists, with or without a selected report.
  CFileSpec MakeSample(const std::string& name, uint16_t status, bool selectIsotherm) {
    const CFileSpec path = Path(name);
    CGasAdsSample sample(path, kHVIEditing);
    EXPECT_TRUE(sample.HasAllParts());
    EXPECT_FALSE(sample.CanShowReport());  // nothing on disk yet
    CGasCollPressTable& table = sample.GetCollectedData()->GetPressureTable();
    // Absolute pressures are the relative ones times 760, so 0.1 gives 76, and the quantities are
    // 100 times the relative pressure.
    table.SetPointsFromArrays({76.0, 152.0, 380.0}, {0.1, 0.2, 0.5}, {10.0, 20.0, 50.0}, {0.0, 0.0, 0.0}, 3);
    if (selectIsotherm) dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions())->SelectReport(102);
    sample.SetStatus(status);
    // The default file spec saves under the path the sample was created with, the one returned
    // below.
    EXPECT_TRUE(sample.SaveAsFile(CFileSpec()));
    EXPECT_TRUE(sample.CanShowReport());
    return path;
  }
  // The texts of the pop-up messages, then of the message boxes shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const SMessageItem& item : m_record->added)
      if (item.kind == kMessagePopup) texts.push_back(item.text.ToUtf8());
    for (const SMessageItem& item : m_record->boxes) texts.push_back(item.text.ToUtf8());
    return texts;
  }
  static std::string OnlyFrameTitle() {
    const auto& frames = CReportModelFrame::GetOpenFrames();
    // With no window or several, the count is returned in place of a title, such as "(0 frames)",
    // so a failed comparison says what was open.
    if (frames.size() != 1) return "(" + std::to_string(frames.size()) + " frames)";
    return CStr(platform::win::System().GetWindowText((*frames.begin())->GetSafeHwnd())).ToUtf8();
  }

  testsupport::TempFolder m_tmp{"samplereport-", "/tmp"};
  COptionKeyTable m_keys;
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
};

TEST_F(SampleReportServiceTest, RefusedRequestsSayWhyAndOpenNoWindow) {
  {
    // A file with the right extension but foreign content; it is refused with the same message
    // 2203 as a file that does not exist.
    std::ofstream text(Path("NOTES.SMP").GetFullPath().ToUtf8());
    text << "not a sample file\n";
  }
  const CFileSpec unselected = MakeSample("NONE.SMP", kSampleComplete, false);
  const CFileSpec selected = MakeSample("S1.SMP", kSampleComplete, true);
  int asked = 0;
  // The comma expression counts the call and then answers false, which stands for cancelled
  // options.
  CSampleReportService::SetOptionsEditor([&](CCoordSubset&) { return ++asked, false; });
  // An empty `message` means that nothing at all may be shown.
  struct SCase {
    CFileSpec file;
    bool secured;
    int askOptions;
    std::string message;
  };
  // The refusals name the file by its short name, while message 1568 carries the full path. The
  // last case is the one with `askOptions` set, so it alone reaches the editor.
  const SCase cases[] = {
      {Path("NOTES.SMP"), false, 0, FormatId(2203, CStr(u"NOTES.SMP")).ToUtf8()},
      {Path("MISSING.SMP"), false, 0, FormatId(2203, CStr(u"MISSING.SMP")).ToUtf8()},
      {unselected, false, 0, FormatId(2201, CStr(u"NONE.SMP")).ToUtf8()},
      // In secured mode the run goes on without a selection and makes no pages.
      {unselected, true, 0, FormatId(1568, unselected.GetFullPath()).ToUtf8()},
      // Cancelled options: nothing more.
      {selected, false, 1, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.file.GetFullPath().ToUtf8());
    // The record gathers messages across cases, so it is emptied before each request; otherwise
    // the exact comparison below would also see the earlier ones.
    m_record->added.clear();
    m_record->boxes.clear();
    m_keys.SetFlag(COptionKeyNotify::kSecuredMode, c.secured ? 1 : 0);
    CPreviewDest dest;
    OpenSampleForReport(c.file, dest, c.askOptions);
    EXPECT_TRUE(CReportModelFrame::GetOpenFrames().empty());
    EXPECT_EQ(Shown(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
  // One call in total: the first four cases pass 0 for the options and must not ask.
  EXPECT_EQ(asked, 1);
}

TEST_F(SampleReportServiceTest, PreviewIsTitledFinalOrPreliminary) {
  const CFileSpec complete = MakeSample("DONE.SMP", kSampleComplete, true);
  const CFileSpec running = MakeSample("RUN.SMP", kSampleAnalysing, true);
  const std::string final = CStr::CStrFromId(2656).ToUtf8();
  const std::string preliminary = CStr::CStrFromId(2657).ToUtf8();
  struct SCase {
    CFileSpec file;
    bool secured;
    std::string title;
  };
  // The title is a prefix and the path shortened to 54 characters. The preliminary prefix needs
  // both conditions, secured mode and a sample still being analysed; outside secured mode the same
  // running sample is titled final.
  const SCase cases[] = {
      {complete, false, final + complete.GetCompactPath(54).ToUtf8()},
      {running, false, final + running.GetCompactPath(54).ToUtf8()},
      {complete, true, final + complete.GetCompactPath(54).ToUtf8()},
      {running, true, preliminary + running.GetCompactPath(54).ToUtf8()},
  };
  for (const SCase& c : cases) {
    m_keys.SetFlag(COptionKeyNotify::kSecuredMode, c.secured ? 1 : 0);
    CPreviewDest dest;
    OpenSampleForReport(c.file, dest, 0);
    EXPECT_EQ(OnlyFrameTitle(), c.title);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    // The window has to be gone before the next case, since OnlyFrameTitle accepts exactly one
    // open frame.
    CloseAllReportWindows();
    platform::win::System().DispatchPending();
  }
}

TEST_F(SampleReportServiceTest, FileDestinationWritesTheReportUnderTheSampleName) {
  // Saved without a selected report, which alone would be refused with message 2201. A written
  // file therefore proves that the run used the selection made by the options editor below.
  const CFileSpec sample = MakeSample("S1.SMP", kSampleComplete, false);
  // The options asked first select the isotherm report, which the run then makes.
  CSampleReportService::SetOptionsEditor([](CCoordSubset& subset) {
    // The service passes the opened document itself, so the selection acts on the sample that is
    // about to be reported. The reference cast throws if the subset is of another type.
    auto* options = dynamic_cast<CGasAdsReportOpt*>(dynamic_cast<CGasAdsSample&>(subset).GetReportOptions());
    options->SelectReport(102);
    // True lets the run go on; false would end it silently, as in the test of the refusals.
    return true;
  });
  CReportDest dest;
  dest.SetKind(kDestFile);
  dest.SetFileType(4);
  // The wildcard gives just the folder; the name comes from the sample. S1.SMP becomes S1, then
  // the text of string 3745, then .TXT for file type 4.
  dest.SetFileSpec(Path("out/*.*").GetFullPath());
  std::filesystem::create_directories(m_tmp.Path() / "out");
  OpenSampleForReport(sample, dest, 1);
  // Messages still waiting are handled before the check that no report window is left open.
  platform::win::System().DispatchPending();
  EXPECT_TRUE(CReportModelFrame::GetOpenFrames().empty());
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  const CFileSpec written = Path("out/S1" + CStr::CStrFromId(3745).ToUtf8() + ".TXT");
  EXPECT_TRUE(written.FileExists()) << written.GetFullPath().ToUtf8();
}

// The report options asked first: the options editor inside a dialog; OK answers true, Escape false.
TEST_F(SampleReportServiceTest, OptionsDialogHoldsTheOptionsEditor) {
  CGasAdsSample sample(Path("ASK.SMP"), kHVIEditing);
  ASSERT_TRUE(sample.HasAllParts());
  platform::win::WindowSystem& s = platform::win::System();
  testsupport::InputScript steps;
  steps.Install();
  for (const bool ok : {true, false}) {
    // The step is queued before the dialog opens, because RunReportOptionsDialog does not return
    // until the dialog closes.
    steps.Then([&](platform::win::Hwnd dialog) {
      // The editor is a child window of the dialog and carries its template id as control id; the
      // list of report types is in turn a child of the editor.
      const platform::win::Hwnd editor = s.GetDlgItem(dialog, static_cast<int>(kReportOptionsEditorTemplateId));
      ASSERT_NE(editor, platform::win::kNoWindow);
      EXPECT_NE(s.GetDlgItem(editor, CROBaseEditor::kTypeList), platform::win::kNoWindow);
      s.PressKey(ok ? platform::win::VK_RETURN : platform::win::VK_ESCAPE);
    });
    EXPECT_EQ(RunReportOptionsDialog(*sample.GetReportOptions(), platform::win::kNoWindow), ok);
    // An empty script proves that the step ran; otherwise the checks inside it could be skipped
    // unnoticed.
    EXPECT_TRUE(steps.Empty());
  }
}

}  // namespace
