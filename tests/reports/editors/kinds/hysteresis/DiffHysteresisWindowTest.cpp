// The interactive window of the differential hysteresis report as the view of a sample's window, headless
// on the resource module's templates: a sample with three scanning curves over a model of the models folder,
// its scan list, the scans that a selection draws, the contour and legend boxes, and the messages of a
// result that cannot be computed.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/PyWorkerPath.h"
#include "common/TempFolder.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "python/engine/PyEngine.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/editors/kinds/hysteresis/DiffHysteresisInteractiveEditor.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/pore/ScanningSample.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/document/GasAdsSample.h"
#include "ui/container/ContainerForSubset.h"

using namespace platform::win;

namespace hysteresis_window_test {

using Editor = CDiffHysteresisInteractiveEditor;

// Looks the text up in the loaded resources at each call, so it is useful only after SetUp has
// loaded the resource folder. Expectations built on it follow the wording of the templates instead
// of repeating it.
std::string Id(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

class DiffHysteresisWindowTest : public testsupport::MainWindowTest {
 protected:
  // InstallScanningReports fills `scans`, which Open imports into the sample later. A fatal
  // failure there leaves SetUp at once: googletest then skips the test body but still runs
  // TearDown, so TearDown has to cope with a fixture that is only partly set up.
  void SetUp() override {
    MainWindowTest::SetUp();
    documents = std::make_unique<frameworktest::CSampleDocumentsScope>();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    ASSERT_TRUE(hysteresis_test::InstallScanningReports(tmp.Path(), scans));
    InstallReportEditorFaces();
    CPyManager::Install(&python);
  }
  // The order matters. The window goes first, because its pages look at the sample, and messages
  // still queued are dispatched while the sample exists. Python is uninstalled next, and the
  // documents scope is released only after the sample and its adsorptive.
  void TearDown() override {
    if (frame != kNoWindow && s.IsWindow(frame)) s.DestroyWindow(frame);
    s.DispatchPending();
    CPyManager::Install(nullptr);
    CDFTModelList::GetInstance().Clear();
    // The collected data was given a bare pointer to the adsorptive that the fixture owns, so the
    // link is cut before either object is released. The sample is null when a test never reached
    // Open.
    if (sample) sample->GetCollectedData()->SetAdsorptive(nullptr);
    sample.reset();
    adsorptive.reset();
    documents.reset();
    MainWindowTest::TearDown();
  }

  // The scanning sample on disk with the report selected on the folder's model, in its window.
  Editor* Open() {
    const CFileSpec path(CStr::FromUtf8((tmp.Path() / "SCANS.SMP").string()));
    sample = std::make_unique<CGasAdsSample>(path, kHVIEditing);
    adsorptive = MakeGasAdsAdsorptiveSubset(CFileSpec(), kHVIEditing);
    adsorptive->SetMnemonic(u"N2");
    sample->GetCollectedData()->SetAdsorptive(adsorptive.get());
    EXPECT_GT(sample->GetCollectedData()->ImportTextPoints(true, scans.pressures, scans.quantities), 0);
    Options().ClearSelection();
    // The selection was cleared just before, so this report is the only one selected. FindTypeById
    // in Report() looks it up by the same id.
    Options().SelectReport(CDiffHysteresisReport::kReportTypeId);
    Report().GetModelSpec() = CDFTModelList::GetInstance().GetAt(0);
    EXPECT_TRUE(sample->SaveAsFile(CFileSpec()));
    // Not held in a smart pointer: destroying the frame in TearDown deletes the container, and a
    // second owner would delete it again. The sample stays with the fixture.
    auto* container = new CContainerForSubset(sample.get(), false);  // deleted with its window
    EXPECT_TRUE(container->CreateFrame(Rect{}));
    // Stored before the pages are searched, so TearDown closes the window even when no page is the
    // wanted editor and Open returns null.
    frame = container->GetSafeHwnd();
    for (CHVEditorBase* page : container->GetPages())
      if (auto* editor = dynamic_cast<Editor*>(page)) return editor;
    return nullptr;
  }
  // Dereferences the sample and the cast without a check, so this and Report() may be called only
  // once Open has created the sample.
  CGasAdsReportOpt& Options() const { return *dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions()); }
  CDiffHysteresisReport& Report() const {
    return *dynamic_cast<CDiffHysteresisReport*>(
        Options().GetReportList()->FindTypeById(CDiffHysteresisReport::kReportTypeId));
  }
  static Hwnd Control(const Editor& editor, int id) { return System().GetDlgItem(editor.GetSafeHwnd(), id); }
  // The texts and values of the scan list's items, and its selection.
  static std::vector<std::pair<std::string, int>> ScanItems(const Editor& editor) {
    // Reads the control itself, not the editor's state, so the tests see what a user would be
    // offered. The pairs keep the order of the list.
    const Hwnd list = Control(editor, Editor::kScanSelection);
    std::vector<std::pair<std::string, int>> items;
    for (int i = 0; i < combobox::GetCount(list); ++i)
      items.emplace_back(CStr(combobox::GetLBText(list, i)).ToUtf8(), static_cast<int>(combobox::GetItemData(list, i)));
    return items;
  }
  // The one-based scan numbers of the slot's curves on the axes, read from their names ("Scan 2, ..." in the
  // distributions, "... Desorption 2" in the isotherms); 0 for the density curve, whose name has none.
  static std::vector<int> ScanNumbers(const Editor& editor, int slot, int yAxis) {
    std::vector<int> numbers;
    for (const auto& curve : editor.GetGraphData(slot)->GetCurves()) {
      // The axis tells the kinds of curve apart: the tests read the numbered scans on axis 2 and
      // the density curve on axis 4.
      if (curve->GetYAxisId() != yAxis) continue;
      const std::string name = curve->GetNameText().ToUtf8();
      if (yAxis == 4) {
        // One zero for each density curve, so the size of the result counts them without parsing a
        // name that holds no number.
        numbers.push_back(0);
        continue;
      }
      const std::string scan = Id(8887) + " ";
      // In the scans slot the number follows the scan word: for "Scan 2, ..." the text from
      // position 5 is "2, ...", and stoi stops at the comma and gives 2. In the isotherm slot the
      // number is the last word, so the text after the last blank is taken.
      const size_t at = slot == Editor::kScansSlot ? name.find(scan) + scan.size() : name.find_last_of(' ') + 1;
      numbers.push_back(std::stoi(name.substr(at)));
    }
    return numbers;
  }
  static std::vector<std::string> MessageTexts(const Editor& editor, int position) {
    std::vector<std::string> texts;
    // Items of other kinds on the page are skipped, so an index into the result counts texts only.
    for (const auto& item : editor.GetMessagePage(position)->GetItems())
      if (const auto* text = dynamic_cast<const CReportTextData*>(item.get()))
        texts.push_back(text->GetText().ToUtf8());
    return texts;
  }

  std::unique_ptr<frameworktest::CSampleDocumentsScope> documents;
  testsupport::TempFolder tmp{"hystwin-", "/tmp"};
  hysteresis_test::SScanningSample scans;
  // CPyManager is given only the address of this member, which is why TearDown installs null
  // before the fixture is destroyed.
  CPyEngine python{testsupport::PythonWorkerOptions()};
  // Declared before the sample, so that even without TearDown the sample, which points to it,
  // would be destroyed first.
  std::unique_ptr<CGasAdsAdsorptiveData> adsorptive;
  std::unique_ptr<CGasAdsSample> sample;
  Hwnd frame = kNoWindow;
};

TEST_F(DiffHysteresisWindowTest, TheScanListOffersEveryScanAndEachSelectionDrawsItsScanAndTheOneBefore) {
  Editor* editor = Open();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(Report().IsValid()) << Report().GetDifferential().m_status;
  ASSERT_EQ(Report().GetScanResults().size(), 3u);
  EXPECT_TRUE(Report().IsInteractive());
  // The first item stands for all scans and carries 0; the others carry their one-based scan
  // number. Position and value therefore agree, and the cases below can use one number for both.
  EXPECT_EQ(ScanItems(*editor),
            (std::vector<std::pair<std::string, int>>{{Id(8885), 0}, {"1", 1}, {"2", 2}, {"3", 3}}));
  EXPECT_EQ(combobox::GetCurSel(Control(*editor, Editor::kScanSelection)), 0);
  EXPECT_FALSE(editor->IsSlotMessageShown(Editor::kMapSlot));
  EXPECT_EQ(editor->GetGraphData(Editor::kMapSlot)->GetTitle().GetText().ToUtf8(), Id(8878));
  EXPECT_EQ(editor->GetGraphData(Editor::kIsothermSlot)->GetTitle().GetText().ToUtf8(), Id(5488));

  // `scans` holds the one-based numbers expected in both curve slots, in drawing order;
  // `densityCurves` is the number of curves expected on axis 4.
  struct Case {
    int selection;
    std::vector<int> scans;
    size_t densityCurves;
  };
  // Selection n draws scans n-1 and n, so 3 gives {2, 3}, while 1 has no scan before it and draws
  // only itself. A single selection adds one density curve, the choice of all scans none.
  // Selection 0 comes again at the end to prove that the full view returns after a single scan.
  for (const Case& c :
       {Case{0, {1, 2, 3}, 0}, Case{1, {1}, 1}, Case{2, {1, 2}, 1}, Case{3, {2, 3}, 1}, Case{0, {1, 2, 3}, 0}}) {
    SCOPED_TRACE(c.selection);
    combobox::ChooseItem(Control(*editor, Editor::kScanSelection), c.selection);
    EXPECT_EQ(editor->GetScanSelection(), c.selection);
    EXPECT_EQ(ScanNumbers(*editor, Editor::kScansSlot, 2), c.scans);
    EXPECT_EQ(ScanNumbers(*editor, Editor::kScansSlot, 4).size(), c.densityCurves);
    EXPECT_EQ(ScanNumbers(*editor, Editor::kIsothermSlot, 2), c.scans);
    // Each isotherm is the one its scan's fit was given.
    const auto& curves = editor->GetGraphData(Editor::kIsothermSlot)->GetCurves();
    // Curves stand in the order of c.scans, whose numbers are one-based while the results are
    // zero-based. For selection 3 the curve at k = 1 is scan 3, compared with result 2.
    for (size_t k = 0; k < curves.size(); ++k)
      EXPECT_EQ(curves[k]->GetXColumn()->GetNumbers(),
                Report().GetScanResults()[static_cast<size_t>(c.scans[k] - 1)]->m_measuredPressures.Values());
  }
  // The window's own choices are no options of the sample.
  EXPECT_FALSE(editor->IsModified());
}

TEST_F(DiffHysteresisWindowTest, TheContourBoxSwitchesTheMapAndTheLegendBoxTheLegendsOfTheCurves) {
  Editor* editor = Open();
  ASSERT_TRUE(editor);
  // Fetches the slot's graph anew at each use, so that a check after a click sees what the slot
  // holds then and not an object kept from before.
  const auto map = [&] { return editor->GetGraphData(Editor::kMapSlot); };
  ASSERT_TRUE(map()->GetMap());
  EXPECT_TRUE(map()->GetMap()->HasSeries()) << "no contour bands";
  // The map has its legend from the start, whereas the two curve slots begin without one. The
  // legend box is checked on those two slots only.
  EXPECT_EQ(map()->GetLegendMode(), 2);
  for (const int slot : {Editor::kScansSlot, Editor::kIsothermSlot})
    EXPECT_EQ(editor->GetGraphData(slot)->GetLegendMode(), 0);

  // The window opens in contour mode, so the first click turns it off.
  button::Click(Control(*editor, Editor::kContourMode));
  EXPECT_FALSE(editor->IsContourMode());
  EXPECT_EQ(map()->GetTitle().GetText().ToUtf8(), Id(8879));
  ASSERT_TRUE(map()->GetMap());
  EXPECT_FALSE(map()->GetMap()->HasSeries());
  // Without contours the map stays but loses its series; its three rows match the sample's three
  // scans.
  EXPECT_EQ(map()->GetMap()->GetRowCount(), 3u);

  button::Click(Control(*editor, Editor::kLegend));
  for (const int slot : {Editor::kScansSlot, Editor::kIsothermSlot})
    EXPECT_EQ(editor->GetGraphData(slot)->GetLegendMode(), 2);
  // Second clicks on both boxes must restore the opening state, which shows that each is a plain
  // toggle and that neither disturbs the other.
  button::Click(Control(*editor, Editor::kContourMode));
  button::Click(Control(*editor, Editor::kLegend));
  EXPECT_EQ(map()->GetTitle().GetText().ToUtf8(), Id(8878));
  EXPECT_TRUE(map()->GetMap()->HasSeries());
  for (const int slot : {Editor::kScansSlot, Editor::kIsothermSlot})
    EXPECT_EQ(editor->GetGraphData(slot)->GetLegendMode(), 0);
  EXPECT_FALSE(editor->IsModified());
}

TEST_F(DiffHysteresisWindowTest, AResultThatCannotBeComputedShowsItsErrorUnderTheMessageHeadingUntilItCan) {
  Editor* editor = Open();
  ASSERT_TRUE(editor);
  // A copy, not a reference: the identifier is overwritten in place next, and the valid model is
  // needed again at the end.
  const CDFTModelSpec chosen = Report().GetModelSpec();
  // No model of that name: no scan is fitted.
  Report().GetModelSpec().m_identifier = CStr(u"no such model");
  // The spec was changed directly in the report, so the editor has to be told before its list and
  // slots can reflect it.
  editor->ModelSpecChanged();
  ASSERT_FALSE(Report().IsUsable());
  ASSERT_FALSE(Report().IsValid());
  // Four items are the entry for all scans plus the three scans.
  EXPECT_EQ(ScanItems(*editor).size(), 4u) << "the scans are listed, though failed";
  for (const int slot : {Editor::kMapSlot, Editor::kScansSlot}) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(editor->IsSlotMessageShown(slot));
    const std::vector<std::string> texts = MessageTexts(*editor, slot);
    // Fatal, because the texts are indexed next. The text at 1 is the heading and the one at 2 the
    // error, the same that GetDifferentialErrorText gives.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], Id(3111));
    EXPECT_EQ(texts[2], Id(8898));
  }
  EXPECT_EQ(Report().GetDifferentialErrorText().ToUtf8(), Id(8898));
  // The isotherms are measured data and need no fitted model, so their slot keeps its graph while
  // the other two show the message.
  EXPECT_FALSE(editor->IsSlotMessageShown(Editor::kIsothermSlot));

  Report().GetModelSpec() = chosen;
  editor->ModelSpecChanged();
  ASSERT_TRUE(Report().IsValid());
  for (const int slot : {Editor::kMapSlot, Editor::kScansSlot}) EXPECT_FALSE(editor->IsSlotMessageShown(slot)) << slot;
  // The list still stands on all scans, so the recovered slot draws the three of them without a
  // new choice.
  EXPECT_EQ(ScanNumbers(*editor, Editor::kScansSlot, 2), (std::vector<int>{1, 2, 3}));
}

}  // namespace hysteresis_window_test
