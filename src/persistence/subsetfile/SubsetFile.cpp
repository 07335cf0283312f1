#include "persistence/subsetfile/SubsetFile.h"

#include <cerrno>
#include <ctime>
#include <sstream>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"

using namespace NSubsetFile;

namespace {

constexpr uint32_t kMsgHubAnswer = 1394;
constexpr uint32_t kMsgWriteSizeMismatch = 1396;
constexpr uint32_t kMsgNothingWritten = 1399;
constexpr uint32_t kStreamGrowStep = 65536;
constexpr uint32_t kStreamGrowExtra = 131072;

CSubsetFile::FallbackReader& Fallback() {
  static CSubsetFile::FallbackReader reader;
  return reader;
}
CSubsetFile::AttributeStore& Store() {
  static CSubsetFile::AttributeStore store;
  return store;
}
CSubsetFile::ApplicationAttributes& AppAttributes() {
  static CSubsetFile::ApplicationAttributes source;
  return source;
}
std::function<int64_t()>& Clock() {
  static std::function<int64_t()> clock;
  return clock;
}

// A failed read or write with no errno of its own is reported as an I/O error.
int ErrnoOr(int error) { return error != 0 ? error : EIO; }

}  // namespace

void CFAttrSubset::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsStoring()) {
    m_group.Save(archive.GetOutput());
    return;
  }
  bool ok = version == 1 ? m_group.ReadOldestForm(archive.GetInput()) : m_group.Load(archive.GetInput());
  if (!ok) {
    m_group.Clear();
    archive.SetFail();
  }
}

void CSubsetFile::SetFallbackReader(FallbackReader reader) { Fallback() = std::move(reader); }
void CSubsetFile::SetAttributeStore(AttributeStore store) { Store() = std::move(store); }
void CSubsetFile::SetApplicationAttributes(ApplicationAttributes source) { AppAttributes() = std::move(source); }
void CSubsetFile::SetClock(std::function<int64_t()> clock) { Clock() = std::move(clock); }
int64_t CSubsetFile::Now() { return Clock() ? Clock()() : static_cast<int64_t>(std::time(nullptr)); }

CSubsetFile::CSubsetFile(const CFileSpec& file, const SHVIIdentity& identity, int mode)
    : m_file(file),
      m_identity(identity),
      m_attributes(std::make_unique<CFAttrSubset>()),
      m_directory(std::make_unique<CDirectory>()) {
  m_attributes->SetDefaults();
  Open(mode);
}

CSubsetFile::~CSubsetFile() {
  for (auto* segment : std::vector<CSubsetSegmentLink*>(m_segments)) segment->CloseSegment(0);
  m_segments.clear();
  if (m_directoryPending && HasStream() && !m_readOnly) WriteDirectoryRecord();
  m_stream.Close();
}

void CSubsetFile::Open(int mode) {
  const std::string path = m_file.GetFullPath().ToUtf8();
  if (m_file.FileExists()) {
    m_readOnly = mode == kModeRead || mode == kModeReadShared;
    int error = m_stream.Open(path, m_readOnly ? platform::File::Mode::Read : platform::File::Mode::ReadWrite);
    if (error != 0) {
      ReportError(error);
      return;
    }
    if (!ReadHeaderAndDirectory()) {
      m_stream.Close();
      return;
    }
    m_opened = true;
    ReadSubsetFromFile(*m_attributes);
    return;
  }
  if (mode == kModeCreate && m_file.FolderExists()) {
    m_header = SFileHeader::MakeNew(Now());
    m_directory = std::make_unique<CDirectory>(false);
    m_opened = true;
    // With no stream yet the attributes come from the current application file, when it has them.
    m_attributes->SetDefaults();
    if (AppAttributes()) AppAttributes()(m_attributes->GetGroup());
    return;
  }
  ReportError(kErrMissingFile);
}

