// The versioned persistent record base, and snapshots that put a record's old contents back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "foundation/files/BaseDataContainer.h"
#include "persistence/containers/DataArchive.h"

// Every record is one version byte followed by its members, read and written through one member
// routine that serves both directions.
class CDataContainer : public NMeta::IsDataContainer {
 public:
  using Serializer = std::function<void(CDataArchive&)>;

  CDataContainer() = default;
  // A copy keeps the stored version; a serializer is never copied.
  CDataContainer(const CDataContainer& other) : m_storedVersion(other.m_storedVersion) {}
  CDataContainer& operator=(const CDataContainer& other) {
    m_storedVersion = other.m_storedVersion;
    return *this;
  }
  virtual ~CDataContainer() = default;

  virtual void SetDefaults() = 0;
  // The current record version of the class.
  virtual uint8_t GetVersion() const { return 1; }
  // Whether a record whose version byte exceeds GetVersion may still be read.
  virtual bool AcceptsNewerVersion(uint8_t /*version*/) const { return false; }
  // Both answer whether the stream is still good afterwards.
  virtual bool Read(std::istream& in);
  virtual bool Write(std::ostream& out);
  // Raw member reader and writer; consult GetStoredVersion to read older layouts.
  virtual bool ReadMembers(std::istream& in) { return ReadRecord(in); }
  virtual bool WriteMembers(std::ostream& out) { return WriteRecord(out); }
  // The member routine of both directions; version is the record's version byte.
  virtual void SerializeMembers(CDataArchive& archive, uint8_t version);
  // Other names of the raw member reader and writer; a class overrides one pair or the other.
  virtual bool ReadRecord(std::istream& /*in*/) { return true; }
  virtual bool WriteRecord(std::ostream& /*out*/) { return true; }

  // The record framing: version byte, checks, members, defaults after a failed read.
  void Serialize(CDataArchive& archive);
  // Number of bytes Write produces, version byte included.
  size_t GetSerializedSize();

  uint8_t GetStoredVersion() const { return m_storedVersion; }
  void SetStoredVersion(uint8_t version) { m_storedVersion = version; }
  const Serializer& GetCustomSerializer() const { return m_serializer; }
  // When set, snapshots use it instead of the versioned member steps.
  void SetCustomSerializer(Serializer serializer) { m_serializer = std::move(serializer); }

 private:
  Serializer m_serializer;
  uint8_t m_storedVersion = 0;
};

// The members of containers as serialized when each was added; does not own the containers.
class CDataContainerSnapshot {
 public:
  CDataContainerSnapshot() = default;
  explicit CDataContainerSnapshot(CDataContainer& container) { Add(container); }

  void Add(CDataContainer& container);
  // Forgets the first entry of the container, reading its bytes back first when restore is set.
  void Drop(CDataContainer& container, bool restore);
  // Reads every entry back into its container, in list order.
  void Restore();
  size_t GetCount() const { return m_entries.size(); }

 private:
  static void RestoreEntry(CDataContainer& container, const std::string& bytes);

  std::vector<std::pair<CDataContainer*, std::string>> m_entries;
};
