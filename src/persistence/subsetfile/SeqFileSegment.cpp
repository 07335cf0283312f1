/*
 * Gives piecewise access to the payload of one dynamic subset, copies such subsets between files,
 * and wraps a segment as a standard stream buffer. A segment registers with its file while open
 * and keeps a position relative to the payload start, so the file can move the block and have the
 * segment take its range again. Writing goes from the stream buffer through the segment to the
 * file, then commits the directory with the new length. Failures surface as a closed segment
 * carrying a reason, so callers test usability after opening and after each transfer.
 */
#include "persistence/subsetfile/SeqFileSegment.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

using namespace NSubsetFile;

namespace {

constexpr uint32_t kCopyChunk = 4096;

// An errno of 0 would read as success in the last error, so it becomes EIO.
int ErrnoOr(int error) { return error != 0 ? error : EIO; }
// Bytes of the previous read buffer kept in front of the next one, so that a reader may step back
// over a short look-ahead.
constexpr size_t kKeepBehind = 16;

// A whole record copied as its stored bytes.
class CRawSubset : public CFileHVI {
 public:
  CRawSubset(uint16_t type, std::string bytes) : m_type(type), m_bytes(std::move(bytes)) {}
  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override {}
  bool Write(std::ostream& out) override {
    out.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
    return out.good();
  }

 private:
  uint16_t m_type;
  std::string m_bytes;
};

}  // namespace

// ---- CSeqFileSegment -------------------------------------------------------------------------

CSeqFileSegment::CSeqFileSegment(CSubsetFile* file, CBaseHVI* owner, uint16_t type, bool check)
    : m_file(file), m_owner(owner), m_type(type) {
  // kReasonClosed doubles as "nothing went wrong" until the checks below replace it.
  uint16_t reason = kReasonClosed;
  if (!file)
    reason = kReasonNoFile;
  else if (check && !IsOwnerJoined(*file, owner))
    reason = kReasonNotJoined;
  else if (!TakeRange())
    reason = kReasonShortRead;
  if (reason != kReasonClosed) {
    // This segment was never added to the file's list, so the pointer is cleared to keep the
    // destructor from removing it.
    m_file = nullptr;
    m_owner = nullptr;
    m_start = m_length = 0;
    m_state = StateWord(reason);
    return;
  }
  // The end is where a writer appends; OpenReadSegment moves a reader back to 0.
  m_position = m_length;
  m_file->AddSegment(this);
}

CSeqFileSegment::CSeqFileSegment(uint16_t reason) : m_state(StateWord(reason)) {}

CSeqFileSegment::~CSeqFileSegment() {
  // Close clears m_file, so a segment closed earlier, for instance by the file's own destructor,
  // does not touch the file again.
  if (m_file) m_file->RemoveSegment(this);
}

bool CSeqFileSegment::IsOwnerJoined(const CSubsetFile& file, const CBaseHVI* owner) {
  CHVIHub* hub = CHVIHub::GetHub();
  if (!hub || !owner) return false;
  // An owner may be joined under several identities; one whose path matches the file is enough.
  std::vector<SHVIIdentity> ids;
  hub->CollectIdentities(owner, ids);
  return std::any_of(ids.begin(), ids.end(),
                     [&](const SHVIIdentity& id) { return id.file.IsSamePath(file.GetFileSpec()); });
}

// The payload range from the directory entry. Stream entries hold the whole block, so one shorter
// than a block header has no payload to give.
bool CSeqFileSegment::TakeRange() {
  const SDirEntry* entry = m_file->FindEntry(m_type);
  if (!entry) return false;
  const bool stream = m_type >= m_file->GetDirectory().GetStreamThreshold();
  if (stream && entry->length < kBlockHeaderSize) return false;
  // A stream entry's length counts the block header, an ordinary entry's does not. With a payload
  // of 500 bytes at offset 1000, the entry says kBlockHeaderSize + 500 or 500, and both give start
  // 1000 + kBlockHeaderSize and length 500. The sum is 64-bit so that the range check sees an
  // overflow; the members change only once all checks have passed.
  const uint64_t start = uint64_t(entry->offset) + kBlockHeaderSize;
  const uint32_t length = stream ? entry->length - static_cast<uint32_t>(kBlockHeaderSize) : entry->length;
  if (start + length > std::numeric_limits<uint32_t>::max()) return false;
  m_start = static_cast<uint32_t>(start);
  m_length = length;
  return true;
}

