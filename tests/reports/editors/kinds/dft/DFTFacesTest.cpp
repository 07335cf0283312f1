// The DFT option pages, headless on the resource module's templates: the model choice over a models folder
// of headers that Python's struct writes (temperature window, source kind 8, "*.DF3" only, one identity
// twice, no model), the regularization choice, the report-part ticks and their options button, and the
// reference sample of the dual-model page chosen through a scripted file selector.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "reports/editors/kinds/dft/DFTEditors.h"
#include "reports/editors/kinds/dft/HysteresisEditors.h"
#include "reports/editors/kinds/ReportFacesFixture.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/pore/dft/DFTResultGraph.h"
#include "reports/pore/dft/DFTSubReports.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/SampleInformation.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectSession.h"
#include "ui/lists/CheckListBoxField.h"
#include "ui/lists/ComboBoxField.h"

using namespace platform::win;
using report_faces_test::Texts;

namespace dft_faces_test {

namespace fs = std::filesystem;

// The values one model file is written from. The three integers are packed as unsigned 16-bit
// numbers, so a value outside 0-65535 makes the Python program fail. The extension in file matters
// as well as the header: the dual-model page lists a "*.DF3" model and leaves out a "*.DF2" one.
struct SModelFile {
  std::string file;
  int category, type, geometry;
  double temperature;
  std::string gas, name;
};

// A version 2 model header: version byte, category, type, geometry, temperature, then four binary texts.
void WriteModel(const fs::path& folder, const SModelFile& m) {
  // The '<' format packs without padding, so the fixed part is 1 + 3*2 + 8 = 15 bytes. Each text
  // follows as a 7-byte prefix and its UTF-16 characters; the length counts bytes including the
  // terminator, so "N2" gives 6, while an empty text gives 0 and has no terminator. The backslash
  // before the 0 is doubled because a real zero character would cut the C++ string short there.
  const std::string program =
      "import struct, sys\n"
      "c, t, g = (int(x) for x in sys.argv[1:4])\n"
      "temp = float(sys.argv[4])\n"
      "def text(s):\n"
      "    d = (s + '\\0').encode('utf-16-le') if s else b''\n"
      "    return struct.pack('<BHI', 0xE0, 1, len(d)) + d\n"
      "sys.stdout.buffer.write(struct.pack('<B3Hd', 2, c, t, g, temp) + text(sys.argv[5]) + text(sys.argv[6])"
      " + text('slit') + text(''))\n";
  // The values travel as program arguments, not spliced into the source, so a name needs no
  // quoting. std::to_string keeps six decimals: 75.5 arrives as "75.500000".
  const testsupport::ProgramResult result = testsupport::RunProgram(
      {testsupport::kSystemPython, "-c", program, std::to_string(m.category), std::to_string(m.type),
       std::to_string(m.geometry), std::to_string(m.temperature), m.gas, m.name});
  // A fatal failure leaves this function alone, before the file is written; Models goes on with
  // the next entry and the test body still runs.
  ASSERT_EQ(result.exitCode, 0);
  // Binary mode keeps bytes equal to a line feed from being translated. The stream is a temporary,
  // so the file is flushed and closed when this statement ends, before the folder is scanned.
  std::ofstream(folder / m.file, std::ios::binary) << result.output;
}

// Stands in for the file selector's window: Run passes the session to the test's script and
// returns the script's answer, so no user input is needed. Editing a destination is always
// declined.
class CScriptedFace : public CFileSelectFace {
 public:
  explicit CScriptedFace(std::function<bool(CFileSelectSession&)> script) : m_script(std::move(script)) {}
  bool Run(CFileSelectSession& session) override { return m_script(session); }
  bool EditDestination(CReportDest&, bool, bool) override { return false; }

