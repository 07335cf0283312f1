// The process-wide cache of bitmap files shown by image items: each file read once, shared by path,
// kept while some item uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"

// Whether the bytes hold a whole Windows bitmap file: "BM", an information header that lies inside
// the file, and pixel bits, starting at the stored offset after that header, that the file holds.
bool CheckBitmapFileBytes(const uint8_t* data, size_t size);

struct SCachedBitmap {
  size_t uses = 0;
  std::vector<uint8_t> file;
  size_t bitsOffset = 0;

  const uint8_t* Info() const { return file.data() + kInfoOffset; }
  const uint8_t* Bits() const { return file.data() + bitsOffset; }
  size_t BitsSize() const { return file.size() - bitsOffset; }

  static constexpr size_t kInfoOffset = 14;
};

namespace NBitmapCache {

// Largest bitmap file read into the cache.
inline constexpr uint64_t kMaxFileSize = 256ull << 20;

// Raises the use count of the path's entry, or reads the file into a new entry with one use. Null (and
// no entry) when the file cannot be read or is not a whole bitmap.
const SCachedBitmap* Enter(const CStr& path);
// Lowers the use count; the entry is removed at 0.
void Release(const CStr& path);
// Uses of the path's entry; 0 when there is none.
size_t GetUseCount(const CStr& path);

}  // namespace NBitmapCache
