// The curves an imported distribution gives a report graph, against numpy from the same data.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "calc/pores/PoreDistribution.h"
#include "calc/PythonReference.h"
#include "common/RunProgram.h"
#include "foundation/numbers/UnitSelection.h"
#include "reports/render/graph/ReportCurve.h"

namespace {

// A report curve whose X and Y slots each get a column of their own, since FillCurve writes into
// the columns the curve already has.
struct SCurve {
  SReportCurve curve;
  SCurve() {
    curve.SetColumn(SReportCurve::kSlotX, CDataSetColumn::Create(), 0);
    curve.SetColumn(SReportCurve::kSlotY, CDataSetColumn::Create(), 1);
  }
  std::vector<double> Column(int slot) const { return curve.GetSlot(slot).column->GetNumbers(); }
};

// The constructor takes only sizes and increments, so the start value is set afterwards; the end
// value keeps its default.
CImportedPoreDistribution Distribution(const CDoubleArray& sizes, const CDoubleArray& increments, double first) {
  CImportedPoreDistribution d(sizes, increments);
  d.m_startValue = first;
  return d;
}

TEST(ImportedCurveTest, ModesZeroToThreeEqualNumpy) {
  CALC_REQUIRE_PYTHON("numpy");
  const std::vector<double> sizes = {1000, 500, 200, 100, 50};
  // One fewer than the sizes, because an increment belongs to the interval between two
  // neighbouring sizes.
  const std::vector<double> increments = {0.1, 0.2, 0.15, 0.05};
  const double first = 0.01;
  // The order must match the Python slices: sizes in a[:5], increments in a[5:9], the start value
  // in a[9].
  std::vector<double> arguments = sizes;
  arguments.insert(arguments.end(), increments.begin(), increments.end());
  arguments.push_back(first);
  // Per mode: the x values, then the y values.
  const std::vector<double> ref =
      calctest::PythonNumbers(std::string(calctest::kArgumentArray) +
                                  "s, inc, first = a[:5], a[5:9], a[9]\n"
                                  "values = numpy.concatenate(([first], inc))\n"
                                  "mid = (s[:-1] + s[1:]) / 2\n"
                                  "out = [s, numpy.cumsum(values), s, values, mid, inc / -numpy.diff(s), mid,\n"
                                  "       inc / numpy.log10(s[:-1] / s[1:])]\n"
                                  "print(*[repr(float(v)) for part in out for v in part])\n",
                              arguments);
  // Modes 0 and 1 give 5 x and 5 y values, modes 2 and 3 give 4 and 4: 20 + 16 = 36. A failed
  // Python run gives an empty list and stops here, before ref is indexed.
  ASSERT_EQ(ref.size(), 5u * 4 + 4u * 4);
  const CImportedPoreDistribution d = Distribution(CDoubleArray(sizes), CDoubleArray(increments), first);
  size_t at = 0;
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    SCurve c;
    d.FillCurve(c.curve, mode, CUnitList(), true, false);
    for (int slot : {SReportCurve::kSlotX, SReportCurve::kSlotY}) {
      const std::vector<double> values = c.Column(slot);
      // The first two modes have a point per size, the start value standing at the first size; the
      // other two have a point per interval, at its middle.
      const size_t n = mode < 2 ? 5 : 4;
      ASSERT_EQ(values.size(), n);
      for (size_t i = 0; i < n; ++i) EXPECT_NEAR(values[i], ref[at + i], 1e-12 * std::fabs(ref[at + i])) << i;
      at += n;
    }
  }
  // Mode 4 is past the last known curve and must add no points.
  SCurve other;
  d.FillCurve(other.curve, 4, CUnitList(), true, false);
  EXPECT_TRUE(other.Column(SReportCurve::kSlotX).empty());
  EXPECT_TRUE(other.Column(SReportCurve::kSlotY).empty());
}

TEST(ImportedCurveTest, IntervalsWithoutWidthAreLeftOutAndSizesFollowTheLengthUnit) {
  // The interval from 5 to 5 would divide by zero and is dropped. The one from 5 to 4 stays, with
  // its middle at 4.5 and density 3 / (5 - 4) = 3.
  const CImportedPoreDistribution d = Distribution({5, 5, 4}, {2, 3}, 1);
  SCurve c;
  d.FillCurve(c.curve, CImportedPoreDistribution::kCurveDifferential, CUnitList(), true, false);
  EXPECT_EQ(c.Column(SReportCurve::kSlotX), (std::vector<double>{4.5}));
  EXPECT_EQ(c.Column(SReportCurve::kSlotY), (std::vector<double>{3.0}));

  const CUnitList& length = GetUT_SmallLength();
  const std::shared_ptr<CUnitSelection> selection = length.GetUnits()[0]->selection;
  ASSERT_NE(selection, nullptr);
  // The selection is shared with every user of this unit list, so the old choice is remembered and
  // put back once the curve is filled.
  const int32_t kept = selection->GetSelectedId();
  selection->Select(0);  // nm
  // With nm selected the sizes come out as a tenth, 1000 as 100 and 100 as 10, while the values
  // 0.1 and 0.5 stay as they are.
  const CImportedPoreDistribution wide = Distribution({1000, 100}, {0.5}, 0.1);
  wide.FillCurve(c.curve, CImportedPoreDistribution::kCurveIncremental, length, true, false);
  selection->Select(kept);
  EXPECT_EQ(c.Column(SReportCurve::kSlotX), (std::vector<double>{100.0, 10.0}));
  EXPECT_EQ(c.Column(SReportCurve::kSlotY), (std::vector<double>{0.1, 0.5}));
  // A distribution that cannot form the curve leaves it empty.
  const CImportedPoreDistribution empty;
  // The curve still holds two points from the fill before, so this also shows that old points are
  // cleared.
  empty.FillCurve(c.curve, CImportedPoreDistribution::kCurveCumulative, length, true, false);
  EXPECT_TRUE(c.Column(SReportCurve::kSlotX).empty());
}

}  // namespace
