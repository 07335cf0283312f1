/*
 * Builds high-pressure analysis files and their helium companions from Python byte layouts,
 * imports one port of them and checks every derived value and failure message. The fixture
 * installs an ideal gas model through a global factory, so the expected quantities can be worked
 * out by hand with GasVolumeAtSTP. It also pins the time zone and replaces the message texts. A
 * last test outside the fixture does without the factory and takes its models from the fluid files
 * in a settings folder.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "platform/resources/Resources.h"
#include "sample/IdealHighPressureGas.h"
#include "sample/imports/HighPressureImport.h"
#include "sample/PythonFixture.h"

namespace {

using namespace NZerith;

// Writes data and companion files from the layout tables; points are (d0..d12, e0..e3).
constexpr char kFileWriter[] = R"(
def pad(b, n):
    return b + bytes(n - len(b))
def port(points, version, gas=b'N2', temp2=25, va=10.0, vb=20.0, time=b'10:20:30'):
    r = struct.pack('<h', 21) + bytes(8 + 12 + 400 + 8) + pad(time, 10) + pad(gas, 40) + b'\x01\x00' + bytes(204)
    r += struct.pack('<h', temp2) + bytes(14) + struct.pack('<f', 1.0) + bytes(12) + struct.pack('<f', 2.0) + bytes(12)
    r += struct.pack('<ff', va, vb) + bytes(20)
    assert len(r) == 762
    r += struct.pack('<I', len(points))
    for d, e in points:
        rec = struct.pack('<HH', 0, 0) + struct.pack('<13d', *d) + (struct.pack('<4d', *e) if version >= 7 else b'')
        r += rec * 4
    return r
def hfile(version, ports, date=b'12-31-1999'):
    b = struct.pack('<H', 0) + pad(b'Head one', 32) + pad(b'Head two', 32) + pad(str(version).encode(), 10)
    b += pad(date, 12) + bytes(16) + bytes(8) + struct.pack('<f', 0) + bytes(12) + bytes(238)
    if version >= 5:
        b += pad(b'Block one', 32) + pad(b'Block two', 32) + bytes(64) + struct.pack('<f', 1.25) + bytes(3 * 132)
        b += bytes((19 if version >= 7 else 15) * 20) + struct.pack('<H', len(ports))
        for p in ports:
            b += p
    return b
def pt(pa, pb, t=-196.15, tb=24.85, e2=298.0):
    d = [0.0] * 13
    d[3] = t; d[6] = pa; d[7] = tb; d[8] = pb; d[9] = tb; d[11] = t
    return (d, [pb, 0.0, e2, t])
)";

// Holds the temporary folder and the global state that the import reads: gas factory, time zone
// and message strings.
class HighPressureImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // "XX" names no fluid.
    SetGasModelFactory([](const CStr& name) {
      // A blank fluid name is how a model reports an unknown fluid, so "XX" still yields a model,
      // not null. That keeps the unknown-fluid result apart from the missing-library one.
      return std::make_unique<CIdealHighPressureGas>(name == CStr(u"XX") ? CStr(u"  ") : name);
    });
    // The import turns local date texts into seconds, and GNU date computes the expected value, so
    // both must work in the same zone. tzset makes the C library take up the changed variable.
    setenv("TZ", "America/Chicago", 1);
    tzset();
    // Each text starts with a different word, so a comparison shows which message was chosen as
    // well as what was filled into it.
    platform::resources::SetString(6637, u"no library");
    platform::resources::SetString(6638, u"unreadable %1%");
    platform::resources::SetString(6639, u"old %1% v%2%");
    platform::resources::SetString(6640, u"gas %1%");
  }
  // The factory is global and would otherwise stay installed for the tests that follow, including
  // the one that needs the fluid evaluator.
  void TearDown() override { SetGasModelFactory(nullptr); }

  // Evaluates a Python expression after the helper definitions and stores the bytes it yields
  // under the given name. The expression must give bytes, because it is appended to the script's
  // bytearray.
  CFileSpec Write(const std::string& name, const std::string& script) {
    const std::string bytes = sampletest::PythonBytes(std::string(kFileWriter) + "out += " + script);
    // An EXPECT is needed here because the ASSERT macros return without a value, which a function
    // that returns a file spec cannot do.
    EXPECT_FALSE(bytes.empty()) << "python3 did not run";
    const auto path = m_dir.Path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return CFileSpec(CStr::FromUtf8(path.string()));
  }

  testsupport::TempFolder m_dir{"hish"};
};

// Port numbers count from 0: an empty port stands first in both files, so reading the wrong one
// would give no points. The companion's extension differs in case from the one the other tests
// use.
TEST_F(HighPressureImport, ReadsThePortWithItsCompanionFoundIgnoringCase) {
  const CFileSpec data =
      Write("run.HIsh", "hfile(7, [port([], 7), port([pt(2.0, 1.0), pt(5.0, 3.0), pt(9.0, 3.0)], 7)])");
  Write("run.HIHE", "hfile(7, [port([], 7), port([pt(2.0, 1.0), pt(4.0, 2.0)], 7, temp2=30)])");
  const SImport import = ReadHighPressureData(data, 1);
  const SData& d = import.m_data;
  ASSERT_EQ(d.m_dataResult, kImported);
  EXPECT_EQ(d.m_heliumResult, kImported);
  EXPECT_EQ(import.m_companion.GetFileName(), CStr(u"run.HIHE"));
  EXPECT_EQ(d.m_portCount, 2);
  EXPECT_EQ(d.m_gasName, CStr(u"N2"));
  EXPECT_EQ(d.m_descriptions[0], CStr(u"Head two"));
  EXPECT_EQ(d.m_descriptions[2], CStr(u"Block two"));
  EXPECT_EQ(d.m_factor, 1.25);
  EXPECT_EQ(d.m_referenceVolume, 3.5);
  // The companion port stores 30 °C, and 30 + 273.15 = 303.15 K. The data port stores 25, so this
  // also shows which file the value came from.
  EXPECT_DOUBLE_EQ(d.m_heliumTemperature, 303.15);
  // 12/31/1999 10:20:30 as GNU date reads it in the test's zone.
  EXPECT_EQ(d.m_collectionTime, sampletest::GnuDate("1999-12-31 10:20:30"));

  // Each point is stored as four equal records but must come out as one pressure, so three points
  // give three values and not twelve.
  ASSERT_EQ(d.m_pressures.size(), 3u);
  EXPECT_DOUBLE_EQ(d.m_pressures[2], 3.0 * kMmHgPerBar);
  // The highest pressure is the later of two equal ones; the mean temperature is 77 K, below Tc.
  EXPECT_EQ(d.m_highestPressureIndex, 2u);
  // The points store -196.15 °C, and -196.15 + 273.15 = 77 K.
  EXPECT_NEAR(d.m_analysisTemperature, 77.0, 1e-9);  // stored in °C
  // 77 K lies below the model's critical temperature of 126.19 K, so Po is the model's saturation
  // pressure.
  EXPECT_EQ(d.m_po, 700.0);
  EXPECT_EQ(d.m_poValid, 1);
  // Quantities: the running dosed total less the free gas in the reference volume.
  const CIdealHighPressureGas gas(u"N2");
  // The dose is the gas in a volume of 10 at 2 bar less what is left there at 1 bar, both at the
  // 298 K stored with the point.
  const double n1 =
      GasVolumeAtSTP(2.0 * kMmHgPerBar, 10.0, 298.0, gas) - GasVolumeAtSTP(1.0 * kMmHgPerBar, 10.0, 298.0, gas);
  EXPECT_NEAR(d.m_quantities[0], n1 - GasVolumeAtSTP(1.0 * kMmHgPerBar, 3.5, 298.0, gas), 1e-9);
  // When both files were imported there is nothing to report, and the error text is empty.
  EXPECT_EQ(CStr(), GetImportErrorText(import, data));
}

// Version 6 points lack the four extra doubles of version 7, so the gas temperature comes from the
// point's own fields. One point gives its temperatures in °C and the other in kelvin, and both
// must end up in kelvin.
TEST_F(HighPressureImport, CelsiusTemperaturesVersionSixLeakAndCompanionOfThreePoints) {
  const CFileSpec data =
      Write("six.HIsh", "hfile(6, [port([pt(2.0, 1.0, 20.5, 25.0), pt(3.0, 2.0, 293.65, 298.15)], 6)])");
  Write("six.HiHe", "hfile(6, [port([pt(2.0, 1.0), pt(2.0, 1.0), pt(2.0, 1.0)], 6)])");
  const SData d = ReadHighPressureData(data, 0).m_data;
  ASSERT_EQ(d.m_dataResult, kImported);
  EXPECT_EQ(d.m_heliumFreeVolume[0], 0.0);
  EXPECT_EQ(d.m_heliumTemperature, 298.0);
  // 20.5 °C is 293.65 K, the same as the second point, so the mean is 293.65 K. Averaging the raw
  // numbers would give 157.075.
  EXPECT_DOUBLE_EQ(d.m_analysisTemperature, (20.5 + 273.15 + 293.65) / 2);  // both in kelvin
  EXPECT_EQ(d.m_po, 760.0);                                                 // above the critical temperature
  const CIdealHighPressureGas gas(u"N2");
  auto n = [&](double p, double v, double t) { return GasVolumeAtSTP(p * kMmHgPerBar, v, t, gas); };
  const double total1 = n(2.0, 10.0, 298.15) - n(1.0, 10.0, 298.15);
  // The second total builds on the first and also loses a small term proportional to pressure,
  // which the first total does not have.
  const double total2 = total1 + n(3.0, 10.0, 298.15) - n(2.0, 10.0, 298.15) - 1.0 * kMmHgPerBar * 0.000013332237;
  // The free gas is taken at the second point's own equilibrium pressure of 2 bar.
  EXPECT_DOUBLE_EQ(d.m_quantities[1], total2 - n(2.0, 3.5, 298.15));
}

// Runs each failure through the import and the message builder. In the messages, %s stands for the
// data file's path and %c for the companion's, filled in once the paths are known.
TEST_F(HighPressureImport, FailuresGiveTheirResultsAndMessages) {
  struct SCase {
    const char* data;
    const char* companion;
    uint16_t port;
    int32_t dataResult;
    int32_t heliumResult;
    const char16_t* message;
  };
  // The cut of 100 bytes falls inside the point data: a version 7 record has 4 + 104 + 32 = 140
  // bytes, and one point takes four of them, 560 bytes. A companion that is present but fails
  // leaves the data unread.
  const SCase cases[] = {
      {"hfile(4, [])", nullptr, 0, kOldVersion, kFileMissing, u"old %s v4"},
      {"hfile(7, [port([], 7)])", nullptr, 1, kReadFailure, kFileMissing, u"unreadable %s"},
      {"hfile(7, [port([], 7, gas=b'XX')])", nullptr, 0, kUnknownFluid, kFileMissing, u"gas XX"},
      {"hfile(7, [port([pt(1, 1)], 7)])[:-100]", nullptr, 0, kReadFailure, kFileMissing, u"unreadable %s"},
      {"hfile(7, [port([], 7)])", "hfile(3, [])", 0, kNotRead, kOldVersion, u"old %c v3"},
      {"hfile(7, [port([], 7)])", "b'short'", 0, kNotRead, kReadFailure, u"unreadable %c"},
  };
  for (const SCase& c : cases) {
    const CFileSpec data = Write("f.HIsh", c.data);
    const auto companion = m_dir.Path() / "f.HiHe";
    // The cases share one pair of file names, so a companion left by an earlier case would be
    // found by a case that expects none.
    std::filesystem::remove(companion);
    if (c.companion) Write("f.HiHe", c.companion);
    const SImport import = ReadHighPressureData(data, c.port);
    EXPECT_EQ(import.m_data.m_dataResult, c.dataResult) << c.data;
    EXPECT_EQ(import.m_data.m_heliumResult, c.heliumResult) << c.data;
    CStr expected(c.message);
    // The message shortens paths to a compact form, so the expected text must be built with the
    // same limit of 54.
    expected.ReplaceFrom(CStr(u"%s"), data.GetCompactPath(54), 0);
    expected.ReplaceFrom(CStr(u"%c"), import.m_companion.GetCompactPath(54), 0);
    EXPECT_EQ(GetImportErrorText(import, data), expected) << c.data;
  }
  // With no factory and no fluid files there is no source of gas models, which must give its own
  // result and not count as an unknown fluid.
  SetGasModelFactory(nullptr);
  const CFileSpec data = Write("g.HIsh", "hfile(7, [port([], 7)])");
  const SImport import = ReadHighPressureData(data, 0);
  EXPECT_EQ(import.m_data.m_dataResult, kNoFluidLibrary);
  EXPECT_EQ(GetImportErrorText(import, data), CStr(u"no library"));
  EXPECT_EQ(
      ReadHighPressureData(CFileSpec(CStr::FromUtf8((m_dir.Path() / "none.HIsh").string())), 0).m_data.m_dataResult,
      kFileMissing);
}

}  // namespace

namespace {

// Without an installed factory the gas models come from the fluid-property evaluator, once the settings
// folder holds the fluid files.
TEST(HighPressureGasModels, ComeFromTheFluidEvaluatorWhenItsFilesAreThere) {
  // The settings folder starts without fluid files, so the first request must answer null. Copying
  // the files in is enough for the next request to succeed.
  testsupport::TempFolder folder("hpgas-");
  testsupport::CTestDefaults defaults(folder.Path() / "aldrane.ini");
  EXPECT_EQ(NZerith::MakeRefPropModel(CStr(u"He")), nullptr);
  std::filesystem::create_directory(folder.Path() / "fluids");
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ALDRANE_SOURCE_DIR) / "resources/fluids"))
    std::filesystem::copy_file(entry.path(), folder.Path() / "fluids" / entry.path().filename());
  const auto helium = NZerith::MakeRefPropModel(CStr(u"He"));
  ASSERT_NE(helium, nullptr);
  EXPECT_FALSE(helium->GetFluidName().IsBlank());
  EXPECT_NEAR(helium->GetMolarMass(), 4.0026, 1e-3);
  // Helium at a very low pressure behaves almost ideally, so its compressibility factor must be
  // close to 1.
  EXPECT_NEAR(helium->GetCompressibilityFactor(1e-3, 300.0), 1.0, 1e-6);
  // An unknown fluid gives a model with a blank name, not null, once the evaluator is available.
  EXPECT_TRUE(NZerith::MakeRefPropModel(CStr(u"Xx"))->GetFluidName().IsBlank());
}

}  // namespace
