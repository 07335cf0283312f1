/*
 * Tells a bitmap from other pictures by the first two bytes of the file and holds one use of the
 * bitmap cache for as long as the item shows that bitmap.
 */
#include "reports/render/images/ReportImageData.h"

#include <filesystem>
#include <fstream>

#include "reports/render/images/BitmapCache.h"

CReportImageData::~CReportImageData() { ReleaseCache(); }

// A non-null m_cached stands for one use held under m_path. Clearing it keeps a second call from
// giving back a use that the item no longer holds.
void CReportImageData::ReleaseCache() {
  if (m_cached) NBitmapCache::Release(m_path);
  m_cached = nullptr;
}

bool CReportImageData::LoadFile(const CStr& path) {
  // Must come before m_path changes, because the use is given back under the old path.
  ReleaseCache();
  m_path = path;
  m_kind = kNone;
  std::ifstream in(std::filesystem::path(path.ToUtf8()), std::ios::binary);
  if (!in) return false;
  char magic[2] = {0, 0};
  in.read(magic, 2);
  // A file shorter than two bytes also counts as a metafile.
  if (in.gcount() < 2 || magic[0] != 'B' || magic[1] != 'M') {
    m_kind = kMetafile;
    return true;
  }
  // A bitmap enters the cache now, so that a damaged one is refused before anything draws it.
  m_cached = NBitmapCache::Enter(path);
  if (!m_cached) return false;
  m_kind = kBitmap;
  return true;
}

const SCachedBitmap* CReportImageData::Cached() {
  if (m_kind != kBitmap) return nullptr;
  if (!m_cached) {
    m_cached = NBitmapCache::Enter(m_path);
    if (!m_cached) m_kind = kNone;
  }
  return m_cached;
}

const uint8_t* CReportImageData::GetBitmapBits() {
  const SCachedBitmap* entry = Cached();
  return entry ? entry->Bits() : nullptr;
}

const uint8_t* CReportImageData::GetBitmapInfo() {
  const SCachedBitmap* entry = Cached();
  return entry ? entry->Info() : nullptr;
}

size_t CReportImageData::GetBitmapBitsSize() {
  const SCachedBitmap* entry = Cached();
  return entry ? entry->BitsSize() : 0;
}
