/*
 * Builds workbooks in memory, saves them as .xls and checks what outside readers find in the file.
 * The rules applied in memory come first: sheet names are made valid and unique, cells exist only
 * within the grid, and values that cannot be stored are emptied or shortened. The saving tests
 * then write to a temporary folder and compare the dump from ReadXls with what was put in. The
 * last test makes saves fail and looks at which files remain.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "common/XlsDump.h"
#include "platform/office/Workbook.h"
#include "platform/os/files/File.h"
#include "platform/text/Text.h"

namespace {

namespace fs = std::filesystem;
using platform::office::Cell;
using platform::office::Workbook;
using platform::office::Worksheet;
using platform::text::Utf16ToUtf8;

std::vector<std::u16string> SheetNames(const Workbook& book) {
  std::vector<std::u16string> names;
  for (size_t i = 0; i < book.GetSheetCount(); ++i) names.push_back(book.GetSheet(i)->GetName());
  return names;
}

TEST(Workbook, SheetNamesAreMadeValid) {
  const std::u16string thirtyOne(31, u'N');
  struct Case {
    std::vector<std::u16string> given;
    std::vector<std::u16string> expected;
  };
  // An empty name becomes "Sheet" with the sheet's position, so the third sheet is Sheet3 even
  // though Sheet2 is unused. Names that differ only in case clash, and the later one gets a
  // number. The number must fit into the 31 units too: 28 letters and "(2)" make 31. With the
  // surrogate pair the name has 32 units, and a plain cut at 31 would leave half a character.
  const std::vector<Case> cases = {
      {{u"Isotherm [1/2]", u"a*b?c:d\\e"}, {u"Isotherm -1-2-", u"a-b-c-d-e"}},
      {{u"", u"x", u""}, {u"Sheet1", u"x", u"Sheet3"}},
      {{u"BET", u"bet", u"Bet"}, {u"BET", u"bet(2)", u"Bet(3)"}},
      {{u"Δεδομένα", u"ΔΕΔΟΜΈΝΑ"}, {u"Δεδομένα", u"ΔΕΔΟΜΈΝΑ(2)"}},
      {{thirtyOne + u"XYZ", thirtyOne}, {thirtyOne, std::u16string(28, u'N') + u"(2)"}},
      {{u"'quoted'"}, {u"-quoted-"}},
      // A surrogate pair is not cut in half at the 31st unit.
      {{std::u16string(30, u'a') + u"\U0001F600"}, {std::u16string(30, u'a')}},
  };
  for (const Case& c : cases) {
    Workbook book;
    for (const auto& name : c.given) book.AddSheet(name);
    EXPECT_EQ(SheetNames(book), c.expected) << Utf16ToUtf8(c.given[0]);
  }

  Workbook book;
  book.New(2);
  EXPECT_EQ(SheetNames(book), (std::vector<std::u16string>{u"Sheet1", u"Sheet2"}));
  // The name clashes with that of the second sheet, so it is stored as "sheet2(2)"; the call still
  // answers true.
  EXPECT_TRUE(book.SetSheetName(0, u"sheet2"));
  EXPECT_TRUE(book.SetSheetName(1, u"SHEET2"));  // its own name does not count against it
  EXPECT_EQ(SheetNames(book), (std::vector<std::u16string>{u"sheet2(2)", u"SHEET2"}));
  EXPECT_FALSE(book.SetSheetName(2, u"none"));
  EXPECT_EQ(book.GetSheet(2), nullptr);
}

TEST(Workbook, CellsInsideTheLimitsOnly) {
  Worksheet sheet(u"s");
  EXPECT_NE(sheet.GetCell(65535, 255), nullptr);
  EXPECT_EQ(sheet.GetCell(65536, 0), nullptr);
  EXPECT_EQ(sheet.GetCell(0, 256), nullptr);
  // FindCell does not create a cell: (1, 1) lies inside the limits but was not asked for through
  // GetCell.
  EXPECT_EQ(sheet.FindCell(1, 1), nullptr);

  Cell cell;
  // Starting from a number shows that the first bad value clears the cell instead of leaving 2.5
  // in it.
  cell.SetDouble(2.5);
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    cell.SetDouble(bad);
    EXPECT_TRUE(cell.IsEmpty());
  }
  cell.SetWString(std::u16string(40000, u'x'));
  EXPECT_EQ(std::get<std::u16string>(cell.GetValue()).size(), Cell::kMaxTextLength);
  // 32766 units and a pair make 32768. A cut after 32767 would split the pair, so the whole pair
  // is dropped.
  cell.SetWString(std::u16string(32766, u'x') + u"\U0001F600");
  EXPECT_EQ(std::get<std::u16string>(cell.GetValue()).size(), 32766u);
}

// Numbers bit for bit, texts of every length (records of shared strings continue over CONTINUE records at
// every kind of boundary), 8-bit and 16-bit texts, Greek sheet names: as xlrd and olefile read them.
TEST(Workbook, ReadBackByXlrd) {
  testsupport::TempFolder folder("xls");
  Workbook book;
  Worksheet* numbers = book.AddSheet(u"Isotherm -1-2-");
  // Includes negative zero, the smallest denormal and the largest double, which a detour through
  // decimal text or a shorter number form could change.
  const std::vector<double> values = {
      0.1, 1.0 / 3, -0.0, 5e-324, std::numeric_limits<double>::max(), 1e300, -123456.75, 42.0, 2.2250738585072014e-308};
  for (size_t i = 0; i < values.size(); ++i) numbers->GetCell(static_cast<uint32_t>(i), 1)->SetDouble(values[i]);
  // NaN leaves the cell empty, so the dump must hold no number at (0, 0).
  numbers->GetCell(0, 0)->SetDouble(std::nan(""));
  numbers->GetCell(300, 255)->SetDouble(7);

  Worksheet* texts = book.AddSheet(u"Ισόθερμη");
  // The é fits in 8 bits while the € does not, so both widths occur in texts of about 20,000
  // characters, too long for one record.
  std::vector<std::u16string> written = {u"€", u"", u"plain", std::u16string(20000, u'é'),
                                         std::u16string(10000, u'a') + u"€" + std::u16string(9000, u'b')};
  // Strings of growing length, so that record ends fall on headers, on characters and between them.
  for (int i = 0; i < 600; ++i) {
    // Lengths run from 1 to 97. As 97 is odd, a length that comes round again does so with the
    // other character, and is thus tried in both widths.
    std::u16string text(static_cast<size_t>(i % 97 + 1), static_cast<char16_t>(i % 2 ? u'Ω' : u'q'));
    written.push_back(text + u"#" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
  }
  written.push_back(written[2]);  // shared, stored once
  for (size_t i = 0; i < written.size(); ++i) texts->GetCell(static_cast<uint32_t>(i), 0)->SetWString(written[i]);

  const std::string path = (folder.Path() / "book.xls").string();
  ASSERT_EQ(book.Save(path), 0);
  testsupport::XlsDump dump = testsupport::ReadXls(path);
  ASSERT_EQ(dump.failure, "");
  EXPECT_EQ(dump.warnings, std::vector<std::string>{});
  ASSERT_EQ(dump.streams.size(), 1u);
  EXPECT_EQ(dump.streams[0].first, "Workbook");
  EXPECT_EQ(dump.sheets, (std::vector<std::string>{"Isotherm -1-2-", "Ισόθερμη"}));

  // The extra number is the 7 at row 300, column 255.
  EXPECT_EQ(dump.numbers.size(), values.size() + 1);
  for (size_t i = 0; i < values.size(); ++i) {
    auto it = dump.numbers.find({0, static_cast<int>(i), 1});
    ASSERT_NE(it, dump.numbers.end());
    // Compared as bytes because == would take -0.0 for 0.0.
    EXPECT_EQ(std::memcmp(&it->second, &values[i], sizeof(double)), 0) << i;
  }
  EXPECT_EQ(dump.numbers.count({0, 0, 0}), 0u);
  EXPECT_EQ(dump.numbers[std::make_tuple(0, 300, 255)], 7.0);

  for (size_t i = 0; i < written.size(); ++i) {
    auto it = dump.texts.find({1, static_cast<int>(i), 0});
    if (written[i].empty()) continue;  // xlrd reads an empty text cell as empty
    ASSERT_NE(it, dump.texts.end()) << i;
    EXPECT_EQ(it->second, Utf16ToUtf8(written[i])) << i;
  }
}

TEST(Workbook, WithoutSheetsSavesOneEmptySheet) {
  testsupport::TempFolder folder("xls");
  const std::string path = (folder.Path() / "empty.xls").string();
  ASSERT_EQ(Workbook().Save(path), 0);
  testsupport::XlsDump dump = testsupport::ReadXls(path);
  ASSERT_EQ(dump.failure, "");
  EXPECT_EQ(dump.sheets, std::vector<std::string>{"Sheet1"});
}

// A failed save leaves no file where there was none, the old file where there was one, and no temporary.
TEST(Workbook, FailedSaveLeavesNoFile) {
  testsupport::TempFolder folder("xls");
  Workbook book;
  book.AddSheet(u"s")->GetCell(0, 0)->SetDouble(1);

  EXPECT_EQ(book.Save((folder.Path() / "missing" / "a.xls").string()), ENOENT);
  fs::create_directory(folder.Path() / "dir");
  // The target is a folder, which a file cannot replace; it must still be there afterwards.
  EXPECT_NE(book.Save((folder.Path() / "dir").string()), 0);
  EXPECT_TRUE(fs::is_directory(folder.Path() / "dir"));

  const fs::path old = folder.Path() / "old.xls";
  std::ofstream(old) << "old";
  // The hook answers half the size of a write, standing for a disk that fills up in the middle of
  // the save.
  platform::File::SetWriteFaultForTests([](uint64_t, size_t size) { return size / 2; });
  EXPECT_EQ(book.Save(old.string()), ENOSPC);
  EXPECT_EQ(book.Save((folder.Path() / "new.xls").string()), ENOSPC);
  // The hook is static and would otherwise stay in force for later tests in the same process.
  platform::File::SetWriteFaultForTests({});

  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.Path())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  // Neither new.xls nor any temporary name may be listed beside the two entries made above.
  EXPECT_EQ(left, (std::vector<std::string>{"dir", "old.xls"}));
  std::ifstream in(old);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "old");
}

}  // namespace
