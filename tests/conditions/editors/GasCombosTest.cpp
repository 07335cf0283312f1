/*
 * Runs the two gas combo boxes, and the file cache they list from, over adsorptive files written
 * to a temporary folder. A test saves its files first, then builds a box, and most then compare
 * the item texts with the current selection marked. The cache is reached through one shared Get(),
 * so the fixture empties it on both sides of a test. Its listing counter shows whether a box read
 * the folder again or used the names already held.
 */
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsorptiveFolderFixture.h"
#include "common/InputScript.h"
#include "common/ListTestSupport.h"
#include "common/TempFolder.h"
#include "conditions/editors/combos/AdsorptiveFileCache.h"
#include "conditions/editors/combos/GasMnemonicComboBox.h"
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"

namespace {

using namespace listtest;

// A folder of adsorptive files and the list dialog the combos attach to; the cache starts afresh.
class GasCombosTest : public ListDialogTest {
 protected:
  void SetUp() override {
    ListDialogTest::SetUp();
    folder = std::make_unique<conditionstest::CAdsorptiveFolder>(m_tmp.Path());
    CAdsorptiveFileCache::Get().Forget();
  }
  // The cache outlives the fixture, so it is emptied here too; otherwise names from this folder
  // could reach whatever uses the cache next. The folder object goes before the base class takes
  // the window support down.
  void TearDown() override {
    CAdsorptiveFileCache::Get().Forget();
    folder.reset();
    ListDialogTest::TearDown();
  }
  // Saving with an empty CFileSpec writes to the path the data was built with, so the file lands
  // in the folder under the given name. A failed save ends this helper alone: ASSERT_TRUE returns
  // from Save, and the test goes on with a recorded failure.
  void Save(const char* file, const char16_t* name, const char16_t* mnemonic, uint16_t blend = 0) {
    CGasAdsAdsorptiveData gas(folder->Path(file), kHVIEditing, 320, CStr(u"N2"));
    gas.GetProperties().gasName = CStr(name);
    gas.GetProperties().mnemonic = CStr(mnemonic);
    gas.GetProperties().blend = blend;
    ASSERT_TRUE(gas.SaveAsFile(CFileSpec()));
  }
  // Puts a star after the selected item, so one comparison covers both content and selection: "Ar"
  // and "N2" with index 1 selected give {"Ar", "N2*"}. With nothing selected no star appears.
  static std::vector<std::string> Items(CHVListBoxBase& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.GetItemCount(); ++i)
      out.push_back(box.GetItemText(i).ToUtf8() + (box.GetSelection() == i ? "*" : ""));
    return out;
  }

  testsupport::TempFolder m_tmp{"gascombos-", "/tmp"};
  std::unique_ptr<conditionstest::CAdsorptiveFolder> folder;
};

// Five files give two entries in the first box: both N2 files share one, the blend is filtered out
// and the empty mnemonic yields none. The start text "n2" still selects "N2", so the match ignores
// case.
TEST_F(GasCombosTest, ShortNamesAreListedOnceAndThePureFilterLeavesBlendsOut) {
  Save("n2a.ADP", u"Nitrogen", u"N2");
  Save("n2b.ADP", u"Nitrogen (old)", u"N2");
  Save("ar.ADP", u"Argon", u"Ar");
  Save("mix.ADP", u"Helium-Nitrogen", u"HeN2", 1);
  Save("none.ADP", u"Unnamed", u"");

  CGasMnemonicComboBox pure(kCombo, SAdsorptiveAttributeFilter{}, CStr(u"n2"));
  AttachAndLoad(pure);
  EXPECT_EQ(Items(pure), (std::vector<std::string>{"Ar", "N2*"}));

  // With the filters cleared the blend's "HeN2" joins the list, and an empty start text leaves
  // nothing selected.
  CGasMnemonicComboBox every(kSortedCombo, {CComboAddBrowseCtrl::kClearFilters, CStr(), false}, CStr());
  AttachAndLoad(every);
  EXPECT_EQ(Items(every), (std::vector<std::string>{"Ar", "HeN2", "N2"}));
  // A name already listed is selected, not added again.
  EXPECT_EQ(every.AddItem(CStr(u"ar"), 9, false), 0);
  EXPECT_EQ(Items(every), (std::vector<std::string>{"Ar*", "HeN2", "N2"}));
  // Kr is new, so it is added to the three names already there, which makes four.
  every.AddItem(CStr(u"Kr"), 9, false);
  EXPECT_EQ(every.GetNames().size(), 4u);
}

