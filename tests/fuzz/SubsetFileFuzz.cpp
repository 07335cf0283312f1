// libFuzzer target: open arbitrary bytes as a subset file read-only and read every listed record (one by one,
// then all under a read-all scope, from its copy of the file) and the attributes.
#include <cstdint>
#include <fstream>

#include "SubsetFileFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NFuzz::UseFixedClock();
  NFuzz::AddSubsetFileSeed();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = NFuzz::WriteTempFile("read.smp", data, size);
  {
    CSubsetFile file(NFuzz::SpecOf(path), SHVIIdentity(), CSubsetFile::kModeRead);
    if (file.IsOpened()) {
      for (uint16_t type : file.ListSubsetTypes()) {
        NFuzz::CBytesRecord record(type);
        file.ReadSubsetFromFile(record);
      }
      const CSubsetFile::CReadAllScope readAll(&file);
      for (uint16_t type : file.ListSubsetTypes()) {
        NFuzz::CBytesRecord record(type);
        file.ReadSubsetFromFile(record);
      }
    }
  }
  std::ifstream in(path, std::ios::binary);
  ReadSubsetFileAttributes attributes(in);
  return 0;
}
