/*
 * Turns a record into a version byte plus members and back, one set of steps serving both
 * directions while the archive decides which way bytes move. Read and Write wrap a stream and call
 * Serialize, which settles the version before SerializeMembers passes the stream to the raw reader
 * or writer. Snapshots call the member step directly, so their bytes carry no version.
 */
#include "persistence/containers/DataContainer.h"

#include <sstream>

bool CDataContainer::Read(std::istream& in) {
  CDataArchive archive(in);
  Serialize(archive);
  return archive.IsGood();
}

bool CDataContainer::Write(std::ostream& out) {
  CDataArchive archive(out);
  Serialize(archive);
  return archive.IsGood();
}

void CDataContainer::Serialize(CDataArchive& archive) {
  uint8_t version = GetVersion();
  archive.Transfer(version);
  if (archive.IsLoadingAndGood()) {
    // A refused record leaves the object as it was, its stored version included.
    if (version == 0 || (version > GetVersion() && !AcceptsNewerVersion(version))) {
      archive.SetFail();
      return;
    }
    // Set before the members are read, because ReadMembers may consult it to choose the layout.
    m_storedVersion = version;
  }
  SerializeMembers(archive, version);
  // A read that breaks off midway may have filled some members, so defaults replace the mixture.
  if (archive.IsLoading() && !archive.IsGood()) SetDefaults();
}

void CDataContainer::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  bool ok;
  if (archive.IsLoadingAndGood())
    ok = ReadMembers(archive.GetInput());
  else if (!archive.IsGood())
    return;
  else
    ok = WriteMembers(archive.GetOutput());
  if (!ok) archive.SetFail();
}

// Measures by a real Write into a sink that counts bytes.
size_t CDataContainer::GetSerializedSize() {
  CCountSink sink;
  std::ostream out(&sink);
  Write(out);
  out.flush();
  return static_cast<size_t>(sink.GetCount());
}

void CDataContainerSnapshot::Add(CDataContainer& container) {
  std::ostringstream bytes;
  CDataArchive archive(bytes);
  if (container.GetCustomSerializer()) {
    container.GetCustomSerializer()(archive);
  } else {
    // The bytes are written in the current layout, so the container's own stored version is raised
    // or lowered to match.
    container.SetStoredVersion(container.GetVersion());
    container.SerializeMembers(archive, container.GetVersion());
  }
  m_entries.emplace_back(&container, bytes.str());
}

void CDataContainerSnapshot::RestoreEntry(CDataContainer& container, const std::string& bytes) {
  std::istringstream in(bytes);
  CDataArchive archive(in);
  if (container.GetCustomSerializer()) {
    container.GetCustomSerializer()(archive);
  } else {
    container.SetStoredVersion(container.GetVersion());
    container.SerializeMembers(archive, container.GetVersion());
  }
}

void CDataContainerSnapshot::Drop(CDataContainer& container, bool restore) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->first != &container) continue;
    if (restore) RestoreEntry(container, it->second);
    m_entries.erase(it);
    return;
  }
}

void CDataContainerSnapshot::Restore() {
  // When a container was added twice, its later entry is read last and wins.
  for (auto& [container, bytes] : m_entries) RestoreEntry(*container, bytes);
}
