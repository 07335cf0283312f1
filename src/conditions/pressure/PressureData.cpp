#include "conditions/pressure/PressureData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <type_traits>
#include <typeinfo>

#include "persistence/containers/DataArchive.h"

CPressureData CPressureData::CPressureDataValues(double absolute, double relative, double relative2, double dose,
                                                 uint32_t flags) {
  CPressureData point;
  point.SetValue(0, absolute);
  point.SetValue(1, relative);
  point.SetValue(2, dose);
  point.SetValue(3, absolute);
  point.SetValue(10, relative2);
  point.SetFlags(flags);
  return point;
}

void CPressureData::SetFlag(int bit, bool on) {
  if (bit < 0 || bit > kLastFlag) return;
  if (on)
    m_flags |= 1u << bit;
  else
    m_flags &= ~(1u << bit);
}

void CPressureData::Transfer(CDataArchive& archive) {
  for (double& value : m_values) archive.Transfer(value);
  archive.Transfer(m_minutes);
  archive.Transfer(m_mark);
  archive.Transfer(m_flags);
}

void CPressureData::SetAssignedId(uint16_t reportType, bool on) {
  auto it = std::find(m_ids.begin(), m_ids.end(), reportType);
  if (on) {
    if (it == m_ids.end() && m_ids.size() < kMaxIds) m_ids.push_back(reportType);
  } else if (it != m_ids.end()) {
    m_ids.erase(it);
  }
}

void CPressureData::BitsFromIds(const std::vector<uint16_t>& reportList) {
  m_flags = 0;
  for (uint16_t id : m_ids) {
    auto it = std::find(reportList.begin(), reportList.end(), id);
    if (it != reportList.end()) SetFlag(static_cast<int>(it - reportList.begin()), true);
  }
}

void CPressureData::IdsFromBits(const std::vector<uint16_t>& reportList) {
  for (size_t n = 0; n < reportList.size(); ++n)
    SetAssignedId(reportList[n], n <= kLastFlag && IsFlagSet(static_cast<int>(n)));
}

namespace {

// Reads a point record from a stream and keeps every byte it took, so that the reader can start over
// from the first byte without seeking (segment streams cannot seek). A point's bytes fit the inline buffer;
// a longer record (many ids) continues on the heap. Over bytes in memory it keeps none: it reads them where
// they are, and starting over moves back to the first (each layout read after starting over reads at least as
// far as the tries before it, so the stream ends where the copying reader leaves it).
class CReplayReader {
 public:
  explicit CReplayReader(std::istream& in) : m_in(in), m_memory(MemoryOf(in)) {
    if (m_memory) m_start = m_memory->Offset();
  }
  CReplayReader(const CReplayReader&) = delete;
  CReplayReader& operator=(const CReplayReader&) = delete;

  // Up to n bytes, replayed first and then taken from the stream; the count taken. A short read fails the stream.
  size_t Take(void* out, size_t n) {
    if (m_memory) return TakeFromMemory(out, n);
    auto* dest = static_cast<unsigned char*>(out);
    const size_t replayed = std::min(n, m_size - m_pos);
    if (replayed > 0) {
      std::memcpy(dest, Data() + m_pos, replayed);
      m_pos += replayed;
    }
    if (replayed == n) return n;
    const size_t wanted = n - replayed;
    unsigned char* room = Room(wanted);
    // Straight from the buffer, as istream::read takes it without its sentry.
    std::streamsize taken = 0;
    if (m_in.good()) {
      taken = m_in.rdbuf()->sgetn(reinterpret_cast<char*>(room), std::streamsize(wanted));
      if (taken < std::streamsize(wanted)) m_in.setstate(std::ios::eofbit | std::ios::failbit);
    } else {
      m_in.setstate(std::ios::failbit);
    }
    const auto got = static_cast<size_t>(taken);
    std::memcpy(dest + replayed, room, got);
    m_size += got;
    m_pos = m_size;
    return replayed + got;
  }
  // Little-endian values in one read; on a short read the values whose bytes all came are set.
  template <typename... T>
  bool Values(T&... values) {
    constexpr size_t kTotal = (sizeof(T) + ...);
    unsigned char bytes[kTotal];
    const size_t got = Take(bytes, kTotal);
    size_t at = 0;
    const auto one = [&](auto& value) {
      if (at + sizeof(value) <= got) Decode(bytes + at, value);
      at += sizeof(value);
    };
    (one(values), ...);
    return got == kTotal;
  }
  template <typename T>
  bool Value(T& value) {
    return Values(value);
  }
  bool Skip(size_t n) {
    unsigned char byte = 0;
    for (size_t i = 0; i < n; ++i)
      if (!Value(byte)) return false;
    return true;
  }
  void Rewind() {
    m_pos = 0;
    if (m_memory) m_memory->SetOffset(m_start);
  }

 private:
  static constexpr size_t kInlineBytes = 160;

  // An exact type test: cheaper than a cast for every point read.
  static CMemoryBytes* MemoryOf(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    return buffer && typeid(*buffer) == typeid(CMemoryBytes) ? static_cast<CMemoryBytes*>(buffer) : nullptr;
  }
  size_t TakeFromMemory(void* out, size_t n) {
    if (!m_in.good()) {
      m_in.setstate(std::ios::failbit);
      return 0;
    }
    const size_t got = std::min(n, m_memory->Remaining());
    m_memory->Take(out, got);
    if (got < n) m_in.setstate(std::ios::eofbit | std::ios::failbit);
    return got;
  }