uint16_t CSeqFileSegment::Read(void* buffer, uint32_t n, uint32_t* count) {
  m_lastCount = 0;
  if (count) *count = 0;
  if (!IsUsable()) return m_state;
  // SetPosition takes any value, so a position behind the end must count as nothing left instead
  // of wrapping around.
  const uint32_t left = m_position < m_length ? m_length - m_position : 0;
  const uint32_t wanted = std::min(n, left);
  const size_t got = wanted ? m_file->ReadBytes(uint64_t(m_start) + m_position, buffer, wanted) : 0;
  m_position += static_cast<uint32_t>(got);
  m_lastCount = static_cast<uint32_t>(got);
  if (count) *count = m_lastCount;
  // With 100 bytes left and n = 4096, a caller passing count gets 100 and an open segment, and the
  // next call gets 0 and closes it with reason 4. Without count the first call already closes it.
  // Fewer bytes than the entry promises close it with reason 5, unless the first test applies.
  if (got < n && (!count || got == 0))
    Close(kReasonShortRead);
  else if (got < wanted)
    Close(kReasonStreamFailed);
  return m_state;
}

uint16_t CSeqFileSegment::Write(const void* buffer, uint32_t n) {
  m_lastCount = 0;
  // A segment not marked writable returns its state unchanged, which may still be open;
  // GetLastCount tells that nothing was taken.
  if (!IsUsable() || !m_writable) return m_state;
  // Block offsets and lengths are 32-bit.
  if (uint64_t(m_start) + m_position + n > std::numeric_limits<uint32_t>::max()) {
    Close(kReasonTooLong);
    return m_state;
  }
  // The block grows into the bytes behind it: nothing live may lie there.
  if (!m_file->KeepStreamBlockLast(m_type)) {
    Close(kReasonStreamFailed);
    return m_state;
  }
  // Keeping the block last may have moved it and refreshed this segment, so usability is tested
  // again and the file offset is computed only now from the new m_start.
  if (!IsUsable()) return m_state;
  const uint64_t at = uint64_t(m_start) + m_position;
  const size_t written = n ? m_file->WriteBytes(at, buffer, n) : 0;
  m_position += static_cast<uint32_t>(written);
  m_lastCount = static_cast<uint32_t>(written);
  bool recorded = false;
  // Recorded even after a partial write, so that the directory covers the bytes that did arrive.
  // The commit inside may move the block or close this segment.
  m_file->UpdateStreamLength(m_type, at + written, &recorded);
  if (!IsUsable()) return m_state;
  // The payload limit is tested after storing: a write ending at exactly 40100000 leaves the
  // segment open, one ending a byte later is kept but closes it with reason 8.
  if (written != n || !recorded)
    Close(kReasonStreamFailed);
  else if (m_position > kMaxPayload)
    Close(kReasonTooLong);
  return m_state;
}

void CSeqFileSegment::Close(uint16_t reason) {
  // Range, position and last count survive closing, and CopyDynamicSubsets compares them
  // afterwards. Closing again only replaces the reason.
  if (m_file) m_file->RemoveSegment(this);
  m_file = nullptr;
  m_owner = nullptr;
  m_state = StateWord(reason);
}

void CSeqFileSegment::Refresh(uint16_t type) {
  if (!IsUsable() || type != m_type) return;
  // The position stays as it is, being relative to the payload start.
  if (!TakeRange()) Close(kReasonStreamFailed);
}

