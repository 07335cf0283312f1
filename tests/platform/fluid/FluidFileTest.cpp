/*
 * Checks how fluid files are read, at three levels: the parser on text in memory, the formula
 * reader on small files written to a temporary folder, and the evaluator on a nitrogen file from
 * the source tree followed by broken ones. One minimal valid text serves as the base for most
 * parser failures, each made by appending to it, cutting it short or replacing a value. The
 * failure cases also check that no terms or usable fluid remain afterwards.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/fluid/FluidEvaluator.h"
#include "platform/fluid/FluidFile.h"

namespace {

using platform::fluid::FluidEquation;
using platform::fluid::ParseFluidFile;

const char kMinimal[] =
    "Xe  !chemical formula\n"
    "# a comment\n"
    "molar-mass 131.29 g/mol\n"
    "gas-constant 8.314 J/(mol K)\n"
    "critical-temperature 289.7\n"
    "critical-pressure 5842\n"
    "critical-density 8.4\n"
    "triple-temperature 161.4\n"
    "triple-pressure 81.77\n"
    "power 2\n"
    "  0.8 0.25 1 0\n"
    " -2.4 1.125 1 0\n";

TEST(FluidFileTest, ReadsAMinimalFile) {
  FluidEquation eq;
  std::string error;
  ASSERT_TRUE(ParseFluidFile(kMinimal, eq, error)) << error;
  EXPECT_EQ(eq.formula, "Xe");
  EXPECT_EQ(eq.power.size(), 2u);
  // The first column of a term is its coefficient n, so the second row gives -2.4.
  EXPECT_EQ(eq.power[1].n, -2.4);
  EXPECT_EQ(eq.reducingTemperature, 289.7);  // the critical point unless given
  EXPECT_EQ(eq.reducingDensity, 8.4);
  EXPECT_TRUE(eq.sublimation.empty());
}

TEST(FluidFileTest, RejectsMalformedFilesWithTheLine) {
  const std::string body(kMinimal);
  // Everything before the power block: valid so far but incomplete, so a case can add its own
  // block or entry.
  const std::string head = body.substr(0, body.find("power"));
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"", "no \"!chemical formula\" line"},
      {"!chemical formula Xe\n", "line 1: the first line"},
      {head, "\"power\" block is missing"},
      {head + "power 65\n", "1 to 64 terms"},
      {head + "power 0\n", "1 to 64 terms"},
      {head + "power 99999999999999999999\n", "is not a count"},
      {head + "power 2\n 1 1 1 0\n", "ends inside a block"},
      {head + "power 1\n 1 1 1\n", "expected 4 numbers"},
      {head + "power 1\n 1 1 1 0 7\n", "expected 4 numbers"},
      {head + "power 1\n 1 x 1 0\n", "\"x\" is not a number"},
      {head + "power 1\n 1 inf 1 0\n", "is not a number"},
      {head + "power 1\n 1 1 1 0.5\n", "whole number"},
      {head + "power 1\n 1 1 1 5e62\n", "whole number"},
      {head + "power 1\n 1 1 0 0\n", "d must be"},
      {head + "power 1\n 1 1 1 0\npower 1\n 1 1 1 0\n", "line 12: the block is given twice"},
      {head + "molar-mass 3\n", "line 10: \"molar-mass\" is given twice"},
      {head + "colour red\n", "unknown entry \"colour\""},
      {head + "gaussian 1\n 1 1 1 -1 1 1 1\n", "must not be negative"},
      {head + "non-analytic 1\n 1 3.5 0.875 1.3 0.7 0.3 10 275\n", "0 < beta < 1"},
      {head + "sublimation 0 1\n", "must be above 0"},
      {std::string(kMinimal).replace(body.find("critical-density 8.4"), 20, "critical-density -8.4"), "above 0"},
      {std::string(kMinimal).replace(body.find("161.4"), 5, "300.0"), "below the critical point"},
      {head + std::string(1000, '#') + "\n", "line 10: the line is longer than 999"},
  };
  for (const Case& c : cases) {
    FluidEquation eq;
    std::string error;
    EXPECT_FALSE(ParseFluidFile(c.text, eq, error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Terms read before the error must not reach the caller, as in the case whose first power
    // block is good and whose second is refused.
    EXPECT_TRUE(eq.power.empty());
  }
  FluidEquation eq;
  std::string error;
  EXPECT_FALSE(ParseFluidFile(std::string(platform::fluid::kMaxFluidFileSize + 1, '\n'), eq, error));
}

class FluidFormulaTest : public ::testing::Test {
 protected:
  // Each call overwrites the same file. The temporary stream is destroyed at the end of its
  // statement, so the text is on disk before the path is returned; binary mode keeps the line ends
  // exactly as given.
  std::string Write(const std::string& text) {
    const std::string path = (tmp.Path() / "x.fld").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  testsupport::TempFolder tmp{"fluid-"};
};

TEST_F(FluidFormulaTest, TakesTheTextBeforeTheMarkAfterPositionZero) {
  using platform::fluid::ReadFluidFormula;
  EXPECT_EQ(ReadFluidFormula(Write("N2    !chemical formula\n")), "N2");
  EXPECT_EQ(ReadFluidFormula(Write("!chemical formula\r\n\t CO2 \t!chemical formula\r\n")), "CO2");
  EXPECT_EQ(ReadFluidFormula(Write("nitrogen\nN2 !chemical formula")), "N2");  // no final line end
  EXPECT_FALSE(ReadFluidFormula(Write("!chemical formula\n")));
  // A line over 999 characters is looked at in its first 999 and is the last one read.
  EXPECT_EQ(ReadFluidFormula(Write("Ar !chemical formula" + std::string(990, ' ') + "\n")), "Ar");
  // The mark starts after the 999 characters looked at, and reading stops there, so the krypton
  // line below is not reached.
  EXPECT_FALSE(ReadFluidFormula(Write(std::string(999, 'x') + " !chemical formula\nKr !chemical formula\n")));
  EXPECT_FALSE(ReadFluidFormula((tmp.Path() / "missing.fld").string()));
}

// A set-up that fails leaves no fluid behind: the next answers are failures, not the last fluid's.
TEST_F(FluidFormulaTest, AFailedSetupAnswersNothing) {
  platform::fluid::FluidEvaluator evaluator;
  std::string error;
  EXPECT_FALSE(evaluator.Compressibility(300, 100));
  ASSERT_TRUE(evaluator.Setup(std::string(ALDRANE_SOURCE_DIR) + "/resources/fluids/N2.fld", error)) << error;
  const auto z = evaluator.Compressibility(300, 100);
  ASSERT_TRUE(z);
  // With B = -4.5 cm3/mol, Z is about 1 + Bp/(RT) = 1 - 0.45/2494 = 0.99982.
  EXPECT_NEAR(*z, 0.99982, 2e-5);
  // The formula line alone is enough for the formula reader but not for a set-up, which also needs
  // the constants.
  EXPECT_FALSE(evaluator.Setup(Write("N2 !chemical formula\n"), error));
  EXPECT_NE(error.find("\"molar-mass\" is missing"), std::string::npos) << error;
  EXPECT_FALSE(evaluator.IsSetUp());
  EXPECT_FALSE(evaluator.Compressibility(300, 100));
  // Close to nitrogen's normal boiling point, where the fluid loaded earlier would have an answer,
  // so a failure here shows that it is gone.
  EXPECT_FALSE(evaluator.SaturationAtTemperature(77.35, false));
  EXPECT_FALSE(evaluator.SaturationAtPressure(101.325, false));
  EXPECT_FALSE(evaluator.Setup((tmp.Path() / "missing.fld").string(), error));
}

}  // namespace
