/*
 * Checks the gas compressibility table from its numeric answers to its stored forms. MakeTable
 * fills a 3 by 3 grid for the interpolation, saturation and JSON cases, while the other cases
 * build grids of their own shape. The grid is set first, and the critical point and the arrays
 * with one value per temperature follow. Binary streams come in from Python fixtures, and the
 * packed instrument block goes the other way, through a temporary file to a Python program that
 * unpacks it.
 */
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "gas/models/GasCompressibilityTable.h"
#include "GasFixtures.h"

namespace {

// Pressures 0, 100, 200 by temperatures 70, 80, 90.
CGasCompressibilityTable MakeTable(std::vector<std::vector<double>> z) {
  CGasCompressibilityTable table;
  CDoubleMatrix matrix(3, 3);
  // Rows follow the pressures and columns the temperatures. A cell of -1 stands for an invalid Z.
  for (uint32_t r = 0; r < 3; ++r)
    for (uint32_t c = 0; c < 3; ++c) matrix.SetAt(r, c, z[r][c]);
  // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a table.
  EXPECT_TRUE(table.SetGrid({0, 100, 200}, {70, 80, 90}, matrix));
  return table;
}

}  // namespace

TEST(GasCompressibilityTableTest, InterpolatesBridgesInvalidCellsAndExtrapolates) {
  CGasCompressibilityTable table = MakeTable({{1, 1, 1}, {0.9, 0.95, 0.98}, {0.8, 0.9, 0.96}});
  // At 75 the row of pressure 0 gives 1 and the row of 100 gives (0.9 + 0.95) / 2 = 0.925.
  // Pressure 50 lies halfway between them, so Z is 0.9625.
  EXPECT_DOUBLE_EQ(table.CalcCompressibility(50, 75), 1 + (0.925 - 1) * 0.5);
  // Z falls from 0.95 to 0.9 between 100 and 200, so another 100 along the same line gives 0.85.
  EXPECT_DOUBLE_EQ(table.CalcCompressibility(300, 80), 0.85);  // last interval extended
  EXPECT_NEAR(table.CalcCompressibility(1e-9, 70), 1.0, 1e-9);

  CGasCompressibilityTable holes = MakeTable({{1, 1, 1}, {-1, 0.95, 0.98}, {-1, -1, 0.96}});
  EXPECT_DOUBLE_EQ(holes.CalcCompressibility(150, 75), 0.95);  // only the right cell of row 1; row 2 invalid
  // Pressure 50 at 75 uses the rows 0 and 100 and the columns 70 and 80, and those four cells are
  // invalid. The valid row at 200 is not brought in, so the answer is -1.
  CGasCompressibilityTable dead = MakeTable({{-1, -1, 1}, {-1, -1, 0.98}, {0.8, 0.9, 0.96}});
  EXPECT_EQ(dead.CalcCompressibility(50, 75), -1);

  CGasCompressibilityTable one;
  // A grid with a single pressure has no interval to interpolate in. It answers 1.0 at pressure
  // 500, although its cells were left as the matrix was constructed.
  ASSERT_TRUE(one.SetGrid({0}, {70, 80}, CDoubleMatrix(1, 2)));
  EXPECT_EQ(one.CalcCompressibility(500, 75), 1.0);
}

TEST(GasCompressibilityTableTest, SaturationFitsAndTheirLimits) {
  CGasCompressibilityTable table = MakeTable({{1, 1, 1}, {-1, 0.95, 0.98}, {-1, -1, 0.96}});
  table.SetCriticalPoint(126.2, 25000);
  table.GetSaturationPressures() = {100, 200, 400};
  double p = 0;
  ASSERT_TRUE(table.CalcSaturationPressure(p, 75, false));
  // Between two temperatures ln P is a straight line in 1/T, ln P = A + B/T. For 75 this gives a
  // pressure of about 144.7, where a straight line in P would give 150.
  double b = (std::log(200.0) - std::log(100.0)) / (1 / 80.0 - 1 / 70.0);
  EXPECT_NEAR(std::log(p), std::log(100.0) - b / 70 + b / 75, 1e-12);
  // The critical temperature itself still has a saturation pressure; 0.1 above it the call fails.
  EXPECT_TRUE(table.CalcSaturationPressure(p, 126.2, false));
  EXPECT_FALSE(table.CalcSaturationPressure(p, 126.3, false));
  double t = 0;
  ASSERT_TRUE(table.CalcSaturationTemperature(t, p, false));
  // The critical pressure limits the inverse in the same way: 25001 is just above 25000.
  EXPECT_FALSE(table.CalcSaturationTemperature(t, 25001, false));
  // ln P equal to the fitted A of the last interval, which serves above the curve.
  table.SetCriticalPoint(126.2, 1e9);
  double b1 = (std::log(400.0) - std::log(200.0)) / (1 / 90.0 - 1 / 80.0);
  // B is -720 ln 2, so A is ln 200 + 9 ln 2 and exp(A) is about 102400. That exceeds the earlier
  // critical pressure of 25000, hence the raised limit above.
  double a = std::log(200.0) - b1 / 80;
  // T = B / (ln P - A) has a denominator of zero, or nearly so, at this pressure. The call still
  // succeeds and answers a fixed temperature.
  ASSERT_TRUE(table.CalcSaturationTemperature(t, std::exp(a), false));
  EXPECT_EQ(t, 273.1499938964844);
}

