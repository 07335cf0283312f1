/*
 * Checks how export options travel between a profile file, the options object, the report
 * destination and the options dialog. The fixture points the defaults at an ini file in a
 * temporary folder; a test writes that file, runs Load, Save or the dialog, then compares the
 * objects and the file. Dialog steps are queued before the dialog starts, because that call
 * returns only once a step has closed it. The remembered export kind and the window system outlive
 * a single test, so SetUp resets both.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/destinations/ExportOptionsEditor.h"

using namespace platform::win;

namespace {

class ExportOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    CExportOptions::SetRememberedExportKind(kDestPreview);
    steps.Install();
  }
  void TearDown() override { s.Reset(); }
  // The unnamed stream closes at the end of the statement, so the text is on disk before the next
  // Load. Opening truncates: keys left out of lines are gone afterwards.
  void WriteIni(const std::string& lines) { std::ofstream(ini) << "[private]\n" << lines; }
  std::string Ini() const {
    std::ifstream in(ini);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int Profile(const char16_t* key) const {
    // Start value and default are both -99, so a missing key cannot pass for a real setting.
    int32_t value = -99;
    CFileSpec(CStr::FromUtf8(ini.string())).GetProfileIntBySection(1, key, value, -99);
    return value;
  }
  Hwnd Ctl(Hwnd dialog, int id) const { return s.GetDlgItem(dialog, id); }
  bool Enabled(Hwnd dialog, int id) const { return s.IsWindowEnabled(Ctl(dialog, id)); }
  // A destination into the temporary folder.
  CReportDest FolderDest() const {
    CReportDest dest;
    dest.SetFileSpec(CStr::FromUtf8(folder.Path().string()) + CStr(u"/*.PDF"));
    return dest;
  }

  WindowSystem& s = System();
  testsupport::TempFolder folder{"exportoptions"};
  // Members are built in declaration order: the folder must exist before its path is used here,
  // and ini before defaults takes it. Destruction runs backwards, so the folder goes after
  // defaults.
  std::filesystem::path ini = folder.Path() / "aldrane.ini";
  testsupport::CTestDefaults defaults{ini};
  testsupport::InputScript steps;
};

TEST_F(ExportOptionsTest, TheProfileKeysAreReadWithTheirRangesAndWrittenBackOnlyWhenValid) {
  // 65571 is 65536 + 35: the high word gives the extra value 1, the low word 35 = 1 + 2 + 32 the
  // three switches that are on.
  WriteIni("ExportFlags=65571\nExportDest=4\nExportDirectory=/data/out\nExportType=2\nExportCopies=10\n");
  CExportOptions options;
  CReportDest dest;
  dest.SetCopies(3);
  options.Load(dest);
  EXPECT_TRUE(options.ShowsHeadings());
  EXPECT_TRUE(options.ShowsSampleLog());
  EXPECT_TRUE(options.ShowsPressureTable());
  EXPECT_FALSE(options.ShowsSetupParts());
  EXPECT_FALSE(options.ShowsCollectedData());
  EXPECT_EQ(options.GetExtra(), 1);
  EXPECT_EQ(dest.GetKind(), 4);  // a stored 4 is read back
  EXPECT_EQ(dest.GetFileSpec().GetFolder(), CStr(u"/data/out/"));
  EXPECT_EQ(dest.GetFileType(), kExportXml);
  EXPECT_EQ(dest.GetCopies(), 3);  // 10 is out of range

  // Kind 4 and copies of 10 are not written; the flags and folder always are.
  WriteIni("ExportDest=1\nExportCopies=2\n");
  dest.SetCopies(10);
  // With the extra value still 1 the flags would be saved as 65571 again; clearing it leaves 35.
  options.m_extra = 0;
  options.Save(dest);
  EXPECT_EQ(Profile(u"ExportFlags"), 35);
  EXPECT_EQ(Profile(u"ExportDest"), 1);
  EXPECT_EQ(Profile(u"ExportCopies"), 2);
  EXPECT_EQ(Profile(u"ExportType"), 2);
  EXPECT_NE(Ini().find("ExportDirectory=/data/out/"), std::string::npos) << Ini();
  EXPECT_EQ(CExportOptions::GetRememberedExportKind(), 4);

  // Out-of-range values keep what the destination had; a missing key gives the remembered kind.
  WriteIni("ExportType=7\nExportCopies=0\n");
  CReportDest other;
  other.SetFileType(kExportTxt);
  other.SetCopies(5);
  options.Load(other);
  EXPECT_EQ(other.GetKind(), 4);
  EXPECT_EQ(other.GetFileType(), kExportTxt);
  EXPECT_EQ(other.GetCopies(), 5);
  EXPECT_EQ(options.Pack(), 35u);  // no "ExportFlags": the current value stays
}

TEST_F(ExportOptionsTest, SelectedFilesAreClassifiedByExtensionIgnoringCase) {
  struct SCase {
    std::vector<const char16_t*> files;
    bool documents, sample, persist;
  };
  // One file of a known type is enough, wherever it stands in the list; a .txt beside it changes
  // nothing. An .anc counts as a document but does not ask for saving, while .Mth and .smp do.
  const SCase cases[] = {
      {{u"/d/a.anc"}, true, false, false},
      {{u"/d/a.Mth", u"/d/b.txt"}, true, false, true},
      {{u"/d/b.txt", u"/d/a.smp"}, true, true, true},
      {{u"/d/b.txt"}, false, false, false},
      {{}, false, false, false},
  };
  for (const SCase& c : cases) {
    std::vector<CFileSpec> files(c.files.begin(), c.files.end());
    const SExportFileKinds kinds = ClassifyExportFiles(files);
    SCOPED_TRACE(c.files.empty() ? "none" : CStr(c.files[0]).ToUtf8());
    EXPECT_EQ(kinds.documents, c.documents);
    EXPECT_EQ(kinds.sample, c.sample);
    EXPECT_EQ(kinds.persist, c.persist);
  }
}

TEST_F(ExportOptionsTest, OnlyConditionFilesFixTheSwitchesDisableTheSampleBoxesAndSaveNothing) {
  WriteIni("ExportFlags=26\nExportCopies=4\n");  // log, set-up and data one stored
  const std::string before = Ini();
  CExportOptions options;
  CReportDest dest = FolderDest();
  const SExportFileKinds kinds = ClassifyExportFiles({CFileSpec(u"/d/cond.ANC")});
  steps.Then([&](Hwnd d) {
    EXPECT_EQ(s.GetWindowText(d), u"Export Conditions");
    for (int id : {120, 122, 123, 124}) EXPECT_FALSE(Enabled(d, id)) << id;
    EXPECT_TRUE(Enabled(d, 125));
    EXPECT_TRUE(Enabled(d, 121));  // set-up parts are on
    EXPECT_EQ(button::GetCheck(Ctl(d, 121)), 1);
    EXPECT_EQ(button::GetCheck(Ctl(d, 122)), 0);
    EXPECT_EQ(button::GetCheck(Ctl(d, 124)), 1);  // the log keeps its loaded value
    s.Click(Ctl(d, IDOK));
  });
  ASSERT_TRUE(RunExportOptionsDialog(dest, options, kinds.persist, kinds.sample, kinds.documents,
                                     kExportOptionsTemplateId, CStr(u"Export Conditions")));
  // The stored 26 is 2 + 8 + 16. The dialog keeps 2, drops 8 and 16 and adds 1, 4 and 32, which
  // makes 39.
  EXPECT_EQ(options.Pack(), 1u | 2u | 4u | 32u);
  // This 4 comes from the profile, so loading happens even when persist is false; just the saving
  // is left out.
  EXPECT_EQ(dest.GetCopies(), 4);
  EXPECT_EQ(Ini(), before);
}

TEST_F(ExportOptionsTest, SampleFilesEnableEveryBoxThePressureTableFollowsSetUpAndOkSaves) {
  WriteIni("ExportFlags=37\n");
  CExportOptions options;
  CReportDest dest = FolderDest();
  steps.Then([&](Hwnd d) {
    for (int id : {120, 121, 122, 123, 124, 125}) EXPECT_TRUE(Enabled(d, id)) << id;
    s.Click(Ctl(d, 120));
  });
  steps.Then([&](Hwnd d) {
    EXPECT_FALSE(Enabled(d, 121));
    s.Click(Ctl(d, 123));
    s.Click(Ctl(d, 1361));  // printer
  });
  steps.Then([&](Hwnd d) { s.Click(Ctl(d, IDOK)); });
  ASSERT_TRUE(RunExportOptionsDialog(dest, options, true, true, true, kExportOptionsTemplateId, CStr()));
  // Clicking 120 takes 4 out of 37 and clicking 123 adds 16: 37 - 4 + 16 = 49.
  EXPECT_EQ(Profile(u"ExportFlags"), 1 | 16 | 32);
  // The file held no ExportDest before, so this 1 was written when OK saved.
  EXPECT_EQ(Profile(u"ExportDest"), 1);

  // Cancel saves nothing.
  const std::string before = Ini();
  // The click makes a change first, so an unchanged file shows that Escape dropped it and not that
  // there was nothing to write.
  steps.Then([&](Hwnd d) {
    s.Click(Ctl(d, 124));
    s.PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(RunExportOptionsDialog(dest, options, true, true, true, kExportOptionsTemplateId, CStr()));
  EXPECT_EQ(Ini(), before);
}

}  // namespace
