/*
 * Runs the destination dialogs with scripted clicks and keys against a temporary profile file. The
 * profile must be written before a CReportDest is made, because new destinations take their
 * defaults from it. The dialogs change the caller's destination while they are open. OK then
 * stores changed choices in the profile, and Escape puts the destination back. Steps are queued
 * before RunModal, which uses them up one after another.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/destinations/ReportDestDlg.h"
#include "reports/framework/destinations/ReportDestSubEditor.h"
#include "reports/framework/run/SampleReportRunner.h"
#include "ui/fields/EditField.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/lists/ComboBoxField.h"

using namespace platform::win;

namespace {

// The number under which the profile functions find the [private] heading that the tests write.
constexpr int kPrivateSection = 1;

class ReportDestDlgTest : public ::testing::Test {
 protected:
  // The default profile says preview (0) and PDF (3). It is written before a test body makes its
  // first destination.
  void SetUp() override {
    s.Reset();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    std::ofstream(ini) << "[private]\nReportDestination=0\nReportFileType=3\n";
    steps.Install();
  }
  // The PDF switch and the edit hook are global. The last test changes them, and without this
  // reset they would leak into whichever test runs next.
  void TearDown() override {
    SetPdfOffered(true);
    SetEditDestinationHook(nullptr);
    s.Reset();
  }
  // Reads the profile file itself, not the dialog's state. The fallback -2 is a value the tests
  // never store, so a missing key cannot pass for a real one.
  int Profile(const char16_t* key) const {
    int32_t value = -2;
    CFileSpec(CStr::FromUtf8(ini.string())).GetProfileIntBySection(kPrivateSection, key, value, -2);
    return value;
  }
  // A destination into the temporary folder, as the profile defaults make it.
  CReportDest FileDest() const {
    CReportDest dest;
    dest.SetFileSpec(CStr::FromUtf8(folder.Path().string()) + CStr(u"/*.PDF"));
    return dest;
  }
  Hwnd Ctl(Hwnd dialog, int id) const { return s.GetDlgItem(dialog, id); }
  // Typed text goes to the window that has the focus, so the focus is set first.
  void Type(Hwnd edit, std::u16string_view text) {
    s.SetFocus(edit);
    s.TypeText(text);
  }

  WindowSystem& s = System();
  // The order of these members matters: the profile path needs the folder, and the defaults need
  // the path.
  testsupport::TempFolder folder{"reportdest"};
  std::filesystem::path ini = folder.Path() / "aldrane.ini";
  testsupport::CTestDefaults defaults{ini};
  testsupport::InputScript steps;
};

// Walks through preview, printer and file, checking after each click which fields are usable, and
// then follows a typed name and a type change through to the profile.
TEST_F(ReportDestDlgTest, TheKindButtonsEnableTheirFieldsAndOkRemembersTheChangedKindOnly) {
  CReportDest dest = FileDest();
  CReportDestDlg dialog(kNoWindow, dest, false, false);
  steps.Then([&](Hwnd d) {
    EXPECT_TRUE(s.IsWindowEnabled(Ctl(d, IDOK)));
    // Preview is chosen at the start and needs neither the printer field nor the file fields.
    for (int id : {1452, 1443, 1446, 1430}) EXPECT_FALSE(s.IsWindowEnabled(Ctl(d, id))) << id;
    s.Click(Ctl(d, 1361));
  });
  steps.Then([&](Hwnd d) {
    EXPECT_TRUE(s.IsWindowEnabled(Ctl(d, 1452)));
    EXPECT_TRUE(s.IsWindowEnabled(Ctl(d, 1453)));
    EXPECT_FALSE(s.IsWindowEnabled(Ctl(d, 1443)));
    s.Click(Ctl(d, 1362));
  });
  steps.Then([&](Hwnd d) {
    EXPECT_FALSE(s.IsWindowEnabled(Ctl(d, 1452)));
    for (int id : {1443, 1446, 1429, 1430}) EXPECT_TRUE(s.IsWindowEnabled(Ctl(d, id))) << id;
    Type(Ctl(d, 1430), u"Run7.pdf");  // the type's extension in another case is cut off
    // Leaving the name field is what hands the typed text to the destination, so the next step can
    // check it.
    s.SetFocus(Ctl(d, 1446));
  });
  steps.Then([&](Hwnd d) {
    // The destination has already changed although OK has not been pressed. The field shows the
    // name without its extension, and the destination carries it with the type's own.
    EXPECT_EQ(dest.GetFileSpec().GetFileName(), CStr(u"Run7.PDF"));
    EXPECT_EQ(s.GetWindowText(Ctl(d, 1430)), u"Run7");
    // The types are listed as PDF, XLS, XML and TXT, so index 1 is XLS.
    combobox::ChooseItem(Ctl(d, 1446), 1);  // XLS
  });
  steps.Then([&] { s.PressKey(VK_RETURN); });
  ASSERT_TRUE(dialog.RunModal());
  EXPECT_EQ(dest.GetKind(), kDestFile);
  EXPECT_EQ(dest.GetFileType(), kExportXls);
  EXPECT_EQ(dest.GetFileSpec().GetFileName(), CStr(u"Run7.XLS"));
  // The stored numbers are the file kind, 2, and the XLS type, 1, replacing 0 and 3 from the
  // set-up.
  EXPECT_EQ(Profile(kReportDestinationKey), 2);
  EXPECT_EQ(Profile(kReportFileTypeKey), 1);

  // Back to the profile's own values: nothing differs from the defaults, nothing is written.
  std::ofstream(ini) << "[private]\nReportDestination=2\nReportFileType=1\n";
  CReportDest same = FileDest();
  CReportDestDlg unchanged(kNoWindow, same, false, false);
  std::ofstream(ini) << "[private]\nReportDestination=0\nReportFileType=4\n";  // edited meanwhile: kept
  steps.Then([&] { s.PressKey(VK_RETURN); });
  ASSERT_TRUE(unchanged.RunModal());
  EXPECT_EQ(Profile(kReportDestinationKey), 0);
  EXPECT_EQ(Profile(kReportFileTypeKey), 4);
}

TEST_F(ReportDestDlgTest, NamesAreCheckedAgainstTheModeAndTheFolder) {
  // One row for each situation: the text appended to the folder, the text typed as name, and
  // whether OK should close the dialog.
  struct SNameCase {
    bool severalFiles;
    const char16_t* folderTail;
    const char16_t* typed;
    bool accepted;
  };
  // A single file needs a name without wildcards and an existing folder. With several files the
  // name field is disabled, and leaving it empty is accepted.
  const SNameCase cases[] = {
      {false, u"", u"Good", true},
      {false, u"", u"Ru*", false},
      {false, u"/missing", u"Good", false},
      {true, u"", u"", true},
  };
  for (const SNameCase& c : cases) {
    SCOPED_TRACE(CStr(c.folderTail).ToUtf8() + "/" + CStr(c.typed).ToUtf8() +
                 (c.severalFiles ? " several" : " single"));
    std::ofstream(ini) << "[private]\nReportDestination=2\nReportFileType=4\n";
    CReportDest dest = FileDest();
    // The extension matches file type 4, which the profile has just set.
    dest.SetFileSpec(CStr::FromUtf8(folder.Path().string()) + CStr(c.folderTail) + CStr(u"/*.TXT"));
    CExportDestDlg dialog(kNoWindow, dest, c.severalFiles);
    // Declared outside the steps because the first one fills it and the second reads it. It points
    // into the dialog, so it is used only while the dialog is open.
    CHVTextEditField* name = nullptr;
    steps.Then([&](Hwnd d) {
      name = dialog.GetSubEditor()->GetNameField();
      EXPECT_EQ(s.IsWindowEnabled(Ctl(d, 1430)), !c.severalFiles);
      // A name that is only a star is shown as an empty field.
      EXPECT_EQ(s.GetWindowText(Ctl(d, 1430)), u"");
      if (!c.severalFiles) Type(Ctl(d, 1430), c.typed);
      // The focus moves away first so that the check sees the typed text.
      s.SetFocus(Ctl(d, 1448));
      dialog.GetSubEditor()->CheckFileName();
    });
    steps.Then([&] {
      // Code 0 accepts the name and 4 refuses it.
      EXPECT_EQ(name->GetErrorCode(), c.accepted ? 0 : 4);
      s.PressKey(VK_RETURN);
    });
    // After a refused name Return leaves the dialog open, and this extra step is what ends
    // RunModal, with false as its result.
    if (!c.accepted) steps.Then([&] { s.PressKey(VK_ESCAPE); });  // OK was refused
    EXPECT_EQ(dialog.RunModal(), c.accepted);
    // A step left over would mean that the dialog closed earlier than expected.
    EXPECT_TRUE(steps.Empty());
  }
}

// Each of the two destinations has its own switch and stays disabled until that switch is on. The
// steps turn both on and change both kinds, so that Escape has something to undo in each.
TEST_F(ReportDestDlgTest, TheSwitchesGateTheirDestinationsAndCancelRestoresBoth) {
  CReportDest report = FileDest();
  report.SetKind(kDestPrinter);
  report.SetCopies(2);
  CReportDest second = FileDest();
  // A copy, because the dialog works on the original.
  const CReportDest reportBefore = report;
  CReportDestDlg dialog(kNoWindow, report, second);
  // Added before the dialog runs; the item appears in list 1449 once the second switch enables it.
  dialog.GetChoiceField()->AddItem(CStr(u"All samples"), 0, false);
  steps.Then([&](Hwnd d) {
    for (int id : {1360, 1452, 1470, 1449}) EXPECT_FALSE(s.IsWindowEnabled(Ctl(d, id))) << id;
    // 1460 switches the report output on, and 1461 later does the same for the second destination.
    s.Click(Ctl(d, 1460));
  });
  steps.Then([&](Hwnd d) {
    EXPECT_EQ(report.GetOutputSwitch(), 1);
    EXPECT_TRUE(s.IsWindowEnabled(Ctl(d, 1361)));
    EXPECT_TRUE(s.IsWindowEnabled(Ctl(d, 1452)));  // printer is chosen
    EXPECT_FALSE(s.IsWindowEnabled(Ctl(d, 1443)));
    s.Click(Ctl(d, 1461));
  });
  steps.Then([&](Hwnd d) {
    EXPECT_TRUE(s.IsWindowEnabled(Ctl(d, 1449)));
    EXPECT_EQ(combobox::GetLBText(Ctl(d, 1449), 0), u"All samples");
    EXPECT_TRUE(s.IsWindowEnabled(Ctl(d, 1470)));
    EXPECT_FALSE(s.IsWindowEnabled(Ctl(d, 1465)));  // preview is chosen
    s.Click(Ctl(d, 1472));
    // The last click belongs to the first destination, the one before it to the second, so both
    // differ from their starting kinds when Escape comes.
    s.Click(Ctl(d, 1362));
  });
  steps.Then([&] {
    EXPECT_EQ(second.GetKind(), kDestFile);
    s.PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(dialog.RunModal());
  EXPECT_TRUE(dialog.IsCancelled());
  // The first step saw this switch at 1, so 0 shows that it was put back.
  EXPECT_EQ(report.GetOutputSwitch(), 0);
  EXPECT_EQ(report.GetKind(), kDestPrinter);
  EXPECT_EQ(report.GetCopies(), reportBefore.GetCopies());
  EXPECT_EQ(second.GetExportSwitch(), 0);
  EXPECT_EQ(second.GetKind(), kDestPreview);
  // A cancelled dialog leaves the profile at the value from the set-up.
  EXPECT_EQ(Profile(kReportDestinationKey), 0);
}

TEST_F(ReportDestDlgTest, WithoutPdfTheTypesAreXlsXmlAndTxtAndTheSelectorRunsTheExportDialog) {
  // Must come before the dialog opens, because the type list is filled according to this setting.
  SetPdfOffered(false);
  InstallReportFramework();
  CReportDest working = FileDest();
  steps.Then([&](Hwnd d) {
    const Hwnd types = Ctl(d, 1448);
    // Without PDF the other three keep their order, so each moves up one index.
    ASSERT_EQ(combobox::GetCount(types), 3);
    EXPECT_EQ(combobox::GetLBText(types, 0), CStr::CStrFromId(1806).Text());
    EXPECT_EQ(combobox::GetLBText(types, 1), CStr::CStrFromId(3336).Text());
    EXPECT_EQ(combobox::GetLBText(types, 2), CStr::CStrFromId(1807).Text());
    s.PressKey(VK_ESCAPE);
  });
  // Escape makes the hook answer false.
  EXPECT_FALSE(RunEditDestinationHook(working, true, false));
  EXPECT_TRUE(steps.Empty());
}

}  // namespace
