/*
 * Conditions are put on report pages under different product capabilities, and the rows and part
 * tables that come out are compared with expected lists. Since the parts carry no names of their
 * own on the page, PartTitles first lets each part report alone and maps its table titles to short
 * names. The capabilities come from the subset given to the conditions, so it is built first and
 * outlives them. The second test covers the short form and the header values, which also depend on
 * a capability.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "conditions/pressure/PressureTable.h"
#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"

namespace {

// Each object starts from cleared capabilities, registers its own set under a name and then
// selects that name as the family. The destructor clears again, so no case inherits the
// capabilities of the one before. With two objects alive, the later constructor clears first, so
// conditions of the earlier one should be finished with by then.
class CAnalysisCapsSubset : public CCoordSubset {
 public:
  explicit CAnalysisCapsSubset(const std::vector<uint32_t>& caps) {
    auto set = std::make_shared<CSubsetOptions>();
    for (uint32_t id : caps) set->SetFlag(id, 1);
    ClearProductCaps();
    RegisterProductCaps(u"Conditions report test", set);
    SetProductFamily(u"Conditions report test");
  }
  ~CAnalysisCapsSubset() override { ClearProductCaps(); }
  uint16_t GetSubsetType() const override { return 300; }
  void SetDefaults() override {}
};

// Expected texts are fetched by id, so the tests don't depend on the wording of the strings.
std::string AnalysisText(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

// Each row becomes "label|value". An item that is null, not a table or has fewer than two columns
// gives an empty list, so a wrong first item shows up as a failed comparison.
std::vector<std::string> AnalysisLabels(const CReportDataItemBase* item) {
  std::vector<std::string> labels;
  auto* table = dynamic_cast<const CReportTableData*>(item);
  if (table == nullptr || table->GetColumnCount() < 2) return labels;
  for (size_t row = 0; row < table->GetColumn(0)->GetData()->GetCount(); ++row)
    labels.push_back(table->GetColumn(0)->GetCellText(row).ToUtf8() + "|" +
                     table->GetColumn(1)->GetCellText(row).ToUtf8());
  return labels;
}

// The parts' tables named by their titles, as each part makes them alone.
std::map<std::string, std::string> PartTitles(const CGasAdsAnalysisCond& cond) {
  CReportPageData page{u"scratch"};
  std::map<std::string, std::string> names;
  // The position survives from one call of `name` to the next, so each call labels just the items
  // its part has added. The part's AddReportItems runs as an argument, before the lambda body
  // looks at the page. emplace keeps the first part when a title comes up again.
  size_t seen = 0;
  auto name = [&](CReportDataItemBase*, const char* part) {
    for (; seen < page.GetItemCount(); ++seen)
      if (auto* table = dynamic_cast<CReportTableData*>(page.GetItems()[seen].get()))
        names.emplace(table->GetTitleText().ToUtf8(), part);
  };
  name(cond.GetPreparation().AddReportItems(&page, nullptr, true), "prep");
  name(cond.GetFreeSpace().AddReportItems(&page, nullptr, true), "freespace");
  name(cond.GetPoAndT().AddReportItems(&page, nullptr, true), "po");
  name(cond.GetPressureOptions().AddReportItems(&page, nullptr, false, true), "pressure");
  name(cond.GetDoseOptions().AddReportItems(&page, nullptr, true), "dose");
  name(cond.GetEquilibration().AddReportItems(&page, nullptr, false, true), "equil");
  name(cond.GetBackfill().AddReportItems(&page, nullptr, true), "backfill");
  // The target table is not one of the parts reported above, so its title is entered by hand.
  names[AnalysisText(6293)] = "targets";
  return names;
}

TEST(AnalysisCondReport, BlockRowsAndPartsByCapabilities) {
  // With 1028 and the table switch on, collect type 0 gets the target table, but collect type 1
  // gets none and shows dose options instead. Capability 8204 occurs in both later cases: under
  // type 1 the equilibration part stays, while with 1046 under type 0 the pressure part appears
  // and equilibration goes. The second row's value also follows the collect type, 6796 or 6797.
  struct SCase {
    std::vector<uint32_t> caps;
    uint16_t collectType;
    bool tableSwitch;
    std::vector<std::string> rows;
    std::vector<std::string> parts;
  } cases[] = {
      {{}, 0, false, {AnalysisText(3322) + "|Run"}, {"prep", "freespace", "po", "equil"}},
      {{1028, 1025, 1026},
       0,
       true,
       {AnalysisText(3322) + "|Run", AnalysisText(6795) + "|" + AnalysisText(6796),
        AnalysisText(6805) + "|" + AnalysisText(10348), AnalysisText(6807) + "|" + AnalysisText(10349)},
       {"targets", "prep", "freespace", "po", "equil"}},
      {{1028, 8204, 1027},
       1,
       true,
       {AnalysisText(3322) + "|Run", AnalysisText(6795) + "|" + AnalysisText(6797)},
       {"prep", "freespace", "po", "dose", "equil", "backfill"}},
      {{8204, 1046}, 0, false, {AnalysisText(3322) + "|Run"}, {"prep", "freespace", "po", "pressure"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.caps));
    CAnalysisCapsSubset root(c.caps);
    CGasAdsAnalysisCond cond(&root);
    cond.SetDescription(CStr(u"Run"));
    cond.SetCollectType(c.collectType);
    cond.SetAbsolutePressure(true);
    CExportOptions options;
    options.m_headings = 1;
    options.m_pressureTable = c.tableSwitch ? 1 : 0;
    CReportPageData page{u"page"};
    // The returned item must be the last one on the page, so a caller can go on from there.
    CReportDataItemBase* last = cond.AddReportItems(&page, options, nullptr);
    EXPECT_EQ(last, page.GetItems().back().get());
    EXPECT_EQ(AnalysisLabels(page.GetItems().front().get()), c.rows);
    const std::map<std::string, std::string> titles = PartTitles(cond);
    std::vector<std::string> parts;
    // Item 0 is the block of label rows checked above; the parts start at 1.
    for (size_t i = 1; i < page.GetItemCount(); ++i) {
      auto* table = dynamic_cast<CReportTableData*>(page.GetItems()[i].get());
      ASSERT_NE(table, nullptr);
      // Untitled follow-on tables belong to the part before them.
      if (table->GetTitleText().IsEmpty()) continue;
      auto it = titles.find(table->GetTitleText().ToUtf8());
      // A title that belongs to no part is kept as its own text, so a failure names the unexpected
      // table.
      const std::string part = it == titles.end() ? table->GetTitleText().ToUtf8() : it->second;
      // A part may add more than one table.
      if (parts.empty() || parts.back() != part) parts.push_back(part);
    }
    EXPECT_EQ(parts, c.parts);
  }
}

TEST(AnalysisCondReport, ShortFormAndHeaderValues) {
  CAnalysisCapsSubset root({1046});
  CGasAdsAnalysisCond cond(&root);
  CReportPageData page{u"page"};
  CExportOptions options;
  options.m_headings = 1;
  // The last argument asks for the short form, which leaves one row in the first table. Its value
  // is empty, as no description was set.
  cond.AddReportItems(&page, options, nullptr, false);
  EXPECT_EQ(AnalysisLabels(page.GetItems().front().get()), std::vector<std::string>{AnalysisText(6802) + "|"});

  CPressureTable& table = cond.GetPressureTable();
  // The three intervals become 20, 8 and 45, so the minimum lies in the middle and a range taken
  // from the first and last points would be wrong.
  table.PointAt(0)->SetEquilibrationInterval(20);
  table.PointAt(0)->SetDoseIncrement(2.5);
  CPressureData point;
  point.SetEquilibrationInterval(8);
  table.Add(point);
  point.SetEquilibrationInterval(45);
  table.Add(point);
  uint16_t minimum = 0, maximum = 0;
  cond.GetEquilibrationIntervalRange(minimum, maximum);
  EXPECT_EQ(minimum, 8);
  EXPECT_EQ(maximum, 45);
  EXPECT_EQ(cond.GetHeaderDoseAmount(), 2.5);
  // The header dose goes by precedence: the first point's 2.5 applies while both switches are off,
  // the low pressure dose replaces it, and the second dose wins even though the low pressure
  // switch is still on.
  cond.GetPressureOptions().m_lowPressureDoseSwitch = 1;
  cond.GetPressureOptions().m_lowPressureDose = 0.5;
  EXPECT_EQ(cond.GetHeaderDoseAmount(), 0.5);
  cond.GetPressureOptions().m_secondDoseSwitch = 1;
  cond.GetPressureOptions().m_secondDose = 0.75;
  EXPECT_EQ(cond.GetHeaderDoseAmount(), 0.75);

  CAnalysisCapsSubset plain({});
  CGasAdsAnalysisCond other(&plain);
  // Without capability 1046 the point's own interval and dose are ignored: both ends of the range
  // take the equilibration part's interval, and the header dose is 0.0.
  other.GetPressureTable().PointAt(0)->SetEquilibrationInterval(99);
  other.GetPressureTable().PointAt(0)->SetDoseIncrement(2.5);
  other.GetEquilibrationIntervalRange(minimum, maximum);
  EXPECT_EQ(minimum, other.GetEquilibration().GetInterval(0));
  EXPECT_EQ(maximum, minimum);
  EXPECT_EQ(other.GetHeaderDoseAmount(), 0.0);
}

}  // namespace
