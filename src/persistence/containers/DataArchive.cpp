/*
 * Moves values between records and a binary stream, with one Transfer call serving both
 * directions. A failure is kept in the stream's state, so callers may run several transfers and
 * test IsGood afterwards. Counts read from a stream are checked against the bytes left before
 * elements are read. CMemoryBytes supplies the seeking and bulk reads for data already in memory.
 */
#include "persistence/containers/DataArchive.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

std::optional<uint64_t> StreamRemaining(std::istream& in) {
  if (!in.good()) return 0;
  std::streambuf* buf = in.rdbuf();
  if (!buf) return 0;
  auto pos = buf->pubseekoff(0, std::ios::cur, std::ios::in);
  if (pos == std::streampos(-1)) return std::nullopt;
  auto end = buf->pubseekoff(0, std::ios::end, std::ios::in);
  // The read position is put back even when finding the end failed. Position 10 and end 50 give
  // 40.
  buf->pubseekpos(pos, std::ios::in);
  if (end == std::streampos(-1)) return std::nullopt;
  if (end < pos) return 0;
  return static_cast<uint64_t>(end - pos);
}

CMemoryBytes::pos_type CMemoryBytes::seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which) {
  if (!(which & std::ios::in)) return pos_type(off_type(-1));
  const off_type size = egptr() - eback();
  const off_type base = dir == std::ios::beg ? 0 : dir == std::ios::cur ? gptr() - eback() : size;
  // The offset is compared without adding it to base, so a huge one cannot overflow. With 10 bytes
  // and position 4, an offset from the current position may run from -4 to 6; a refused seek moves
  // nothing.
  if (off < -base || off > size - base) return pos_type(off_type(-1));
  setg(eback(), eback() + base + off, egptr());
  return pos_type(base + off);
}

CMemoryBytes::pos_type CMemoryBytes::seekpos(pos_type pos, std::ios::openmode which) {
  return seekoff(off_type(pos), std::ios::beg, which);
}

// The bytes there are, in one copy: a record reads a few at a time.
std::streamsize CMemoryBytes::xsgetn(char* out, std::streamsize n) {
  const std::streamsize taken = std::min<std::streamsize>(n, egptr() - gptr());
  // Covers both an exhausted buffer and a negative n.
  if (taken <= 0) return 0;
  std::memcpy(out, gptr(), static_cast<size_t>(taken));
  // setg is used because gbump takes only an int.
  setg(eback(), gptr() + taken, egptr());
  return taken;
}

std::istream& CDataArchive::GetInput() const {
  if (!IsLoading()) throw std::logic_error("archive is storing: no input stream");
  return *m_input;
}

std::ostream& CDataArchive::GetOutput() const {
  if (IsLoading()) throw std::logic_error("archive is loading: no output stream");
  return *m_output;
}

void CDataArchive::SetFail() {
  if (IsLoading())
    GetInput().setstate(std::ios::failbit);
  else
    GetOutput().setstate(std::ios::failbit);
}

bool CDataArchive::ReadFromStream(void* buffer, size_t n) {
  std::istream& in = GetInput();
  if (!in.good()) {
    // A stream with only its end flag set is marked failed too, as a read past the end would be.
    in.setstate(std::ios::failbit);
    return false;
  }
  // Straight from the buffer: a record's every value is a read of a few bytes, and istream::read's sentry
  // cost more than the copy. A short read fails the stream as read() does.
  std::streambuf* buf = in.rdbuf();
  if (buf->sgetn(static_cast<char*>(buffer), static_cast<std::streamsize>(n)) == static_cast<std::streamsize>(n))
    return true;
  in.setstate(std::ios::eofbit | std::ios::failbit);
  return false;
}

void CDataArchive::Transfer(void* buffer, size_t n) {
  // An empty block never touches the stream, so it cannot fail one that is already at its end.
  if (n == 0) return;
  if (IsLoading())
    ReadExactly(buffer, n);
  else
    GetOutput().write(static_cast<const char*>(buffer), static_cast<std::streamsize>(n));
}

void CDataArchive::TransferBool(bool& value) {
  uint16_t word = value ? 1 : 0;
  Transfer(word);
  // A failed read leaves the caller's value as it was.
  if (IsLoadingAndGood()) value = word != 0;
}

void CDataArchive::TransferBits(std::vector<bool>& bits) {
  if (!IsLoading()) {
    uint32_t count = static_cast<uint32_t>(bits.size());
    Transfer(count);
    for (bool bit : bits) {
      uint16_t word = bit ? 1 : 0;
      Transfer(word);
    }
    return;
  }
  uint32_t count = 0;
  Transfer(count);
  // Each bit takes 2 bytes, so with 500 bytes left a count of 1000 is refused and 250 passes.
  if (!IsGood() || !CheckCount(count, 2)) return;
  std::vector<bool> read;
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t word = 0;
    Transfer(word);
    if (!IsGood()) return;
    read.push_back(word != 0);
  }
  // Replaced only after every bit arrived; an earlier return leaves the caller's bits alone.
  bits = std::move(read);
}

void CDataArchive::Transfer(CStr& text) { text.Serialize(*this); }

void CDataArchive::Transfer(CDataContainer& record) { record.Serialize(*this); }

bool CDataArchive::CheckCount(uint64_t count, uint64_t elementSize) {
  if (!IsLoading()) return true;
  std::optional<uint64_t> remaining =
      m_memory && m_input->good() && m_input->rdbuf() == m_memory ? m_memory->Remaining() : StreamRemaining(*m_input);
  if (!remaining) return true;  // not seekable: readers append as they read
  // Division avoids the overflow that count * elementSize could have. With 10 bytes left and
  // elements of 4, a count of 2 passes and 3 fails.
  if (elementSize != 0 && count > *remaining / elementSize) {
    SetFail();
    return false;
  }
  return true;
}

// Reads when loading, writes when storing.
void CStr::Serialize(CDataArchive& archive) {
  if (archive.IsLoading()) {
    // On a stream that has already failed the text keeps its old content.
    if (archive.IsGood()) ReadBinary(archive.GetInput());
  } else {
    WriteBinary(archive.GetOutput());
  }
}
