// The destination editors' rules for file types and export names.
#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "reports/framework/destinations/ReportDestNames.h"

namespace {

// The numbers are the file types PDF 3, XLS 1, XML 2 and TXT 4. Without an argument PDF is
// offered, and it comes first.
TEST(ReportDestNamesTest, FileTypesOfferedPdfFirstOrWithoutIt) {
  EXPECT_EQ(OfferedExportFileTypes(), (std::vector<uint16_t>{3, 1, 2, 4}));
  EXPECT_EQ(OfferedExportFileTypes(false), (std::vector<uint16_t>{1, 2, 4}));
}

TEST(ReportDestNamesTest, TypeChangeAndTypedNames) {
  CReportDest dest;
  dest.SetFileSpec(CStr(u"/out/Run.PDF"));
  // Only the extension is replaced. The checks below rely on the destination now ending in .XLS.
  ChangeExportFileType(dest, kExportXls);
  EXPECT_EQ(dest.GetFileSpec().GetFullPath(), CStr(u"/out/Run.XLS"));
  EXPECT_EQ(dest.GetFileType(), kExportXls);
  // Only the destination's current extension is cut, in either case, so "Report.pdf" keeps its
  // ending. "Re" is shorter than the extension and must pass unharmed.
  const std::pair<const char16_t*, const char16_t*> names[] = {
      {u"Report.xls", u"Report"}, {u"Report.XLS", u"Report"}, {u"Report.pdf", u"Report.pdf"}, {u"Re", u"Re"}};
  for (const auto& [typed, kept] : names)
    EXPECT_EQ(NameWithoutTypeExtension(typed, dest.GetFileSpec()), CStr(kept)) << CStr(typed).ToUtf8();
}

TEST(ReportDestNamesTest, ExportNameValidity) {
  testsupport::TempFolder folder{"destnames-", "/tmp"};
  // The trailing slash lets the cases append names directly.
  const CStr base = CStr::FromUtf8(folder.Path().string() + "/");
  struct SCase {
    CStr path;
    CStr folderText;
    bool several;
    int code;
  };
  // In the last case the path itself is fine, and the star in the folder text alone brings code 4.
  const SCase cases[] = {
      {base + CStr(u"R.PDF"), base, false, 0},
      {base + CStr(u"R*.PDF"), base, false, 4},  // one file: no wildcards
      {base + CStr(u"R*.PDF"), base, true, 0},
      {CStr(u"/no/such/folder/R.PDF"), CStr(u"/no/such/folder/"), false, 4},
      {base + CStr(u"R.PDF"), base + CStr(u"*"), false, 4},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(ValidateExportName(CFileSpec(c.path), c.folderText, c.several), c.code) << c.path.ToUtf8();
}

}  // namespace
