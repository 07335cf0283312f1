// The item filter of the shell-like dialog: which candidate files the view shows. The status and the
// writing application come from the file's own attributes (read without opening it as a document).
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"

class CFileSelector;

class CHVFileFilter {
 public:
  enum EAnswer : int { kShow = 0, kHide = 1, kFailed = -1 };

  CHVFileFilter(uint32_t statusMask, const CFileSelector& selector) : m_statusMask(statusMask), m_selector(selector) {}

  // kShow, kHide, or kFailed when an existing file cannot be read.
  int IncludeItem(const CFileSpec& item) const;
  // The status test alone (status 255 stands for a file without one).
  static bool IsStatusShown(uint32_t mask, int32_t status);

 private:
  uint32_t m_statusMask;
  const CFileSelector& m_selector;
};

// The filter is set in modes 3 to 9 and 12.
bool UsesItemFilter(int32_t mode);
