#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "gas/models/NISTRefProp.h"
#include "gas/models/NISTRefPropCompressibility.h"

namespace {

namespace fs = std::filesystem;

constexpr double kKPaPerMmHg = 0.1333224;

// A settings directory of its own, with the program's fluid files copied into "fluids/" on request.
class NISTRefPropTest : public ::testing::Test {
 protected:
  fs::path Fluids() const { return m_tmp.Path() / "fluids"; }
  void CopyFluids() {
    fs::create_directory(Fluids());
    for (const auto& entry : fs::directory_iterator(fs::path(ALDRANE_SOURCE_DIR) / "resources/fluids")) {
      fs::copy_file(entry.path(), Fluids() / entry.path().filename());
    }
  }

  testsupport::TempFolder m_tmp{"refprop-"};
  testsupport::CTestDefaults m_defaults{m_tmp.Path() / "aldrane.ini"};
};

TEST_F(NISTRefPropTest, WithoutAFluidsFolderNothingIsLoadedAndEveryCallFails) {
  fs::create_directory(m_tmp.Path() / "other");
  EXPECT_FALSE(IsRefPropAvailable());
  CNISTRefProp binding;
  EXPECT_FALSE(binding.IsLoaded());
  EXPECT_TRUE(binding.FindFluidFile(CStr(u"N2")).IsEmpty());
  CNISTRefPropCompressibility model(CStr(u"N2"), binding);
  EXPECT_EQ(model.CalcCompressibility(760, 300), -1);
  double p = 5;
  EXPECT_FALSE(model.CalcSaturationPressure(p, 77.35, false));
  EXPECT_EQ(p, 5);
  EXPECT_EQ(model.CalcLiquidMolarVolume(77.35), 0);
  EXPECT_EQ(model.GetMolarMass(), 0);
  EXPECT_EQ(model.GetCriticalTemperature(), 0);
}

TEST_F(NISTRefPropTest, ListsFluidFilesByFormulaAndStemIgnoringCase) {
  CopyFluids();
  fs::copy_file(Fluids() / "Ar.fld", Fluids() / "ARGON.FLD");
  std::ofstream(Fluids() / "Zero.fld") << "!chemical formula\n";
  std::ofstream(Fluids() / "Xe.txt") << "Xe !chemical formula\n";
  ASSERT_TRUE(IsRefPropAvailable());
  CNISTRefProp binding;
  ASSERT_TRUE(binding.IsLoaded());
  EXPECT_EQ(binding.GetFluidList().size(), 7u);
  EXPECT_EQ(binding.FindFluidFile(CStr(u"co2")), CStr(u"CO2"));
  EXPECT_EQ(binding.FindFluidFile(CStr(u"argon")), CStr(u"ARGON"));
  EXPECT_TRUE(binding.FindFluidFile(CStr(u"Zero")).IsEmpty());
  EXPECT_TRUE(binding.FindFluidFile(CStr(u"Xe")).IsEmpty());
  // The stem found is opened as the folder lists it.
  CNISTRefPropCompressibility argon(CStr(u"ARGON"), binding);
  EXPECT_EQ(argon.GetFluid(), CStr(u"ARGON"));
  EXPECT_NEAR(argon.GetCriticalTemperature(), 150.687, 1e-9);
  EXPECT_GT(argon.CalcCompressibility(760, 300), 0.99);
}

// Every operation of the model in the program's units: mmHg in and out, kPa at the evaluator.
TEST_F(NISTRefPropTest, TheModelAnswersInMmHg) {
  CopyFluids();
  CNISTRefProp binding;
  CNISTRefPropCompressibility n2(CStr(u"n2"), binding);
  EXPECT_EQ(n2.GetFluid(), CStr(u"N2"));
  EXPECT_NEAR(n2.GetMolarMass(), 28.01348, 1e-9);
  EXPECT_NEAR(n2.GetTriplePointTemperature(), 63.151, 1e-9);
  EXPECT_NEAR(n2.GetCriticalTemperature(), 126.192, 1e-9);
  EXPECT_NEAR(n2.GetCriticalPressure(), 3395.8 / kKPaPerMmHg, 1e-6);
  EXPECT_EQ(n2.GetNumberOfAtoms(), 1);

  double t = 0;
  ASSERT_TRUE(n2.CalcSaturationTemperature(t, 760, false));
  EXPECT_NEAR(t, 77.355, 1e-3);
  double p = 0;
  ASSERT_TRUE(n2.CalcSaturationPressure(p, 77.355, false));
  EXPECT_NEAR(p / 760, 1, 1e-4);
  EXPECT_NEAR(n2.CalcLiquidMolarVolume(77.355), 34.75, 0.02);  // 28.01348 / 0.8061 g/cm3
  EXPECT_NEAR(n2.CalcCompressibility(760, 77.355), 0.9569, 2e-4);
  EXPECT_EQ(n2.CalcCompressibility(760, 0), -1);
  EXPECT_EQ(n2.CalcCompressibility(0, 300), 1);
  EXPECT_EQ(n2.CalcCompressibility(1e6, 77.355), -1);  // no vapour there

  // The critical temperature itself is asked; above it, and above the critical pressure, nothing is.
  EXPECT_TRUE(n2.CalcSaturationPressure(p, n2.GetCriticalTemperature(), false));
  p = 5;
  EXPECT_FALSE(n2.CalcSaturationPressure(p, n2.GetCriticalTemperature() + 1e-9, false));
  EXPECT_FALSE(n2.CalcSaturationPressure(p, 0, false));
  t = 5;
  EXPECT_FALSE(n2.CalcSaturationTemperature(t, n2.GetCriticalPressure() * 1.0001, false));
  EXPECT_FALSE(n2.CalcSaturationTemperature(t, 0, false));
  EXPECT_FALSE(n2.CalcSaturationTemperature(t, 1, false));  // below the triple point
  EXPECT_EQ(p, 5);
  EXPECT_EQ(t, 5);
}

TEST_F(NISTRefPropTest, SolidBranchBelowTheTriplePoint) {
  CopyFluids();
  CNISTRefProp binding;
  CNISTRefPropCompressibility argon(CStr(u"Ar"), binding);
  double p = 0;
  ASSERT_TRUE(argon.CalcSaturationPressure(p, 77.35, true));
  EXPECT_NEAR(p * kKPaPerMmHg, 26.6, 0.5);
  double t = 0;
  ASSERT_TRUE(argon.CalcSaturationTemperature(t, p, true));
  EXPECT_NEAR(t, 77.35, 1e-6);
  CNISTRefPropCompressibility krypton(CStr(u"Kr"), binding);
  p = 5;
  EXPECT_FALSE(krypton.CalcSaturationPressure(p, 77.35, true));
  EXPECT_FALSE(krypton.CalcSaturationPressure(p, 77.35, false));
  EXPECT_EQ(p, 5);
}

// A gas without a fluid file answers failures, never the fluid set up before it.
TEST_F(NISTRefPropTest, AnUnknownGasNeverAnswersTheLastFluid) {
  CopyFluids();
  CNISTRefProp binding;
  CNISTRefPropCompressibility n2(CStr(u"N2"), binding);
  CNISTRefPropCompressibility xenon(CStr(u"Xe"), binding);
  EXPECT_TRUE(xenon.GetFluid().IsEmpty());
  EXPECT_EQ(xenon.GetMolarMass(), 0);
  EXPECT_GT(n2.CalcCompressibility(760, 300), 0);
  EXPECT_EQ(xenon.CalcCompressibility(760, 300), -1);
  double p = 5;
  EXPECT_FALSE(xenon.CalcSaturationPressure(p, 77.35, false));
  EXPECT_EQ(xenon.CalcLiquidMolarVolume(77.35), 0);
  EXPECT_GT(n2.CalcCompressibility(760, 300), 0);
}

// Below an equation's range (its triple point) no state is answered: Z is -1, not a root of the equation far
// from any real gas; inside the range the reference values stand.
TEST_F(NISTRefPropTest, StatesBelowTheEquationsRangeAreInvalid) {
  CopyFluids();
  CNISTRefProp binding;
  struct Case {
    const char16_t* gas;
    double mmHg, kelvin;
    double z;  // -1: invalid
  };
  // Inside the range: published vapour densities (N2 at its boiling point, CO2 at 0 C and 1 atm).
  const Case cases[] = {
      {u"CO2", 760, 77.35, -1}, {u"N2", 760, 20, -1},         {u"N2", 1, 63.0, -1},          {u"Ar", 100, 83.0, -1},
      {u"Kr", 1, 110.0, -1},    {u"N2", 760, 77.355, 0.9569}, {u"CO2", 760, 273.15, 0.9933},
  };
  for (const Case& c : cases) {
    CNISTRefPropCompressibility model(CStr(c.gas), binding);
    const double z = model.CalcCompressibility(c.mmHg, c.kelvin);
    if (c.z < 0) {
      EXPECT_EQ(z, -1) << CStr(c.gas).ToUtf8() << " at " << c.kelvin << " K";
    } else {
      EXPECT_NEAR(z, c.z, 2e-4) << CStr(c.gas).ToUtf8() << " at " << c.kelvin << " K";
    }
  }
}

// A fluid file whose triple-point pressure is not its own equation's (a changed coefficient) is refused, and
// the log says which file and why; the unchanged file sets up.
TEST_F(NISTRefPropTest, AFluidFileThatDisagreesWithItsOwnEquationIsRefused) {
  ResetUserMessagesForTest();
  std::shared_ptr<SFakeLogRecord> record;
  InstallFakeLog(record);
  CopyFluids();
  std::ifstream in(Fluids() / "N2.fld", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::size_t power = text.find("\npower ");
  ASSERT_NE(power, std::string::npos);
  // The first coefficient of the power block, one per cent larger.
  std::size_t at = text.find('\n', power + 1);
  while (text[at + 1] == '#') at = text.find('\n', at + 1);
  const std::size_t start = text.find_first_not_of(' ', at + 1);
  const std::size_t end = text.find(' ', start);
  const double n = std::stod(text.substr(start, end - start));
  text.replace(start, end - start, std::to_string(n * 1.01));
  std::ofstream(Fluids() / "N2.fld", std::ios::binary | std::ios::trunc) << text;

  CNISTRefProp binding;
  CNISTRefPropCompressibility n2(CStr(u"N2"), binding);
  EXPECT_EQ(n2.GetMolarMass(), 0);
  EXPECT_EQ(n2.CalcCompressibility(760, 300), -1);
  bool logged = false;
  for (const SMessageItem& item : record->added)
    logged = logged || (item.text.ToUtf8().find("N2.fld") != std::string::npos &&
                        item.text.ToUtf8().find("triple-point pressure") != std::string::npos);
  EXPECT_TRUE(logged);
  CNISTRefPropCompressibility argon(CStr(u"Ar"), binding);
  EXPECT_GT(argon.CalcCompressibility(760, 300), 0);
  ResetUserMessagesForTest();
}

// The same fluid is set up once for consecutive calls, and again after another fluid was used.
TEST_F(NISTRefPropTest, AFluidIsSetUpOnlyWhenItChanges) {
  CopyFluids();
  CNISTRefProp binding;
  CNISTRefPropCompressibility n2(CStr(u"N2"), binding);
  CNISTRefPropCompressibility helium(CStr(u"He"), binding);
  const double z = n2.CalcCompressibility(760, 300);
  fs::remove(Fluids() / "N2.fld");
  EXPECT_EQ(n2.CalcCompressibility(760, 300), z);
  EXPECT_NEAR(helium.CalcCompressibility(760, 77.35), 1.0018, 1.5e-4);
  EXPECT_EQ(n2.CalcCompressibility(760, 300), -1);  // set up again: its file is gone
  EXPECT_FALSE(GetFluidLibraryVersionText().IsEmpty());
}

}  // namespace
