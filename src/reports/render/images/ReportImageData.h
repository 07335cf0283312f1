// A picture on a report page named by its file: a Windows bitmap, shown from the bitmap cache, or any
// other picture, played by the image window.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "reports/render/model/ReportDataItemBase.h"

struct SCachedBitmap;

class CReportImageData : public CReportDataItemBase {
 public:
  enum EKind : int32_t { kNone = 0, kBitmap = 2, kMetafile = 3 };

  CReportImageData() = default;
  ~CReportImageData() override;

  // Names the file and finds its kind: bitmap for a whole bitmap file, metafile for a file that does not
  // start with "BM". False (kind none) when the file cannot be read or is a damaged bitmap.
  bool LoadFile(const CStr& path);

  bool IsBitmap() const { return m_kind == kBitmap; }
  bool IsMetafile() const { return m_kind == kMetafile; }
  EKind GetKind() const { return m_kind; }
  const CStr& GetPath() const { return m_path; }
  const CStr& GetFileName() const { return m_path; }

  // Bitmaps only (else null): the pixel bits and the bitmap information of the cached file. The first
  // call enters the file in the cache; a file that has become unreadable turns the item to kind none.
  const uint8_t* GetBitmapBits();
  const uint8_t* GetBitmapInfo();
  size_t GetBitmapBitsSize();

 private:
  const SCachedBitmap* Cached();
  void ReleaseCache();

  EKind m_kind = kNone;
  CStr m_path;
  const SCachedBitmap* m_cached = nullptr;
};
