/*
 * Keeps bitmap files in memory in a map from path to bytes, with a use count for each entry. Enter
 * reads and checks a file only when its path has no entry yet. Each successful Enter must be
 * matched by one Release with the same path, and the last Release erases the entry, which ends the
 * pointers handed out for it. Other entries may come and go meanwhile, since a std::map does not
 * move its elements.
 */
#include "reports/render/images/BitmapCache.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace {

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::map<CStr, SCachedBitmap>& Cache() {
  static std::map<CStr, SCachedBitmap> cache;
  return cache;
}

bool ReadWholeFile(const CStr& path, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  const std::filesystem::path file(path.ToUtf8());
  // The size is asked first, so that a file over the limit is refused before memory is taken for
  // it.
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > NBitmapCache::kMaxFileSize) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank since the size was taken gives a short count, and one that grew still has a
  // byte to peek; both fail.
  return static_cast<size_t>(in.gcount()) == bytes.size() && in.peek() == std::char_traits<char>::eof();
}

}  // namespace

bool CheckBitmapFileBytes(const uint8_t* data, size_t size) {
  constexpr size_t kInfo = SCachedBitmap::kInfoOffset;
  if (!data || size < kInfo + 4 || data[0] != 'B' || data[1] != 'M') return false;
  const uint64_t infoSize = Le32(data + kInfo);
  const uint64_t bitsOffset = Le32(data + 10);
  // The sums are 64-bit and cannot wrap. With the header known to lie inside the data, the field
  // reads below stay in bounds.
  if (infoSize < 12 || kInfo + infoSize > size || bitsOffset < kInfo + infoSize || bitsOffset >= size) return false;

  int64_t width = 0;
  int64_t height = 0;
  uint32_t bitCount = 0;
  uint32_t compression = 0;
  if (infoSize == 12) {
    width = Le16(data + kInfo + 4);
    height = Le16(data + kInfo + 6);
    bitCount = Le16(data + kInfo + 10);
  } else if (infoSize >= 40) {
    width = static_cast<int32_t>(Le32(data + kInfo + 4));
    // The height is signed, and a negative one still counts its rows by its absolute value.
    height = static_cast<int32_t>(Le32(data + kInfo + 8));
    bitCount = Le16(data + kInfo + 14);
    compression = Le32(data + kInfo + 16);
  } else {
    return false;
  }
  if (width <= 0 || height == 0) return false;
  // Run-length and embedded formats carry their own length; the bits must only start inside the file.
  if (compression != 0 && compression != 3) return true;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return false;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 units, so 16
  // bytes.
  const uint64_t stride = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
  // Dividing the space left avoids a product of rows and stride that could overflow; the stride is
  // at least 4 here.
  return rows <= (size - bitsOffset) / stride;
}

namespace NBitmapCache {

const SCachedBitmap* Enter(const CStr& path) {
  auto& cache = Cache();
  auto it = cache.find(path);
  if (it != cache.end()) {
    ++it->second.uses;
    return &it->second;
  }
  SCachedBitmap entry;
  if (!ReadWholeFile(path, entry.file) || !CheckBitmapFileBytes(entry.file.data(), entry.file.size())) return nullptr;
  entry.bitsOffset = Le32(entry.file.data() + 10);
  entry.uses = 1;
  return &cache.emplace(path, std::move(entry)).first->second;
}

void Release(const CStr& path) {
  auto& cache = Cache();
  auto it = cache.find(path);
  if (it == cache.end()) return;
  if (--it->second.uses == 0) cache.erase(it);
}

size_t GetUseCount(const CStr& path) {
  auto it = Cache().find(path);
  return it == Cache().end() ? 0 : it->second.uses;
}

}  // namespace NBitmapCache
