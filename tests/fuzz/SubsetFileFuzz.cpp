// libFuzzer target: open arbitrary bytes as a subset file and read every listed record.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "persistence/subsetfile/SubsetFile.h"

namespace {

class CRawRecord : public CFileHVI {
 public:
  explicit CRawRecord(uint16_t type) : m_type(type) {}
  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override {}
  bool ReadRecord(std::istream& in) override {
    char buffer[256];
    while (in.read(buffer, sizeof buffer)) {
    }
    return true;
  }

 private:
  uint16_t m_type;
};

std::string TempPath() {
  static const std::string path = "/tmp/subsetfile-fuzz-" + std::to_string(getpid()) + ".smp";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(TempPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CSubsetFile file(CFileSpec::CFileSpecFromCStr(CStr::FromUtf8(TempPath())), SHVIIdentity(), CSubsetFile::kModeRead);
  if (file.IsOpened()) {
    for (uint16_t type : file.ListSubsetTypes()) {
      CRawRecord record(type);
      file.ReadSubsetFromFile(record);
    }
  }
  std::ifstream in(TempPath(), std::ios::binary);
  ReadSubsetFileAttributes attributes(in);
  return 0;
}