bool CSubsetFile::ReadHeaderAndDirectory() {
  uint8_t bytes[kHeaderSize];
  if (m_stream.ReadAt(0, bytes, kHeaderSize) != kHeaderSize) {
    m_lastError = kErrFileHeader;
    return false;
  }
  m_header.Decode(bytes);
  if (!m_header.IsValid()) {
    m_lastError = kErrFileHeader;
    return false;
  }
  m_directory = std::make_unique<CDirectory>(m_header.IsLegacyLayout());
  int error = ReadBlock(kTypeDirectory, *m_directory, true);
  if (error != 0) {
    m_lastError = error;
    return false;
  }
  if (!CheckDirectoryAgainstFile()) {
    m_lastError = kErrFileHeader;
    return false;
  }
  m_directory->SetLoaded(true);
  return true;
}

// Entries and free blocks must lie inside the file, after the header, and each type once.
bool CSubsetFile::CheckDirectoryAgainstFile() const {
  const uint64_t size = m_stream.Size();
  std::set<uint16_t> seen;
  for (const auto& e : m_directory->GetData().GetEntries()) {
    if (e.type == 0 || e.type == kTypeFree || e.type == kTypeDirectory || !seen.insert(e.type).second) return false;
    uint64_t end = uint64_t(e.offset) + e.length + (IsStreamType(e.type) ? 0 : kBlockHeaderSize);
    if (e.offset < kHeaderSize || end > size) return false;
  }
  for (const auto& b : m_directory->GetData().GetFreeList().GetBlocks())
    if (b.offset < kHeaderSize || uint64_t(b.offset) + b.length > size) return false;
  return true;
}

void CSubsetFile::ReportError(int error) {
  m_lastError = error;
  if (m_file.IsEmpty()) return;
  PopupErrnoMessage(error, m_file.GetFullPath(), kSeverityNormal);
}

CSubsetFile::SPlace CSubsetFile::OldPlace(uint16_t type) const {
  if (type == kTypeDirectory) {
    if (m_header.directoryOffset == 0xFFFFFFFF) return {};
    return {m_header.directoryOffset, m_header.directoryLength, true};
  }
  if (const SDirEntry* e = m_directory->GetData().Find(type)) return {e->offset, e->length, true};
  return {};
}

namespace {

using ReadAtFn = std::function<size_t(uint64_t offset, void* data, size_t size)>;

// The block-reading steps: the place's block header must name the type and the listed length
// (0 for stream blocks), and the payload must lie inside the file. 0 or an error number.
int ReadBlockAt(const ReadAtFn& readAt, uint64_t fileSize, uint32_t offset, uint32_t length, uint16_t type, bool stream,
                CDataContainer& record, int& ioError) {
  if (offset >= fileSize) return kErrSeekMismatch;
  uint8_t head[kBlockHeaderSize];
  if (readAt(offset, head, kBlockHeaderSize) != kBlockHeaderSize) return kErrBlockHeader;
  SBlockHeader block;
  block.Decode(head);
  if (block.type != type || static_cast<uint32_t>(block.length) != (stream ? 0u : length)) return kErrBlockHeader;
  uint64_t payloadLength = stream ? (length >= kBlockHeaderSize ? length - kBlockHeaderSize : 0) : length;
  if (offset + kBlockHeaderSize + payloadLength > fileSize) return EIO;
  std::string payload(payloadLength, '\0');
  if (readAt(offset + kBlockHeaderSize, payload.data(), payload.size()) != payload.size()) return ErrnoOr(ioError);
  std::istringstream in(payload, std::ios::binary);
  return record.Read(in) ? 0 : EIO;
}

}  // namespace

int CSubsetFile::ReadBlock(uint16_t type, CDataContainer& record, bool notify) {
  if (!HasStream()) return kErrNoSubset;
  SPlace place = OldPlace(type);
  if (!place.listed) return kErrNoSubset;
  int ioError = 0;
  const bool stream = type != kTypeDirectory && IsStreamType(type);
  int error = ReadBlockAt(
      [this, &ioError](uint64_t offset, void* data, size_t size) {
        size_t n = m_stream.ReadAt(offset, data, size);
        ioError = m_stream.LastError();
        return n;
      },
      m_stream.Size(), place.offset, place.length, type, stream, record, ioError);
  if (error != 0 && notify && error != kErrNoSubset) ReportError(error);
  return error;
}

