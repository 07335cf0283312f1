#include "persistence/subsetfile/SubsetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"

using namespace NSubsetFile;

namespace {

constexpr uint32_t kMsgHubAnswer = 1394;
constexpr uint32_t kMsgWriteSizeMismatch = 1396;
constexpr uint32_t kMsgNothingWritten = 1399;
constexpr uint32_t kStreamGrowStep = 65536;
constexpr uint32_t kStreamGrowExtra = 131072;
// Files up to this size are read whole once for the parts a read-all scope reads.
constexpr uint64_t kSnapshotLimit = 1u << 20;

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
  if (m_directoryPending && HasStream() && !m_readOnly && m_tempPath.empty()) WriteDirectoryRecord();
  m_stream.Close();
  if (!m_tempPath.empty()) platform::File::Remove(m_tempPath);
}

void CSubsetFile::Open(int mode) {
  const std::string path = m_file.GetFullPath().ToUtf8();
  if (m_file.FileExists()) {
    m_readOnly = mode == kModeRead || mode == kModeReadShared;
    // What stops an open is kept as the last error, not shown: the opener reports it once, with its own words.
    int error = m_stream.Open(path, m_readOnly ? platform::File::Mode::Read : platform::File::Mode::ReadWrite);
    if (error != 0) {
      m_lastError = error;
      return;
    }
    // Header, directory and attributes under one shared lock: what was read is what the lock holds on disk, so
    // the attribute read needs no second look.
    const bool locked = Lock(false);
    std::string state = ReadStoredState();
    if (!ReadHeaderAndDirectory(state)) {
      if (locked) Unlock();
      m_stream.Close();
      return;
    }
    m_opened = true;
    RememberDiskState(std::move(state));
    m_refreshedInLock = locked;
    // Attributes that the file lists but cannot give are not replaced by defaults on a later save.
    m_attributesUnread = !ReadSubsetFromFile(*m_attributes) && HasSubset(kTypeAttributes);
    if (m_attributesUnread) m_attributes->SetDefaults();
    if (locked) Unlock();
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
  m_lastError = kErrMissingFile;
}

// Each type is listed once, and no two of header, directory and listed blocks overlap (a block
// that extends past the end of the file fails only its own read). Free blocks that reach into one
// of them or past the end are never offered: they are dropped in memory only, and the list goes to the file with
// the next save the user asks for (a file only opened and closed keeps every byte).
bool CSubsetFile::CheckDirectoryAgainstFile() {
  const uint64_t size = FileSize();
  CDirectoryData& data = m_directory->GetData();
  std::set<uint16_t> seen;
  std::vector<std::pair<uint64_t, uint64_t>> live = {
      {0, kHeaderSize},
      {m_header.directoryOffset, uint64_t(m_header.directoryOffset) + kBlockHeaderSize + m_header.directoryLength}};
  for (const auto& e : data.GetEntries()) {
    if (e.type == 0 || e.type == kTypeFree || e.type == kTypeDirectory || !seen.insert(e.type).second) return false;
    if (e.offset != 0 || e.length != 0) live.emplace_back(e.offset, uint64_t(e.offset) + BlockLength(e.type, e.length));
  }
  std::sort(live.begin(), live.end());
  for (size_t i = 1; i < live.size(); ++i)
    if (live[i].first < live[i - 1].second) return false;
  auto usable = [&](const SFreeBlock& b) {
    const uint64_t end = uint64_t(b.offset) + b.length;
    if (end > size) return false;
    for (const auto& [begin, liveEnd] : live)
      if (b.offset < liveEnd && begin < end) return false;
    return true;
  };
  std::vector<SFreeBlock> kept;
  bool changed = false;
  for (const auto& b : data.GetFreeList().GetBlocks()) {
    if (!usable(b)) {
      changed = true;
      continue;
    }
    // Overlapping free blocks would hand out one range twice.
    if (!kept.empty() && b.offset < uint64_t(kept.back().offset) + kept.back().length) changed = true;
    kept.push_back(b);
  }
  if (changed) data.GetFreeList().Rebuild(kept);
  return true;
}

void CSubsetFile::ReportError(int error) {
  m_lastError = error;
  // One message for each error of the file: a save that fails again the same way says nothing new.
  if (m_file.IsEmpty() || !m_reportedErrors.insert(error).second) return;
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
// (0 for stream blocks), and the payload must lie inside the file. 0 or an error number. The header and a
// payload inside the file are read at once.
// A block's bytes at its offset: the header, and the payload when the file holds it whole.
struct SBlockSpan {
  uint64_t payloadLength = 0;
  bool inside = false;
  size_t Size() const { return kBlockHeaderSize + (inside ? payloadLength : 0); }
};

SBlockSpan SpanOf(uint64_t fileSize, uint32_t offset, uint32_t length, bool stream) {
  SBlockSpan span;
  span.payloadLength = stream ? (length >= kBlockHeaderSize ? length - kBlockHeaderSize : 0) : length;
  span.inside = offset + kBlockHeaderSize + span.payloadLength <= fileSize;
  return span;
}

// The record from the got bytes read of the span at data.
int DecodeBlock(const char* data, size_t got, const SBlockSpan& span, uint32_t length, uint16_t type, bool stream,
                CDataContainer& record, int ioError, bool wholeRecord) {
  if (got < kBlockHeaderSize) return kErrBlockHeader;
  SBlockHeader block;
  block.Decode(reinterpret_cast<const uint8_t*>(data));
  if (block.type != type || static_cast<uint32_t>(block.length) != (stream ? 0u : length)) return kErrBlockHeader;
  if (!span.inside) return EIO;
  if (got != span.Size()) return ErrnoOr(ioError);
  CMemoryBytes payload(data + kBlockHeaderSize, span.payloadLength);
  std::istream in(&payload);
  if (!record.Read(in)) return EIO;
  // Bytes behind the record's end are data this program cannot tell: the block is not taken as read, so that
  // no save drops them (a stream block keeps room to grow, an older layout its padding).
  if (wholeRecord && !stream && in.peek() != std::char_traits<char>::eof()) {
    record.SetDefaults();
    return kErrBlockHeader;
  }
  return 0;
}

int ReadBlockAt(const ReadAtFn& readAt, uint64_t fileSize, uint32_t offset, uint32_t length, uint16_t type, bool stream,
                CDataContainer& record, int& ioError, bool wholeRecord) {
  if (offset >= fileSize) return kErrSeekMismatch;
  const SBlockSpan span = SpanOf(fileSize, offset, length, stream);
  std::string bytes(span.Size(), '\0');
  const size_t got = readAt(offset, bytes.data(), bytes.size());
  return DecodeBlock(bytes.data(), got, span, length, type, stream, record, ioError, wholeRecord);
}

// The same steps on the bytes of the whole file.
int ReadBlockIn(std::string& file, uint32_t offset, uint32_t length, uint16_t type, bool stream, CDataContainer& record,
                bool wholeRecord) {
  if (offset >= file.size()) return kErrSeekMismatch;
  const SBlockSpan span = SpanOf(file.size(), offset, length, stream);
  const size_t got = std::min<uint64_t>(span.Size(), file.size() - offset);
  return DecodeBlock(file.data() + offset, got, span, length, type, stream, record, 0, wholeRecord);
}

}  // namespace

// The header and directory from the stored state read for them (ReadStoredState): one read of the file's
// header and directory block serves both the decoding and the later look whether another writer changed them.
bool CSubsetFile::ReadHeaderAndDirectory(const std::string& state) {
  if (state.size() < kHeaderSize) {
    m_lastError = kErrFileHeader;
    return false;
  }
  m_header.Decode(reinterpret_cast<const uint8_t*>(state.data()));
  if (!m_header.IsValid()) {
    m_lastError = kErrFileHeader;
    return false;
  }
  // A directory that the file does not hold whole: the file was cut, and its header names what is not there.
  if (uint64_t(m_header.directoryOffset) + kBlockHeaderSize + m_header.directoryLength > FileSize()) {
    m_lastError = kErrFileHeader;
    return false;
  }
  const uint16_t threshold = m_directory->GetStreamThreshold();
  m_directory = std::make_unique<CDirectory>(m_header.IsLegacyLayout());
  m_directory->SetStreamThreshold(threshold);
  const SBlockSpan span = SpanOf(FileSize(), m_header.directoryOffset, m_header.directoryLength, false);
  // The state holds the header alone when the directory's bytes could not all be read.
  int error = state.size() == kHeaderSize + span.Size()
                  ? DecodeBlock(state.data() + kHeaderSize, span.Size(), span, m_header.directoryLength, kTypeDirectory,
                                false, *m_directory, 0, !m_header.IsLegacyLayout())
                  : ErrnoOr(m_stream.LastError());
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

int CSubsetFile::ReadBlock(uint16_t type, CDataContainer& record, bool notify) {
  if (!HasStream()) return kErrNoSubset;
  SPlace place = OldPlace(type);
  if (!place.listed) return kErrNoSubset;
  int ioError = 0;
  const bool stream = type != kTypeDirectory && IsStreamType(type);
  const bool wholeRecord = !m_header.IsLegacyLayout();
  // The copy stays alive while the record reads from it, whatever the reading does to the file.
  const std::shared_ptr<std::string> whole = Snapshot();
  const int error = whole ? ReadBlockIn(*whole, place.offset, place.length, type, stream, record, wholeRecord)
                          : ReadBlockAt(
                                [this, &ioError](uint64_t offset, void* data, size_t size) {
                                  size_t n = m_stream.ReadAt(offset, data, size);
                                  ioError = m_stream.LastError();
                                  return n;
                                },
                                FileSize(), place.offset, place.length, type, stream, record, ioError, wholeRecord);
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
  const bool whole = !m_header.IsLegacyLayout();
  if (ReadBlockAt(readAt, size, m_header.directoryOffset, m_header.directoryLength, kTypeDirectory, false, directory,
                  ioError, whole) == 0)
    entry = directory.GetData().Find(kTypeAttributes);
  if (entry && ReadBlockAt(readAt, size, entry->offset, entry->length, kTypeAttributes, false, attributes, ioError,
                           whole) == 0) {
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
  SLockScope lock(*this, false);
  // A read that fails is not shown here: the reader says what it could not read.
  int error = lock.m_locked && !RefreshForRead() ? m_lastError : ReadBlock(type, subset, false);
  if (error == 0) return true;
  m_lastError = error;
  // Only a file that is not on disk yet takes its subsets from the application file; a file on disk is read
  // from itself alone, so that a damaged or missing subset shows as such.
  if (type != kTypeDirectory && type != 102 && !HasStream() && Fallback()) return Fallback()(*this, subset);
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

bool CSubsetFile::CreateTemporary() {
  std::string temp;
  DropSnapshot();
  int error = m_stream.CreateBeside(m_file.GetFullPath().ToUtf8(), temp);
  if (error != 0) {
    ReportError(error);
    return false;
  }
  m_tempPath = temp;
  m_readOnly = false;
  m_header.created = m_header.modified = ClampTime(Now());
  m_header.directoryOffset = 0xFFFFFFFF;
  m_header.directoryLength = 0;
  m_storedState.clear();
  m_storedEnd = kHeaderSize;
  if (WriteHeader()) return true;
  ReportError(ErrnoOr(m_stream.LastError()));
  m_stream.Close();
  platform::File::Remove(m_tempPath);
  m_tempPath.clear();
  return false;
}

bool CSubsetFile::CreateOnDisk() {
  if (HasStream()) return true;
  return CreateTemporary() && Commit(0, nullptr);
}

bool CSubsetFile::Reopen() {
  if (!HasStream()) return false;
  const bool writable = m_stream.IsWritable();
  // Only what was written since the last flush needs making durable; a stream that was only read is not synced.
  const std::string path = m_file.GetFullPath().ToUtf8();
  if (m_stream.HasUnsyncedWrites())
    m_stream.Flush();
  else if (m_keepOpen > 0 || m_stream.IsStillAt(path))
    // Opening the path again would give the same file: no writer replaced it since it was opened.
    return true;
  DropSnapshot();
  m_stream.Close();
  int error = m_stream.Open(path, writable ? platform::File::Mode::ReadWrite : platform::File::Mode::Read);
  return error == 0;
}

bool CSubsetFile::RewindStream() { return HasStream(); }

bool CSubsetFile::WriteHeader() {
  uint8_t bytes[kHeaderSize];
  m_header.Encode(bytes);
  return StreamWriteAt(0, bytes, kHeaderSize) == kHeaderSize;
}

bool CSubsetFile::WriteFreeHeader(uint32_t offset, uint32_t length) {
  uint8_t bytes[kBlockHeaderSize];
  SBlockHeader{kTypeFree, static_cast<int32_t>(length)}.Encode(bytes);
  return StreamWriteAt(offset, bytes, kBlockHeaderSize) == kBlockHeaderSize;
}

// Writes header and payload at place; checks that the whole block arrived.
bool CSubsetFile::WriteRecordAt(uint32_t place, uint16_t type, const std::string& payload) {
  std::string block(kBlockHeaderSize, '\0');
  SBlockHeader{type, static_cast<int32_t>(payload.size())}.Encode(reinterpret_cast<uint8_t*>(block.data()));
  block += payload;
  m_header.modified = ClampTime(Now());
  size_t written = StreamWriteAt(place, block.data(), block.size());
  if (written == block.size()) return true;
  if (m_stream.LastError() != 0) {  // the system refused the rest: its reason is the error
    ReportError(m_stream.LastError());
    return false;
  }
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

uint32_t CSubsetFile::AppendPoint() const { return std::max(GetEndOfUsedData(), m_storedEnd); }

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
  // Blocks deleted since the last commit are still stored: the end stays behind them too.
  auto atEnd = [&]() -> uint32_t {
    uint32_t end = AppendPoint();
    if (uint64_t(end) + needed > 0xFFFFFFFF) return 0;
    freeList.TruncateAt(end);
    return end;
  };
  if (!entry) return atEnd();
  // The stream block being written stays last: the record goes behind everything stored, the block
  // behind the record. The stored directory names the block's old range until the commit frees it.
  const uint16_t type = entry->type;
  if (!KeepStreamBlockLast(type)) return atEnd();
  entry = m_directory->GetData().Find(type);
  const uint32_t offset = entry->offset, length = entry->length;
  const uint64_t base = AppendPoint();
  const uint64_t target = base + (needed / kStreamGrowStep) * kStreamGrowStep + kStreamGrowExtra;
  if (target + length > 0xFFFFFFFF) return atEnd();  // offsets are 32-bit
  std::string bytes(length, '\0');
  if (m_stream.ReadAt(offset, bytes.data(), length) != length || StreamWriteAt(target, bytes.data(), length) != length)
    return atEnd();
  freeList.TruncateAt(static_cast<uint32_t>(base));
  m_directory->GetData().SetEntry(type, static_cast<uint32_t>(target), length);
  m_pendingFree.push_back({offset, length});
  const uint64_t gap = target - base - needed;
  if (gap > kBlockHeaderSize) {
    WriteFreeHeader(static_cast<uint32_t>(base + needed), static_cast<uint32_t>(gap));
    freeList.Insert(static_cast<uint32_t>(base + needed), static_cast<uint32_t>(gap));
  }
  for (auto* s : m_segments)
    if (s->GetSegmentType() == type) s->TakeRangeFromEntry();
  m_directoryPending = true;
  return static_cast<uint32_t>(base);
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
  // The block grows in place only when nothing lies behind it, in memory or in the stored state
  // (a block deleted since the last commit is still live on disk).
  if (GetEndOfOtherBlocks(type) <= offset && m_storedEnd <= uint64_t(offset) + length) {
    freeList.TruncateAt(offset);
    return true;
  }
  // Otherwise it is copied behind everything, never over bytes the stored directory still names.
  const uint64_t end = AppendPoint();
  if (end + length > 0xFFFFFFFF) return false;
  const uint32_t target = static_cast<uint32_t>(end);
  std::string bytes(length, '\0');
  if (m_stream.ReadAt(offset, bytes.data(), length) != length || StreamWriteAt(target, bytes.data(), length) != length)
    return false;
  freeList.TruncateAt(target);
  m_directory->GetData().SetEntry(type, target, length);
  m_pendingFree.push_back({offset, length});  // the stored directory still names the old range
  for (auto* s : m_segments)
    if (s->GetSegmentType() == type) s->TakeRangeFromEntry();
  m_directoryPending = true;
  return true;
}

bool CSubsetFile::WriteDirectory() { return WriteDirectoryRecord(); }

bool CSubsetFile::WriteDirectoryRecord() {
  if (m_readOnly) {
    m_lastError = kErrReadOnly;
    return false;
  }
  if (!HasStream()) return CreateOnDisk();
  SLockScope lock(*this, true);
  return lock.m_locked && RefreshFromDisk() && Commit(0, nullptr);
}

bool CSubsetFile::WriteSubset(CFileHVI& subset) {
  const uint16_t type = subset.GetSubsetType();
  if (type == kTypeDirectory) return WriteDirectoryRecord();
  if (m_readOnly) {
    m_lastError = kErrReadOnly;
    return false;
  }
  std::ostringstream out(std::ios::binary);
  if (!subset.Write(out)) {
    ReportError(EIO);
    return false;
  }
  const std::string payload = out.str();
  if (!HasStream() && !CreateTemporary()) return false;
  SLockScope lock(*this, true);
  return lock.m_locked && RefreshFromDisk() && Commit(type, &payload);
}

bool CSubsetFile::Lock(bool exclusive) {
  if (!HasStream()) return false;
  // A file under its temporary name is seen by no other writer. A write inside a shared lock turns it into
  // the exclusive one (until the outermost lock ends); another writer may commit in between.
  if (m_tempPath.empty() && (m_lockDepth == 0 || (exclusive && !m_lockExclusive))) {
    if (exclusive) DropSnapshot();
    if (!(exclusive ? m_stream.LockExclusive() : m_stream.LockShared())) {
      ReportError(ErrnoOr(errno));
      return false;
    }
    m_lockExclusive = exclusive;
    m_refreshedInLock = false;
    m_sizeInLock.reset();
  }
  ++m_lockDepth;
  return true;
}

std::shared_ptr<std::string> CSubsetFile::Snapshot() {
  if (m_snapshot) return m_snapshot;
  if (m_readAll == 0 || m_lockDepth == 0 || m_lockExclusive || !m_tempPath.empty() || !HasStream()) return nullptr;
  const uint64_t size = FileSize();
  if (size > kSnapshotLimit) return nullptr;
  auto whole = std::make_shared<std::string>(size, '\0');
  if (m_stream.ReadAt(0, whole->data(), whole->size()) != whole->size()) return nullptr;
  m_snapshot = std::move(whole);
  return m_snapshot;
}

void CSubsetFile::DropSnapshot() {
  m_snapshot.reset();
  m_sizeInLock.reset();
}

// Under the shared lock no writer of this program changes the file (a write takes the exclusive lock), so its
// size is asked once for the whole hold. A program that writes without the lock can still cut the file: every
// read answers the bytes it got, and a short one fails its block.
uint64_t CSubsetFile::FileSize() {
  if (m_lockDepth == 0 || m_lockExclusive || !m_tempPath.empty()) return m_stream.Size();
  if (!m_sizeInLock) m_sizeInLock = m_stream.Size();
  return *m_sizeInLock;
}

size_t CSubsetFile::StreamWriteAt(uint64_t offset, const void* data, size_t size) {
  DropSnapshot();
  return m_stream.WriteAt(offset, data, size);
}

void CSubsetFile::Unlock() {
  if (m_lockDepth > 0 && --m_lockDepth == 0) {
    DropSnapshot();
    m_stream.Unlock();
    m_lockExclusive = false;
    m_refreshedInLock = false;
  }
}

bool CSubsetFile::RefreshForRead() {
  if (m_refreshedInLock) return true;
  m_refreshedInLock = RefreshFromDisk();
  return m_refreshedInLock;
}

std::string CSubsetFile::ReadStoredState() {
  // Inside a read-all scope the file is read whole once under the lock, and the state is taken from that copy.
  if (const std::shared_ptr<std::string> whole = Snapshot()) {
    if (whole->size() < kHeaderSize) return {};
    SFileHeader header;
    header.Decode(reinterpret_cast<const uint8_t*>(whole->data()));
    const uint64_t end = uint64_t(header.directoryOffset) + kBlockHeaderSize + header.directoryLength;
    std::string state = whole->substr(0, kHeaderSize);
    if (header.directoryOffset != 0xFFFFFFFF && end <= whole->size())
      state.append(*whole, header.directoryOffset, end - header.directoryOffset);
    return state;
  }
  std::string state(kHeaderSize, '\0');
  if (m_stream.ReadAt(0, state.data(), kHeaderSize) != kHeaderSize) return {};
  SFileHeader header;
  header.Decode(reinterpret_cast<const uint8_t*>(state.data()));
  const uint64_t end = uint64_t(header.directoryOffset) + kBlockHeaderSize + header.directoryLength;
  if (header.directoryOffset == 0xFFFFFFFF || end > FileSize()) return state;
  state.resize(kHeaderSize + (end - header.directoryOffset));
  if (m_stream.ReadAt(header.directoryOffset, state.data() + kHeaderSize, state.size() - kHeaderSize) !=
      state.size() - kHeaderSize)
    state.resize(kHeaderSize);
  return state;
}

void CSubsetFile::RememberDiskState(std::string state) {
  m_storedState = std::move(state);
  m_storedEnd = GetEndOfUsedData();
}

// Another writer committed since the directory was read: take its state, and apply the deletes
// made here since then to it.
bool CSubsetFile::RefreshFromDisk() {
  if (!m_tempPath.empty()) return true;
  std::string state = ReadStoredState();
  if (state == m_storedState) return true;
  auto directory = std::move(m_directory);
  const SFileHeader header = m_header;
  m_directory = std::make_unique<CDirectory>();
  m_directory->SetStreamThreshold(directory->GetStreamThreshold());
  if (!ReadHeaderAndDirectory(state)) {
    m_directory = std::move(directory);
    m_header = header;
    return false;
  }
  RememberDiskState(std::move(state));
  m_pendingFree.clear();
  for (uint16_t type : m_pendingDeletes) {
    const SDirEntry* e = m_directory->GetData().Find(type);
    if (!e) continue;
    if (e->offset != 0) m_pendingFree.push_back({e->offset, BlockLength(type, e->length)});
    m_directory->GetData().Remove(type);
  }
  for (auto* s : m_segments)
    if (m_directory->GetData().Find(s->GetSegmentType())) s->TakeRangeFromEntry();
  return true;
}

bool CSubsetFile::Commit(uint16_t type, const std::string* payload) {
  CDirectoryData& data = m_directory->GetData();
  const CDirectoryData savedData = data;
  const SFileHeader savedHeader = m_header;
  const std::vector<SFreeBlock> savedPending = m_pendingFree;
  auto fail = [&](int error) {
    data = savedData;
    m_header = savedHeader;
    m_pendingFree = savedPending;
    if (error != 0) ReportError(error);
    return false;
  };
  std::vector<SFreeBlock> freed;
  if (payload) {
    const SPlace old = OldPlace(type);
    if (!old.listed && data.GetCount() >= kDirectoryEntries) {
      m_lastError = kErrNoSubset;
      return false;
    }
    const auto size = static_cast<uint32_t>(payload->size());
    const uint32_t place = payload->size() < 0xFFFFFFFF - kBlockHeaderSize ? Allocate(kBlockHeaderSize + size) : 0;
    if (place == 0) return fail(EFBIG);
    if (!WriteRecordAt(place, type, *payload)) return fail(0);
    if (old.listed && old.offset != 0) freed.push_back({old.offset, BlockLength(type, old.length)});
    data.SetEntry(type, place, size);
  }
  if (m_header.directoryOffset != 0xFFFFFFFF)
    freed.push_back({m_header.directoryOffset, uint32_t(kBlockHeaderSize) + m_header.directoryLength});
  // Placing the record may have moved a stream block: its old range is given up with the rest.
  const size_t pendingTaken = m_pendingFree.size();
  freed.insert(freed.end(), m_pendingFree.begin(), m_pendingFree.end());
  // The replaced blocks join the list only after the new directory has its place, but their count
  // decides the capacity and with it the directory's size.
  CFreeList joined = data.GetFreeList();
  for (const auto& b : freed) joined.Insert(b.offset, b.length);
  data.GetFreeList().ReserveCapacity(joined.GetCapacity());
  const auto dirSize = static_cast<uint32_t>(m_directory->GetSerializedSize());
  const uint32_t dirPlace = Allocate(kBlockHeaderSize + dirSize);
  if (dirPlace == 0) return fail(EFBIG);
  for (const auto& b : freed) data.GetFreeList().Insert(b.offset, b.length);
  std::ostringstream out(std::ios::binary);
  if (!m_directory->Write(out) || out.str().size() != dirSize) return fail(EIO);
  if (!WriteRecordAt(dirPlace, kTypeDirectory, out.str())) return fail(0);
  if (!m_stream.Flush()) return fail(ErrnoOr(m_stream.LastError()));
  m_header.directoryOffset = dirPlace;
  m_header.directoryLength = dirSize;
  if (!WriteHeader()) return fail(ErrnoOr(m_stream.LastError()));
  const bool synced = m_stream.Flush();
  if (!m_tempPath.empty()) {
    int error = synced ? platform::File::Rename(m_tempPath, m_file.GetFullPath().ToUtf8()) : 0;
    if (!synced || error != 0) {
      m_stream.Close();
      platform::File::Remove(m_tempPath);
      m_tempPath.clear();
      return fail(synced ? error : ErrnoOr(m_stream.LastError()));
    }
    m_tempPath.clear();
  }
  for (const auto& b : freed)
    if (b.length >= kBlockHeaderSize) WriteFreeHeader(b.offset, b.length - uint32_t(kBlockHeaderSize));
  // A stream block moved to make room for the directory is freed by the next commit.
  m_pendingFree.erase(m_pendingFree.begin(), m_pendingFree.begin() + std::ptrdiff_t(pendingTaken));
  m_pendingDeletes.clear();
  m_directoryPending = !m_pendingFree.empty();
  RememberDiskState(ReadStoredState());
  if (payload)
    for (auto* s : m_segments)
      if (s->GetSegmentType() == type) s->TakeRangeFromEntry();
  if (!synced) ReportError(ErrnoOr(m_stream.LastError()));
  return synced;
}

void CSubsetFile::DeleteSubset(uint16_t type) {
  const SDirEntry* e = m_directory->GetData().Find(type);
  if (!e) return;
  // The stored directory lists the block until the next commit: it is not free before that.
  if (e->offset != 0) m_pendingFree.push_back({e->offset, BlockLength(type, e->length)});
  m_pendingDeletes.insert(type);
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
  if (!HasStream() || m_readOnly || m_attributesUnread) return false;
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
  return StreamWriteAt(offset, data, size);
}

void CSubsetFile::AddSegment(CSubsetSegmentLink* segment) { m_segments.push_back(segment); }

void CSubsetFile::RemoveSegment(CSubsetSegmentLink* segment) { std::erase(m_segments, segment); }
