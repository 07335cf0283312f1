#include "conditions/pressure/PressureData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <type_traits>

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
// a longer record (many ids) continues on the heap.
class CReplayReader {
 public:
  explicit CReplayReader(std::istream& in) : m_in(in) {}

  bool Bytes(void* out, size_t n) {
    auto* dest = static_cast<unsigned char*>(out);
    const size_t replayed = std::min(n, m_size - m_pos);
    if (replayed > 0) {
      std::memcpy(dest, Data() + m_pos, replayed);
      m_pos += replayed;
      dest += replayed;
      n -= replayed;
    }
    if (n == 0) return true;
    unsigned char* room = Room(n);
    // Straight from the buffer, as istream::read takes it without its sentry: a point is some twenty reads.
    std::streamsize taken = 0;
    if (m_in.good()) {
      taken = m_in.rdbuf()->sgetn(reinterpret_cast<char*>(room), std::streamsize(n));
      if (taken < std::streamsize(n)) m_in.setstate(std::ios::eofbit | std::ios::failbit);
    } else {
      m_in.setstate(std::ios::failbit);
    }
    const auto got = static_cast<size_t>(taken);
    std::memcpy(dest, room, got);
    m_size += got;
    m_pos = m_size;
    return got == n;
  }
  template <typename T>
  bool Value(T& value) {
    unsigned char bytes[sizeof(T)] = {};
    if (!Bytes(bytes, sizeof(T))) return false;
    using U = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
    if constexpr (sizeof(T) == 1) {
      value = static_cast<T>(bytes[0]);
    } else {
      U u = 0;
      for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
      value = std::bit_cast<T>(u);
    }
    return true;
  }
  bool Skip(size_t n) {
    unsigned char byte = 0;
    for (size_t i = 0; i < n; ++i)
      if (!Bytes(&byte, 1)) return false;
    return true;
  }
  void Rewind() { m_pos = 0; }

 private:
  static constexpr size_t kInlineBytes = 160;

  unsigned char* Data() { return m_heap.empty() ? m_inline : m_heap.data(); }
  // Room for n more bytes behind the kept ones.
  unsigned char* Room(size_t n) {
    if (m_heap.empty() && m_size + n <= kInlineBytes) return m_inline + m_size;
    if (m_heap.empty()) m_heap.assign(m_inline, m_inline + m_size);
    m_heap.resize(m_size + n);
    return m_heap.data() + m_size;
  }

  std::istream& m_in;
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

// Reads count ids, keeping the first 31 and dropping the rest.
static bool ReadIds(CReplayReader& reader, size_t count, std::vector<uint16_t>& ids) {
  ids.clear();
  ids.reserve(std::min(count, CPressureData::kMaxIds));
  for (size_t i = 0; i < count; ++i) {
    uint16_t id = 0;
    if (!reader.Value(id)) return false;
    if (ids.size() < CPressureData::kMaxIds) ids.push_back(id);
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
  auto readColumns = [&] {
    return reader.Value(m_values[0]) && reader.Value(m_values[1]) && reader.Value(m_values[2]);
  };
  if (next == kMarker) {
    uint8_t marker = 0;
    double probe = 0.0;
    uint16_t version = 0;
    if (!reader.Value(marker) || !reader.Value(probe) || !reader.Value(version)) return fail();
    if (std::isnan(probe) && version >= 2) {
      uint16_t count = 0;
      if (!readColumns() || !reader.Value(m_minutes)) return fail();
      if (version < 4 && !reader.Skip(1)) return fail();
      if (!reader.Value(count) || !ReadIds(reader, count, m_ids) || !reader.Value(byte)) return fail();
      m_mark = byte;
      if (version >= 5 && !reader.Value(m_stepStart)) return fail();
      if (version >= 3 && !(reader.Value(m_stepPressure) && reader.Value(m_doseIncrement) && reader.Value(m_interval)))
        return fail();
      return in.good();
    }
    reader.Rewind();
    if (!reader.Value(marker) || !reader.Value(version)) return fail();
    if (marker == kMarker && version == 1) {
      if (!readColumns()) return fail();
      if (Plausible(m_values[0]) && Plausible(m_values[1]) && Plausible(m_values[2])) {
        uint16_t count = 0;
        if (!reader.Value(m_minutes) || !reader.Skip(1) || !reader.Value(count) || !ReadIds(reader, count, m_ids) ||
            !reader.Value(byte))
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
  if (!readColumns() || !reader.Value(m_minutes) || !reader.Value(count) || !reader.Skip(1) ||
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