ReadSubsetFileAttributes::ReadSubsetFileAttributes(std::istream& in) {
  if (in.bad()) return;
  in.clear();
  const auto start = in.tellg();
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  if (start < 0 || end < start) return;
  const uint64_t size = static_cast<uint64_t>(end - start);
  int ioError = 0;
  ReadAtFn readAt = [&](uint64_t offset, void* data, size_t n) -> size_t {
    if (offset >= size) return 0;
    in.clear();
    in.seekg(start + std::streamoff(offset));
    in.read(static_cast<char*>(data), std::streamsize(std::min<uint64_t>(n, size - offset)));
    return static_cast<size_t>(in.gcount());
  };
  uint8_t bytes[kHeaderSize];
  if (readAt(0, bytes, kHeaderSize) != kHeaderSize) return;
  m_header.Decode(bytes);
  if (!m_header.IsValid()) return;
  CDirectory directory(m_header.IsLegacyLayout());
  CFAttrSubset attributes;
  const SDirEntry* entry = nullptr;
  if (ReadBlockAt(readAt, size, m_header.directoryOffset, m_header.directoryLength, kTypeDirectory, false, directory,
                  ioError) == 0)
    entry = directory.GetData().Find(kTypeAttributes);
  if (entry &&
      ReadBlockAt(readAt, size, entry->offset, entry->length, kTypeAttributes, false, attributes, ioError) == 0) {
    m_group = attributes.GetGroup();
    m_read = true;
  } else {
    m_group.Clear();
  }
  in.clear();
  in.seekg(start);
}

bool CSubsetFile::ReadSubsetFromFile(CFileHVI& subset) {
  const uint16_t type = subset.GetSubsetType();
  int error = ReadBlock(type, subset, true);
  if (error == 0) return true;
  m_lastError = error;
  if (type != kTypeDirectory && type != 102 && Fallback()) return Fallback()(*this, subset);
  return false;
}

bool CSubsetFile::ReadSubset(CFileHVI& subset, bool shared) {
  CHVIHub* hub = CHVIHub::GetHub();
  if (!shared || m_users <= 1 || !hub) return ReadSubsetFromFile(subset);
  SHVIIdentity id = hub->FindIdentity(subset.GetSubsetType(), m_file);
  if (id.IsEmpty()) return ReadSubsetFromFile(subset);
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  switch (hub->AskOnSubsetRead(&subset, id, stream)) {
    case kHVIGranted: stream.seekg(0); return subset.Read(stream);
    case kHVINotConcerned: return ReadSubsetFromFile(subset);
    case kHVIRefused: ReportError(kErrHandOverRefused); return false;
    default: ShowMessageBoxId(kMsgHubAnswer, nullptr, kSeverityNormal); return false;
  }
}

bool CSubsetFile::CreateOnDisk() {
  if (HasStream()) return true;
  int error = m_stream.Open(m_file.GetFullPath().ToUtf8(), platform::File::Mode::Create);
  if (error != 0) {
    ReportError(error);
    return false;
  }
  m_readOnly = false;
  m_header.created = m_header.modified = ClampTime(Now());
  m_header.directoryOffset = 0xFFFFFFFF;
  m_header.directoryLength = 0;
  bool ok = WriteHeader() && WriteDirectoryRecord();
  return ok && m_stream.IsOpen();
}

bool CSubsetFile::Reopen() {
  if (!HasStream()) return false;
  m_stream.Flush();
  bool writable = m_stream.IsWritable();
  m_stream.Close();
  int error = m_stream.Open(m_file.GetFullPath().ToUtf8(),
                            writable ? platform::File::Mode::ReadWrite : platform::File::Mode::Read);
  return error == 0;
}

bool CSubsetFile::RewindStream() { return HasStream(); }

bool CSubsetFile::WriteHeader() {
  uint8_t bytes[kHeaderSize];
  m_header.Encode(bytes);
  return m_stream.WriteAt(0, bytes, kHeaderSize) == kHeaderSize;
}

bool CSubsetFile::WriteFreeHeader(uint32_t offset, uint32_t length) {
  uint8_t bytes[kBlockHeaderSize];
  SBlockHeader{kTypeFree, static_cast<int32_t>(length)}.Encode(bytes);
  return m_stream.WriteAt(offset, bytes, kBlockHeaderSize) == kBlockHeaderSize;
}