  template <typename T>
  static void Decode(const unsigned char* bytes, T& value) {
    if constexpr (sizeof(T) == 1)
      value = static_cast<T>(bytes[0]);
    else
      value = std::bit_cast<T>(LoadLittleEndian<sizeof(T)>(bytes));
  }

  unsigned char* Data() { return m_heap.empty() ? m_inline : m_heap.data(); }
  // Room for n more bytes behind the kept ones.
  unsigned char* Room(size_t n) {
    if (m_heap.empty() && m_size + n <= kInlineBytes) return m_inline + m_size;
    if (m_heap.empty()) m_heap.assign(m_inline, m_inline + m_size);
    m_heap.resize(m_size + n);
    return m_heap.data() + m_size;
  }

  std::istream& m_in;
  CMemoryBytes* m_memory;  // the stream's bytes, when they are in memory
  size_t m_start = 0;      // where the record starts in them
  unsigned char m_inline[kInlineBytes];
  std::vector<unsigned char> m_heap;  // all the bytes once they outgrow the inline buffer
  size_t m_size = 0;                  // bytes kept
  size_t m_pos = 0;                   // next byte to replay
};

bool Plausible(double value) {
  const double magnitude = std::fabs(value);
  return magnitude < 1e10 && (value == 0.0 || magnitude > 1e-20);
}

template <typename T>
void Put(std::ostream& out, T value) {
  using U = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
  unsigned char bytes[sizeof(T)];
  if constexpr (sizeof(T) == 1) {
    bytes[0] = static_cast<unsigned char>(value);
  } else {
    const U u = std::bit_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(u >> (8 * i));
  }
  out.write(reinterpret_cast<const char*>(bytes), sizeof(T));
}

}  // namespace

// Reads count ids, keeping the first 31 and dropping the rest; a run of them at a time.
static bool ReadIds(CReplayReader& reader, size_t count, std::vector<uint16_t>& ids) {
  constexpr size_t kRun = 32;
  ids.clear();
  ids.reserve(std::min(count, CPressureData::kMaxIds));
  unsigned char bytes[2 * kRun];
  for (size_t done = 0; done < count;) {
    const size_t run = std::min(kRun, count - done);
    const size_t got = reader.Take(bytes, 2 * run) / 2;
    for (size_t i = 0; i < got && ids.size() < CPressureData::kMaxIds; ++i)
      ids.push_back(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    if (got < run) return false;
    done += run;
  }
  return true;
}

bool CPressureData::ReadPoint(std::istream& in) {
  *this = CPressureData();
  const auto next = in.peek();
  if (next == std::char_traits<char>::eof()) {
    in.setstate(std::ios::failbit);
    return false;
  }
  CReplayReader reader(in);
  uint8_t byte = 0;
  auto fail = [&in] {
    in.setstate(std::ios::failbit);
    return false;
  };
  uint8_t skipped = 0;
  if (next == kMarker) {
    uint8_t marker = 0;
    double probe = 0.0;
    uint16_t version = 0;
    if (!reader.Values(marker, probe, version)) return fail();
    if (std::isnan(probe) && version >= 2) {
      uint16_t count = 0;
      if (!reader.Values(m_values[0], m_values[1], m_values[2], m_minutes)) return fail();
      if (version < 4 && !reader.Skip(1)) return fail();
      if (!reader.Value(count) || !ReadIds(reader, count, m_ids) || !reader.Value(byte)) return fail();
      m_mark = byte;
      if (version >= 5 && !reader.Value(m_stepStart)) return fail();
      if (version >= 3 && !reader.Values(m_stepPressure, m_doseIncrement, m_interval)) return fail();
      return in.good();
    }
    reader.Rewind();
    if (!reader.Values(marker, version)) return fail();
    if (marker == kMarker && version == 1) {
      if (!reader.Values(m_values[0], m_values[1], m_values[2])) return fail();
      if (Plausible(m_values[0]) && Plausible(m_values[1]) && Plausible(m_values[2])) {
        uint16_t count = 0;
        if (!reader.Values(m_minutes, skipped, count) || !ReadIds(reader, count, m_ids) || !reader.Value(byte))
          return fail();
        m_mark = byte;
        return in.good();
      }
      m_values.fill(0.0);
    }
    reader.Rewind();
  }
  // The oldest layout: no marker, a one-byte count, no point flag.
  uint8_t count = 0;
  if (!reader.Values(m_values[0], m_values[1], m_values[2], m_minutes, count, skipped) ||
      !ReadIds(reader, count, m_ids))
    return fail();
  return in.good();
}

bool CPressureData::ReadPointWithFlag(std::istream& in) {
  if (!ReadPoint(in)) return false;
  const auto flag = in.get();
  if (flag == std::char_traits<char>::eof()) return false;
  m_mark = static_cast<uint8_t>(flag);
  return in.good();
}

bool CPressureData::WritePoint(std::ostream& out) const {
  Put<uint8_t>(out, kMarker);
  Put<uint64_t>(out, 0x7FF8000000000000ull);
  Put<uint16_t>(out, kPointVersion);
  for (int c = 0; c < 3; ++c) Put(out, m_values[c]);
  Put(out, m_minutes);
  Put(out, static_cast<uint16_t>(m_ids.size()));
  for (uint16_t id : m_ids) Put(out, id);
  Put<uint8_t>(out, GetPointFlag());
  Put(out, m_stepStart);
  Put(out, m_stepPressure);
  Put(out, m_doseIncrement);
  Put(out, m_interval);
  return out.good();
}
