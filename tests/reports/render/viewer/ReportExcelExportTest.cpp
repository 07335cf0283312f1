#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/XlsDump.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportTextData.h"
#include "reports/render/viewer/ReportExcelExport.h"

namespace {

std::vector<CStr> Names(std::initializer_list<const char16_t*> names) {
  std::vector<CStr> out;
  for (const char16_t* name : names) out.emplace_back(name);
  return out;
}

TEST(ReportExcelExportTest, SheetNamesAreShortenedAndNumberedUntilDistinct) {
  struct SCase {
    std::vector<CStr> pages, sheets;
  };
  const SCase cases[] = {
      {Names({u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"}), Names({u"ABCDE...PQRSTUVWXYZ1234"})},
      {Names({u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}), Names({u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"})},
      {Names({u"BET", u"BET", u"BET"}), Names({u"BET", u"BET(1)", u"BET(2)"})},
      {Names({u"A", u"B", u"A", u"B"}), Names({u"A", u"B", u"A(1)", u"B(1)"})},
      // A page named like a numbered one, in another case: numbered on.
      {Names({u"A", u"A", u"a(1)"}), Names({u"A", u"A(1)", u"a(1)(1)"})},
  };
  for (const SCase& c : cases) EXPECT_EQ(ReportSheetNames(c.pages), c.sheets) << c.pages.front().ToUtf8();
}

class ReportExcelWorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    InstallApplicationLog(std::make_unique<CFakeLogUI>(m_record));
  }
  void TearDown() override { ResetUserMessagesForTest(); }
  std::string PathOf(const char* name) const { return (m_folder.Path() / name).string(); }

  testsupport::TempFolder m_folder{"viewer-xls-"};
  std::shared_ptr<SFakeLogRecord> m_record = std::make_shared<SFakeLogRecord>();
};

TEST_F(ReportExcelWorkbookTest, ItemsGoDownTheSheetInPositionOrder) {
  CReportModel model(u"Report");
  CReportPageData* page = model.AddPage(u"BET");
  CReportTableData* table = page->AddTableItem();
  table->SetRect({0, 100, 700, 200}, false);
  table->SetTitle(u"Table");
  auto numbers = CDataSetColumn::Create();
  const double values[] = {1.5, std::numeric_limits<double>::quiet_NaN(), 3};
  numbers->SetNumbers(values, 3);
  table->AddColumn(u"P \b(mmHg)", numbers);
  CReportTextData* text = page->AddTextItem();
  text->SetRect({0, 0, 700, 20}, false);
  text->SetText(CStr(u"First"));
  model.AddPage(u"BET");

  ASSERT_TRUE(WriteReportModelExcel(model, CStr::FromUtf8(PathOf("report.xls"))));
  const testsupport::XlsDump dump = testsupport::ReadXls(PathOf("report.xls"));
  ASSERT_TRUE(dump.failure.empty()) << dump.failure;
  EXPECT_EQ(dump.sheets, (std::vector<std::string>{"BET", "BET(1)"}));
  EXPECT_EQ(dump.texts.at({0, 0, 0}), "First");
  EXPECT_EQ(dump.texts.at({0, 1, 0}), "Table");
  EXPECT_EQ(dump.texts.at({0, 3, 0}), "P  (mmHg)");
  EXPECT_EQ(dump.numbers.at({0, 4, 0}), 1.5);
  EXPECT_EQ(dump.numbers.count({0, 5, 0}), 0U) << "NaN leaves the cell empty";
  EXPECT_EQ(dump.numbers.at({0, 6, 0}), 3);
  EXPECT_TRUE(m_record->boxes.empty());
}

TEST_F(ReportExcelWorkbookTest, RowsPastTheSheetLimitAreReportedNotWrapped) {
  CReportModel model(u"Report");
  CReportTableData* table = model.AddPage(u"Long")->AddTableItem();
  table->ShowTitle(false);
  table->ShowHeadings(false);
  std::vector<double> values(70000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i);
  auto column = CDataSetColumn::Create();
  column->SetNumbers(values.data(), values.size());
  table->AddColumn(u"N", column);
  ASSERT_TRUE(WriteReportModelExcel(model, CStr::FromUtf8(PathOf("long.xls"))));
  ASSERT_EQ(m_record->boxes.size(), 1U);
  EXPECT_EQ(m_record->boxes[0].text, CStr::CStrFromId(3329));
  const testsupport::XlsDump dump = testsupport::ReadXls(PathOf("long.xls"));
  ASSERT_TRUE(dump.failure.empty()) << dump.failure;
  EXPECT_EQ(dump.numbers.at({0, 0, 0}), 0);
  EXPECT_EQ(dump.numbers.at({0, 65535, 0}), 65535);
}

}  // namespace
