// libFuzzer target: the input is read as both gas records of the older analyzer family, from bytes and from
// a file. A short input gives the defaults; a whole one keeps names within their fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "gas/adsorptive/GasDataRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SGasDataRecord single;
  const bool whole = single.FromBytes(data, size);
  if (whole != (size >= SGasDataRecord::kSize) || single.name.GetLength() > 16 || single.mnemonic.GetLength() > 4)
    std::abort();
  SGasDataRecordM multi;
  if (multi.FromBytes(data, size) != (size >= SGasDataRecordM::kSize) || multi.name.GetLength() > 16) std::abort();
  const std::string path = "gasdata.bin";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const SGasDataRecord read = ReadGasDataFile(CFileSpec(CStr::FromUtf8(path)));
  // Bit for bit: the floats may be NaNs.
  if (read.name != single.name || std::memcmp(read.values.data(), single.values.data(), sizeof single.values) != 0)
    std::abort();
  ReadGasDataFileM(CFileSpec(CStr::FromUtf8(path)));
  if (GetGasCodeEntry(EGasTable::A, kUserGasCodeA).mnemonic.GetLength() > 5) std::abort();
  return 0;
}
