/*
 * Checks how the adsorptive combo box turns a folder of ADP files into entries and how it loads
 * the adsorptive behind the chosen one. Each test writes its gas files first, then attaches the
 * box, which lists the folder while loading. An entry's value is its index in the box's listing,
 * or -1 for an entry that matches no file. The fixture supplies the file manager, the listing
 * filter and the directory, on which the listing depends.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ListTestSupport.h"
#include "common/TempFolder.h"
#include "conditions/editors/combos/AdsorptiveComboBox.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

using namespace listtest;

class AdsorptiveComboBoxTest : public ListDialogTest {
 protected:
  void SetUp() override {
    ListDialogTest::SetUp();
    // The manager's family and the filter's product value agree, so the files saved by WriteGas
    // pass the filter and are listed.
    CreateFileManager(u"K618")->SetListingFilter({{kAttrProduct, CStr(u"K618"), 2}});
    m_info = CFileSelectorInfo(u"AdsorptiveDirectoryInfo", CStr::FromUtf8(m_tmp.Path().string() + "/"), u"*.ADP", 0, 0,
                               CStr());
    // The adsorptive files (file type key 0) live in the parameter files' directory, number 7.
    SetDirectoryInfoSource([this](int32_t n) { return n == 7 ? &m_info : nullptr; });
  }
  void TearDown() override {
    // The source captures this fixture and returns a pointer to m_info, so it must be cleared
    // before the fixture is gone.
    SetDirectoryInfoSource({});
    DestroyFileManager();
    ListDialogTest::TearDown();
  }
  // The gas starts as N2, then gets its own name and molar mass. Files may share a name; the molar
  // mass tells them apart.
  void WriteGas(const std::string& file, const char16_t* name, double molarMass) {
    CGasAdsAdsorptiveData gas(CFileSpec(CStr::FromUtf8((m_tmp.Path() / file).string())), kHVIEditing, 320, CStr(u"N2"));
    gas.SetName(CStr(name));
    gas.SetMolarMass(molarMass);
    ASSERT_TRUE(gas.SaveAsFile(CFileSpec()));
  }
  // The items as "text|value", "*" marking the selected one.
  static std::vector<std::string> Items(CAdsorptiveComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.GetItemCount(); ++i)
      out.push_back(box.GetItemText(i).ToUtf8() + "|" + std::to_string(box.GetItemValue(i)) +
                    (box.GetSelection() == i ? "*" : ""));
    return out;
  }

  testsupport::TempFolder m_tmp{"adscombo-", "/tmp"};
  CFileSelectorInfo m_info;
};

TEST_F(AdsorptiveComboBoxTest, AnEmptyFolderAndNoNameGiveOneEmptyEntry) {
  CAdsorptiveComboBox box(kCombo, CStr());
  AttachAndLoad(box);
  // The text before the bar is empty, -1 stands for no file and the star marks it as selected.
  EXPECT_EQ(Items(box), std::vector<std::string>{"|-1*"});
  ASSERT_EQ(box.GetListing().size(), 1u);
  EXPECT_EQ(box.GetListing().back().fileName, CStr(u"**default**"));
  EXPECT_EQ(box.GetSelectedAdsorptive(), nullptr);
}

// The wanted name is kept as a selected first entry, while Argon keeps value 0, its index in the
// listing.
TEST_F(AdsorptiveComboBoxTest, AnAdsorptiveOfNoFileGetsTheFirstEntry) {
  WriteGas("a.ADP", u"Argon", 39.9);
  CAdsorptiveComboBox box(kCombo, CStr(u"Krypton"));
  AttachAndLoad(box);
  EXPECT_EQ(Items(box), (std::vector<std::string>{"Krypton|-1*", "Argon|0"}));
}

TEST_F(AdsorptiveComboBoxTest, TheLastMatchingFileIsSelectedAndEachChoiceIsReadOnce) {
  WriteGas("a.ADP", u"Argon", 39.9);
  WriteGas("b.ADP", u"Argon", 40.0);
  WriteGas("c.ADP", u"Nitrogen", 28.0);
  CAdsorptiveComboBox box(kCombo, CStr(u"Argon"));
  AttachAndLoad(box);
  const std::vector<std::string> items = Items(box);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const std::string& s) { return s.back() == '*'; }), 1);
  const int selected = box.GetSelection();
  ASSERT_GE(selected, 0);
  const SFileListEntry& chosen = box.GetListing()[static_cast<size_t>(box.GetItemValue(selected))];
  // Which of the two Argon files is listed last is not assumed; the selected one must have the
  // highest listing index among them.
  for (int i = 0; i < box.GetItemCount(); ++i)
    if (box.GetItemText(i) == CStr(u"Argon")) {
      EXPECT_LE(box.GetItemValue(i), box.GetItemValue(selected));
    }
  CGasAdsAdsorptiveData* argon = box.GetSelectedAdsorptive();
  ASSERT_NE(argon, nullptr);
  EXPECT_EQ(argon->GetFullName(), chosen.description);
  // A second ask for the same file answers the adsorptive read before, changes included.
  argon->SetMolarMass(1.0);
  EXPECT_EQ(box.GetSelectedAdsorptive()->GetMolarMass(), 1.0);
  const int nitrogen = box.SelectItemByText(u"Nitrogen", true);
  ASSERT_GE(nitrogen, 0);
  EXPECT_EQ(box.GetSelectedAdsorptive()->GetMolarMass(), 28.0);
  // Only the last adsorptive read is kept. Going to Nitrogen dropped the changed Argon, so coming
  // back reads the file again and the 1.0 is gone.
  box.SetSelection(selected, true);
  EXPECT_NE(box.GetSelectedAdsorptive()->GetMolarMass(), 1.0);
}

}  // namespace
