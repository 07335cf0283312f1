/*
 * Checks which folder items a file selector lists, using real files whose stored status and
 * application decide the answer. One file is written for each situation, the file manager's
 * listing filter is set to K618, and a CHVFileFilter is then asked about each file under a status
 * mask.
 */
#include "common/FileSelectTestFixture.h"
#include "persistence/files/FileManager.h"
#include "ui/fileselect/FileFilter.h"

namespace {

TEST_F(FileSelectTest, ItemFilterReadsStatusAndApplicationFromTheFile) {
  WriteDocument("data/none.smp", "K618", "");
  WriteDocument("data/s4.smp", "K618", "4");
  WriteDocument("data/s8.SMP", "K618", "8");
  WriteDocument("data/s128.smp", "K618", "128");
  WriteDocument("data/s256.smp", "K618", "256");
  WriteDocument("data/foreign.smp", "Other Analyzer", "4");
  WriteDocument("data/mine.mth", "K618", "4");
  WriteText("data/plain.smp", "not a subset file");
  WriteText("data/go.lnk", "x");
  sfs::create_directory(m_dir / "data/sub.smp");

  CreateFileManager(u"K618")->SetListingFilter({{kAttrProduct, U16("K618"), 2}});
  SFileSelectMode mode = GetFileSelectMode(3);
  // A mask with a file's status bit shows it: status 8 passes 12, which is 8 + 4, but not 4. Mask
  // 16 lets status 256 through as well. Mask 0 shows 4 and 8 but hides 128 and a file with no
  // status. The link and the folder show without any stored status.
  struct {
    uint32_t mask;
    const char* file;
    int answer;
  } cases[] = {
      {0, "none.smp", CHVFileFilter::kHide},   {0, "s4.smp", CHVFileFilter::kShow},
      {0, "s8.SMP", CHVFileFilter::kShow},     {0, "s128.smp", CHVFileFilter::kHide},
      {0, "plain.smp", CHVFileFilter::kHide},  {4, "s8.SMP", CHVFileFilter::kHide},
      {12, "s8.SMP", CHVFileFilter::kShow},    {16, "s256.smp", CHVFileFilter::kShow},
      {256, "s256.smp", CHVFileFilter::kShow}, {256, "s4.smp", CHVFileFilter::kHide},
      {0, "mine.mth", CHVFileFilter::kHide},   {0, "go.lnk", CHVFileFilter::kShow},
      {0, "sub.smp", CHVFileFilter::kShow},    {0, "foreign.smp", CHVFileFilter::kHide},
  };
  for (const auto& c : cases) {
    CFileSelector selector(mode, Folder("data"), nullptr, c.mask, CStr(), nullptr);
    CHVFileFilter filter(c.mask, selector);
    EXPECT_EQ(filter.IncludeItem(Path(std::string("data/") + c.file)), c.answer) << c.mask << " " << c.file;
  }

  // Applications: a registered listing name shows; an unknown one only when included.
  CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  CHVFileFilter filter(0, selector);
  EXPECT_EQ(filter.IncludeItem(Path("data/s4.smp")), CHVFileFilter::kShow);
  EXPECT_EQ(filter.IncludeItem(Path("data/foreign.smp")), CHVFileFilter::kHide);
  // Case does not matter, as the file holds the name with capitals. The filter built earlier picks
  // up the added name, so it has to consult the selector again for each item.
  selector.AddIncludeName(u"other analyzer");
  EXPECT_EQ(filter.IncludeItem(Path("data/foreign.smp")), CHVFileFilter::kShow);
  // The file manager is global, so it is removed here to keep its listing filter out of later
  // tests.
  DestroyFileManager();
}

}  // namespace
