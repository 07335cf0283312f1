/*
 * Checks the backfill-gas chooser of the analysis preparation page: which gas it shows, what a
 * choice writes to the adsorptive subset, and what happens when a file cannot be loaded. The
 * fixture saves two files and names the subset's gas Helium, so by default the present gas matches
 * a file. A test may change the gas or the folder before Open builds the page, because the chooser
 * is filled at that point. Choices then go through Choose, and the result is read from both the
 * subset and the list.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../ConditionsFixtures.h"
#include "AdsorptiveFolderFixture.h"
#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "conditions/editors/analysis/GasAdsAnalysisPrepEditor.h"
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "conditions/parts/BackfillAdsorptiveData.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "foundation/messages/UserMessage.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

// The preparation page of a heating-mantle product with its backfill-gas chooser over an adsorptive
// folder of two files.
class LocalAdsorptiveComboTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ResetUserMessagesForTest();
    InstallFakeLog(logRecord);
    folder = std::make_unique<conditionstest::CAdsorptiveFolder>(m_tmp.Path());
    Save("co2.ADP", u"Carbon dioxide");
    Save("he.ADP", u"Helium");
    gas.GetProperties().gasName = CStr(u"Helium");
  }
  // The page works on record and gas, which are members of this fixture, so its window is
  // destroyed before anything else is taken down.
  void TearDown() override {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    folder.reset();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }
  void Save(const char* name, const char16_t* gasName) {
    CGasAdsAdsorptiveData file(Path(name), kHVIEditing, 320, CStr(u"N2"));
    file.GetProperties().gasName = CStr(gasName);
    ASSERT_TRUE(file.SaveAsFile(CFileSpec()));
  }
  // Gives null when the page's chooser is of another class, so a test checks the result before
  // using it.
  CLocalAdsorptiveCombo* Open() {
    page =
        new CGasAdsAnalysisPrepEditor(CGasAdsAnalysisPrepEditor::kMantleTemplateId, &record, main, CFileSpec(), &gas);
    return dynamic_cast<CLocalAdsorptiveCombo*>(page->GetBackfillGasCombo());
  }
  static CStr Shown(CLocalAdsorptiveCombo& combo) { return combo.GetItemText(combo.GetSelection()); }
  // Selecting from code is followed by a direct call of the handler, which does the loading. A
  // text that is not listed fails here and leaves the handler uncalled.
  static void Choose(CLocalAdsorptiveCombo& combo, const char16_t* text) {
    ASSERT_GE(combo.SelectItemByText(CStr(text), true), 0);
    combo.OnFileChosen(nullptr);
  }

  testsupport::TempFolder m_tmp{"localads-", "/tmp"};
  std::unique_ptr<conditionstest::CAdsorptiveFolder> folder;
  std::shared_ptr<SFakeLogRecord> logRecord;
  conditionstest::CStubSubset subset{{0x405, 0x411, 0x410, 0x2004}};
  CGasAdsAnalysisPrep record{&subset, nullptr};
  CPrepBackfillAdsorptiveData gas{&subset};
  CGasAdsAnalysisPrepEditor* page = nullptr;  // deleted with its window
};

TEST_F(LocalAdsorptiveComboTest, AChosenFileGoesIntoTheSubsetAndAReloadShowsTheSubsetAgain) {
  CLocalAdsorptiveCombo* combo = Open();
  ASSERT_NE(combo, nullptr);
  // The three entries are Carbon dioxide, Helium and the browse entry.
  EXPECT_EQ(combo->GetItemCount(), 3);  // the present gas is listed once, on its file; then "Browse..."
  EXPECT_EQ(Shown(*combo), CStr(u"Helium"));

  Choose(*combo, u"Carbon dioxide");
  EXPECT_EQ(gas.GetFullName(), CStr(u"Carbon dioxide"));
  EXPECT_TRUE(page->IsModified());

  // The record changes under the page: the page's reload puts the chooser on it.
  gas.GetProperties().gasName = CStr(u"Helium");
  page->ReloadContainers();
  EXPECT_EQ(Shown(*combo), CStr(u"Helium"));

  // While notices are suspended a choice loads nothing and reloads wait.
  EXPECT_TRUE(combo->SuspendNotices());
  // The list moves to Carbon dioxide while the subset stays at Helium. The two differ until
  // notices are resumed and the reload below puts the list back on the subset's gas.
  Choose(*combo, u"Carbon dioxide");
  EXPECT_EQ(gas.GetFullName(), CStr(u"Helium"));
  combo->ResumeNotices();
  combo->ReloadFromRecord();
  EXPECT_EQ(Shown(*combo), CStr(u"Helium"));
}

TEST_F(LocalAdsorptiveComboTest, AGasWithoutAFileIsListedFirstAndABrokenFileKeepsTheSubset) {
  gas.GetProperties().gasName = CStr(u"Argon");
  // Written before the page opens, so that the listing has to cope with a file it cannot read.
  std::ofstream(m_tmp.Path() / "broken.ADP", std::ios::binary) << "not a subset file";
  CLocalAdsorptiveCombo* combo = Open();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetItemText(0), CStr(u"Argon"));
  EXPECT_EQ(combo->GetSelection(), 0);
  CFileSpec none;
  EXPECT_FALSE(combo->ApplySelectionForced(none));  // the present gas has no file

  // A file removed after the listing fails to load.
  std::filesystem::remove(m_tmp.Path() / "he.ADP");
  // The list was filled before the removal and still offers Helium, so the selection succeeds and
  // the load is what fails. Afterwards the subset, the page's modified flag and the shown item
  // must all be as they were.
  Choose(*combo, u"Helium");
  EXPECT_EQ(gas.GetFullName(), CStr(u"Argon"));
  EXPECT_FALSE(page->IsModified());
  EXPECT_EQ(Shown(*combo), CStr(u"Argon"));
}

}  // namespace