// Writes header and payload at place; checks that the whole block arrived.
bool CSubsetFile::WriteRecordAt(uint32_t place, uint16_t type, const std::string& payload) {
  std::string block(kBlockHeaderSize, '\0');
  SBlockHeader{type, static_cast<int32_t>(payload.size())}.Encode(reinterpret_cast<uint8_t*>(block.data()));
  block += payload;
  m_header.modified = ClampTime(Now());
  size_t written = m_stream.WriteAt(place, block.data(), block.size());
  if (written == block.size()) return true;
  m_lastError = kErrWriteSize;
  const CStr path = m_file.GetFullPath();
  if (written == 0) {
    PopupMessage(FormatId(kMsgNothingWritten, path), kSeverityNormal);
  } else {
    int64_t payloadWritten = written > kBlockHeaderSize ? int64_t(written - kBlockHeaderSize) : 0;
    PopupMessage(FormatId(kMsgWriteSizeMismatch, path, type, payloadWritten, int64_t(payload.size())), kSeverityNormal);
  }
  return false;
}

uint32_t CSubsetFile::Allocate(uint32_t needed) {
  uint32_t place = m_directory->GetData().GetFreeList().FirstFit(needed);
  return place != 0 ? place : PrepareAppend(needed);
}

uint32_t CSubsetFile::GetEndOfUsedData() const {
  uint64_t end = m_header.directoryOffset == 0xFFFFFFFF
                     ? kHeaderSize
                     : uint64_t(m_header.directoryOffset) + m_header.directoryLength + kBlockHeaderSize;
  for (const auto& e : m_directory->GetData().GetEntries())
    end = std::max<uint64_t>(end, uint64_t(e.offset) + e.length + (IsStreamType(e.type) ? 0 : kBlockHeaderSize));
  return static_cast<uint32_t>(std::min<uint64_t>(end, 0xFFFFFFFF));
}

uint32_t CSubsetFile::PrepareAppend(uint32_t needed) {
  CSubsetSegmentLink* writer = nullptr;
  for (auto* s : m_segments)
    if (s->IsWritable()) writer = s;
  CFreeList& freeList = m_directory->GetData().GetFreeList();
  const SDirEntry* entry = writer ? m_directory->GetData().Find(writer->GetSegmentType()) : nullptr;
  auto atEnd = [&] {
    uint32_t end = GetEndOfUsedData();
    freeList.TruncateAt(end);
    return end;
  };
  if (!entry) return atEnd();
  // The stream block being written stays last: move it forward and put the record where it was.
  const uint16_t type = entry->type;
  if (!KeepStreamBlockLast(type)) return atEnd();
  entry = m_directory->GetData().Find(type);
  const uint32_t offset = entry->offset, length = entry->length;
  const uint64_t target = uint64_t(offset) + (needed / kStreamGrowStep) * kStreamGrowStep + kStreamGrowExtra;
  if (target + length > 0xFFFFFFFF) return atEnd();  // offsets are 32-bit
  std::string bytes(length, '\0');
  if (m_stream.ReadAt(offset, bytes.data(), length) != length ||
      m_stream.WriteAt(target, bytes.data(), length) != length)
    return atEnd();
  m_directory->GetData().SetEntry(type, static_cast<uint32_t>(target), length);
  const uint64_t gap = target - offset - needed;
  if (gap > kBlockHeaderSize) {
    WriteFreeHeader(offset + needed, static_cast<uint32_t>(gap));
    freeList.Insert(offset + needed, static_cast<uint32_t>(gap));
  }
  for (auto* s : m_segments)
    if (s->GetSegmentType() == type) s->TakeRangeFromEntry();
  m_directoryPending = true;
  return offset;
}

