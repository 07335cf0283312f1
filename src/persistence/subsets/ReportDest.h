// The report destination record: where a report goes (preview, printer or file) and its export file. The
// file selector, the sample documents and the report framework pass it on; the report framework adds the
// destinations and their dialogs.
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"

class CReportDest {
 public:
  CReportDest() = default;
  CReportDest(const CReportDest& other) { Assign(other); }
  CReportDest& operator=(const CReportDest& other) {
    Assign(other);
    return *this;
  }
  virtual ~CReportDest() = default;

  // Copies destination kind, file type, flags and export file spec.
  void Assign(const CReportDest& other) {
    m_kind = other.m_kind;
    m_fileType = other.m_fileType;
    m_flags = other.m_flags;
    m_fileSpec = other.m_fileSpec;
  }
  void SetFileSpec(const CStr& path) { m_fileSpec.SetPath(path); }
  const CFileSpec& GetFileSpec() const { return m_fileSpec; }
  CFileSpec& GetFileSpec() { return m_fileSpec; }

  int32_t GetKind() const { return m_kind; }
  void SetKind(int32_t kind) { m_kind = kind; }
  int32_t GetFileType() const { return m_fileType; }
  void SetFileType(int32_t type) { m_fileType = type; }
  uint32_t GetFlags() const { return m_flags; }
  void SetFlags(uint32_t flags) { m_flags = flags; }

 private:
  int32_t m_kind = 0;
  int32_t m_fileType = 0;
  uint32_t m_flags = 0;
  CFileSpec m_fileSpec;
};

// The preview destination: the report is shown on screen.
class CPreviewDest : public CReportDest {
 public:
  enum : int32_t { kPreviewKind = 0 };
  CPreviewDest() { SetKind(kPreviewKind); }
};
