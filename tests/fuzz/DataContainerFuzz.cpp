// libFuzzer target: read arbitrary bytes as a record that holds every kind of member the archive
// carries, from a seekable stream and from one that cannot seek; a record that reads must write,
// read back and write again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>

#include "foundation/text/Str.h"
#include "FuzzSupport.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/containers/DoubleArray.h"

namespace {

class CInner : public CDataContainer {
 public:
  void SetDefaults() override {
    m_name.Empty();
    m_values = CDoubleArray();
  }
  uint8_t GetVersion() const override { return 2; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override {
    archive.Transfer(m_name);
    if (version >= 2) archive.Transfer(m_values);
  }

 private:
  CStr m_name;
  CDoubleArray m_values;
};

class COuter : public CDataContainer {
 public:
  void SetDefaults() override { *this = COuter(); }
  void SerializeMembers(CDataArchive& archive, uint8_t) override {
    archive.Transfer(m_byte);
    archive.Transfer(m_short);
    archive.Transfer(m_word);
    archive.Transfer(m_long);
    archive.Transfer(m_float);
    archive.Transfer(m_double);
    archive.TransferBool(m_flag);
    archive.TransferBits(m_bits);
    archive.Transfer(m_text);
    archive.Transfer(m_inner);
    archive.Transfer(m_values);
    auto n = static_cast<uint32_t>(m_bytes.size());
    archive.Transfer(n);
    if (archive.IsLoading()) {
      if (!archive.IsGood() || n > 1'000'000 || !archive.CheckCount(n, 1)) return archive.SetFail();
      m_bytes.resize(n);
    }
    archive.Transfer(m_bytes.data(), n);
  }

 private:
  uint8_t m_byte = 0;
  int16_t m_short = 0;
  uint32_t m_word = 0;
  int64_t m_long = 0;
  float m_float = 0;
  double m_double = 0;
  bool m_flag = false;
  std::vector<bool> m_bits;
  CStr m_text;
  CInner m_inner;
  CDoubleArray m_values;
  std::string m_bytes;
};

// Hands out the bytes like a pipe: no seeking.
class CPipeBuffer : public std::streambuf {
 public:
  explicit CPipeBuffer(std::string bytes) : m_bytes(std::move(bytes)) {
    setg(m_bytes.data(), m_bytes.data(), m_bytes.data() + m_bytes.size());
  }

 private:
  std::string m_bytes;
};

std::string Written(COuter& record) {
  std::ostringstream out;
  if (!record.Write(out)) std::abort();
  return out.str();
}

std::string SmallRecord() {
  std::ostringstream out;
  COuter record;
  record.Write(out);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NFuzz::AddSeed("empty-record", "s" + SmallRecord());
  NFuzz::AddSeed("empty-record-pipe", "p" + SmallRecord());
  NFuzz::AddSeed("empty-record-memory", "m" + SmallRecord());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  COuter record;
  bool read;
  if (data[0] == 'p') {
    CPipeBuffer pipe(bytes);
    std::istream in(&pipe);
    read = record.Read(in);
  } else if (data[0] == 'm') {
    // As a subset file's block is read: from the bytes where they lie.
    CMemoryBytes memory(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::istream in(&memory);
    read = record.Read(in);
  } else {
    std::istringstream in(bytes);
    read = record.Read(in);
  }
  if (!read) return 0;
  std::string first = Written(record);
  COuter again;
  std::istringstream in(first);
  if (!again.Read(in) || Written(again) != first) std::abort();
  return 0;
}
