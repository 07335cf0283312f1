/*
 * Renders the report tables of the pressure and free-space options and compares their row labels,
 * by text id, with the list expected for each mix of capabilities and switches. The capabilities
 * are registered under a product name by a small owner subset, which clears them again when it is
 * destroyed. Each options object points to its owner, so the owner is declared first, and one
 * owner should be alive at a time.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "persistence/subsets/CoordSubset.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"

namespace {

// A root subset whose documents have exactly the given capabilities.
class CCapsSubset : public CCoordSubset {
 public:
  // Earlier registrations are cleared first, and the new set is registered under the same name
  // that then selects the product family.
  explicit CCapsSubset(const std::vector<uint32_t>& caps) {
    auto set = std::make_shared<CSubsetOptions>();
    for (uint32_t id : caps) set->SetFlag(id, 1);
    ClearProductCaps();
    RegisterProductCaps(u"Options report test", set);
    SetProductFamily(u"Options report test");
  }
  ~CCapsSubset() override { ClearProductCaps(); }
  uint16_t GetSubsetType() const override { return 0; }
  void SetDefaults() override {}
};

// Each row as "label|value".
std::vector<std::string> Rows(CReportDataItemBase* item) {
  // The cast gives null for a null item as well as for another item type. Both yield no rows, so a
  // report without a table matches an empty label list.
  auto* table = dynamic_cast<CReportTableData*>(item);
  std::vector<std::string> rows;
  if (table == nullptr || table->GetColumnCount() < 2) return rows;
  for (size_t row = 0; row < table->GetColumn(0)->GetData()->GetCount(); ++row)
    rows.push_back(table->GetColumn(0)->GetCellText(row).ToUtf8() + "|" +
                   table->GetColumn(1)->GetCellText(row).ToUtf8());
  return rows;
}

std::string OptionsText(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

TEST(GasAdsPressureOpt, ReportRowsByCapabilities) {
  // Labels are text ids in row order. Capability 1046 alone drops 6652 and 6654, 1034 alone adds
  // 6661, and the second switch then adds 6662, 6663, 6664 and 6668. With both capabilities, 6704
  // is expected in the relative case and not in the absolute one.
  struct SCase {
    std::vector<uint32_t> caps;
    bool absolute;
    bool secondSwitch;
    std::vector<uint32_t> labels;
  } cases[] = {
      {{}, false, false, {6652, 6654, 6656}},
      {{1046}, false, false, {6656}},
      {{1034}, false, false, {6652, 6654, 6656, 6661}},
      {{1034}, false, true, {6652, 6654, 6656, 6661, 6662, 6663, 6664, 6668}},
      {{1034, 1046}, false, false, {6656, 6704, 6663, 6664}},
      {{1034, 1046}, true, true, {6656, 6663, 6664, 6668}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.caps.size() << " caps, absolute " << c.absolute << ", second "
                                      << c.secondSwitch);
    CCapsSubset owner(c.caps);
    CGasAdsPressureOpt options(&owner);
    options.m_secondDoseSwitch = c.secondSwitch ? 1 : 0;
    CReportPageData page{u"page"};
    const auto rows = Rows(options.AddReportItems(&page, nullptr, c.absolute, true));
    ASSERT_EQ(rows.size(), c.labels.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      // The row still counts in the size check above; its label alone is not compared.
      if (c.labels[i] == 6704) continue;  // formatted with the relative-pressure default
      EXPECT_EQ(rows[i].substr(0, rows[i].find('|')), OptionsText(c.labels[i])) << i;
    }
  }
  // Row 6656: the relative tolerance with one decimal, a percent sign, "or", the absolute one in the
  // current pressure unit.
  CGasAdsPressureOpt tolerances;
  // 12.34 is shown as 12.3, and 5.0 is the absolute tolerance a new object starts with.
  tolerances.m_relativeTolerance = 12.34;
  EXPECT_EQ(tolerances.ToleranceText(), CStr(u"12.3% or ") + DAbsPressTolerance(5.0).FormatWithUnit());
}

TEST(GasAdsFreespace, ReportRowsByType) {
  // Capability 1031 reduces types 0 and 2 to their first row, 8208 swaps 6693 and 6694 for 6720
  // and 6721, and types 4 and 5 share one label.
  struct SCase {
    uint16_t type;
    std::vector<uint32_t> caps;
    std::vector<uint32_t> labels;
  } cases[] = {
      {0, {}, {6687, 6695, 6671, 6696}},
      {0, {1031}, {6687}},
      {1, {}, {8249, 6671, 8250, 8251}},
      {2, {}, {6692, 6693, 6694}},
      {2, {8208}, {6692, 6720, 6721}},
      {2, {1031}, {6692}},
      {3, {}, {6690}},
      {4, {}, {6691}},
      {5, {}, {6691}},
      {6, {}, {6701}},
      {7, {}, {6700}},
      {8, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << ", " << c.caps.size() << " caps");
    CCapsSubset owner(c.caps);
    CGasAdsFreespace fs(&owner);
    fs.m_type = c.type;
    CReportPageData page{u"page"};
    const auto rows = Rows(fs.AddReportItems(&page, nullptr, true));
    ASSERT_EQ(rows.size(), c.labels.size());
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i].substr(0, rows[i].find('|')), OptionsText(c.labels[i])) << i;
  }
  CCapsSubset owner({});
  CGasAdsFreespace fs(&owner);
  // The type keeps its initial value here; with the switch on, the table has one row more than the
  // longest list above.
  fs.m_outgasSwitch = 1;
  CReportPageData page{u"page"};
  EXPECT_EQ(Rows(fs.AddReportItems(&page, nullptr, true)).size(), 5u) << "the outgas duration with its switch";
}

}  // namespace