// ---- CSubsetFile: stream subsets ---------------------------------------------------------------

std::shared_ptr<CReadSegment> CSubsetFile::OpenReadSegment(CBaseHVI* owner, uint16_t type, bool check) {
  // The result is never null; a failed open shows only in the segment's state.
  auto segment = std::make_shared<CReadSegment>(this, owner, type, check);
  if (segment->IsUsable()) segment->SetPosition(0);
  return segment;
}

std::shared_ptr<CWriteSegment> CSubsetFile::OpenWriteSegment(CBaseHVI* owner, uint16_t first) {
  using S = CSeqFileSegment;
  if (m_readOnly) return std::make_shared<CWriteSegment>(S::kReasonReadOnly);
  // Only one writer may be open, because its block has to stay the last one in the file.
  for (auto* s : m_segments)
    if (s->IsWritable()) return std::make_shared<CWriteSegment>(S::kReasonWriterOpen);
  if (!HasStream() && !CreateOnDisk()) return std::make_shared<CWriteSegment>(S::kReasonReadOnly);
  // Checked before the block is made, so that a refused owner leaves no empty subset behind.
  if (!S::IsOwnerJoined(*this, owner)) return std::make_shared<CWriteSegment>(S::kReasonNotJoined);
  // The block is a stream block only at or above the threshold.
  uint16_t type = 0;
  if (m_directory->GetData().GetCount() < kDirectoryEntries) {
    // The search starts at kFirstDynamicType + first, raised to the threshold if lower, and takes
    // the next unused number. The 32-bit sum cannot wrap; a start beyond the last dynamic type
    // leaves type at 0, which means none found.
    const uint32_t from = std::max<uint32_t>(uint32_t(kFirstDynamicType) + first, m_directory->GetStreamThreshold());
    for (uint32_t t = from; t <= kLastDynamicType && type == 0; ++t)
      if (!HasSubset(static_cast<uint16_t>(t))) type = static_cast<uint16_t>(t);
  }
  if (type == 0) return std::make_shared<CWriteSegment>(S::kReasonNoNumber);
  if (!CreateStreamBlock(type)) return std::make_shared<CWriteSegment>(S::kReasonStreamFailed);
  auto segment = std::make_shared<CWriteSegment>(this, owner, type, true);
  if (!segment->IsUsable()) return segment;
  // Set before the directory is written again, since PrepareAppend finds the block to keep last
  // through its writable segment.
  segment->SetWritable();
  // Normally already last; when the directory landed behind it, the block moves behind that.
  if (!KeepStreamBlockLast(type) || (m_directoryPending && !WriteDirectoryRecord()))
    segment->Close(S::kReasonStreamFailed);
  return segment;
}

bool CSubsetFile::CreateStreamBlock(uint16_t type) {
  // Committing first takes in what another writer stored, so the append point comes from the
  // current directory.
  if (!WriteDirectoryRecord()) return false;
  const uint32_t end = AppendPoint();
  m_directory->GetData().GetFreeList().TruncateAt(end);
  // A length of just the header stands for an empty payload.
  if (!m_directory->GetData().SetEntry(type, end, kBlockHeaderSize)) return false;
  uint8_t head[kBlockHeaderSize];
  // The stored header of a stream block keeps length 0, which DecodeBlock expects; the real length
  // lives in the directory entry, so growing the block never rewrites this header.
  SBlockHeader{type, 0}.Encode(head);
  if (StreamWriteAt(end, head, kBlockHeaderSize) != kBlockHeaderSize) {
    // Otherwise a later commit would list a block whose header was not written.
    m_directory->GetData().Remove(type);
    ReportError(ErrnoOr(m_stream.LastError()));
    return false;
  }
  return WriteDirectoryRecord();
}

