/*
 * Checks the fit of a pore area distribution to an isotherm through the kernel of a DFT model.
 * Most inputs are made backwards: Isotherm multiplies a chosen distribution by the kernel from
 * calctest::StepKernel, and CDFTCalc has to find that distribution again. The calculation is built
 * either from a loaded model, or from an SDFTInput with model headers, where gas and temperature
 * are compared first. With a smoothing penalty the expected result comes from scipy, on a system
 * set up separately in Python. The remaining cases cover the status codes, the dual calculation
 * and the helper functions for bin widths.
 */
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "calc/DFTModelWriter.h"
#include "calc/pores/DFTCalc.h"
#include "calc/PythonReference.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"

namespace {

using calctest::SDFTModelFile;

// Goes through the binary form in memory, so the reader of the model is exercised as well.
CDFTModel FromFile(const SDFTModelFile& file) {
  std::istringstream in(file.Bytes());
  CDFTModel model;
  model.Read(in);
  return model;
}

// The isotherm that a distribution of areas gives through the kernel, at the model's pressures.
std::vector<double> Isotherm(const SDFTModelFile& file, const std::vector<double>& areas) {
  std::vector<double> q;
  for (const std::vector<double>& row : file.kernel) {
    double sum = 0;
    // One row per pressure and one column per width, so areas needs an entry for each width.
    for (size_t j = 0; j < row.size(); ++j) sum += row[j] * areas[j];
    q.push_back(sum);
  }
  return q;
}

TEST(DFTCalcTest, WithoutPenaltyTheTrueDistributionReturns) {
  const SDFTModelFile file = calctest::StepKernel(30, 8);
  // The zeros at both ends and in the middle lie on the bound of a non-negative fit, and they have
  // to come back as 0 rather than as small oscillations. The entries add up to the 105 checked
  // below.
  const std::vector<double> truth{0, 5, 20, 40, 0, 10, 30, 0};
  CDFTModel model = FromFile(file);
  // The 0 switches the penalty off. With 30 equations for 8 areas and data free of noise, the fit
  // then has to return the truth itself.
  const CDFTCalc calc(model, file.pressures, Isotherm(file, truth), 0, false);
  ASSERT_TRUE(calc.IsValid()) << calc.m_status;
  ASSERT_EQ(calc.GetWidths().GetCount(), 8u);
  for (uint32_t j = 0; j < 8; ++j) EXPECT_NEAR(calc.GetAreaIncrements()[j], truth[j], 1e-6) << j;
  EXPECT_NEAR(calc.TotalArea(), 105, 1e-5);
  // Volume is area times width over the geometry factor. One m² times one ångström is 1e-4 cm³,
  // and entry 2 has an area of 20.
  EXPECT_NEAR(calc.GetVolumeIncrements()[2], 20 / 4.0 * file.widths[2] * 1e-4, 1e-9) << "geometry 1: factor 4";
  EXPECT_LT(calc.FitStandardDeviation(), 1e-8);
  EXPECT_FALSE(calc.m_widerExcluded);
  EXPECT_FALSE(calc.m_narrowerExcluded);
}

// With a log-spaced penalty the fit is scipy's nnls of the augmented system as the method describes it,
// built here from the kernel file and the isotherm: the data rows, then the penalty rows over the widths.
TEST(DFTCalcTest, LogSpacedPenaltyEqualsScipyOnTheDescribedSystem) {
  CALC_REQUIRE_PYTHON("scipy");
  const SDFTModelFile file = calctest::StepKernel(40, 20);
  std::vector<double> truth;
  // A smooth bump over ln w with its centre at 3, which is a width of about 20.
  for (size_t j = 0; j < 20; ++j) truth.push_back(50 * std::exp(-std::pow((std::log(file.widths[j]) - 3) / 0.5, 2)));
  const std::vector<double> quantities = Isotherm(file, truth);
  CDFTModel model = FromFile(file);
  const double lambda = 0.05;
  const CDFTCalc calc(model, file.pressures, quantities, lambda, true);
  ASSERT_EQ(calc.m_status, CDFTCalc::kComputed);
  // The order has to match the slices in the script: two counts and lambda, the kernel row by row,
  // pressures, widths, quantities. With 40 pressures and 20 widths these blocks start at 3, 803,
  // 843 and 863.
  std::vector<double> args{double(file.pressures.size()), double(file.widths.size()), lambda};
  for (const std::vector<double>& row : file.kernel) args.insert(args.end(), row.begin(), row.end());
  args.insert(args.end(), file.pressures.begin(), file.pressures.end());
  args.insert(args.end(), file.widths.begin(), file.widths.end());
  args.insert(args.end(), quantities.begin(), quantities.end());
  // Each inner width adds one penalty row, 18 here. For evenly spaced log widths the row is s·(1,
  // −2, 1), whose squares add up to 6·s². The 6 in s therefore makes the norm of the penalty block
  // lambda times that of the kernel, whatever its scale. Uneven spacing enters through e, d, mu
  // and the bin widths. The script sorts rows and columns, and the last argsort puts the areas
  // back in file order.
  const std::vector<double> expected = calctest::PythonNumbers(std::string(calctest::kArgumentArray) + R"(
from scipy.optimize import nnls
p, m, lam = int(a[0]), int(a[1]), a[2]
k = a[3:3 + p * m].reshape(p, m)
pressures = a[3 + p * m:3 + p * m + p]
w = a[3 + p * m + p:3 + p * m + p + m]
y = a[3 + p * m + p + m:]
rows, cols = numpy.argsort(pressures), numpy.argsort(w)
k, y, w = k[rows][:, cols], y[rows], w[cols]
def L(r):
    return numpy.log10(r) if r > 0 else 1e-9
def bin_width(i):
    if i == 0:
        return L(w[1] / w[0])
    if i == m - 1:
        return L(w[i] / w[i - 1])
    r = w[i + 1] / w[i - 1]
    return 0.5 * numpy.log10(r) if r > 0 else 5e-10
s = lam * numpy.sqrt((k ** 2).sum() / ((m - 2) * 6))
f = L(w[m - 2] / w[0]) / (m - 2)
penalty = numpy.zeros((m - 2, m))
for j in range(1, m - 1):
    e, d = L(w[j] / w[j - 1]) / f, L(w[j + 1] / w[j]) / f
    mu = (d + e) / 2
    penalty[j - 1, j - 1:j + 2] = [s / (bin_width(j - 1) / f * mu * e), -2 * s / (bin_width(j) / f * d * e),
                                   s / (bin_width(j + 1) / f * mu * d)]
x = nnls(numpy.vstack([k, penalty]), numpy.concatenate([y, numpy.zeros(m - 2)]))[0]
print(*[repr(float(v)) for v in x[numpy.argsort(cols)]])
)",
                                                               args);
  // The loop below indexes 20 entries, so a script that printed fewer has to stop the test here.
  ASSERT_EQ(expected.size(), 20u);
  for (uint32_t j = 0; j < 20; ++j)
    EXPECT_NEAR(calc.GetAreaIncrements()[j], expected[j], 1e-8 * (1 + expected[j])) << j;
  // The penalty changes the fit: the unpenalised solution is the true distribution.
  double moved = 0;
  for (uint32_t j = 0; j < 20; ++j) moved += std::fabs(expected[j] - truth[j]);
  EXPECT_GT(moved, 1e-3);
  EXPECT_GT(calc.m_roughness, 0);
}

