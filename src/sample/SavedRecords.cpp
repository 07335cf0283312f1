/*
 * Copies a file's stored records as raw bytes and can write them back after a failed save. The
 * constructor reads each record type in the kept range; Restore writes those bytes again, then
 * deletes types in that range that the copy does not know. The file is held by reference and must
 * outlive the object.
 */
#include "sample/SavedRecords.h"

#include <istream>
#include <iterator>
#include <ostream>

#include "persistence/subsetfile/SubsetFile.h"

namespace {

// A record taken and given back as its bytes, version byte included.
class CRawRecord : public CFileHVI {
 public:
  CRawRecord(uint16_t type, std::string bytes = std::string()) : m_type(type), m_bytes(std::move(bytes)) {}
  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override { m_bytes.clear(); }
  bool Read(std::istream& in) override {
    m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }
  bool Write(std::ostream& out) override {
    out.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
    return out.good();
  }
  const std::string& GetBytes() const { return m_bytes; }

 private:
  uint16_t m_type;
  std::string m_bytes;
};

bool IsKeptType(uint16_t type) {
  return type > NSubsetFile::kTypeDirectory && type < NSubsetFile::kDefaultStreamThreshold;
}

}  // namespace

CSavedRecords::CSavedRecords(CSubsetFile& file) : m_file(file) {
  if (!file.HasStream()) return;
  for (uint16_t type : file.ListSubsetTypes()) {
    if (!IsKeptType(type)) continue;
    CRawRecord record(type);
    if (!file.ReadSubsetFromFile(record)) continue;
    m_records.push_back({type, record.GetBytes()});
    m_types.insert(type);
  }
}

bool CSavedRecords::Restore() {
  bool ok = true;
  for (const SRecord& saved : m_records) {
    CRawRecord record(saved.type, saved.bytes);
    // The write stands before "&& ok", so one failure does not stop the remaining records from
    // being written back.
    ok = m_file.WriteSubset(record) && ok;
  }
  bool removed = false;
  for (uint16_t type : m_file.ListSubsetTypes()) {
    if (!IsKeptType(type) || m_types.count(type)) continue;
    m_file.DeleteSubset(type);
    removed = true;
  }
  // Deleting alone does not write the directory here, so it is written once after all removals.
  if (removed) ok = m_file.WriteDirectory() && ok;
  return ok;
}