uint32_t CSubsetFile::UpdateStreamLength(uint16_t type, uint64_t end, bool* written) {
  if (written) *written = false;
  const SDirEntry* entry = m_directory->GetData().Find(type);
  if (!entry || end < uint64_t(entry->offset) + kBlockHeaderSize || end > std::numeric_limits<uint32_t>::max())
    return 0;
  // The length runs from the block's offset and includes the header, while the return value leaves
  // the header out. A return of 0 can mean failure or an empty payload; only the written flag
  // tells them apart.
  const uint32_t length = static_cast<uint32_t>(end - entry->offset);
  m_header.modified = ClampTime(Now());
  m_directory->GetData().SetEntry(type, entry->offset, length);
  const bool ok = WriteDirectoryRecord();
  if (written) *written = ok;
  return length - static_cast<uint32_t>(kBlockHeaderSize);
}

bool CSubsetFile::CopyDynamicSubsets(CBaseHVI& sample, CSubsetFile& target) {
  using S = CSeqFileSegment;
  auto copyOne = [&](uint16_t type) {
    const bool stream = type >= m_directory->GetStreamThreshold();
    // Both files must agree on how the number is stored, and the target must not hold it yet.
    if (stream != (type >= target.GetDirectory().GetStreamThreshold()) || target.HasSubset(type)) return false;
    // The owner is not checked against the source file; for stream subsets OpenWriteSegment still
    // requires it to be joined under the target.
    auto reader = OpenReadSegment(&sample, type, false);
    if (!reader->IsUsable()) return false;
    if (!stream) {
      std::string bytes(reader->GetPayloadLength(), '\0');
      reader->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
      // Read was called without count, so a short read shows in the last count.
      if (reader->GetLastCount() != bytes.size()) return false;
      CRawSubset record(type, std::move(bytes));
      return target.WriteSubset(record);
    }
    auto writer = target.OpenWriteSegment(&sample, static_cast<uint16_t>(type - kFirstDynamicType));
    if (!writer->IsUsable()) return false;
    // A copy counts only under the same number, so a writer that was given another one is refused.
    if (writer->GetType() != type) {
      writer->Close(S::kReasonNoNumber);
      return false;
    }
    std::vector<char> chunk(kCopyChunk);
    // A payload of 10000 bytes arrives as 4096, 4096 and 1808, then an empty read closes the
    // reader with reason 4. A failed read that yields nothing gives the same reason, which is why
    // the position is compared with the length below.
    while (reader->IsUsable() && writer->IsUsable()) {
      std::fill(chunk.begin(), chunk.end(), '\0');
      uint32_t count = 0;
      reader->Read(chunk.data(), kCopyChunk, &count);
      if (count > 0) writer->Write(chunk.data(), count);
    }
    // The source must have ended at its end (reason 4), the target still be open.
    const bool ok = writer->IsUsable() && reader->GetReason() == S::kReasonShortRead &&
                    reader->GetPosition() == reader->GetPayloadLength();
    writer->Close(ok ? S::kReasonClosed : S::kReasonStreamFailed);
    return ok;
  };
  for (uint16_t type : ListSubsetTypes()) {
    if (type < kFirstDynamicType || type > kLastDynamicType) continue;
    if (!copyOne(type)) {
      // The error is set on the source file, and subsets copied before the failure stay in the
      // target.
      m_lastError = kErrCopyStreams;
      return false;
    }
  }
  return true;
}

// ---- CSeqSegmentStreambuff ----------------------------------------------------------------------

CSeqSegmentStreambuff::CSeqSegmentStreambuff(std::shared_ptr<CReadSegment> segment, size_t bufferSize)
    : m_reader(std::move(segment)), m_buffer(std::max(bufferSize, kMinBufferSize)) {
  // An empty get area sends the first read to underflow.
  setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
}

