// The DFT model the build ships (library/models/, made by tools/dft-model.py from the published kernel in
// resources/kernels): read as the program reads it, and its fit of the measured MCM-41 isotherm against
// scipy's nnls on the same kernel.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/KernelSystems.h"
#include "calc/pores/DFTCalc.h"
#include "calc/pores/DFTModel.h"
#include "calc/PythonReference.h"
#include "common/RunProgram.h"

namespace {

namespace fs = std::filesystem;

const fs::path kModel = fs::path(ALDRANE_BINARY_DIR) / "library/models/N2-77K-carbon-slit.DF3";
constexpr double kStpCm3PerMmol = 22.414;

std::string Source(const char* relative) { return fs::canonical(fs::path(ALDRANE_SOURCE_DIR) / relative).string(); }

TEST(ShippedDFTModelTest, ReadsAsTheCarbonSlitKernelOfN2At77K) {
  const CStr path = CStr::FromUtf8(kModel.string());
  const SDFTModelHeader header(path);
  ASSERT_TRUE(header.m_read) << kModel;
  const CDFTModel model(path);
  ASSERT_TRUE(model.IsValid()) << model.m_status;
  EXPECT_EQ(model.GetKind(), 0);
  EXPECT_EQ(model.m_header.m_type, 0);
  EXPECT_EQ(model.GetGeometry(0), 0) << "slit";
  EXPECT_TRUE(model.m_header.GasMatches(CStr(u"n2")));
  EXPECT_TRUE(model.m_header.TemperatureMatches(77.355));
  // The method wizard gives a carbon's DFT report the first model whose name holds this.
  EXPECT_NE(model.m_header.m_identifier.ToUtf8().find("Carbon Slit"), std::string::npos);
  const std::string description = model.m_header.m_text3.ToUtf8();
  for (const char* names : {"pyGAPS", "MIT", "LICENSE-pyGAPS"})
    EXPECT_NE(description.find(names), std::string::npos) << names << " in " << description;
  EXPECT_TRUE(fs::is_regular_file(kModel.parent_path() / "LICENSE-pyGAPS")) << "the licence beside the model";
  ASSERT_EQ(model.m_pressures.GetCount(), 177u);
  ASSERT_EQ(model.m_widths.GetCount(), 77u);
  EXPECT_DOUBLE_EQ(model.m_widths.GetAt(0), 4.0);
  EXPECT_DOUBLE_EQ(model.m_widths.GetAt(76), 92.0);
  // Filled pores hold about the liquid's density (mol/cm3) in the program's coefficient.
  const double filled = model.KernelCoefficient(176, 76);
  EXPECT_GT(filled, 0.027);
  EXPECT_LT(filled, 0.032);
}

TEST(ShippedDFTModelTest, FitsMcm41WithinTwoPercentOfScipyNnlsPoreVolume) {
  CALC_REQUIRE_PYTHON("scipy");
  const calctest::SMeasuredBranch branch = calctest::AdsorptionBranch(ALDRANE_SOURCE_DIR, "mcm41-n2-77k.csv");
  ASSERT_GT(branch.pressures.size(), 30u);
  std::vector<double> q;  // cm3 STP/g
  for (double mmol : branch.quantities) q.push_back(mmol * kStpCm3PerMmol);
  CDFTModel model(CStr::FromUtf8(kModel.string()));
  ASSERT_TRUE(model.IsValid());
  const CDFTCalc calc(model, branch.pressures, q, 0, false);
  ASSERT_TRUE(calc.IsValid()) << calc.m_status;

  // The kernel's table itself (mmol/cm3 of pore) against the measured mmol/g: nnls gives cm3 of pore per gram.
  const std::vector<double> expected =
      calctest::PythonNumbers("import sys\nsys.path.insert(0, '" + Source("tests/journeys/lib") +
                                  "')\nimport dft_reference\nprint(dft_reference."
                                  "pore_volume('" +
                                  Source("resources/kernels/DFT-N2-77K-carbon-slit.csv") + "', '" +
                                  Source("tests/data/isotherms/mcm41-n2-77k.csv") + "'))\n",
                              {});
  ASSERT_EQ(expected.size(), 1u);
  EXPECT_GT(expected[0], 0.2);
  EXPECT_NEAR(calc.TotalVolume(), expected[0], 0.02 * expected[0]);
}

}  // namespace