 private:
  std::function<bool(CFileSelectSession&)> m_script;
};

// Fixture for the pages that read the process-wide model list. A test calls Models before Page, so
// that the page finds the scanned models when it fills its combo; a test that never calls Models
// sees an empty list.
template <typename TType>
class TDFTFacesTest : public report_faces_test::TReportFacesTest<TType, CDFTReportEditor> {
 protected:
  // The model list and the message queue outlive a single test, so both are emptied here;
  // otherwise models or messages of an earlier test would enter the comparisons and counts.
  void SetUp() override {
    report_faces_test::TReportFacesTest<TType, CDFTReportEditor>::SetUp();
    ResetUserMessagesForTest();
    CDFTModelList::GetInstance().Clear();
  }
  // The face factory goes first: a test may have installed one that refers to its own local
  // variables, which no longer exist at this point. The base fixture is taken down last, mirroring
  // SetUp.
  void TearDown() override {
    SetFileSelectFaceFactory({});
    CDFTModelList::GetInstance().Clear();
    ResetUserMessagesForTest();
    report_faces_test::TReportFacesTest<TType, CDFTReportEditor>::TearDown();
  }
  // Writes all the files first and scans once, so the list holds the whole set. The folder is
  // handed over with a closing slash.
  void Models(const std::vector<SModelFile>& files) {
    for (const SModelFile& m : files) WriteModel(models.Path(), m);
    CDFTModelList::GetInstance().ScanFolder(CStr::FromUtf8(models.Path().string() + "/"));
  }
  // googletest builds a new fixture for each test, so each one has its own folder object. The
  // reference sample is saved here too, beside the models.
  testsupport::TempFolder models{"dft-faces"};
};

using DFTPoreSizeFacesTest = TDFTFacesTest<CDFTPoreSizeReportType>;
using DFTDualFacesTest = TDFTFacesTest<CDFTDualModelReportType>;

// The model combo's texts in display order; the tests compare whole lists, so an extra, missing or
// reordered entry fails.
std::vector<std::string> ModelTexts(CDFTModelSpecEdit& editor) { return Texts(*editor.GetModelCombo()); }

// Around 77 the window takes 75.5 and 78.5, each 1.5 away, and drops 75 and 79, each 2 away; a
// temperature of -1 or 0 lifts the limit. The gas matches without regard to case, as "n2" finds
// the "N2" models. The cylinder model is missing from all five lists because the stored geometry
// is 0.
TEST_F(DFTPoreSizeFacesTest, TheModelListIsFilteredByTemperatureGasAndKind) {
  Models({{"A.DF2", 0, 0, 0, 75.0, "N2", "m75"},
          {"B.DF2", 0, 0, 0, 75.5, "N2", "m75.5"},
          {"C.DF3", 0, 0, 0, 78.5, "N2", "m78.5"},
          {"D.DF2", 0, 0, 0, 79.0, "N2", "m79"},
          {"E.DF2", 0, 0, 0, 77.0, "Ar", "argon"},
          {"F.DF2", 0, 0, 1, 77.0, "N2", "cylinder"}});
  type.GetModel().Set(0, 0, 0, 77, CStr(u"N2"), CStr(u"m78.5"));
  CDFTReportEditor* page = Page();
  ASSERT_TRUE(page && page->GetModelEditor());
  CDFTModelSpecEdit& editor = *page->GetModelEditor();
  struct Case {
    uint16_t kind;
    double temperature;
    const char16_t* gas;
    std::vector<std::string> listed;
  };
  for (const Case& c : {Case{1, -1, u"", {"m75", "m75.5", "m78.5", "m79", "argon"}},
                        Case{1, 77, u"", {"m75.5", "m78.5", "argon"}}, Case{1, 77, u"N2", {"m75.5", "m78.5"}},
                        // Kind 8 keeps the previous temperature window and still takes the gas.
                        Case{8, -1, u"Ar", {"argon"}}, Case{1, 0, u"n2", {"m75", "m75.5", "m78.5", "m79"}}}) {
    // The cases build on one another: the fourth passes -1 with kind 8 and relies on the 77 set by
    // the case before it, so their order matters.
    editor.SetConditions(c.kind, c.temperature, CStr(c.gas));
    EXPECT_EQ(ModelTexts(editor), c.listed) << c.kind << " " << c.temperature;
  }
  // The stored choice is the one selected.
  EXPECT_EQ(editor.GetModelCombo()->GetItemText(editor.GetModelCombo()->GetSelection()), CStr(u"m78.5"));

  // A geometry change refills: the stored name is not among the cylinder models, so it is cleared.
  combobox::ChooseItem(s.GetDlgItem(page->GetSafeHwnd(), NDFTFaces::kModelIds[1]), 1);
  EXPECT_EQ(type.GetModel().m_geometry, 1);
  // The conditions of the last case still hold, gas "n2" and no temperature limit, and the
  // cylinder model passes both.
  EXPECT_EQ(ModelTexts(editor), std::vector<std::string>{"cylinder"});
  combobox::ChooseItem(s.GetDlgItem(page->GetSafeHwnd(), NDFTFaces::kModelIds[3]), 0);
  EXPECT_EQ(type.GetModel().m_identifier, CStr(u"cylinder"));
  EXPECT_DOUBLE_EQ(type.GetModel().m_bathTemperature, 77.0);
  EXPECT_TRUE(page->IsModified());
}

// The stored "Same" equals neither file's name exactly, so a selection at 0 needs a comparison
// that ignores case, and the first of the two matches has to win.
TEST_F(DFTPoreSizeFacesTest, OfOneIdentityTheFirstEntryIsShownSelected) {
  Models({{"A.DF2", 0, 0, 0, 77, "N2", "same"}, {"B.DF2", 0, 0, 0, 77, "N2", "SAME"}});
  type.GetModel().Set(0, 0, 0, 77, CStr(u"N2"), CStr(u"Same"));
  CDFTReportEditor* page = Page();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->GetModelEditor()->GetModelCombo()->GetSelection(), 0);
}

