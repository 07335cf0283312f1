/*
 * Shares loaded pictures between users through one list of entries searched by path. Acquire loads
 * a file or counts one more use, Find gives access to the picture, and Release counts down and
 * drops the entry at zero, so an Acquire needs one matching Release.
 */
#include "reports/render/itemwin/PictureCache.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

#include "platform/picture/Picture.h"
#include "reports/render/images/BitmapCache.h"

using platform::picture::Picture;

namespace {

struct SEntry {
  CStr path;
  uint16_t uses = 0;
  std::optional<Picture> picture;
};

std::vector<SEntry>& Entries() {
  static std::vector<SEntry> entries;
  return entries;
}

std::vector<SEntry>::iterator FindEntry(const CStr& path) {
  return std::find_if(Entries().begin(), Entries().end(), [&](const SEntry& e) { return e.path.IsEqual(path); });
}

std::optional<Picture> OpenPicture(const CStr& path) {
  std::error_code ec;
  const std::filesystem::path file(path.ToUtf8());
  const uintmax_t size = std::filesystem::file_size(file, ec);
  // The size is checked before the buffer is allocated, so a file over the limit is not read into
  // memory.
  if (ec || size == 0 || size > NBitmapCache::kMaxFileSize) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<size_t>(in.gcount()) != bytes.size()) return std::nullopt;
  // A bitmap is played only when its rows lie inside the file.
  if (bytes[0] == 'B' && bytes[1] == 'M' && !CheckBitmapFileBytes(bytes.data(), bytes.size())) return std::nullopt;
  return platform::picture::LoadPicture(bytes.data(), bytes.size());
}

}  // namespace

namespace NPictureCache {

void Acquire(const CStr& path) {
  auto it = FindEntry(path);
  if (it != Entries().end()) {
    if (it->uses < std::numeric_limits<uint16_t>::max()) ++it->uses;
    return;
  }
  // A failed load is stored as well, so the file is not tried again until the entry has been
  // released.
  Entries().push_back(SEntry{path, 1, OpenPicture(path)});
}

const Picture* Find(const CStr& path) {
  auto it = FindEntry(path);
  // The pointer leads into the vector: an Acquire that adds an entry or a Release that erases one
  // can invalidate it.
  return it != Entries().end() && it->picture ? &*it->picture : nullptr;
}

void Release(const CStr& path) {
  auto it = FindEntry(path);
  if (it == Entries().end()) return;
  if (--it->uses == 0) Entries().erase(it);
}

size_t GetUseCount(const CStr& path) {
  auto it = FindEntry(path);
  return it != Entries().end() ? it->uses : 0;
}

}  // namespace NPictureCache