CSeqSegmentStreambuff::CSeqSegmentStreambuff(std::shared_ptr<CWriteSegment> segment, size_t bufferSize)
    : m_writer(std::move(segment)), m_buffer(std::max(bufferSize, kMinBufferSize)) {
  setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

CSeqSegmentStreambuff::~CSeqSegmentStreambuff() {
  // A failure here goes unnoticed; a caller that needs the outcome has to sync first.
  if (m_writer) FlushBuffer();
}

CSeqSegmentStreambuff::int_type CSeqSegmentStreambuff::underflow() {
  if (!m_reader) return traits_type::eof();
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // Keep the tail of this buffer in front of the next one.
  char* base = m_buffer.data();
  // With a 2048-byte buffer, the second fill keeps 16 bytes, adds 2032 to m_consumed and reads up
  // to 2032 new bytes behind the kept ones.
  const size_t had = static_cast<size_t>(egptr() - eback());
  const size_t keep = std::min(had, kKeepBehind);
  std::memmove(base, egptr() - keep, keep);
  m_consumed += had - keep;
  // Set before the read so that at the end of the data the kept bytes and the position remain
  // valid.
  setg(base, base + keep, base + keep);
  if (!m_reader->IsUsable()) return traits_type::eof();
  uint32_t count = 0;
  m_reader->Read(base + keep, static_cast<uint32_t>(m_buffer.size() - keep), &count);
  if (count == 0) return traits_type::eof();
  setg(base, base + keep, base + keep + count);
  return traits_type::to_int_type(*gptr());
}

bool CSeqSegmentStreambuff::FlushBuffer() {
  if (!m_writer) return false;
  const size_t waiting = static_cast<size_t>(pptr() - pbase());
  if (waiting > 0) {
    m_writer->Write(pbase(), static_cast<uint32_t>(waiting));
    // Counts what the segment took, not what was waiting, so a short write is not overstated.
    m_written += m_writer->GetLastCount();
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
  }
  if (m_writer->IsUsable()) return true;
  setp(nullptr, nullptr);  // every later put reaches overflow, which fails
  return false;
}

CSeqSegmentStreambuff::int_type CSeqSegmentStreambuff::overflow(int_type c) {
  if (!m_writer || !FlushBuffer()) return traits_type::eof();
  // The flush emptied the buffer, so there is room for the character; an eof argument asks for the
  // flush alone.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int CSeqSegmentStreambuff::sync() {
  if (!m_writer) return 0;
  // Each flush with waiting bytes also commits the directory, so frequent syncing is costly.
  return FlushBuffer() ? 0 : -1;
}

// The current position is answered, and a reader may move within the bytes it holds; any other
// seek fails without moving, so that callers do not take a stream that cannot seek for one that did.
CSeqSegmentStreambuff::pos_type CSeqSegmentStreambuff::seekoff(off_type off, std::ios_base::seekdir dir,
                                                               std::ios_base::openmode which) {
  const pos_type fail = pos_type(off_type(-1));
  if (m_writer && (which & std::ios_base::out)) {
    // Positions count from where the segment stood when this buffer was made, not from the payload
    // start.
    const off_type here = off_type(m_written + static_cast<uint64_t>(pptr() - pbase()));
    if ((dir == std::ios_base::cur && off == 0) || (dir == std::ios_base::beg && off == here)) return pos_type(here);
    return fail;
  }
  if (m_reader && (which & std::ios_base::in)) {
    const off_type first = off_type(m_consumed);
    const off_type here = first + (gptr() - eback());
    off_type wanted;
    if (dir == std::ios_base::cur)
      wanted = here + off;
    else if (dir == std::ios_base::beg)
      wanted = off;
    else
      return fail;
    // With m_consumed at 2032 and 2048 bytes held, targets 2032 to 4080 succeed and 2000 fails.
    if (wanted < first || wanted > first + (egptr() - eback())) return fail;
    setg(eback(), eback() + (wanted - first), egptr());
    return pos_type(wanted);
  }
  return fail;
}

CSeqSegmentStreambuff::pos_type CSeqSegmentStreambuff::seekpos(pos_type pos, std::ios_base::openmode which) {
  return seekoff(off_type(pos), std::ios_base::beg, which);
}