TEST_F(DFTPoreSizeFacesTest, AnEmptyListTellsTheUserAndOffersNoModel) {
  CDFTReportEditor* page = Page();
  ASSERT_TRUE(page);
  // SetUp emptied the queue, so what is counted here was queued while the page was opened. Exactly
  // one message is expected, and the combo shows a single explanatory line in place of a model.
  size_t told = 0;
  for (const SMessageItem& item : GetQueuedMessages())
    told += item.text == CStr::CStrFromId(NDFTModelTexts::kNoModels) ? 1 : 0;
  EXPECT_EQ(told, 1u);
  EXPECT_EQ(ModelTexts(*page->GetModelEditor()),
            std::vector<std::string>{CStr::CStrFromId(NDFTModelTexts::kNoModelFits).ToUtf8()});
}

TEST_F(DFTDualFacesTest, TheDualModelOffersOnlyDF3Models) {
  Models({{"A.DF2", 0, 0, 0, 77, "N2", "two"}, {"B.DF3", 0, 0, 0, 77, "N2", "three"}});
  type.GetModel().Set(0, 0, 0, 77, CStr(u"N2"), CStr(u"two"));
  CDFTReportEditor* page = Page();
  ASSERT_TRUE(page);
  CHVComboBoxField& combo = *page->GetModelEditor()->GetModelCombo();
  EXPECT_EQ(Texts(combo), std::vector<std::string>{"three"});
  // A negative selection means none: the page does not quietly put "three" in place of the stored
  // choice.
  EXPECT_LT(combo.GetSelection(), 0);  // the stored "*.DF2" choice is not listed
}

// The first fourteen entries are fixed choices and the last, index 14, is the user's own value,
// shown with " (user)" after it. The value field is enabled for that entry alone among the cases
// tried.
TEST_F(DFTPoreSizeFacesTest, TheRegularizationChoiceNotifiesOnlyOnAChange) {
  CDFTReportEditor* page = Page();
  ASSERT_TRUE(page);
  CDFTRegularizationEdit& editor = *page->GetRegularizationEditor();
  CHVComboBoxField& combo = *editor.GetChoiceCombo();
  ASSERT_EQ(combo.GetItemCount(), 15);
  EXPECT_EQ(combo.GetItemText(14), type.GetRegularization().GetValues()[14].FormatValue().Concat(u" (user)"));
  const Hwnd control = s.GetDlgItem(page->GetSafeHwnd(), CDFTRegularizationEdit::kChoice);
  const uint16_t start = type.GetRegularization().GetType();
  struct Case {
    int item;
    bool userEnabled;
  };
  // The first case picks the item that is already current, then come a fixed entry and the user
  // entry. The user entry must be last, because the checks after the loop expect type 14 to be in
  // force.
  for (const Case& c : {Case{start, false}, Case{3, false}, Case{14, true}}) {
    combobox::ChooseItem(control, c.item);
    EXPECT_EQ(type.GetRegularization().GetType(), c.item);
    EXPECT_EQ(Enabled(*page, CDFTRegularizationEdit::kUserValue), c.userEnabled) << c.item;
    // The item now chosen again is no change: not handled, the host not marked.
    page->SetModified(false);
    // The handler is called directly while combo and stored type already agree. It has to compare
    // the two, since a handler that stored blindly would return true and mark the page modified.
    EXPECT_FALSE(editor.OnChoiceChanged(nullptr)) << c.item;
    EXPECT_FALSE(page->IsModified()) << c.item;
  }
  // Past the fifteen entries nothing is chosen.
  editor.SelectType(15);
  EXPECT_EQ(type.GetRegularization().GetType(), 14);
  // A new user value renames the last entry and keeps the selection.
  type.GetRegularization().ValueEntry(14).SetValue(0.5);
  // Setting the value above alters the stored entry; this handler is what carries it into the
  // combo's text. Replacing an item's text can lose the selection, hence the check that 14 is
  // still selected.
  editor.OnUserValueChanged(nullptr);
  EXPECT_EQ(combo.GetItemText(14), type.GetRegularization().GetValues()[14].FormatValue().Concat(u" (user)"));
  EXPECT_EQ(combo.GetSelection(), 14);
}

