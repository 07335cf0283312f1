// The summary report type: its record in every layout, the legacy block and selection, the row
// switching, and its page over a sample with BET and Dubinin values and four pass/fail tests.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/RecordBlock.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/dubinin/DubininReportType.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/isotherm/SurfaceAreaRunTest.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportTextData.h"

namespace summary_test {

using frameworktest::ReadFixture;
using frameworktest::ReadRecord;
using frameworktest::WriteRecord;
using S = CSummaryReportType;

TEST(SummaryRecordTest, EveryLayout) {
  S type(nullptr);
  // All switches start on, so a 0 seen after a read must have come from reading the record and not
  // from the defaults.
  for (int flag = 0; flag < S::kFlagCount; ++flag) EXPECT_EQ(type.GetFlag(flag), 1) << flag;
  EXPECT_EQ(type.GetPartCount(), 1);

  const std::string v11 = ReadFixture("summary_v11.bin");
  ASSERT_FALSE(v11.empty());
  ASSERT_TRUE(ReadRecord(type, v11));
  EXPECT_EQ(type.m_singlePointAreaPressure, 0.2);
  EXPECT_EQ(type.m_adsPoreVolumePressure, 0.9);
  EXPECT_EQ(type.m_desPoreVolumePressure, 0.97);
  EXPECT_EQ(type.GetFlag(S::kShowLangmuirArea), 0);
  EXPECT_EQ(type.GetFlag(S::kShowSinglePointDesPoreVolume), 0);
  EXPECT_EQ(type.GetFlag(S::kShowTemkin), 1);
  EXPECT_EQ(type.GetFlag(S::kShowDFTSurfaceEnergy), 0);
  EXPECT_EQ(type.GetFlag(S::kShowDRArea), 1);
  EXPECT_EQ(type.GetFlag(S::kShowDRVolume), 0);
  EXPECT_EQ(type.GetFlag(S::kShowDHDesArea), 1);
  EXPECT_EQ(type.PassFail(0).m_lowerLimit.GetValue(), 100.0);
  EXPECT_EQ(type.PassFail(0).m_lowerFailMessage, CStr(u"too small"));
  EXPECT_EQ(type.PassFail(3).m_kind, 19);
  EXPECT_EQ(type.PassFail(3).m_upperLimit.GetValue(), 500.0);
  // Written back byte for byte, so version 11 is also the layout that is written. A change to the
  // written layout shows up here first.
  EXPECT_EQ(WriteRecord(type), v11);

  // Version 7: the single-point pressure from its switch (0 gives 0.3), no dual model or porosity.
  S v7(nullptr);
  ASSERT_TRUE(ReadRecord(v7, ReadFixture("summary_v7.bin")));
  EXPECT_EQ(v7.m_singlePointAreaPressure, 0.3);
  EXPECT_EQ(v7.GetFlag(S::kShowDHDesArea), 1);
  // These rows are on in a new type, so the reader has to switch them off itself. Otherwise an old
  // report would gain rows that its record knows nothing about.
  EXPECT_EQ(v7.GetFlag(S::kShowDFTDualModel), 0);
  EXPECT_EQ(v7.GetFlag(S::kShowPorosity), 0);
  EXPECT_EQ(v7.PassFail(1).m_upperFailMessage, CStr(u"too wide"));

  // Version 4: no entries (defaults, disabled), no nanoparticle or Dollimore-Heal rows.
  S v4(nullptr);
  ASSERT_TRUE(ReadRecord(v4, ReadFixture("summary_v4.bin")));
  EXPECT_EQ(v4.m_singlePointAreaPressure, 0.0);
  EXPECT_EQ(v4.PassFail(0).m_enabled, 0);
  EXPECT_EQ(v4.GetFlag(S::kShowNanoparticleSize), 0);
  EXPECT_EQ(v4.GetFlag(S::kShowDHAdsArea), 0);
  EXPECT_EQ(v4.GetFlag(S::kShowDFTPoreSize), 1);

  // Version 1: the part switch, then the legacy selection over the defaults.
  LegacySummaryFlags::Clear();
  // The legacy tables are static state that the version-1 read consults, so they are filled before
  // it and cleared on both sides to keep other tests unaffected.
  for (auto table : {LegacySummaryFlags::kIncluded, LegacySummaryFlags::kSelected}) {
    LegacySummaryFlags::Set(table, LegacySummaryFlags::kBet, 1);
    LegacySummaryFlags::Set(table, LegacySummaryFlags::kDubinin2, 1);
  }
  // Set in only one of the two tables. The t-plot row stays off below, which shows that a row must
  // be both included and selected.
  LegacySummaryFlags::Set(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kTPlot, 1);
  S v1(nullptr);
  ASSERT_TRUE(ReadRecord(v1, ReadFixture("summary_v1.bin")));
  // The part switch is off in this record, yet the row flags are still worked out from the legacy
  // tables.
  EXPECT_EQ(v1.GetPartCount(), 0);
  EXPECT_EQ(v1.GetFlag(S::kShowBETArea), 1);
  EXPECT_EQ(v1.GetFlag(S::kShowLangmuirArea), 0);
  EXPECT_EQ(v1.GetFlag(S::kShowTPlotMicroporeVolume), 0);
  EXPECT_EQ(v1.GetFlag(S::kShowDAVolume), 1);
  EXPECT_EQ(v1.GetFlag(S::kShowDRArea), 0);
  // Set in neither table but still on: the legacy selection does not govern this row, so it keeps
  // its default.
  EXPECT_EQ(v1.GetFlag(S::kShowFreundlich), 1);
  LegacySummaryFlags::Clear();

  std::string v12 = v11;
  // The first byte holds the version, and one above the newest known layout must be refused.
  v12[0] = 12;
  EXPECT_FALSE(ReadRecord(type, v12));
}

TEST(SummaryRecordTest, LegacyBlock) {
  // The first three are bytes put into the block, the four booleans the rows expected from them.
  struct Case {
    uint8_t bjh, branches, volume;
    bool adsBjh, desBjh, adsVolume, desVolume;
  };
  // The branch byte acts as two bits, 1 for adsorption and 2 for desorption, so 3 gives both, but
  // only while the BJH byte is set. The volume byte is a plain choice instead: 1 adsorption, 2
  // desorption, and both 0 and 3 give neither.
  for (const Case& c : {Case{1, 1, 1, true, false, true, false}, Case{1, 3, 2, true, true, false, true},
                        Case{0, 3, 3, false, false, false, false}, Case{1, 2, 0, false, true, false, false}}) {
    std::vector<uint8_t> block(19604, 0);
    block[8296] = 1;
    block[8299] = 1;
    block[8349] = c.bjh;
    block[8372] = c.branches;
    block[8334] = c.volume;
    S type(nullptr);
    std::unique_ptr<COldReportConverter> converter;
    // The converter writes into the type it came from, so the type is declared first and outlives
    // it. Creating it already switches some rows, such as the DA area, before a record is
    // converted.
    type.CreateOldConverter(converter);
    EXPECT_EQ(type.GetFlag(S::kShowDAArea), 0);
    EXPECT_EQ(type.GetFlag(S::kShowDHAdsArea), 1);
    converter->ConvertKvxRecord(CStr(), CRecordBlock(block));
    EXPECT_EQ(type.GetFlag(S::kShowBETArea), 1);
    EXPECT_EQ(type.GetFlag(S::kShowLangmuirArea), 0);
    EXPECT_EQ(type.GetFlag(S::kShowTPlotExternalArea), 1);
    EXPECT_EQ(type.GetFlag(S::kShowBJHAdsAveragePoreWidth) != 0, c.adsBjh);
    EXPECT_EQ(type.GetFlag(S::kShowBJHDesPoreVolume) != 0, c.desBjh);
    EXPECT_EQ(type.GetFlag(S::kShowSinglePointAdsPoreVolume) != 0, c.adsVolume);
    EXPECT_EQ(type.GetFlag(S::kShowSinglePointDesPoreVolume) != 0, c.desVolume);
  }
}

TEST(SummaryRowsTest, SwitchingByReportType) {
  struct Case {
    int id;
    std::vector<int> on;
  };
  // Ids 103 and 109 are the BET and Dubinin types, as the lookups further down show. The BET id
  // also brings in the single-point area, and an id without summary rows switches nothing on.
  const std::vector<Case> cases = {
      {103, {S::kShowSinglePointArea, S::kShowBETArea}},
      {109, {S::kShowDRArea, S::kShowDRVolume, S::kShowDAArea, S::kShowDAVolume}},
      {113, {S::kShowFreundlich}},
      {125, {}},
      {115, {}},
  };
  for (const Case& c : cases) {
    S type(nullptr);
    type.SetSinglePointPressure(0, 0.8);
    type.PassFail(0).m_enabled = 1;
    type.SetAllSummaryRows(false);
    // Clearing the rows must leave the part switch, the pressures and the pass/fail entries alone,
    // or the whole page and its settings would go with them.
    EXPECT_EQ(type.GetFlag(S::kShowSummaryPart), 1);
    EXPECT_EQ(type.m_adsPoreVolumePressure, 0.8);
    EXPECT_EQ(type.PassFail(0).m_enabled, 1);
    type.EnableSummaryRowsForReportType(c.id);
    std::vector<int> on;
    // Starts at 1 because flag 0 is the part switch, which stays on. The flags are gathered in
    // ascending order, so the lists above have to follow that order too.
    for (int flag = 1; flag < S::kFlagCount; ++flag)
      if (type.GetFlag(flag) != 0) on.push_back(flag);
    EXPECT_EQ(on, c.on) << c.id;
  }
  S type(nullptr);
  type.SetReportValue(1, 0.85);
  EXPECT_EQ(type.m_desPoreVolumePressure, 0.85);
  type.SetReportValue(-1, 0.5);
  // An index of -1 is ignored, so the adsorption pressure keeps its default of 0.95.
  EXPECT_EQ(type.m_adsPoreVolumePressure, 0.95);
  type.SetSinglePointPressure(2, 0.25);
  EXPECT_EQ(type.GetSinglePointPressureUsed(2), 0.25);
  type.ClearGasDependentSettings();
  // The single-point area pressure depends on the gas, so the 0.25 set just before goes back to
  // zero.
  EXPECT_EQ(type.m_singlePointAreaPressure, 0.0);
  type.SetSinglePointRowFlag(2, false);
  EXPECT_EQ(type.GetFlag(S::kShowSinglePointArea), 0);
}

// A sample with the BET, Dubinin and summary types in its report list.
class SummaryRunTest : public TSurfaceAreaRunTest<S> {
 protected:
  SummaryRunTest() : TSurfaceAreaRunTest<S>("summary-") {}
  // There is deliberately no Langmuir type in the list: the fourth pass/fail test below relies on
  // its value being unavailable.
  void AddTypes(CReportListBase& list) override {
    list.Add(new S(nullptr));
    list.Add(new CBETReportType(nullptr));
    list.Add(new CDubininReportType(nullptr));
  }
  // Every text of the page's tables, label and value of each row joined by " | ".
  static std::vector<std::string> PageRows(const CReportPageData& page) {
    std::vector<std::string> rows;
    for (const auto& item : page) {
      if (auto* text = dynamic_cast<const CReportTextData*>(item.get())) rows.push_back(text->GetText().ToUtf8());
      auto* table = dynamic_cast<const CReportTableData*>(item.get());
      if (!table) continue;
      // The "# " marks a title, so a search for a title cannot be met by a cell or paragraph with
      // the same words. Tables with fewer than two columns contribute only this line.
      rows.push_back("# " + table->GetTitleText().ToUtf8());
      if (table->GetColumnCount() < 2) continue;
      for (size_t r = 0; r < table->GetColumn(0)->GetData()->GetCount(); ++r)
        rows.push_back(table->GetColumn(0)->GetCellText(r).ToUtf8() + " | " +
                       table->GetColumn(1)->GetCellText(r).ToUtf8());
    }
    return rows;
  }
  static bool Has(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& row : rows)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(SummaryRunTest, NothingSelectedShowsTheNote) {
  CGasAdsSample& sample = AddSample("EMPTY.SMP", {}, {});
  S& summary = Own(sample);
  summary.SetAllSummaryRows(false);
  CReportPageData page(u"s");
  summary.EmitPart(0, page, m_list, nullptr);
  const std::vector<std::string> rows = PageRows(page);
  EXPECT_TRUE(Has(rows, "# " + Id(6200)));
  EXPECT_TRUE(Has(rows, Id(6161)));
  // No data set at all: the same page.
  CReportPageData empty(u"e");
  // The temporary list is empty, so the page has to be built without any sample to look at.
  summary.EmitPart(0, empty, GADList(), nullptr);
  EXPECT_TRUE(Has(PageRows(empty), Id(6161)));
}

TEST_F(SummaryRunTest, ValuesAndTestsOverAModelIsotherm) {
  // A BET isotherm of C 100 and Qm 100 cm³/g STP below 0.35, the Dubinin-Radushkevich form below 0.05.
  std::vector<double> xs, qs;
  for (int k = 1; k <= 30; ++k) {
    const double x = 0.01 * k;
    xs.push_back(x);
    // The BET equation, Qm·C·x / ((1 - x)(1 + (C - 1)x)). At x = 0.3 it gives 3000 / (0.7 · 30.7),
    // about 139.6.
    qs.push_back(100.0 * 100.0 * x / ((1 - x) * (1 + 99.0 * x)));
  }
  CGasAdsSample& sample = AddSample("BET.SMP", xs, qs);
  LastRecord().m_crossSectionalArea = 0.162;
  LastRecord().m_densityConversionFactor = 0.0015468;
  LastRecord().m_analysisTemperature = 77.35;
  LastRecord().m_gasName = u"N2";
  S& summary = Own(sample);
  // Has to come before the two enabling calls, since it would clear the rows they switch on.
  summary.SetAllSummaryRows(false);
  summary.EnableSummaryRowsForReportType(103);
  summary.EnableSummaryRowsForReportType(109);
  summary.SetSinglePointPressure(2, 0.3);
  auto& dubinin = *dynamic_cast<CDubininReportType*>(m_list.GetAt(0)->FindReportType(109));
  dubinin.m_methodFlags = {1, 1, 1};
  dubinin.SetMethodRange(false, 0.01, 0.3);
  dubinin.SetMethodRange(true, 0.01, 0.3);
  const auto test = [&summary](int i, EPassFailType kind, bool lower, double low, bool upper, double high) {
    CSummaryPassFail& entry = summary.PassFail(i);
    entry.m_enabled = 1;
    entry.m_kind = static_cast<uint16_t>(kind);
    // The kind is set first because the limits take their typed number from it. The values follow
    // last, as these assignments replace the whole limit.
    entry.m_lowerLimit = GetLimitValueForKind(entry.m_kind);
    entry.m_upperLimit = GetLimitValueForKind(entry.m_kind);
    entry.m_lowerLimitOn = lower ? 1 : 0;
    entry.m_upperLimitOn = upper ? 1 : 0;
    entry.m_lowerLimit.SetValue(low);
    entry.m_upperLimit.SetValue(high);
  };
  // Qm = 100 cm³/g with 0.162 nm² per molecule makes an area of about 435 m²/g. That lies between
  // 100 and 1000 here and under the 900 of the next test.
  test(0, EPassFailType::BETArea, true, 100.0, true, 1000.0);   // passes
  test(1, EPassFailType::BETArea, true, 900.0, false, 0.0);     // below
  test(2, EPassFailType::DAArea, false, 0.0, true, 1.0);        // above
  test(3, EPassFailType::LangmuirArea, true, 1.0, false, 0.0);  // no Langmuir type: not evaluated

  CReportPageData page(u"s");
  summary.EmitPart(0, page, m_list, nullptr);
  const std::vector<std::string> rows = PageRows(page);
  const double bet = dynamic_cast<CBETReportType*>(m_list.GetAt(0)->FindReportType(103))->GetFirstSurfaceArea();
  // Single-point area at 0.3 by the closed form: BET area·C·x/(1 + (C − 1)x).
  EXPECT_NEAR(summary.GetSinglePointAreaValue(), bet * 100 * 0.3 / (1 + 99 * 0.3), 1e-6 * bet);
  EXPECT_TRUE(Has(rows, "# " + Id(6188)));
  EXPECT_TRUE(Has(rows, Id(6041) + " | " + DSurfaceArea(bet).FormatWithUnit().ToUtf8()));
  EXPECT_TRUE(Has(rows, "# " + Id(6195)));
  EXPECT_TRUE(Has(rows, "# " + Id(6198)));
  EXPECT_TRUE(Has(rows, "# " + Id(6163)));
  EXPECT_TRUE(Has(rows, Id(6167)));
  EXPECT_TRUE(Has(rows, Id(6168)));
  const std::string low = Id(6165), high = Id(6166);
  // These texts hold a placeholder that the report fills in, so only the part before the first
  // percent sign can be compared.
  EXPECT_TRUE(Has(rows, low.substr(0, low.find('%'))));
  EXPECT_TRUE(Has(rows, high.substr(0, high.find('%'))));
  // The note for an empty selection must not appear once there are rows to show.
  EXPECT_FALSE(Has(rows, Id(6161)));
}

}  // namespace summary_test
