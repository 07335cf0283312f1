/*
 * Checks the table of saturation pressures against temperature: the fit of ln P over 1/T, the
 * answers outside the points, the limit of ten points, the stored forms and the report table. A
 * lookup returns whether the fit gave the answer; when it returns false on a table with points,
 * the output still receives the nearest point.
 */
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/numbers/TypedNumberDefs.h"
#include "gas/po/PsatVsTDC.h"
#include "GasFixtures.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

TEST(PsatVsTTest, DefaultNitrogenTableFitsTheLeastSquaresValues) {
  CPsatVsTDC table;
  ASSERT_EQ(table.Count(), 10u);
  double p = 0;
  ASSERT_TRUE(table.PsatFromTable(p, 77.35));
  EXPECT_NEAR(p, 759.833405, 1e-6);
  ASSERT_TRUE(table.PsatFromTable(p, 77.00));
  EXPECT_NEAR(p, 729.040656, 1e-6);
  double t = 0;
  ASSERT_TRUE(table.TemperatureFromTable(t, 760.0));
  // The fit rises by about 88 mmHg per K here, so the 0.17 mmHg between 759.83 and 760 shifts the
  // temperature by about 0.002 K.
  EXPECT_NEAR(t, 77.35, 0.01);
}

TEST(PsatVsTTest, EndsAndTwoPointClausiusClapeyron) {
  CPsatVsT table;
  double p = 0;
  EXPECT_FALSE(table.PsatFromTable(p, 77));
  EXPECT_EQ(p, 0);
  table.Add(700, 76.8);
  table.Add(760, 77.4);
  EXPECT_TRUE(table.PsatFromTable(p, 76.8));
  EXPECT_NEAR(p, 700, 1e-9);
  EXPECT_FALSE(table.PsatFromTable(p, 76.79));
  EXPECT_EQ(p, 700);
  EXPECT_FALSE(table.PsatFromTable(p, 80));
  EXPECT_EQ(p, 760);
  // Two points fix the line ln P = a + b / T exactly; b is about -815 here.
  double b = (std::log(760.0) - std::log(700.0)) / (1 / 77.4 - 1 / 76.8);
  ASSERT_TRUE(table.PsatFromTable(p, 77.1));
  EXPECT_NEAR(std::log(p), std::log(700.0) + b * (1 / 77.1 - 1 / 76.8), 1e-12);
  double t = 0;
  ASSERT_TRUE(table.TemperatureFromTable(t, p));
  EXPECT_NEAR(t, 77.1, 1e-3);
}

TEST(PsatVsTTest, FailedFitAnswersTheNearestPointAndFalse) {
  double p = 0;
  CPsatVsT zero;
  zero.Add(0, 70);  // ln 0: no finite fit
  zero.Add(760, 77);
  EXPECT_FALSE(zero.PsatFromTable(p, 75));
  // 75 K is nearer to 77 than to 70, so the pressure of that point is answered.
  EXPECT_EQ(p, 760);
  double t = 0;
  EXPECT_FALSE(zero.TemperatureFromTable(t, 700));
  EXPECT_EQ(t, 77);
}

TEST(PsatVsTTest, HoldsAtMostTenPoints) {
  CPsatVsTDC table;
  // The default table is already full, so neither call changes it.
  table.Add(1000, 80);
  table.InsertAt(0, 1, 1);
  EXPECT_EQ(table.Count(), 10u);
  EXPECT_EQ(table.GetPressureAt(0), 600.193);
  EXPECT_EQ(table.GetPressureAt(10), 0);
}

TEST(PsatVsTTest, StoredVersionsOneAndTwo) {
  CPsatVsTDC table;
  std::istringstream v2(gastest::Fixture("psat-v2"));
  ASSERT_TRUE(table.Read(v2));
  EXPECT_EQ(table.Count(), 10u);  // twelve stored
  EXPECT_EQ(table.GetLastPressure(), 709.0);

  // Reading into the same table replaces its ten points instead of adding to them.
  std::istringstream v1(gastest::Fixture("psat-v1"));
  ASSERT_TRUE(table.Read(v1));
  ASSERT_EQ(table.Count(), 2u);
  EXPECT_EQ(table.GetPressureAt(0), 700.0);
  EXPECT_EQ(table.GetTemperatureAt(1), 77.4);

  std::ostringstream out;
  ASSERT_TRUE(table.Write(out));
  CPsatVsTDC back;
  std::istringstream in(out.str());
  ASSERT_TRUE(back.Read(in));
  EXPECT_EQ(static_cast<const CPsatVsT&>(back), static_cast<const CPsatVsT&>(table));
  // Three bytes short, the read fails and discards the two points read just before.
  std::istringstream cut(out.str().substr(0, out.str().size() - 3));
  EXPECT_FALSE(back.Read(cut));
  EXPECT_EQ(back.Count(), 10u);  // defaults after a failed read
}

TEST(PsatVsTTest, ReportTableListsThePoints) {
  CReportPageData page{u"page"};
  CPsatVsTDC table;
  // The table starts with its ten default points and would take no more without this.
  table.Clear();
  table.Add(700, 76.8);
  table.Add(760, 77.4);
  CReportTableData* item = table.AddReportTable(&page, nullptr, true);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->GetColumnCount(), 3u);
  EXPECT_EQ(item->GetTitleText().ToUtf8(), "Saturation pressure table");
  // Cells count from 0 and the printed row numbers from 1.
  EXPECT_EQ(item->GetColumn(0)->GetCellText(1).ToUtf8(), "2");
  EXPECT_EQ(item->GetColumn(1)->GetCellText(0), DPoPress::Definition().FormatDoubleText(700));
  EXPECT_EQ(item->GetColumn(2)->alignment, 2);
  EXPECT_NE(item->GetColumn(1)->GetHeadingText(false).ToUtf8().find("Pressure ("), std::string::npos);
}