TEST_F(DFTPoreSizeFacesTest, PartTicksSetTheFlagsAndOnlyPartsWithOptionsEnableTheButton) {
  CDFTReportEditor* page = Page();
  ASSERT_TRUE(page);
  CHVCheckListBoxField& list = *page->GetPartList();
  const CBaseReportList& parts = type.GetParts();
  // List rows and parts share one index, which the loop below relies on when it ticks row i and
  // looks at part i.
  ASSERT_EQ(list.GetItemCount(), parts.GetCount());
  ASSERT_GT(parts.GetCount(), 2);
  for (int i = 0; i < list.GetItemCount(); ++i) {
    const bool was = parts.GetAt(i)->IsEnabled();
    // Flipping the current state, rather than setting a fixed one, makes each row a real change
    // whatever its default is.
    list.SetCheckNotify(i, !was);
    EXPECT_EQ(parts.GetAt(i)->IsEnabled(), !was) << i;
    list.SetSelection(i, true);
    const CBaseReport* part = parts.GetAt(i);
    // The button follows the selected row, not its tick: it is enabled for a result table or a
    // result graph, and disabled for other parts.
    const bool options = dynamic_cast<const CDFTPoreResultTable*>(part) || dynamic_cast<const CDFTResultGraph*>(part);
    EXPECT_EQ(Enabled(*page, NDFTFaces::kPartOptions), options) << i;
  }
  EXPECT_TRUE(page->IsModified());
}