// The largest end of the directory and of every block other than the type's.
uint64_t CSubsetFile::GetEndOfOtherBlocks(uint16_t type) const {
  uint64_t end = m_header.directoryOffset == 0xFFFFFFFF
                     ? kHeaderSize
                     : uint64_t(m_header.directoryOffset) + m_header.directoryLength + kBlockHeaderSize;
  for (const auto& e : m_directory->GetData().GetEntries())
    if (e.type != type)
      end = std::max<uint64_t>(end, uint64_t(e.offset) + e.length + (IsStreamType(e.type) ? 0 : kBlockHeaderSize));
  return end;
}

bool CSubsetFile::KeepStreamBlockLast(uint16_t type) {
  const SDirEntry* entry = m_directory->GetData().Find(type);
  if (!entry) return false;
  const uint32_t offset = entry->offset, length = entry->length;
  CFreeList& freeList = m_directory->GetData().GetFreeList();
  const uint64_t othersEnd = GetEndOfOtherBlocks(type);
  if (othersEnd <= offset) {
    freeList.TruncateAt(offset);
    return true;
  }
  if (othersEnd + length > 0xFFFFFFFF) return false;
  const uint32_t target = static_cast<uint32_t>(othersEnd);
  std::string bytes(length, '\0');
  if (m_stream.ReadAt(offset, bytes.data(), length) != length ||
      m_stream.WriteAt(target, bytes.data(), length) != length)
    return false;
  freeList.TruncateAt(target);
  m_directory->GetData().SetEntry(type, target, length);
  WriteFreeHeader(offset, length);
  freeList.Insert(offset, length);
  for (auto* s : m_segments)
    if (s->GetSegmentType() == type) s->TakeRangeFromEntry();
  m_directoryPending = true;
  return true;
}

bool CSubsetFile::WriteDirectory() { return WriteDirectoryRecord(); }

// The directory moves like a record: a new copy is written, the header switched to it, and only
// then is the old block given up (and stored with a further write of the directory).
bool CSubsetFile::WriteDirectoryRecord() {
  if (m_readOnly) {
    m_lastError = kErrReadOnly;
    return false;
  }
  if (!HasStream() && !CreateOnDisk()) return false;
  for (int round = 0; round < 4; ++round) {
    const uint32_t size = static_cast<uint32_t>(m_directory->GetSerializedSize());
    SPlace old = OldPlace(kTypeDirectory);
    bool inPlace = old.listed && old.length == size;
    uint32_t place = inPlace ? old.offset : Allocate(kBlockHeaderSize + size);
    m_directoryPending = false;
    std::ostringstream out(std::ios::binary);
    if (!m_directory->Write(out) || out.str().size() != size) {
      ReportError(EIO);
      return false;
    }
    if (!WriteRecordAt(place, kTypeDirectory, out.str())) return false;
    if (inPlace) {
      if (!m_directoryPending) return true;
      continue;
    }
    m_stream.Flush();
    m_header.directoryOffset = place;
    m_header.directoryLength = size;
    if (!WriteHeader()) {
      ReportError(ErrnoOr(m_stream.LastError()));
      return false;
    }
    m_stream.Flush();
    if (old.listed) {
      WriteFreeHeader(old.offset, old.length);
      m_directory->GetData().GetFreeList().Insert(old.offset, kBlockHeaderSize + old.length);
      m_directoryPending = true;
    }
    if (!m_directoryPending) return true;
  }
  return true;
}