TEST_F(GasCombosTest, TheFolderIsListedAgainOnlyWhenItChanged) {
  Save("n2.ADP", u"Nitrogen", u"N2");
  CAdsorptiveFileCache& cache = CAdsorptiveFileCache::Get();
  // Two boxes built in a row must share one listing, since nothing in the folder changed between
  // them.
  EXPECT_EQ(CGasMnemonicComboBox(kCombo, SAdsorptiveAttributeFilter{}, CStr()).GetNames().size(), 1u);
  EXPECT_EQ(CGasMnemonicComboBox(kCombo, SAdsorptiveAttributeFilter{}, CStr()).GetNames().size(), 1u);
  EXPECT_EQ(cache.GetListingCount(), 1);

  Save("co2.ADP", u"Carbon dioxide", u"CO2");
  const CMnemonicSet names = CGasMnemonicComboBox(kCombo, SAdsorptiveAttributeFilter{}, CStr()).GetNames();
  EXPECT_EQ(names, (CMnemonicSet{CStr(u"CO2"), CStr(u"N2")}));
  EXPECT_EQ(cache.GetListingCount(), 2);
  // A rewritten file a second later changes the newest stamp only.
  namespace fs = std::filesystem;
  const fs::path folderPath = m_tmp.Path();
  const fs::file_time_type folderTime = fs::last_write_time(folderPath);
  Save("co2.ADP", u"Carbon dioxide", u"CO_2");
  // Five seconds past the folder's own time makes this stamp the newest without waiting for a
  // coarse file clock.
  fs::last_write_time(folderPath / "co2.ADP", folderTime + std::chrono::seconds(5));
  // Puts back the folder's time in case the save moved it, so that the file's stamp is what the
  // cache has to notice.
  fs::last_write_time(folderPath, folderTime);
  EXPECT_EQ(CGasMnemonicComboBox(kCombo, SAdsorptiveAttributeFilter{}, CStr()).GetNames(),
            (CMnemonicSet{CStr(u"CO_2"), CStr(u"N2")}));
  EXPECT_EQ(cache.GetListingCount(), 3);
}

// The files are saved out of name order, and the list still shows Argon before Nitrogen. The four
// items are the subset's own gas, the two pure gases and the browse entry; the blend is missing.
TEST_F(GasCombosTest, TheLocalComboListsTheCacheByNameAndItsBrowseEntryLoadsNothing) {
  Save("b.ADP", u"Nitrogen", u"N2");
  Save("a.ADP", u"Argon", u"Ar");
  Save("c.ADP", u"Blend", u"BL", 1);
  CGasAdsAdsorptiveData gas(CFileSpec(), kHVIEditing, 320, CStr(u"N2"));
  gas.GetProperties().gasName = CStr(u"Krypton");
  CLocalAdsorptiveCombo combo(kCombo, gas, true);
  combo.SetBrowseEntry(true);
  AttachAndLoad(combo);
  combo.Refill(true);
  const std::vector<std::string> items = Items(combo);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], "Krypton*");  // the subset's own gas, which no file holds
  EXPECT_EQ(items[1], "Argon");
  EXPECT_EQ(items[2], "Nitrogen");
  EXPECT_TRUE(combo.IsBrowseEntryText(combo.GetItemText(3)));
  EXPECT_EQ(combo.GetItemValue(3), -1);

  testsupport::InputScript cancel;  // the browse entry's file selector is cancelled
  cancel.Install();
  // Item 3 is the browse entry. With its selector cancelled the subset must keep Krypton, whereas
  // choosing Nitrogen below loads that file into the same subset.
  combo.SetSelection(3, true);
  combo.OnFileChosen(nullptr);
  EXPECT_EQ(gas.GetFullName(), CStr(u"Krypton"));

  combo.SelectItemByText(CStr(u"Nitrogen"), true);
  combo.OnFileChosen(nullptr);
  EXPECT_EQ(gas.GetFullName(), CStr(u"Nitrogen"));
}

}  // namespace
