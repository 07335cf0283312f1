// Remembers the size of an interactive editor's frame in the "private" section of the profile file,
// as the text "width height" under a key.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

class CContainer;

class CInteractiveSize {
 public:
  // Nothing is remembered without a container or with a blank key.
  CInteractiveSize(CContainer* container, const CFileSpec& profile, const CStr& key, int32_t defaultWidth,
                   int32_t defaultHeight);
  // Writes the last reported size when it differs from the stored one; a frame that never reported a
  // size leaves the stored one alone.
  virtual ~CInteractiveSize();
  CInteractiveSize(const CInteractiveSize&) = delete;
  CInteractiveSize& operator=(const CInteractiveSize&) = delete;

  // The stored size; the default for a blank, unreadable or non-positive entry.
  static std::pair<int32_t, int32_t> ReadStoredSize(const CFileSpec& profile, const CStr& key,
                                                    std::pair<int32_t, int32_t> defaultSize);
  void Reported(int32_t width, int32_t height);

 private:
  CContainer* m_container = nullptr;
  CFileSpec m_profile;
  CStr m_key;
  int32_t m_width = 0;
  int32_t m_height = 0;
  bool m_reported = false;
};
