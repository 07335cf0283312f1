/*
 * Checks how a report destination reads its stored records and takes its defaults from the
 * profile. Fixture files of versions 1 to 6 are read and compared with a table, and the newest one
 * is written back. Profile keys are then set to values inside and outside their ranges before
 * fresh objects are built.
 */
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "persistence/subsets/ReportDest.h"

namespace {

// A missing file gives an empty string, which then shows up as a failed read or comparison.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ALDRANE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The values expected from one fixture; a member that its version lacks holds the default.
struct SDestCase {
  int version;
  int16_t outputSwitch;
  int16_t copies;
  int16_t exportSwitch;
  uint16_t fileType;
  int16_t choice;
};

TEST(ReportDestTest, RecordsOfEveryVersionRead) {
  // Members a version lacks keep the defaults (PDF, no switches, choice 0).
  const SDestCase cases[] = {{1, 0, 1, 0, 3, 0}, {2, 1, 4, 0, 3, 0}, {3, 1, 4, 0, 3, 0},
                             {4, 1, 4, 0, 3, 0}, {5, 1, 4, 1, 1, 0}, {6, 1, 4, 1, 1, 2}};
  for (const SDestCase& c : cases) {
    SCOPED_TRACE(c.version);
    CReportDest dest;
    std::istringstream in(Fixture("report_dest_v" + std::to_string(c.version) + ".bin"));
    ASSERT_TRUE(dest.Read(in));
    EXPECT_EQ(dest.GetOutputSwitch(), c.outputSwitch);
    EXPECT_EQ(dest.GetKind(), kDestFile);
    EXPECT_EQ(dest.GetCopies(), c.copies);
    EXPECT_EQ(dest.GetFileSpec().GetFullPath(), CStr(u"/data/out/R1.XLS"));
    EXPECT_EQ(dest.GetExportSwitch(), c.exportSwitch);
    EXPECT_EQ(dest.GetFileType(), c.fileType);
    EXPECT_EQ(dest.GetChoice(), c.choice);
  }
  CReportDest dest;
  std::istringstream in(Fixture("report_dest_v6.bin"));
  ASSERT_TRUE(dest.Read(in));
  std::ostringstream out;
  ASSERT_TRUE(dest.Write(out));
  // Writing must give back the version 6 bytes exactly.
  EXPECT_EQ(out.str(), Fixture("report_dest_v6.bin"));

  std::istringstream zero(Fixture("report_dest_type0.bin"));
  ASSERT_TRUE(dest.Read(zero));
  // A stored file type of 0 is replaced by PDF.
  EXPECT_EQ(dest.GetFileType(), kExportPdf);
  // The first 12 bytes end inside the record, so reading must fail.
  std::istringstream cut(Fixture("report_dest_v6.bin").substr(0, 12));
  EXPECT_FALSE(dest.Read(cut));
  CReportDest copy(dest);
  EXPECT_EQ(copy.GetChoice(), dest.GetChoice());
}

TEST(ReportDestTest, ProfileKeysWithinTheirRangesSetTheDefaults) {
  testsupport::TempFolder folder{"reportdest-", "/tmp"};
  const auto ini = folder.Path() / "aldrane.ini";
  testsupport::CTestDefaults defaults(ini);
  const CFileSpec settings(CStr::FromUtf8(ini.string()));
  struct SProfileCase {
    int32_t kind;
    int32_t type;
    int16_t expectKind;
    uint16_t expectType;
  };
  // Values out of range fall back one by one to kind 0 and type 3: 7 and 6 give 0 and 3, as do -1
  // and 0.
  const SProfileCase cases[] = {{1, 1, 1, 1}, {3, 4, 3, 4}, {7, 6, 0, 3}, {-1, 0, 0, 3}, {2, 2, 2, 2}};
  for (const SProfileCase& c : cases) {
    settings.WriteProfileIntBySection(1, kReportDestinationKey, c.kind);
    settings.WriteProfileIntBySection(1, kReportFileTypeKey, c.type);
    // Built after the keys are written, since the constructor reads them.
    CReportDest dest;
    EXPECT_EQ(dest.GetKind(), c.expectKind) << c.kind;
    EXPECT_EQ(dest.GetFileType(), c.expectType) << c.type;
    EXPECT_EQ(dest.GetFileSpec().GetFileName(), CReportDest::FilePatternOf(c.expectType));
    CPreviewDest preview;
    // A preview ignores the kind from the profile.
    EXPECT_EQ(preview.GetKind(), kDestPreview);
  }
  EXPECT_TRUE(CReportDest::FilePatternOf(kExportEcd).IsEmpty());
  EXPECT_EQ(CReportDest::ExtensionOf(kExportEcd), CStr(u"*.ECD"));
}

}  // namespace