TEST(GasCompressibilityTableTest, RetryHonoursTheFiveKelvinWindow) {
  // Z is valid only around the 60 K column; the saturation temperature of the pressure is 66 K.
  CGasCompressibilityTable table;
  CDoubleMatrix z(2, 3);
  for (uint32_t c = 0; c < 3; ++c) {
    // Only the first column is valid, so a temperature between 70 and 80 finds no usable cell,
    // while one between 60 and 70 is bridged from the column at 60.
    z.SetAt(0, c, c == 0 ? 1.0 : -1.0);
    z.SetAt(1, c, c == 0 ? 0.9 : -1.0);
  }
  ASSERT_TRUE(table.SetGrid({0, 200}, {60, 70, 80}, z));
  table.SetCriticalPoint(126, 10000);
  table.GetSaturationPressures() = {100, 400, 800};
  double b = (std::log(400.0) - std::log(100.0)) / (1 / 70.0 - 1 / 60.0);
  double pressure = std::exp(std::log(100.0) - b / 60 + b / 66);
  double used = 0;
  // 70.9 has no valid cell, so the lookup is repeated at the saturation temperature, 66. The
  // distance of 4.9 is inside the window, and the temperature used is handed back.
  EXPECT_GT(table.GetCompressibilityFactor(pressure, 70.9, &used), 0);
  EXPECT_NEAR(used, 66, 1e-9);
  // 71.1 is 5.1 away from 66, so the answer stays -1. The output still reports the saturation
  // temperature.
  EXPECT_EQ(table.GetCompressibilityFactor(pressure, 71.1, &used), -1);
  EXPECT_NEAR(used, 66, 1e-9);
}

TEST(GasCompressibilityTableTest, LiquidVolumeUsesTheFirstPositiveRunOnly) {
  CGasCompressibilityTable table;
  CDoubleMatrix z(1, 5);
  ASSERT_TRUE(table.SetGrid({0}, {70, 75, 80, 85, 90}, z));
  // The positive run covers 75 to 80 only. The 7 at 90 stands after a zero and is ignored even
  // when 90 itself is asked for.
  table.GetLiquidMolarVolumes() = {0, 5, 6, 0, 7};
  EXPECT_DOUBLE_EQ(table.CalcLiquidMolarVolume(77.5), 5.5);
  EXPECT_EQ(table.CalcLiquidMolarVolume(81), 0);
  EXPECT_EQ(table.CalcLiquidMolarVolume(90), 0);
}

TEST(GasCompressibilityTableTest, StreamVersionsOneToSevenAndCurrentBytes) {
  for (int version = 1; version <= 7; ++version) {
    SCOPED_TRACE(version);
    std::string fixture = gastest::Fixture("table-v" + std::to_string(version));
    std::istringstream in(fixture);
    CGasCompressibilityTable table;
    ASSERT_TRUE(table.ReadBinary(in));
    // The reader must consume exactly its own bytes, since a stream may hold more data after the
    // table.
    EXPECT_EQ(in.peek(), EOF);
    EXPECT_EQ(table.GetPressures().GetCount(), 2u);
    EXPECT_DOUBLE_EQ(table.GetZMatrix().GetAt(1, 2), 0.97);
    EXPECT_EQ(table.GetSaturationPressures().GetCount(), 3u);
    // Values that an older version does not store come out as defaults: one atom, a heat capacity
    // of 1.0 and zeros elsewhere. The saturation array still has one entry per temperature in
    // version 1.
    EXPECT_EQ(table.GetAtoms(), version >= 7 ? 2 : 1);
    EXPECT_EQ(table.GetSpecificHeatCapacity(), version >= 7 ? 1.04 : 1.0);
    EXPECT_EQ(table.GetMolarMassValue(), version >= 3 ? 28.0134 : 0.0);
    EXPECT_EQ(table.GetSaturationPressures().GetAt(1), version >= 2 ? 760.0 : 0.0);
    EXPECT_EQ(table.GetSublimationPressures().GetAt(0), version >= 3 ? 1.0 : 0.0);
    // Writing produces version 7, so only that fixture can come back byte for byte.
    if (version == 7) {
      std::ostringstream out;
      ASSERT_TRUE(table.WriteBinary(out));
      EXPECT_EQ(out.str(), fixture);
    }
  }
}