bool CSubsetFile::WriteSubset(CFileHVI& subset) {
  const uint16_t type = subset.GetSubsetType();
  if (type == kTypeDirectory) return WriteDirectoryRecord();
  if (m_readOnly) {
    m_lastError = kErrReadOnly;
    return false;
  }
  if (!HasStream() && !CreateOnDisk()) return false;
  std::ostringstream out(std::ios::binary);
  if (!subset.Write(out)) {
    ReportError(EIO);
    return false;
  }
  const std::string payload = out.str();
  const uint32_t size = static_cast<uint32_t>(payload.size());
  if (!m_stream.LockExclusive()) {
    ReportError(ErrnoOr(errno));
    return false;
  }
  struct SUnlock {
    platform::File& f;
    ~SUnlock() { f.Unlock(); }
  } unlock{m_stream};

  SPlace old = OldPlace(type);
  if (old.listed && old.length == size) return WriteRecordAt(old.offset, type, payload);

  if (!old.listed && !m_directory->GetData().Find(type) && m_directory->GetData().GetCount() >= kDirectoryEntries) {
    m_lastError = kErrNoSubset;
    return false;
  }
  // The new copy first; the directory still names the old one until it is written.
  const uint32_t endBefore = GetEndOfUsedData();
  const uint32_t place = Allocate(kBlockHeaderSize + size);
  // Space taken from the free list goes back to it; space at the end was never claimed.
  auto giveBack = [&] {
    if (place < endBefore) m_directory->GetData().GetFreeList().Insert(place, kBlockHeaderSize + size);
  };
  if (!WriteRecordAt(place, type, payload)) {
    giveBack();
    return false;
  }
  m_stream.Flush();
  m_directory->GetData().SetEntry(type, place, size);
  if (!WriteDirectoryRecord()) {
    if (old.listed)
      m_directory->GetData().SetEntry(type, old.offset, old.length);
    else
      m_directory->GetData().Remove(type);
    giveBack();
    return false;
  }
  for (auto* s : m_segments)
    if (s->GetSegmentType() == type) s->TakeRangeFromEntry();
  if (old.listed && old.length + old.offset != 0) {
    const uint32_t oldBlock = old.length + (IsStreamType(type) ? 0 : kBlockHeaderSize);
    WriteFreeHeader(old.offset, old.length);
    m_directory->GetData().GetFreeList().Insert(old.offset, oldBlock);
    WriteDirectoryRecord();
  }
  return true;
}

void CSubsetFile::DeleteSubset(uint16_t type) {
  const SDirEntry* e = m_directory->GetData().Find(type);
  if (!e) return;
  const uint32_t block = e->length + (IsStreamType(type) ? 0 : kBlockHeaderSize);
  m_directory->GetData().GetFreeList().Insert(e->offset, block);
  m_directory->GetData().Remove(type);
}

void CSubsetFile::DeleteAllSubsets() {
  for (uint16_t type : ListSubsetTypes())
    if (type >= kTypeAttributes) DeleteSubset(type);
}

std::set<uint16_t> CSubsetFile::ListSubsetTypes() const { return m_directory->GetData().ListTypes(); }

uint32_t CSubsetFile::GetSubsetLength(uint16_t type) const {
  const SDirEntry* e = m_directory->GetData().Find(type);
  return e ? e->length : 0;
}

void CSubsetFile::SetRecordVersionAttribute(int number) {
  SetAttribute(kAttrRecordVersion, FormatStr(CStr(u"%d"), number));
}

bool CSubsetFile::SaveAttributes() {
  if (!HasStream() || m_readOnly) return false;
  bool ok = WriteSubset(*m_attributes);
  RewindStream();
  if (Store()) {
    CFileSpec file = m_file;
    Store()(m_file, m_attributes->GetGroup(), file.GetNewestWriteTime());
  }
  return ok;
}

uint16_t CSubsetFile::Release() {
  CHVIHub* hub = CHVIHub::GetHub();
  for (auto* segment : std::vector<CSubsetSegmentLink*>(m_segments)) {
    CBaseHVI* owner = segment->GetSegmentOwner();
    bool joined = false;
    if (hub && owner) {
      std::vector<SHVIIdentity> ids;
      hub->CollectIdentities(owner, ids);
      for (const auto& id : ids)
        if (id.file.IsSamePath(m_file)) joined = true;
    }
    if (!joined) segment->CloseSegment(1);
  }
  if (m_users > 0) --m_users;
  return m_users;
}

size_t CSubsetFile::ReadBytes(uint64_t offset, void* data, size_t size) {
  return HasStream() ? m_stream.ReadAt(offset, data, size) : 0;
}

size_t CSubsetFile::WriteBytes(uint64_t offset, const void* data, size_t size) {
  if (!HasStream() || m_readOnly) return 0;
  return m_stream.WriteAt(offset, data, size);
}

void CSubsetFile::AddSegment(CSubsetSegmentLink* segment) { m_segments.push_back(segment); }

void CSubsetFile::RemoveSegment(CSubsetSegmentLink* segment) { std::erase(m_segments, segment); }
