/*
 * Builds the file-list report over two small files made in a temporary folder and checks the
 * cells, widths and visibility of its table. The caller may pass a predicate that tells which
 * files are documents, and its answers decide whether the status column shows. The default export
 * file is checked on the same list.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/logreports/FileListReport.h"
#include "common/TempFolder.h"
#include "foundation/runtime/DateTime.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

namespace {

// Takes the first table with six columns, or null if the page has none.
const CReportTableData* FindFileListTable(const CReportPageData& page) {
  for (const auto& item : page) {
    const auto* table = dynamic_cast<const CReportTableData*>(item.get());
    if (table && table->GetColumnCount() == 6) return table;
  }
  return nullptr;
}

class FileListReportTest : public ::testing::Test {
 protected:
  FileListReportTest() {
    // The names are in reverse alphabetical order, so a report that sorted its rows would fail the
    // order check. The files really exist because the report reads their date and time.
    for (const char* name : {"b.SMP", "a.txt"}) {
      std::ofstream(folder.Path() / name) << "x";
      files.emplace_back(CStr::FromUtf8((folder.Path() / name).string()));
    }
  }
  testsupport::TempFolder folder{"filelist"};
  std::vector<CFileSpec> files;
};

TEST_F(FileListReportTest, RowsFollowTheGivenOrderWithNumberNameDateAndTime) {
  auto model = NFileListReport::BuildReport(CStr(u"Selected files"), files, nullptr);
  ASSERT_EQ(model->GetPageCount(), 1u);
  const CReportPageData& page = **model->begin();
  EXPECT_EQ(page.GetName(), CStr::CStrFromId(1676));
  const CReportTableData* table = FindFileListTable(page);
  ASSERT_NE(table, nullptr);
  // Rows count from 0 and the printed numbers from 1, so row 1 shows "2".
  EXPECT_EQ(table->GetColumn(0)->GetCellText(1), CStr(u"2"));
  EXPECT_EQ(table->GetColumn(1)->GetCellText(0), CStr(u"b.SMP"));
  EXPECT_EQ(table->GetColumn(0)->alignment, 2);
  EXPECT_EQ(table->GetColumn(1)->alignment, 0);
  // The files were written just before, so their date is today's.
  CDateTime today;
  EXPECT_EQ(table->GetColumn(2)->GetCellText(0), today.GetDateText());
  EXPECT_FALSE(table->GetColumn(3)->GetCellText(0).IsEmpty());
}

TEST_F(FileListReportTest, WithoutDocumentFilesTheStatusColumnIsHiddenAndItsWidthShared) {
  struct SCase {
    bool documents;
    bool statusShown;
    // Hiding the status column frees 100 units of width, and the name and description columns take
    // 50 each: 200 becomes 250.
    int32_t nameWidth, descriptionWidth;
  } cases[] = {{false, false, 250, 250}, {true, true, 200, 200}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.documents);
    // Only b.SMP counts as a document, and only in the second case. One document in the list is
    // enough to show the status column.
    auto isDocument = [&](const CFileSpec& f) { return c.documents && f.GetFileName() == CStr(u"b.SMP"); };
    auto model = NFileListReport::BuildReport(CStr(u"t"), files, isDocument);
    const CReportTableData* table = FindFileListTable(**model->begin());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetColumn(5)->visible, c.statusShown);
    EXPECT_EQ(table->GetColumn(1)->width, c.nameWidth);
    EXPECT_EQ(table->GetColumn(4)->width, c.descriptionWidth);
  }
  EXPECT_EQ(NFileListReport::GetDefaultExportFile(files).GetFileName(), CStr(u"List.PDF"));
  EXPECT_EQ(NFileListReport::GetDefaultExportFile(files).GetFolder(), files.front().GetFolder());
}

}  // namespace