TEST(DFTCalcTest, ChecksOfTheModelFile) {
  testsupport::TempFolder folder("dftcalc");
  const auto write = [&](const std::string& name, const SDFTModelFile& file) {
    const std::filesystem::path path = folder.Path() / name;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the header is read from it.
    std::ofstream(path, std::ios::binary) << file.Bytes();
    return SDFTModelHeader(CStr::FromUtf8(path.string()));
  };
  SDFTModelFile file = calctest::StepKernel(30, 8);
  const std::vector<double> q = Isotherm(file, {0, 5, 20, 40, 0, 10, 30, 0});
  SDFTInput in;
  in.m_pressures1 = file.pressures;
  in.m_quantities1 = q;
  in.m_model1 = write("a.DF2", file);
  // The gas name matches without regard to case.
  in.m_gas1 = u"n2";
  in.m_temperature1 = 75.4;
  EXPECT_EQ(CDFTCalc(in).m_status, CDFTCalc::kComputed);
  // 75.4 is still accepted and 75.3 is not, so the tolerance ends between them. The temperature is
  // put back before the gas is changed, which leaves one cause per status.
  in.m_temperature1 = 75.3;
  EXPECT_EQ(CDFTCalc(in).m_status, CDFTCalc::kTemperatureMismatch);
  in.m_temperature1 = 77.3;
  in.m_gas1 = u"Ar";
  EXPECT_EQ(CDFTCalc(in).m_status, CDFTCalc::kGasMismatch);
  in.m_gas1 = u"N2";
  in.m_pressures1 = {0.5, 0.6};
  in.m_quantities1 = {1, 2};
  EXPECT_EQ(CDFTCalc(in).m_status, CDFTCalc::kPreparationFailed);
  EXPECT_EQ(CDFTCalc(SDFTInput()).m_status, CDFTCalc::kNoModel);

  in.m_pressures1 = file.pressures;
  in.m_quantities1 = q;
  SDFTModelFile repeated = file;
  // The last two widths coincide. The status tells of it, but the fit is still valid and keeps its
  // 8 widths. Only the densities of the last bin are lost, as its width is log10(1) = 0.
  repeated.widths[7] = repeated.widths[6];
  in.m_model1 = write("r.DF2", repeated);
  const CDFTCalc withRepeat(in);
  EXPECT_EQ(withRepeat.m_status, CDFTCalc::kRepeatedWidth);
  EXPECT_TRUE(withRepeat.IsValid());
  EXPECT_FALSE(withRepeat.GetWidths().IsEmpty());
  ASSERT_EQ(withRepeat.GetWidths().GetCount(), 8u);
  EXPECT_TRUE(std::isnan(withRepeat.AreaPerLogWidth(7))) << "a bin of no width has no density";
  EXPECT_TRUE(std::isnan(withRepeat.VolumePerWidth(7)));
  EXPECT_TRUE(std::isfinite(withRepeat.AreaPerWidth(1)));

  // The dual calculation fits both isotherms through one merged kernel.
  in.m_model1 = write("a.DF2", file);
  // Each model brings 30 pressures, so the merged kernel has 60 rows, the first 30 from model 1.
  // Both isotherms are the same, so the total area remains 105.
  in.m_model2 = write("b.DF2", file);
  in.m_pressures2 = file.pressures;
  in.m_quantities2 = q;
  in.m_gas2 = u"N2";
  in.m_temperature2 = 77.3;
  const CDFTCalc dual(in);
  EXPECT_EQ(dual.m_status, CDFTCalc::kComputed);
  EXPECT_EQ(dual.m_firstModelRows, 30);
  EXPECT_EQ(dual.m_fitPressures.GetCount(), 60u);
  EXPECT_NEAR(dual.TotalArea(), 105, 1e-4);
  // The first model still matches, and the second has a status of its own.
  in.m_temperature2 = 90;
  EXPECT_EQ(CDFTCalc(in).m_status, CDFTCalc::kTemperature2Mismatch);
}

