// The binary archive through which every record is read and written, and the counting sink that
// measures the size a record would have.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <type_traits>
#include <vector>

class CStr;
class CDataContainer;
class CDoubleArray;

// Bytes left between the read position and the end of the stream; empty when the stream cannot
// tell (not seekable). A stream that is not good has nothing left to read.
std::optional<uint64_t> StreamRemaining(std::istream& in);

template <size_t N>
using UnsignedOfSize =
    std::conditional_t<N == 1, uint8_t,
                       std::conditional_t<N == 2, uint16_t, std::conditional_t<N == 4, uint32_t, uint64_t>>>;

// The unsigned value of N little-endian bytes: one load where the machine holds values so.
template <size_t N>
UnsignedOfSize<N> LoadLittleEndian(const unsigned char* bytes) {
  using U = UnsignedOfSize<N>;
  U u = 0;
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(&u, bytes, sizeof(U));
  else
    for (size_t i = 0; i < N; ++i) u |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
  return u;
}

// Values that travel in their own width; a bool has its own 16-bit form.
template <typename T>
concept ArchiveScalar = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool>;

// A read-only stream buffer over bytes it does not own, seekable as a string stream is. An archive reading
// through one takes its values straight from the bytes, with no call per value.
class CMemoryBytes : public std::streambuf {
 public:
  CMemoryBytes(const char* data, size_t size) {
    char* begin = const_cast<char*>(data);
    setg(begin, begin, begin + size);
  }
  size_t Remaining() const { return static_cast<size_t>(egptr() - gptr()); }
  size_t Offset() const { return static_cast<size_t>(gptr() - eback()); }
  // To offset, or to the end when it lies behind it.
  void SetOffset(size_t offset) {
    const auto size = static_cast<size_t>(egptr() - eback());
    setg(eback(), eback() + (offset < size ? offset : size), egptr());
  }
  // n bytes into out when that many are left; nothing is taken otherwise.
  bool Take(void* out, size_t n) {
    if (Remaining() < n) return false;
    std::memcpy(out, gptr(), n);
    setg(eback(), gptr() + n, egptr());
    return true;
  }

 protected:
  pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios::openmode which) override;
  std::streamsize xsgetn(char* out, std::streamsize n) override;
};

// Holds one input stream (loading) or one output stream (storing); owns neither.
class CDataArchive {
 public:
  explicit CDataArchive(std::istream& in) : m_input(&in), m_memory(dynamic_cast<CMemoryBytes*>(in.rdbuf())) {}
  explicit CDataArchive(std::ostream& out) : m_output(&out) {}
  CDataArchive(const CDataArchive&) = delete;
  CDataArchive& operator=(const CDataArchive&) = delete;

  bool IsLoading() const { return m_input != nullptr; }
  bool IsStoring() const { return !IsLoading(); }
  bool IsGood() const { return m_input ? m_input->good() : m_output->good(); }
  bool IsLoadingAndGood() const { return IsLoading() && IsGood(); }
  // The held stream; asking for the other direction throws std::logic_error.
  std::istream& GetInput() const;
  std::ostream& GetOutput() const;
  void SetFail();

  // Reads or writes n raw bytes by direction.
  void Transfer(void* buffer, size_t n);

  // Integers, enumerations and floating-point values travel little-endian in their own width.
  template <ArchiveScalar T>
  void Transfer(T& value) {
    using U = UnsignedOfSize<sizeof(T)>;
    static_assert(sizeof(U) == sizeof(T));
    unsigned char bytes[sizeof(T)];
    if (IsLoading()) {
      if (!ReadExactly(bytes, sizeof(T))) return;
      value = Decode<T>(bytes);
    } else {
      U u = ToUnsigned<U>(value);
      for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(u >> (8 * i));
      GetOutput().write(reinterpret_cast<const char*>(bytes), sizeof(T));
    }
  }

  // Loading: count values of one type as Transfer(T&) reads each, in blocks of one read each.
  template <ArchiveScalar T>
  void ReadValues(T* values, size_t count) {
    constexpr size_t kBlock = 512;
    unsigned char bytes[kBlock * sizeof(T)];
    for (size_t done = 0; done < count;) {
      const size_t n = count - done < kBlock ? count - done : kBlock;
      if (!ReadExactly(bytes, n * sizeof(T))) return;
      for (size_t k = 0; k < n; ++k) values[done + k] = Decode<T>(bytes + k * sizeof(T));
      done += n;
    }
  }

  // Loading: count values appended to a vector that grows block by block as they arrive, so that a count from a
  // stream that cannot tell its length allocates no more than the bytes that came. False when the stream fails.
  template <ArchiveScalar T>
  bool AppendValues(std::vector<T>& values, size_t count) {
    constexpr size_t kBlock = 4096;
    const size_t start = values.size();
    for (size_t done = 0; done < count;) {
      const size_t n = count - done < kBlock ? count - done : kBlock;
      values.resize(start + done + n);
      ReadValues(values.data() + start + done, n);
      if (!IsGood()) return false;
      done += n;
    }
    return IsGood();
  }

  // A bool as a 16-bit value 0 or 1; any non-zero value reads as true.
  void TransferBool(bool& value);
  // A 32-bit count, then each bit as a 16-bit value 0 or 1.
  void TransferBits(std::vector<bool>& bits);
  // A text in its binary form.
  void Transfer(CStr& text);
  // A nested record with its own version byte.
  void Transfer(CDataContainer& record);
  // A counted array of doubles: a 32-bit count, then the values.
  void Transfer(CDoubleArray& values);

  // Loading: fails the stream and answers false when fewer than count * size bytes remain.
  // Call before allocating for a count read from the stream. Storing: always true.
  bool CheckCount(uint64_t count, uint64_t elementSize);

 private:
  // A good stream over bytes in memory gives them at once; every other case (a stream, too few bytes left, a
  // failed stream) takes the general read, which fails the stream as istream::read does.
  bool ReadExactly(void* buffer, size_t n) {
    if (m_memory && m_input->rdstate() == std::ios::goodbit && m_input->rdbuf() == m_memory &&
        m_memory->Take(buffer, n))
      return true;
    return ReadFromStream(buffer, n);
  }
  bool ReadFromStream(void* buffer, size_t n);
  // A value from its little-endian bytes.
  template <ArchiveScalar T>
  static T Decode(const unsigned char* bytes) {
    return FromUnsigned<T>(LoadLittleEndian<sizeof(T)>(bytes));
  }

  template <typename U, typename T>
  static U ToUnsigned(T value) {
    if constexpr (std::is_enum_v<T>) {
      return static_cast<U>(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
      return std::bit_cast<U>(value);
    } else {
      return static_cast<U>(value);
    }
  }
  template <typename T, typename U>
  static T FromUnsigned(U u) {
    if constexpr (std::is_enum_v<T>) {
      return static_cast<T>(static_cast<std::underlying_type_t<T>>(u));
    } else if constexpr (std::is_floating_point_v<T>) {
      return std::bit_cast<T>(u);
    } else {
      return static_cast<T>(u);
    }
  }

  std::istream* m_input = nullptr;
  std::ostream* m_output = nullptr;
  CMemoryBytes* m_memory = nullptr;  // the input's buffer, when it holds the bytes in memory
};

// Name used by callers elsewhere.
using CStreamArchive = CDataArchive;

// An output device that discards what it is given and counts the bytes.
class CCountSink : public std::streambuf {
 public:
  uint64_t GetCount() const { return m_count; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++m_count;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char_type*, std::streamsize n) override {
    m_count += static_cast<uint64_t>(n);
    return n;
  }

 private:
  uint64_t m_count = 0;
};
