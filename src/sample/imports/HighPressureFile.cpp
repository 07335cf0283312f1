/*
 * Parses the fixed layout of a high-pressure data file from a copy in memory. ReadHighPressureFile
 * loads the bytes, then one cursor moves forward through the header and the port records up to the
 * wanted one, so the width and order of each read and skip matter. The cursor remembers a failure,
 * which lets a run of reads be checked once at its end. A failing call can leave the contents
 * partly filled; after result 5 the version is set.
 */
#include "sample/imports/HighPressureFile.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace NZerith {

namespace {

// Largest file read whole.
constexpr std::streamsize kMaxFileSize = 256LL * 1024 * 1024;
constexpr double kCelsiusOffset = 273.15;

// A cursor over the file's bytes; every read past the end fails it.
class CCursor {
 public:
  explicit CCursor(const std::vector<char>& bytes) : m_bytes(bytes) {}
  bool IsGood() const { return m_good; }
  size_t Left() const { return m_good ? m_bytes.size() - m_at : 0; }
  // Compares with the bytes left before moving, so the position never passes the end and Left()
  // cannot wrap around. A failure is permanent.
  bool Skip(size_t n) {
    if (!m_good || n > Left()) return m_good = false;
    m_at += n;
    return true;
  }
  // Consumes the full width but keeps only the characters before the first NUL: "12:30" in a
  // 10-byte field gives 5 characters and moves 10 bytes. A field without a NUL is kept whole.
  std::string Text(size_t width) {
    const size_t start = m_at;
    if (!Skip(width)) return {};
    const char* begin = m_bytes.data() + start;
    return std::string(begin, strnlen(begin, width));
  }
  template <typename T>
  T Value() {
    T value{};
    const size_t start = m_at;
    // Fields may be unaligned, hence the memcpy. A failed read answers zero.
    if (Skip(sizeof(T))) std::memcpy(&value, m_bytes.data() + start, sizeof(T));
    return value;
  }

 private:
  // Held by reference, so the byte vector must outlive the cursor.
  const std::vector<char>& m_bytes;
  size_t m_at = 0;
  bool m_good = true;
};

SPointRecord ReadPointRecord(CCursor& in, int32_t version) {
  SPointRecord point;
  in.Skip(4);
  for (double& d : point.m_d) d = in.Value<double>();
  if (version >= 7)
    for (double& e : point.m_e) e = in.Value<double>();
  // Element 3 alone decides for the whole point: 25 is taken as Celsius and becomes 298.15, with
  // the other temperatures shifted too, while 298.15 leaves them all as read.
  if (point.m_d[3] < kCelsiusOffset) {
    for (int i : {3, 5, 7, 9, 11}) point.m_d[i] += kCelsiusOffset;
    if (version >= 7) point.m_e[3] += kCelsiusOffset;
  }
  return point;
}

// The reads and skips add up to the 762 bytes of kPortRecordSize; a changed width would misplace
// all that follows.
SPortRecord ReadPortRecord(CCursor& in) {
  SPortRecord port;
  port.m_temperature = in.Value<int16_t>() + kCelsiusOffset;
  in.Skip(8 + 12 + 400 + 8);
  port.m_time = in.Text(10);
  port.m_gasName = in.Text(40);
  port.m_flag = in.Value<uint8_t>() != 0;
  in.Skip(1 + 204);
  port.m_secondTemperature = in.Value<int16_t>() + kCelsiusOffset;
  in.Skip(6 + 4 + 4);
  for (float& value : port.m_blockValues) {
    value = in.Value<float>();
    in.Skip(12);
  }
  port.m_va = in.Value<float>();
  port.m_vb = in.Value<float>();
  in.Skip(8 + 12);
  return port;
}

}  // namespace

int32_t ReadHighPressureFile(const CFileSpec& file, uint16_t portIndex, SFileContents& contents) {
  if (!file.FileExists()) return 1;
  std::ifstream stream(file.GetFullPath().ToUtf8(), std::ios::binary);
  if (!stream) return 2;
  stream.seekg(0, std::ios::end);
  const std::streamsize size = stream.tellg();
  if (size < 0 || size > kMaxFileSize) return 2;
  stream.seekg(0);
  std::vector<char> bytes(static_cast<size_t>(size));
  if (!stream.read(bytes.data(), size)) return 2;

  CCursor in(bytes);
  in.Skip(2);
  contents.m_headerText[0] = in.Text(32);
  contents.m_headerText[1] = in.Text(32);
  const std::string versionText = in.Text(10);
  contents.m_dateText = in.Text(12);
  in.Skip(16 + 4 + 4 + 4 + 12 + 238);
  if (!in.IsGood()) return 2;
  // Only the first character counts: "5.02" gives 5, and an empty text gives 0, which is refused
  // as too old.
  const int digit = versionText.empty() ? 0 : versionText[0] - '0';
  contents.m_version = digit < 0 ? 0 : digit;
  if (contents.m_version <= 4) return 5;

  contents.m_referenceVolume = contents.m_version >= 6 ? 3.5 : 7.0;
  for (std::string& text : contents.m_blockTexts) text = in.Text(32);
  contents.m_factor = in.Value<float>();
  in.Skip(3 * (4 * 32 + 4));
  const size_t labels = contents.m_version >= 7 ? 19 : 15;
  in.Skip(labels * (12 + 8));
  const uint16_t ports = in.Value<uint16_t>();
  if (!in.IsGood()) return 2;
  contents.m_portCount = ports < 1 ? 1 : ports;
  if (portIndex >= contents.m_portCount) return 2;

  // 108 bytes up to version 6, 140 from version 7.
  const size_t recordSize = 4 + 13 * 8 + (contents.m_version >= 7 ? 4 * 8 : 0);
  // Earlier ports must be walked too, because their length depends on their own point counts.
  for (uint16_t port = 0; port <= portIndex; ++port) {
    SPortRecord record = ReadPortRecord(in);
    const uint32_t count = in.Value<uint32_t>();
    // Dividing avoids an overflowing product: with 432 bytes per point, 1000 bytes left allow a
    // count of 2 at most.
    if (!in.IsGood() || count > in.Left() / (4 * recordSize)) return 2;
    for (uint32_t i = 0; i < count; ++i) {
      SPointRecord point = ReadPointRecord(in, contents.m_version);
      in.Skip(3 * recordSize);
      if (port == portIndex) record.m_points.push_back(point);
    }
    if (!in.IsGood()) return 2;
    if (port == portIndex) contents.m_port = std::move(record);
  }
  return 6;
}

}  // namespace NZerith
