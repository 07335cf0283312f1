/*
 * Checks how the interval grid guards its record: which pressures and intervals it accepts, how
 * many rows it allows, and how absolute pressures are converted. Open loads the record and then
 * builds the host, so the grid starts from those entries. The tests commit cell text as a user
 * would type it and then read the record, which has to stay as it was after a refusal.
 */
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "conditions/editors/tables/EquilIntTableEditor.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "ui/editors/Editor.h"

namespace {

// The interval grid on its template, hosted as the equilibration page hosts it.
class CGridHost : public CHVEditor {
 public:
  static constexpr uint32_t kTemplateId = 5214;
  CGridHost(CGasAdsAnalysisEquil& record, platform::win::Hwnd parent, bool absolute)
      : CHVEditor(kTemplateId, nullptr, &record, CFileSpec(), {}, parent),
        grid(new CEquilIntTableEditor(this, record, absolute)) {
    grid->AttachButtons(2162, 2164, 2163, 2160);
    AttachFields();
    RefreshFields();
  }
  CEquilIntTableEditor* grid;  // owned as a sub-editor
};

class EquilIntTableEditorTest : public testsupport::MainWindowTest {
 protected:
  void TearDown() override {
    if (host) s.DestroyWindow(host->GetSafeHwnd());
    MainWindowTest::TearDown();
  }
  // Needs at least one pressure, as at(0) throws on an empty list. ClearEntries leaves an entry at
  // index 0 to overwrite, so only the later ones are appended; each gets an interval of 5.
  void Open(const std::vector<double>& pressures, bool absolute = false) {
    record.ClearEntries();
    record.SetEntry(0, {5, pressures.at(0)});
    for (size_t i = 1; i < pressures.size(); ++i) {
      ASSERT_TRUE(record.AppendEntry());
      record.SetEntry(static_cast<uint16_t>(i), {5, pressures[i]});
    }
    host = new CGridHost(record, main, absolute);
  }
  std::vector<double> Pressures() const {
    std::vector<double> out;
    for (uint16_t i = 0; i < record.GetEntryCount(); ++i) out.push_back(record.GetPressureLimit(i));
    return out;
  }
  // Builds cell text with the number type's own field format, so the tests need not assume a unit
  // or a number of decimals.
  template <typename N>
  static CStr Shown(double value) {
    CStr text = N(value).FormatForField();
    return text.Trim();
  }

  CGasAdsAnalysisEquil record;
  CGridHost* host = nullptr;
};

TEST_F(EquilIntTableEditorTest, PressuresMustRiseThenFallAndRefusedValuesChangeNothing) {
  Open({0.1, 0.5, 0.9, 0.4});
  CEquilIntTableEditor* grid = host->grid;
  EXPECT_EQ(grid->GetDataRowCount(), 4);
  struct SCase {
    int row;
    double value;
    bool accepted;
  };
  // The rows act on one record in turn, starting from 0.1, 0.5, 0.9, 0.4. The last refused value
  // would give 0.1, 0.5, 0.3, 0.4; the first accepted one gives 0.1, 0.3, 0.9, 0.4.
  const std::vector<SCase> cases = {
      {1, 0.05, false},  // falls, then rises again
      {3, 0.9, false},   // equal to its neighbour
      {2, 0.3, false},   // rises again after the fall
      {1, 0.3, true},   {0, 0.0, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    const std::vector<double> before = Pressures();
    EXPECT_EQ(grid->CommitCellText(c.row, 0, Shown<DPressureRel>(c.value)), c.accepted);
    if (c.accepted)
      EXPECT_NEAR(record.GetPressureLimit(static_cast<uint16_t>(c.row)), c.value, 1e-9);
    else
      EXPECT_EQ(Pressures(), before);
  }
  EXPECT_FALSE(grid->CommitCellText(0, 0, CStr(u"abc")));
  // An interval has to be a number above zero: 0 and empty text are both refused.
  EXPECT_FALSE(grid->CommitCellText(0, 1, CStr(u"0")));
  EXPECT_FALSE(grid->CommitCellText(0, 1, CStr(u"")));
  EXPECT_TRUE(grid->CommitCellText(0, 1, CStr(u"120")));
  EXPECT_EQ(record.GetInterval(0), 120);
}

TEST_F(EquilIntTableEditorTest, RowsStayBetweenOneAndTenAndClearLeavesTheDefaultEntry) {
  Open({1.0});
  CEquilIntTableEditor* grid = host->grid;
  EXPECT_FALSE(grid->DeleteRow(0));
  while (record.GetEntryCount() < CGasAdsAnalysisEquil::kMaxEntries) ASSERT_TRUE(grid->AppendRow());
  EXPECT_EQ(Pressures()[1], 0.5);  // after 1.0 the desorption branch starts
  EXPECT_FALSE(grid->AppendRow());
  EXPECT_FALSE(grid->InsertRow(2));
  EXPECT_EQ(grid->GetDataRowCount(), 10);
  grid->ClearRows();
  EXPECT_EQ(record.GetEntryCount(), 1);
  EXPECT_EQ(grid->GetDataRowCount(), 1);
  EXPECT_EQ(record.GetInterval(0), 5);
  EXPECT_DOUBLE_EQ(record.GetPressureLimit(0), 1.0);
}

TEST_F(EquilIntTableEditorTest, AbsoluteModeTakesAbsolutePressuresAndStoresAThousandth) {
  Open({0.1, 0.5}, true);
  // 700 is stored as 700 / 1000 = 0.7. By the same division 100 would become 0.1, the value
  // already in row 0, and is refused.
  EXPECT_TRUE(host->grid->CommitCellText(1, 0, Shown<DPressureAbs>(700)));
  EXPECT_NEAR(record.GetPressureLimit(1), 0.7, 1e-6);
  EXPECT_FALSE(host->grid->CommitCellText(1, 0, Shown<DPressureAbs>(100)));  // equal to the first
  // Switching back builds both columns again, now relative.
  host->grid->SetAbsolutePressure(false);
  // Four columns here would mean that the old pair had been kept.
  ASSERT_EQ(host->grid->GetDataColumnCount(), 2);
  EXPECT_EQ(host->grid->GetCellText(1, 0), Shown<DPressureRel>(0.7));
}

}  // namespace