TEST(DFTCalcTest, KindOneUsesAllWidths) {
  SDFTModelFile file = calctest::StepKernel(30, 8);
  file.kind = 1;
  CDFTModel model = FromFile(file);
  const CDFTCalc calc(model, file.pressures, Isotherm(file, {0, 5, 20, 40, 0, 10, 30, 0}), 0, false);
  ASSERT_TRUE(calc.IsValid());
  EXPECT_EQ(calc.GetWidths().GetCount(), 8u);
  // Nothing is added for pores below the first width, so the cumulative curve starts with the
  // first increment.
  EXPECT_EQ(calc.m_volumeBelow, 0);
  EXPECT_DOUBLE_EQ(calc.GetCumulativeVolume()[0], calc.GetVolumeIncrements()[0]);
}

TEST(DFTCalcTest, BinWidths) {
  // The widths double, so each bin is log10(2) wide: an end bin takes the ratio to its one
  // neighbour, an inner bin half the log of the ratio across both, here 80 / 20.
  const CDoubleArray w{10, 20, 40, 80};
  EXPECT_DOUBLE_EQ(LogBinWidth(w, 0), std::log10(2.0));
  EXPECT_DOUBLE_EQ(LogBinWidth(w, 2), 0.5 * std::log10(4.0));
  EXPECT_DOUBLE_EQ(LogBinWidth(w, 3), std::log10(2.0));
  // An index past the end gives 1, which is harmless as a divisor. A ratio without a logarithm,
  // such as 2 / −1, gives 1e-9.
  EXPECT_EQ(LogBinWidth(w, 4), 1);
  EXPECT_EQ(LogBinWidth(CDoubleArray{}, 0), 1);
  EXPECT_EQ(LogBinWidth(CDoubleArray{-1, 2, 3}, 0), 1e-9);
  // Widths and areas of different length give a roughness of 0.
  EXPECT_EQ(LogRoughness(w, CDoubleArray{1, 2}), 0);
}

}  // namespace
