// Pieces shared by the subset-file targets: a record of raw bytes and a small valid file as a seed.
#pragma once

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "persistence/subsetfile/SubsetFile.h"

namespace NFuzz {

// A record of one subset type: a 32-bit count, then that many bytes.
class CBytesRecord : public CFileHVI {
 public:
  explicit CBytesRecord(uint16_t type, std::string content = {}) : m_type(type), m_data(std::move(content)) {}
  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override { m_data.clear(); }
  void SerializeMembers(CDataArchive& archive, uint8_t) override {
    auto n = static_cast<uint32_t>(m_data.size());
    archive.Transfer(n);
    if (archive.IsLoading()) {
      if (!archive.CheckCount(n, 1)) return;
      m_data.assign(n, '\0');
    }
    archive.Transfer(m_data.data(), n);
  }
  std::string& Data() { return m_data; }

 private:
  uint16_t m_type;
  std::string m_data;
};

inline CFileSpec SpecOf(const std::string& path) { return CFileSpec::CFileSpecFromCStr(CStr::FromUtf8(path)); }

// Header times come from a fixed clock, so that a run does not depend on the time of day.
inline void UseFixedClock() {
  CSubsetFile::SetClock([] { return int64_t(1'700'000'000); });
}

// A file with attributes and two records, written by the subset file itself.
inline void AddSubsetFileSeed() {
  if (!WantsSeeds()) return;
  std::string path = (TempDir() / "seed.smp").string();
  {
    CSubsetFile file(SpecOf(path), SHVIIdentity(), CSubsetFile::kModeCreate);
    CBytesRecord a(300, "abc");
    CBytesRecord b(301, std::string(40, 'b'));
    file.WriteSubset(a);
    file.WriteSubset(b);
    file.SetAttribute(kAttrFormatVersion, CStr(u"V01.00"));
    file.SetAttribute(kAttrKind, CStr(u"Sample"));
    file.WriteSubset(file.GetAttributeSubset());
    file.DeleteSubset(301);
    file.WriteDirectory();
  }
  AddSeed("seed.smp", ReadFile(path));
  std::filesystem::remove(path);
}

}  // namespace NFuzz
