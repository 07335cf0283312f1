/*
 * Checks the import of isotherm tables from text, from finding the header to handing converted
 * points to the caller. The header decides the pressure and quantity units and leaves the stream
 * at the first data line. Each later line is then parsed as two numbers, converted to mmHg or
 * relative pressure and to cm3/g, and passed to an importer callback. What the callback returns,
 * set against the number of parsed points, decides the answer and the message.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/resources/Resources.h"
#include "sample/imports/IsothermTextHeader.h"
#include "sample/imports/IsothermTextImport.h"

namespace {

using namespace NIsothermText;

// One header text and what must be found in it. The two units are compared only when a header is
// expected, so the zeros in the failing cases carry no meaning.
struct SHeaderCase {
  const char* text;
  bool found;
  int pressure;
  int quantity;
};

class IsothermTextHeader : public ::testing::TestWithParam<SHeaderCase> {};

TEST_P(IsothermTextHeader, Case) {
  const SHeaderCase& c = GetParam();
  std::istringstream in(c.text);
  // Takes the stream by reference and moves it, which the read further down relies on.
  const SHeader header = FindIsothermHeader(in);
  EXPECT_EQ(header.m_found, c.found) << c.text;
  if (!c.found) return;
  EXPECT_EQ(header.m_pressure, c.pressure);
  EXPECT_EQ(header.m_quantity, c.quantity);
  double x = 0;
  in >> x;  // the stream stands at the first data line
  EXPECT_EQ(x, 0.5) << c.text;
}

// The header must name the pressure before the quantity, on one line, with exactly one quantity
// unit. "Absolute" anywhere in the text, even after the data, rules out a relative table. The
// superscript three is accepted both as the UTF-8 pair C2 B3 and as the single Latin-1 byte B3.
// Tests are named by index because the texts hold characters that a test name may not contain.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsothermTextHeader,
    ::testing::Values(
        SHeaderCase{"Relative Pressure, Quantity Adsorbed (cm3/g)\n0.5 1\n", true, kRelative, kCm3PerGram},
        SHeaderCase{"Relative Pressure, Quantity Adsorbed (cm3/g)\n0.5 1\nAbsolute\n", false, 0, 0},
        SHeaderCase{"Absolute Pressure (mmHg), Quantity Adsorbed (mmol/g)\n0.5 1\n", true, kMmHg, kMmolPerGram},
        SHeaderCase{"Absolute Pressure (MMHG), Quantity (cm3/g)\n0.5 1\n", true, kMmHg, kCm3PerGram},
        SHeaderCase{"Absolute Pressure (kPa) Quantity (cm\xC2\xB3/g)\r\n0.5 1\r\n", true, kKPa, kCm3PerGram},
        SHeaderCase{"Absolute Pressure (mbar) Quantity (cm\xB3/g)\n0.5 1\n", true, kMbar, kCm3PerGram},
        SHeaderCase{"Absolute Pressure (mmHg)\n(cm3/g)\n0.5 1\n", false, 0, 0},          // quantity on a later line
        SHeaderCase{"Quantity (cm3/g) Absolute Pressure (mmHg)\n0.5 1\n", false, 0, 0},  // pressure after quantity
        SHeaderCase{"Absolute Pressure (mmHg) (cm3/g) (mmol/g)\n0.5 1\n", false, 0, 0},
        SHeaderCase{"Absolute Pressure (mmHg) (cm3/g) (cm\xC2\xB3/g)\n0.5 1\n", false, 0, 0},
        SHeaderCase{"relative pressure (cm3/g)\n0.5 1\n", true, kRelative, kCm3PerGram},  // any case
        SHeaderCase{"ABSOLUTE PRESSURE (KPA);QUANTITY (MMOL/G)\n0.5 1\n", true, kKPa, kMmolPerGram},
        SHeaderCase{"relative pressure (cm3/g)\n0.5 1\nabsolute\n", false, 0, 0},
        SHeaderCase{"Pressure (mmHg) (cm3/g)\n0.5 1\n", false, 0, 0}),  // a unit needs "Absolute"
    [](const ::testing::TestParamInfo<SHeaderCase>& param) { return std::to_string(param.index); });

// One mmHg is 133.322387415 Pa, so 0.133322387415 kPa must give 1. 1013.25 mbar and 101.325 kPa
// are both 101325 Pa and must agree. Relative pressures and quantities already in cm3/g pass
// through unchanged.
TEST(IsothermTextUnits, NistFactorsAndMolarVolume) {
  EXPECT_DOUBLE_EQ(QuantityToCm3PerGram(1.0, kMmolPerGram), 22.414);
  EXPECT_DOUBLE_EQ(QuantityToCm3PerGram(2.5, kCm3PerGram), 2.5);
  EXPECT_DOUBLE_EQ(PressureToMmHg(0.133322387415, kKPa), 1.0);
  EXPECT_DOUBLE_EQ(PressureToMmHg(1013.25, kMbar), 101325.0 / 133.322387415);
  EXPECT_DOUBLE_EQ(PressureToMmHg(101.325, kKPa), 101325.0 / 133.322387415);
  EXPECT_DOUBLE_EQ(PressureToMmHg(0.3, kRelative), 0.3);
}

}  // namespace

namespace {

using NIsothermText::ImportIsothermText;
using NIsothermText::ParseTableLine;

class IsothermTextImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives each message string a letter of its own, from 'a' for 8128 to 's' for 8146, so an
    // expected text shows which strings were joined and in what order.
    for (uint32_t id = 8128; id <= 8146; ++id)
      platform::resources::SetString(id, u"[" + std::u16string(1, u'a' + (id - 8128)) + u"%1%]");
  }
};

TEST_F(IsothermTextImport, ConvertedPointsReachTheImporterAndCountsAreReported) {
  // 13.3322387415 kPa is 100 mmHg and 26.664477483 kPa is 200 mmHg. The line without numbers is
  // skipped and does not end the table.
  std::istringstream in("Absolute Pressure (kPa), Quantity (mmol/g)\n13.3322387415 1\nbad line\n26.664477483, 2\n");
  std::vector<double> seenP, seenQ;
  auto importer = [&](bool relative, const std::vector<double>& p, const std::vector<double>& q) {
    EXPECT_FALSE(relative);
    seenP = p;
    seenQ = q;
    // The importer answers how many points it took. Two were parsed and two taken, so there is
    // nothing to report.
    return 2;
  };
  const CFileSpec file(u"/data/iso.txt");
  const auto result = ImportIsothermText(in, &file, importer);
  EXPECT_EQ(result.m_answer, 2);
  ASSERT_EQ(seenP.size(), 2u);
  EXPECT_DOUBLE_EQ(seenP[1], 200.0);
  EXPECT_DOUBLE_EQ(seenQ[1], 2 * 22.414);
  EXPECT_TRUE(result.m_message.IsEmpty());  // every line that parsed is a point
}

// A null file leaves the %1% of the file name unfilled, which is why it shows up in the expected
// texts.
TEST_F(IsothermTextImport, MessagesForFewPointsNoReductionAndNoHeader) {
  const std::string table = "Relative Pressure (cm3/g)\n0.1 1\n0.2 2\n0.3 3\n";
  std::istringstream few(table);
  auto result = ImportIsothermText(few, nullptr, [](bool, const auto&, const auto&) { return 1; });
  // The answer is the number of points parsed, 3, although the importer took only 1. The message
  // gives all three counts: 3 read, 1 imported and 2 left out.
  EXPECT_EQ(result.m_answer, 3);
  EXPECT_EQ(result.m_message.ToUtf8(), "[c[a%1%]]\n\n[d%1%]\n\n[n3]\n[o1]\n[p2]\n\n[q%1%]\n[r%1%]");

  // Without a Po source the old points stay, and nothing counts as imported.
  std::istringstream none(table);
  // A negative return means that no reduction was possible. It must become 0 imported and not be
  // used as a count, and the message opens with a different string, 'b' in place of 'c'.
  result = ImportIsothermText(none, nullptr, [](bool, const auto&, const auto&) { return -1; });
  EXPECT_EQ(result.m_answer, 0);
  EXPECT_EQ(result.m_imported, 0);
  EXPECT_EQ(result.m_message.ToUtf8().substr(0, 9), "[b[a%1%]]");
  EXPECT_NE(result.m_message.ToUtf8().find("[o0]"), std::string::npos);

  // This header names neither a relative nor an absolute pressure, so it is rejected even though a
  // data line follows.
  std::istringstream bad("Pressure Quantity\n0.1 1\n");
  result = ImportIsothermText(bad, nullptr, [](bool, const auto&, const auto&) { return 1; });
  EXPECT_EQ(result.m_answer, 0);
  EXPECT_NE(result.m_message.ToUtf8().find("[e%1%]\n[f%1%]\n\n[g%1%]\n"), std::string::npos);
}

struct SLineCase {
  const char* line;
  bool parsed;
  double x, y;
};

// The separator has to be worked out from the line, since a comma may be a decimal sign or stand
// between fields. In "0,5;10,25" the semicolon separates, so the commas are decimal signs and the
// point is 0.5 and 10.25. In "1,2" nothing else separates, so the comma does. Text after the
// second number is ignored.
TEST(IsothermTextLine, PointAndCommaDecimals) {
  const SLineCase cases[] = {
      {"0.5 10.25", true, 0.5, 10.25},
      {"0.5,10.25,adsorption", true, 0.5, 10.25},
      {"0.5, 10.25\r", true, 0.5, 10.25},
      {"0.5;10.25", true, 0.5, 10.25},
      {"7.017e-06\t0.389345", true, 7.017e-06, 0.389345},
      {"0,5;10,25", true, 0.5, 10.25},
      {"0,5\t10,25\r", true, 0.5, 10.25},
      {"7,017e-06 0,389345 adsorption", true, 7.017e-06, 0.389345},
      {"1,2", true, 1, 2},  // one field: the comma separates
      {"1 2", true, 1, 2},
      {"0,5;x", false, 0, 0},    // a decimal comma table whose second field is no number
      {"0,5,1 2", false, 0, 0},  // two commas in one number
      {"nan 1", false, 0, 0},    // no point without a finite value
      {"0,5 inf", false, 0, 0},
      {"relative pressure", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const SLineCase& c : cases) {
    // Starts from values that no case expects, so a parse that answers true without setting both
    // numbers fails.
    double x = -1, y = -1;
    EXPECT_EQ(ParseTableLine(c.line, x, y), c.parsed) << c.line;
    if (!c.parsed) continue;
    EXPECT_DOUBLE_EQ(x, c.x) << c.line;
    EXPECT_DOUBLE_EQ(y, c.y) << c.line;
  }
}

// Takes a decimal comma table with Windows line ends through the whole import, header included.
TEST_F(IsothermTextImport, ACommaDecimalTableWithALowerCaseHeaderIsRead) {
  std::istringstream in("relative pressure;quantity adsorbed (mmol/g)\r\n0,05;2,5\r\n0,3;4,25\r\n");
  std::vector<double> seenP, seenQ;
  const auto result = ImportIsothermText(in, nullptr, [&](bool relative, const auto& p, const auto& q) {
    EXPECT_TRUE(relative);
    seenP = p;
    seenQ = q;
    return 2;
  });
  EXPECT_EQ(result.m_answer, 2);
  // Relative pressures are not scaled, so they can be compared exactly, unlike the converted
  // quantities.
  EXPECT_EQ(seenP, (std::vector<double>{0.05, 0.3}));
  ASSERT_EQ(seenQ.size(), 2u);
  EXPECT_DOUBLE_EQ(seenQ[1], 4.25 * 22.414);
}

}  // namespace
