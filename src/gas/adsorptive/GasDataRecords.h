// The gas records that the older analyzer family kept beside its data ("GASDAT.DAT" for single-gas data,
// "GASDATM.DAT" for the other kind), and the two small gas tables of their gas codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

// Both records begin with the gas: a name of 16 UTF-16 characters and a mnemonic of 4, each ending at its
// first zero character or at the field's end ("OTHER" and "OTH" by default).
struct SGasRecordGas {
  CStr name{u"OTHER"};
  CStr mnemonic{u"OTH"};

 protected:
  // The gas from the first 40 bytes.
  void ReadGas(const uint8_t* bytes);
};

// 532 bytes: the gas, 23 floats, 25 groups of 4 floats.
struct SGasDataRecord : SGasRecordGas {
  static constexpr size_t kSize = 532;

  SGasDataRecord();
  // From the bytes of a whole record; false (and the defaults) when fewer bytes are given.
  bool FromBytes(const uint8_t* bytes, size_t size);

  std::array<float, 23> values{};
  std::array<std::array<float, 4>, 25> groups{};
};

// 496 bytes: the gas, 16 reserved bytes, 10 groups of 11 floats.
struct SGasDataRecordM : SGasRecordGas {
  static constexpr size_t kSize = 496;

  SGasDataRecordM();
  bool FromBytes(const uint8_t* bytes, size_t size);

  std::array<uint8_t, 16> reserved{};
  std::array<std::array<float, 11>, 10> groups{};
};

// Reads the record from the start of the file; a file that cannot be opened or read whole gives the
// defaults. The user gas of the matching gas table then takes the record's name and mnemonic.
SGasDataRecord ReadGasDataFile(const CFileSpec& file);
SGasDataRecordM ReadGasDataFileM(const CFileSpec& file);

// One gas of a gas table: a mnemonic of at most 5 characters and a name of at most 40.
struct SGasCodeEntry {
  CStr mnemonic;
  CStr name;
};

// The gases of the single-gas codes (table A: N2, the user gas, Ar, O2, Kr) and of the multi-gas codes
// (table B: the user gas, Ar, CO2, N2), in the order of the stored codes. The user gas is "Other", "OTH"
// until a record is read.
enum class EGasTable { A, B };
constexpr size_t kUserGasCodeA = 1;
constexpr size_t kUserGasCodeB = 0;
// The entry of a code; an empty entry for a code past the table.
SGasCodeEntry GetGasCodeEntry(EGasTable table, size_t code);
size_t GetUserGasCode(EGasTable table);
// Puts the table's user gas back to "Other", "OTH".
void ResetUserGas(EGasTable table);