TEST(GasCompressibilityTableTest, RefusesAMatrixThatDoesNotMatchItsAxes) {
  std::istringstream in(gastest::Fixture("table-shape"));
  CGasCompressibilityTable table = MakeTable({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  EXPECT_FALSE(table.ReadBinary(in));
  // A refused read leaves the table as it was, with its three pressures.
  EXPECT_EQ(table.GetPressures().GetCount(), 3u);
  // Two pressures need two matrix rows, not three.
  EXPECT_FALSE(table.SetGrid({0, 1}, {70}, CDoubleMatrix(3, 1)));
}

TEST(GasCompressibilityTableTest, JsonFormRestoresTheZeroPressureRow) {
  CGasCompressibilityTable table = MakeTable({{1, 1, 1}, {0.9, 0.95, 0.98}, {0.8, 0.9, 0.96}});
  table.SetNumberOfAtoms(2);
  table.SetCriticalPoint(126.19, 25000);
  table.GetSaturationPressures() = {100, 200, 400};
  rapidjson::Document document;
  table.WriteJson(document, document.GetAllocator());
  // The row of pressure 0 is left out of the JSON form, so two of the three rows are written;
  // reading adds it again.
  ASSERT_EQ(document["pressure"].Size(), 2u);
  ASSERT_EQ(document["compressibility"].Size(), 2u);
  CGasCompressibilityTable back;
  ASSERT_TRUE(back.ReadJson(document));
  EXPECT_TRUE(back.HasSameData(table));

  // Without "compressibility" only the first three members are taken.
  rapidjson::Document small;
  small.Parse(R"({"use Kalrez": true, "number of atoms": 3, "specific heat capacity": 2.5, "Tcrit": 1})");
  ASSERT_TRUE(back.ReadJson(small));
  EXPECT_EQ(back.GetUseKalrez(), 1);
  EXPECT_EQ(back.GetAtoms(), 3);
  // The "Tcrit" of 1 was ignored, so the value from the earlier full read remains.
  EXPECT_EQ(back.GetCriticalTemperatureValue(), 126.19);
  EXPECT_EQ(back.GetPressures().GetCount(), 3u);

  rapidjson::Document wrong;
  wrong.Parse(R"({"number of atoms": 2, "temperature": [70, 80], "pressure": [100],
                  "compressibility": [[1, "x"]]})");
  // The text cell makes the whole read fail before anything is stored: the atom count stays 3 and
  // does not become the 2 of this document.
  EXPECT_FALSE(back.ReadJson(wrong));
  EXPECT_EQ(back.GetAtoms(), 3);
}

TEST(GasCompressibilityTableTest, InstrumentBlockDecodesInPython) {
  CDoubleArray p;
  CDoubleArray t;
  // 250 pressures by 150 temperatures fill the block completely, so the checks on the last
  // elements reach the end of each array they cover.
  for (uint32_t i = 0; i < 250; ++i) p.Add(i * 4.0);
  for (uint32_t j = 0; j < 150; ++j) t.Add(50.0 + j);
  CDoubleMatrix z(250, 150);
  for (uint32_t i = 0; i < 250; ++i)
    for (uint32_t j = 0; j < 150; ++j) z.SetAt(i, j, 1.0 - i * 1e-4 + j * 1e-6);
  CGasCompressibilityTable table;
  ASSERT_TRUE(table.SetGrid(p, t, z));
  table.GetLiquidMolarVolumes().SetAt(149, 42.5);
  // The size is 8 bytes of counts, 1000 of pressures, 600 of temperatures, 2400 of further arrays
  // up to offset 4008, and 250 * 600 of Z, in all 154008.
  std::vector<unsigned char> block(CGasCompressibilityTable::kPackedSize, 0xAB);
  ASSERT_TRUE(table.PackForInstrument(block.data()));

  testsupport::TempFolder folder("gas-pack-");
  std::string path = (folder.Path() / "block.bin").string();
  {
    // The inner scope closes the stream, so the bytes are on disk before Python opens the file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  }
  std::string script =
      "import struct,sys\n"
      "b=open(sys.argv[1],'rb').read()\n"
      "n,m=struct.unpack_from('<II',b,0)\n"
      "z=struct.unpack_from('<f',b,4008+600*249+4*149)[0]\n"
      "print(len(b),n,m,struct.unpack_from('<f',b,8+4*249)[0],struct.unpack_from('<f',b,1008+4*149)[0],"
      "struct.unpack_from('<f',b,3408+4*149)[0],abs(z-(1-249e-4+149e-6))<1e-6)\n";
  testsupport::ProgramResult result = testsupport::RunProgram({testsupport::kSystemPython, "-c", script, path});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "154008 250 150 996.0 199.0 42.5 True\n");

  // One pressure more than the block can hold. Packing must refuse before it writes, which the
  // 0xAB fill makes visible.
  ASSERT_TRUE(table.SetGrid(CDoubleArray(std::vector<double>(251, 1.0)), t, CDoubleMatrix(251, 150)));
  std::vector<unsigned char> untouched(CGasCompressibilityTable::kPackedSize, 0xAB);
  EXPECT_FALSE(table.PackForInstrument(untouched.data()));
  EXPECT_EQ(untouched, std::vector<unsigned char>(CGasCompressibilityTable::kPackedSize, 0xAB));
}
