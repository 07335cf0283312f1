// The gas records of the older analyzer family against files written with Python's struct from the layouts.
#include <array>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "gas/adsorptive/GasDataRecords.h"

namespace {

namespace fs = std::filesystem;

// Gives the tests a temporary folder and a way to create binary files in it. Reading a gas file
// also replaces the user gas of a table shared by the whole process, so the tests have to clean up
// after themselves.
class GasDataRecordsTest : public ::testing::Test {
 protected:
  // Restores the user entries of both tables, so a gas read by one test does not show up in the
  // next.
  void TearDown() override {
    ResetUserGas(EGasTable::A);
    ResetUserGas(EGasTable::B);
  }
  // Runs a Python program that writes the file named by sys.argv[1].
  CFileSpec Write(const std::string& name, const std::string& program) {
    const fs::path path = folder.Path() / name;
    const testsupport::ProgramResult result =
        testsupport::RunProgram({testsupport::kSystemPython, "-c", "import struct, sys\n" + program, path.string()});
    // A failed script is only recorded here, because a function that returns a value cannot use
    // ASSERT; the test goes on with a missing or partial file.
    EXPECT_EQ(result.exitCode, 0);
    return CFileSpec(CStr::FromUtf8(path.string()));
  }
  testsupport::TempFolder folder{"gasdat"};
};

TEST_F(GasDataRecordsTest, RecordsReadTheirFloatsNameAndMnemonic) {
  // A name of 18 characters fills its field of 16 without a zero: it stops at the field's end.
  const CFileSpec single =
      Write("GASDAT.DAT",
            "name = 'Butane gas mixture'.encode('utf-16-le')[:32]\n"
            "values = [0.5 + i for i in range(23)] + [1000.0 + i for i in range(100)]\n"
            "open(sys.argv[1], 'wb').write(struct.pack('<32s8s23f100f', name, 'C4H1'.encode('utf-16-le'), *values))\n");
  const SGasDataRecord record = ReadGasDataFile(single);
  EXPECT_EQ(record.name, CStr(u"Butane gas mixtu"));
  EXPECT_EQ(record.mnemonic, CStr(u"C4H1"));
  // The values are exact in single precision, so they compare without a tolerance. The last
  // elements, 22.5 and 1099, show that 23 values are followed by 25 groups of 4.
  EXPECT_EQ(record.values[0], 0.5f);
  EXPECT_EQ(record.values[22], 22.5f);
  EXPECT_EQ(record.groups[0][0], 1000.0f);
  EXPECT_EQ(record.groups[24][3], 1099.0f);
  // Reading has a side effect: the gas takes the user entry of table A.
  EXPECT_EQ(GetGasCodeEntry(EGasTable::A, kUserGasCodeA).name, CStr(u"Butane gas mixtu"));
  EXPECT_EQ(GetGasCodeEntry(EGasTable::A, kUserGasCodeA).mnemonic, CStr(u"C4H1"));
  EXPECT_EQ(GetGasCodeEntry(EGasTable::A, 0).mnemonic, CStr(u"N2"));  // the other entries keep their gases

  const CFileSpec multi =
      Write("GASDATM.DAT",
            "values = [0.25 * i for i in range(110)]\n"
            "open(sys.argv[1], 'wb').write(struct.pack('<32s8s16s110f', 'Neon'.encode('utf-16-le'), "
            "'Ne'.encode('utf-16-le'), bytes(range(16)), *values))\n");
  const SGasDataRecordM m = ReadGasDataFileM(multi);
  EXPECT_EQ(m.name, CStr(u"Neon"));
  EXPECT_EQ(m.mnemonic, CStr(u"Ne"));
  EXPECT_EQ(m.reserved[15], 15);
  EXPECT_EQ(m.groups[0][1], 0.25f);
  // Ten groups of 11 floats follow the reserved bytes, so group 9, element 10 is float number 109,
  // which is 27.25.
  EXPECT_EQ(m.groups[9][10], 0.25f * 109);
  EXPECT_EQ(GetGasCodeEntry(EGasTable::B, kUserGasCodeB).mnemonic, CStr(u"Ne"));
  // The two tables number their gases differently: N2 is code 3 here and code 0 in table A.
  EXPECT_EQ(GetGasCodeEntry(EGasTable::B, 3).mnemonic, CStr(u"N2"));
}

TEST_F(GasDataRecordsTest, MissingAndShortFilesGiveTheDefaults) {
  // 300 bytes are too few for either record, which take 532 and 496 bytes. They spell the letter A
  // throughout, so a partly kept read would show in the name.
  const CFileSpec shortFile = Write("short.DAT", "open(sys.argv[1], 'wb').write(b'\\x41\\x00' * 150)\n");
  for (const CFileSpec& file : {CFileSpec(CStr::FromUtf8((folder.Path() / "none.DAT").string())), shortFile}) {
    SCOPED_TRACE(file.GetFileName().ToUtf8());
    const SGasDataRecord record = ReadGasDataFile(file);
    EXPECT_EQ(record.name, CStr(u"OTHER"));
    EXPECT_EQ(record.mnemonic, CStr(u"OTH"));
    EXPECT_EQ(record.values[0], 0.0015468f);
    EXPECT_EQ(record.values[2], 9.53f);
    EXPECT_EQ(record.values[22], -11.82f);
    for (const auto& group : record.groups) EXPECT_EQ(group, (std::array<float, 4>{0.162f, 6.6e-5f, 1.0f, 0.0f}));
    // The defaults are entered as the user gas too, so a failed read does not leave the previous
    // gas in place.
    EXPECT_EQ(GetGasCodeEntry(EGasTable::A, kUserGasCodeA).name, CStr(u"OTHER"));

    const SGasDataRecordM m = ReadGasDataFileM(file);
    EXPECT_EQ(m.name, CStr(u"OTHER"));
    EXPECT_EQ(m.groups[0][2], 0.00128f);
    EXPECT_EQ(m.groups[2][2], 0.0018159f);
    EXPECT_EQ(m.groups[3][6], 3.86f);
    EXPECT_EQ(m.groups[9][1], 0.142f);
    EXPECT_EQ(m.groups[5][10], 0.0f);
    EXPECT_EQ(GetGasCodeEntry(EGasTable::B, kUserGasCodeB).mnemonic, CStr(u"OTH"));
  }
  EXPECT_TRUE(GetGasCodeEntry(EGasTable::A, 5).mnemonic.IsEmpty());
  ResetUserGas(EGasTable::A);
  // The reset name is spelled "Other", unlike the "OTHER" of a failed read, which shows that the
  // reset really took effect.
  EXPECT_EQ(GetGasCodeEntry(EGasTable::A, kUserGasCodeA).name, CStr(u"Other"));
}

}  // namespace