// The result graph's options from the page: a second press while they show opens no second window.
TEST_F(DFTPoreSizeFacesTest, TheResultGraphOptionsOpenOnceFromThePage) {
  CDFTReportEditor* page = Page();
  ASSERT_TRUE(page);
  CHVCheckListBoxField& list = *page->GetPartList();
  const CBaseReportList& parts = type.GetParts();
  int graph = -1;
  // Finds the graph by its class, so the test does not depend on the order of the parts. With
  // several graphs the last one is taken; -1 means there is none.
  for (int i = 0; i < parts.GetCount(); ++i)
    if (dynamic_cast<const CDFTResultGraph*>(parts.GetAt(i))) graph = i;
  ASSERT_GE(graph, 0);
  list.SetSelection(graph, true);
  ASSERT_TRUE(Enabled(*page, NDFTFaces::kPartOptions));
  std::u16string title;
  // Counts visible top-level windows bearing the dialog's title. The title is captured by
  // reference and filled in by the script; until then the count is 0, so untitled windows are not
  // taken for the dialog.
  const auto dialogs = [&] {
    int count = 0;
    for (Hwnd h : s.TopLevelWindows())
      if (s.IsWindowVisible(h) && !title.empty() && s.GetWindowText(h) == title) ++count;
    return count;
  };
  int shown = 0, again = 0;
  testsupport::InputScript steps;
  // This step runs while the first click below is still inside the dialog's message loop. It
  // presses the page's button a second time from there, then cancels so that the first click can
  // return. If no dialog opened, shown would stay 0 and the test would fail.
  steps.Then([&](Hwnd dialog) {
    title = s.GetWindowText(dialog);
    shown = dialogs();
    s.Click(s.GetDlgItem(page->GetSafeHwnd(), NDFTFaces::kPartOptions));
    again = dialogs();
    s.SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  steps.Install();
  s.Click(s.GetDlgItem(page->GetSafeHwnd(), NDFTFaces::kPartOptions));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(dialogs(), 0);
}

TEST_F(DFTDualFacesTest, AReferenceSampleFillsItsTextAndClearingDisablesItsControls) {
  frameworktest::CSampleDocumentsScope documents;
  Models({{"A.DF3", 0, 0, 0, 77, "N2", "n2"}, {"B.DF3", 0, 0, 0, 87, "Ar", "argon"}});
  const CFileSpec path(CStr::FromUtf8((models.Path() / "REF.SMP").string()));
  {
    // The block ends the sample object's life before the page opens the same file, so what the
    // page shows comes from the disk.
    CGasAdsSample sample(path, kHVIEditing);
    ASSERT_TRUE(sample.GetCollectedData() && sample.GetSampleInfo());
    sample.GetSampleInfo()->SetDescription(CStr(u"reference line"));
    std::vector<double> x{0.05, 0.1, 0.2, 0.3}, q{1, 2, 3, 4};
    EXPECT_GT(sample.GetCollectedData()->ImportTextPoints(true, x, q), 0);
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  CDFTReportEditor* page = Page();
  ASSERT_TRUE(page && page->GetReferenceModelEditor());
  // Reads the control anew on each call, so the same helper serves before the choice, after it and
  // after clearing.
  auto text = [&] { return CStr(s.GetWindowText(s.GetDlgItem(page->GetSafeHwnd(), NDFTFaces::kReferenceText))); };
  const std::vector<int> referenceIds{
      NDFTFaces::kClearReference, NDFTFaces::kOpenReference, 143, NDFTFaces::kReferenceExtra, 142, 144};
  EXPECT_EQ(text(), CStr::CStrFromId(NDFTFaces::kNoReferenceText));
  for (int id : referenceIds) EXPECT_FALSE(Enabled(*page, id)) << id;

  // The test's file manager lists no product: the selector is told to take this program's.
  CFAttrGroup attributes;
  // The product name is read back from the file just saved, so the selector's filter matches
  // whatever name this program writes.
  ASSERT_TRUE(ReadFileAttributeGroup(path, attributes));
  // The factory and its script hold path and attributes by reference. Both live to the end of the
  // test body, and TearDown removes the factory afterwards.
  SetFileSelectFaceFactory([&](CFileSelector& selector) {
    selector.AddIncludeName(attributes.GetText(kAttrProduct));
    return std::make_unique<CScriptedFace>([&](CFileSelectSession& session) {
      // The script acts as a user would, typing the full path and pressing OK. Any result but
      // acceptance makes Run return false, as a cancelled selector would.
      session.TypeName(path.GetFullPath());
      return session.PressOk() == CFileSelectSession::kAccepted;
    });
  });
  // The call returns after the scripted selector has finished, so the checks can follow at once
  // without dispatching messages.
  page->OnChooseReference(nullptr);
  EXPECT_EQ(type.GetReferenceFileName(), path.GetFullPath());
  EXPECT_EQ(text(), CStr(u"reference line"));
  for (int id : referenceIds) EXPECT_TRUE(Enabled(*page, id)) << id;
  CDFTModelSpecEdit& reference = *page->GetReferenceModelEditor();
  const std::vector<std::string> filtered = ModelTexts(reference);
  EXPECT_EQ(filtered.size(), 1u);  // the sample's temperature and gas pick one of the two

  // Clearing must bring back the page's first state: empty file name, the "no reference" text and
  // all six controls disabled.
  page->OnClearReference(nullptr);
  EXPECT_TRUE(type.GetReferenceFileName().IsEmpty());
  EXPECT_EQ(text(), CStr::CStrFromId(NDFTFaces::kNoReferenceText));
  for (int id : referenceIds) EXPECT_FALSE(Enabled(*page, id)) << id;
}

TEST_F(DFTPoreSizeFacesTest, RestrictUserDisablesEveryField) {
  // The restriction is put in place before the page is built and stays until the test ends.
  report_faces_test::RestrictedFileSubsystem restricted;
  CDFTReportEditor* page = Page();
  ASSERT_TRUE(page);
  for (int id : {CDFTRegularizationEdit::kChoice, NDFTFaces::kPartList, NDFTFaces::kModelIds[3], 132})
    EXPECT_FALSE(Enabled(*page, id)) << id;
}

TEST_F(DFTDualFacesTest, TheDialogHasNoModelEditorsAndOkKeepsItsChoice) {
  // With no model at all a model editor would tell the user: the dialog makes none.
  struct Case {
    int command;
    bool confirmed;
    uint16_t type;
  };
  // The starting type is kept because Cancel must leave it as it was although the script has
  // already picked entry 3 in the dialog; OK must store that 3.
  const uint16_t start = type.GetRegularization().GetType();
  for (const Case& c : {Case{IDCANCEL, false, start}, Case{IDOK, true, 3}}) {
    ResetUserMessagesForTest();
    // The starting values are ones the checks reject, so a script that never ran cannot pass
    // unnoticed.
    int items = -1;
    bool modelControl = true;
    testsupport::InputScript steps;
    steps.Then([&](Hwnd dialog) {
      modelControl = s.GetDlgItem(dialog, NDFTFaces::kModelIds[3]) != kNoWindow;
      items = listbox::GetCount(s.GetDlgItem(dialog, NDFTFaces::kPartList));
      combobox::ChooseItem(s.GetDlgItem(dialog, CDFTRegularizationEdit::kChoice), 3);
      s.SendMessage(dialog, WM_COMMAND, c.command, 0);
    });
    steps.Install();
    EXPECT_EQ(type.EditOptionsModal(nullptr), c.confirmed);
    EXPECT_FALSE(modelControl);
    EXPECT_EQ(items, type.GetParts().GetCount());
    EXPECT_TRUE(GetQueuedMessages().empty());
    EXPECT_EQ(type.GetRegularization().GetType(), c.type);
  }
}

using HysteresisFacesTest = report_faces_test::TReportFacesTest<CDiffHysteresisReport, CDiffHysteresisReportEditor>;

// This fixture is not the one above that empties the shared model list and message queue, so the
// test does it itself before opening the page.
TEST_F(HysteresisFacesTest, EachSwitchIsItsPartAndTheDialogsCancelKeepsThem) {
  CDFTModelList::GetInstance().Clear();
  ResetUserMessagesForTest();
  CDiffHysteresisReportEditor* page = Page();
  ASSERT_TRUE(page && page->GetModelEditor());
  struct Case {
    int id;
    int index;
  };
  const Case cases[] = {{NHysteresisFaces::kResultsSwitch, CDiffHysteresisReport::kResultsSwitch},
                        {NHysteresisFaces::kScansSwitch, CDiffHysteresisReport::kScansSwitch},
                        {NHysteresisFaces::kDensitySwitch, CDiffHysteresisReport::kDensitySwitch},
                        {NHysteresisFaces::kVolumeSwitch, CDiffHysteresisReport::kVolumeSwitch},
                        {NHysteresisFaces::kContourSwitch, CDiffHysteresisReport::kContourSwitch}};
  // Each click clears its own switch only: those clicked so far are off, the others on.
  for (size_t k = 0; k < std::size(cases); ++k) {
    // All five switches must start on. After the second click, for example, k is 1: switches 0 and
    // 1 are expected off and 2 to 4 on, which is what m > k says.
    button::Click(s.GetDlgItem(page->GetSafeHwnd(), cases[k].id));
    for (size_t m = 0; m < std::size(cases); ++m)
      EXPECT_EQ(type.GetSwitch(cases[m].index), m > k) << cases[k].id << " " << cases[m].id;
  }
  // The dialog: every switch ticked again, then Cancel.
  testsupport::InputScript steps;
  steps.Then([&](Hwnd dialog) {
    // The dialog opens with all five switches off, so one click on each ticks them all. After
    // Cancel the stored switches must still be off, which shows that the ticks did not reach the
    // report.
    for (const Case& c : cases) button::Click(s.GetDlgItem(dialog, c.id));
    s.SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  steps.Install();
  EXPECT_FALSE(type.EditOptionsModal(nullptr));
  for (const Case& c : cases) EXPECT_FALSE(type.GetSwitch(c.index)) << c.id;
}

}  // namespace dft_faces_test
