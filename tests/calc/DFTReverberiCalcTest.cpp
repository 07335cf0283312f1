/*
 * Runs the step comparison of CDFTReverberiCalc on fits of one synthetic isotherm that is cut off
 * at different pressures. Segment() makes such a fit and Invalid() makes one from empty input. The
 * tests put them into result lists in a chosen order and then look at the status, the cells of
 * each step and the totals.
 */
#include <memory>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "calc/DFTModelWriter.h"
#include "calc/pores/DFTCalc.h"
#include "calc/pores/DFTReverberiCalc.h"

namespace {

using TResults = std::vector<std::shared_ptr<CDFTCalc>>;

// The fit of the isotherm up to model pressure `last`, reaching ever larger pores as it grows.
std::shared_ptr<CDFTCalc> Segment(size_t last) {
  // Thirty pressures bound `last` at 29, and the eight widths must match the eight areas below.
  const calctest::SDFTModelFile file = calctest::StepKernel(30, 8);
  std::istringstream bytes(file.Bytes());
  CDFTModel model;
  model.Read(bytes);
  const std::vector<double> areas{1, 5, 20, 40, 10, 10, 30, 5};
  // The end iterator is exclusive, hence the + 1: last = 10 gives 11 points.
  std::vector<double> p(file.pressures.begin(), file.pressures.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  std::vector<double> q;
  for (size_t i = 0; i <= last; ++i) {
    double sum = 0;
    // Each quantity is a kernel row times the areas, so the whole isotherm is an exact combination
    // of the kernel's columns.
    for (size_t j = 0; j < areas.size(); ++j) sum += file.kernel[i][j] * areas[j];
    q.push_back(sum);
  }
  return std::make_shared<CDFTCalc>(model, p, q, 0, false);
}

std::shared_ptr<CDFTCalc> Invalid() { return std::make_shared<CDFTCalc>(SDFTInput()); }

TEST(DFTReverberiCalcTest, StepsOverGrowingSegments) {
  // Segments whose fits end at ever larger widths.
  TResults results;
  // The cut-off points are searched for, not fixed: a fit is kept only if it is valid and has more
  // widths than the one kept before.
  for (size_t last = 10; last < 30 && results.size() < 3; ++last) {
    std::shared_ptr<CDFTCalc> r = Segment(last);
    if (r->IsValid() && (results.empty() || r->GetWidths().GetCount() > results.back()->GetWidths().GetCount()))
      results.push_back(r);
  }
  ASSERT_EQ(results.size(), 3u);
  const CDFTReverberiCalc calc(results);
  ASSERT_TRUE(calc.IsComputed()) << calc.m_status;
  ASSERT_EQ(calc.m_map.size(), 3u);
  // The first step has no earlier result to grow from, so its cells are incomplete and add
  // nothing. That is why the total below sums steps 1 and 2 only.
  for (const SReverberiCell& cell : calc.GetStep(0)) {
    EXPECT_FALSE(cell.IsComplete());
    EXPECT_EQ(cell.Increase(), 0);
  }
  EXPECT_LT(calc.StepUpperLimit(0), calc.StepUpperLimit(1));
  EXPECT_DOUBLE_EQ(calc.m_totalIncrease, calc.StepIncrease(1) + calc.StepIncrease(2));
  EXPECT_DOUBLE_EQ(calc.m_totalPoreVolume, results[2]->TotalVolume());
  EXPECT_GT(calc.m_totalIncrease, 0);
  // A step index past the end gives an empty step and a limit of 0.
  EXPECT_TRUE(calc.GetStep(7).empty());
  EXPECT_EQ(calc.StepUpperLimit(7), 0);
  const SReverberiCell& cell = calc.GetStep(1)[1];
  EXPECT_NEAR(cell.BinWidth(), cell.upperEdge - cell.lowerEdge, 0);
  EXPECT_GT(cell.lowerEdge, 0);
}

TEST(DFTReverberiCalcTest, FailuresAndSkippedResults) {
  EXPECT_EQ(CDFTReverberiCalc(TResults{Segment(29)}).m_status, CDFTReverberiCalc::kTooFewResults);
  EXPECT_EQ(CDFTReverberiCalc(TResults{Invalid(), nullptr, Invalid(), Segment(29)}).m_status,
            CDFTReverberiCalc::kManyInvalid);
  // One valid fit is present here too, but the status names the invalid last entry.
  EXPECT_EQ(CDFTReverberiCalc(TResults{Segment(20), Invalid()}).m_status, CDFTReverberiCalc::kLastInvalid);

  // Equal segments end at the same width. The second adds no step, yet the first stays in the map.
  const CDFTReverberiCalc same(TResults{Segment(29), Segment(29)});
  EXPECT_EQ(same.m_status, CDFTReverberiCalc::kLimitNotRising);
  EXPECT_EQ(same.m_map.size(), 1u);

  // An invalid fit between two valid ones is dropped without failing the calculation, leaving two
  // steps from three entries.
  const CDFTReverberiCalc skipped(TResults{Segment(20), Invalid(), Segment(29)});
  EXPECT_TRUE(skipped.IsComputed());
  EXPECT_EQ(skipped.m_map.size(), 2u);
  EXPECT_TRUE(DFTResultsEndAtSameWidth(*Segment(29), *Segment(29)));
  // Two invalid fits do not count as ending at the same width, even though they are built alike.
  EXPECT_FALSE(DFTResultsEndAtSameWidth(*Invalid(), *Invalid()));
}

}  // namespace
