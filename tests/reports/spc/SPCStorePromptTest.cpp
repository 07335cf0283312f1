// The store prompt of an SPC options file: the settings keys decide or the question asks, the answer is
// kept in the settings file (read back by configparser) and only kept records reach the file; and a
// save of more records than the file's count holds is refused with its message.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/SPCRecordIO.h"

namespace {

namespace win = platform::win;
using spctest::SpcTypes;

// Each test starts with a new file manager, a cleared subset registry and a fake log whose record
// the tests can read. TearDown undoes this shared state before the base class closes down, so
// nothing carries over into the next test.
class SPCStorePromptTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    ResetUserMessagesForTest();
    InstallFakeLog(record);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    SetSPCDefaultReportList(SpcTypes());
    InstallSPCOptions();
    steps.Install();
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    SetSPCDefaultReportList(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((tmp.Path() / name).string())); }
  std::unique_ptr<CGasLibSPCOpt> Options(const std::string& name) {
    return std::make_unique<CGasLibSPCOpt>(Path(name), kHVIEditing, GetSPCDefaultReportList());
  }
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the options look at it. Opening truncates the file: an empty text wipes the keys left
  // by the case before.
  void WriteSettings(const std::string& text) { std::ofstream(tmp.Path() / "aldrane.ini") << text; }
  // "AskAboutSPCWrite WriteSPCRecalc" as configparser reads them ("-" for a missing key).
  std::string Keys() {
    // Setting optionxform to str keeps the capitals of the keys, which configparser would
    // otherwise turn to lower case. The fallback also covers a file without the public section, so
    // empty settings give "- -".
    const std::string script =
        "import configparser,sys\n"
        "c=configparser.ConfigParser(); c.optionxform=str; c.read(sys.argv[1])\n"
        "print(' '.join(c.get('public',k,fallback='-') for k in ('AskAboutSPCWrite','WriteSPCRecalc')))\n";
    const auto result =
        testsupport::RunProgram({testsupport::kSystemPython, "-c", script, (tmp.Path() / "aldrane.ini").string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output.substr(0, result.output.find('\n'));
  }

  // Declared before defaults, whose initialiser needs the folder's path. Members are destroyed in
  // reverse order, so the folder outlives defaults.
  testsupport::TempFolder tmp{"spcprompt-", "/tmp"};
  testsupport::CTestDefaults defaults{tmp.Path() / "aldrane.ini"};
  testsupport::InputScript steps;
  std::shared_ptr<SFakeLogRecord> record;
};

TEST_F(SPCStorePromptTest, TheSettingsOrTheAnswerDecideWhetherCollectedRecordsAreStored) {
  enum EAnswer { kNotAsked, kKeep, kKeepAndTick, kDrop, kDropAndTick };
  struct SCase {
    const char* settings;
    bool recollect;
    EAnswer answer;
    bool kept;
    const char* keys;  // after the save
  };
  // Ticking turns the ask key to 0 and the answer sets the write key: keep with a tick gives "0
  // 1", a plain drop "1 0". An ask key of 2 stores without a question and leaves the write key
  // absent.
  const SCase cases[] = {
      {"", false, kKeep, true, "1 1"},
      {"", false, kKeepAndTick, true, "0 1"},
      {"", false, kDrop, false, "1 0"},
      {"", false, kDropAndTick, false, "0 0"},
      {"[public]\nAskAboutSPCWrite=0\nWriteSPCRecalc=0\n", false, kNotAsked, false, "0 0"},
      {"[public]\nAskAboutSPCWrite=0\nWriteSPCRecalc=1\n", false, kNotAsked, true, "0 1"},
      {"[public]\nAskAboutSPCWrite=2\n", false, kNotAsked, true, "2 -"},
      // With the recollect switch on nothing is asked and nothing stored.
      {"", true, kNotAsked, false, "- -"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + std::to_string(c.answer));
    WriteSettings(c.settings);
    // A file left by the previous case would supply its two records and make a dropped save look
    // kept.
    std::filesystem::remove(tmp.Path() / "a.SPC");
    auto options = Options("a.SPC");
    ASSERT_TRUE(spctest::ReadRecord(*options, spctest::ReadFixture("spcopt_v4.bin")));
    options->SetRecollect(c.recollect);
    bool asked = false;
    // The step is queued only when a question is due. SaveAsFile below runs it, so the locals it
    // captures by reference are still alive. A step that no box took would show in steps.Empty().
    if (c.answer != kNotAsked)
      steps.Then([&](win::Hwnd box) {
        asked = true;
        const bool tick = c.answer == kKeepAndTick || c.answer == kDropAndTick;
        if (tick) s.SendMessage(s.GetDlgItem(box, CSPCSaveMessageBox::kDoNotAskId), win::BM_CLICK, 0, 0);
        const bool keep = c.answer == kKeep || c.answer == kKeepAndTick;
        s.SendMessage(box, win::WM_COMMAND, keep ? win::IDOK : win::IDCANCEL, 0);
      });
    ASSERT_TRUE(options->SaveAsFile(CFileSpec()));
    EXPECT_EQ(asked, c.answer != kNotAsked);
    EXPECT_TRUE(steps.Empty());
    EXPECT_EQ(Keys(), c.keys);
    // The writer is released first; the count then comes from a new object that knows nothing but
    // the file.
    options.reset();
    EXPECT_EQ(Options("a.SPC")->GetCollectedData().GetCount(), c.kept ? 2u : 0u);
  }
}

TEST_F(SPCStorePromptTest, MoreRecordsThanTheCountHoldsAreRefusedAndKept) {
  WriteSettings("[public]\nAskAboutSPCWrite=0\nWriteSPCRecalc=1\n");
  auto options = Options("big.SPC");
  // With recollect on, nothing would be stored, as the last case of the test above shows, and the
  // record count would not matter.
  options->SetRecollect(false);
  CSPCAllData& data = options->GetCollectedData();
  // The bound is inclusive, so one record too many goes in: numbers 0 to 65535 make 65536, each
  // under its own file name.
  for (size_t i = 0; i <= CSPCAllData::kMaxStoredRecords; ++i)
    data.Insert(std::make_shared<CSPCData>(CFileSpec(CStr::FromUtf8("/d/s" + std::to_string(i) + ".SMP"))));
  data.SortByTime();
  EXPECT_FALSE(options->SaveAsFile(CFileSpec()));
  EXPECT_EQ(data.GetCount(), 65536u);
  EXPECT_FALSE(std::filesystem::exists(tmp.Path() / "big.SPC"));
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].text, FormatId(3747, CStr(u"65536")));
}

}  // namespace
