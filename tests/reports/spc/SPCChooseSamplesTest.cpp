// The sample choice of an SPC options file over the file-list selector: the listed files start chosen,
// Add and OK replace the list, the folder switch lists the sample folder's files, Cancel keeps the list.
#include <gtest/gtest.h>

#include "common/FileDialogTestSupport.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ListBoxControl.h"
#include "reports/framework/selection/FileListSelector.h"
#include "reports/framework/selection/SelectedFilesCtrl.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/SPCRecordIO.h"
#include "ui/fileselect/FileListDialog.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

using namespace filedialogtest;

// Drives CGasLibSPCOpt::ChooseSamples through scripted dialogs over a temporary data folder and
// compares the sample list that results. SetUp has to finish the sample files, the listing filter,
// the directory entry and the default report list before it makes the options. A test queues its
// script steps and installs the script before it calls ChooseSamples, because the steps run while
// the dialog is open. Listed then reads the entries back from the options, while Chosen reads the
// rows of the open window.
class SPCChooseSamplesTest : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    for (const char* name : {"data/b.smp", "data/c.smp"}) WriteDocument(name, "K618", "4");
    // A new sample and a file of another family.
    WriteDocument("data/new.smp", "K618", "8");
    WriteDocument("data/other.smp", "Kestrova", "4");
    GetFileManager()->SetListingFilter({{kAttrProduct, U16("K618"), 2}, {kAttrProduct, U16("Kestrova"), 5}});
    WriteText("data/notes.TXT", "x");
    // The pattern is in upper case but the samples end in ".smp"; the folder test still expects
    // them, so matching has to ignore case. notes.TXT is there to be left out.
    m_samples = CFileSelectorInfo(u"SampleDirectoryInfo", U16(Str("data") + "/"), u"*.SMP", 0, 0, CStr());
    m_samples.SetSort(1, 1);
    // The lambda hands out the address of m_samples, so that member must outlive the lookups.
    // Directory numbers other than that of kind 1 give null.
    SetDirectoryInfoSource([this](int32_t n) { return n == GetDirectoryNumberOfKind(1) ? &m_samples : nullptr; });
    ClearSubsetTypeRegistry();
    SetSPCDefaultReportList(spctest::SpcTypes());
    options = std::make_unique<CGasLibSPCOpt>(Path("line.SPC"), kHVIEditing, GetSPCDefaultReportList());
    options->SetSampleFiles({Path("data/a.smp")});
  }
  void TearDown() override {
    // The options go first because they were made with the default report list that the next line
    // drops.
    options.reset();
    SetSPCDefaultReportList(nullptr);
    FileDialogTest::TearDown();
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    for (const CFileSpec& file : options->GetSampleList().GetEntries()) out.push_back(U8(file.GetFullPath()));
    return out;
  }
  static std::vector<std::string> Chosen(Hwnd d) {
    std::vector<std::string> out;
    const Hwnd list = Item(d, kSelectedFilesId);
    for (int i = 0; i < listbox::GetCount(list); ++i) out.push_back(U8(CStr(listbox::GetText(list, i))));
    return out;
  }

  CFileSelectorInfo m_samples;
  std::unique_ptr<CGasLibSPCOpt> options;
};

TEST_F(SPCChooseSamplesTest, AddedFilesReplaceTheListAndCancelKeepsIt) {
  DialogScript script;
  script
      .Then([&](Hwnd d) {
        EXPECT_EQ(U8(CStr(System().GetWindowText(d))), "Samples of line");
        EXPECT_EQ(Chosen(d), std::vector<std::string>{Str("data/a.smp")});
        SelectRows(d, kListFilesId, {"c.smp"});
        System().Click(Item(d, kChooserAddId));
        System().SendMessage(d, WM_COMMAND, MakeWParam(kListOkId, 0), 0);
      })
      .Then([&](Hwnd d) { System().SendMessage(d, WM_COMMAND, MakeWParam(IDCANCEL, 0), 0); });
  // The two steps serve the two ChooseSamples calls in turn: the first adds c.smp and presses OK,
  // the second cancels.
  script.Install();
  ASSERT_TRUE(options->ChooseSamples(CStr(u"Samples of line")));
  // The added file comes ahead of the one already chosen, so the order is compared as it stands.
  EXPECT_EQ(Listed(), (std::vector<std::string>{Str("data/c.smp"), Str("data/a.smp")}));
  EXPECT_FALSE(options->GetSampleList().IsFolderMode());
  EXPECT_FALSE(options->ChooseSamples(CStr(u"Samples of line")));
  EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(SPCChooseSamplesTest, TheFolderSwitchListsTheSampleFolder) {
  DialogScript script;
  script.Then([&](Hwnd d) {
    ASSERT_TRUE(System().IsWindowVisible(Item(d, kChooserSwitchId)));
    System().Click(Item(d, kChooserSwitchId));
    System().SendMessage(d, WM_COMMAND, MakeWParam(kListOkId, 0), 0);
  });
  script.Install();
  ASSERT_TRUE(options->ChooseSamples(CStr(u"Samples")));
  EXPECT_TRUE(options->GetSampleList().IsFolderMode());
  std::vector<std::string> listed = Listed();
  std::sort(listed.begin(), listed.end());
  // new.smp and other.smp match the pattern too, yet are expected to be absent: the listing filter
  // narrows the folder to a, b and c.
  EXPECT_EQ(listed, (std::vector<std::string>{Str("data/a.smp"), Str("data/b.smp"), Str("data/c.smp")}));
  // The files the list stands for follow the folder.
  WriteDocument("data/d.smp", "K618", "4");
  EXPECT_EQ(options->GetSampleList().GetFiles().size(), 4u);
}

}  // namespace
