// The configuration of one part of a user-defined report; the report kinds derive their stored records.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/text/Str.h"

struct SUDRConfigBase {
  static constexpr uint32_t kDefaultTitleId = 3062;

  SUDRConfigBase() : title(CStr::CStrFromId(kDefaultTitleId)) {}
  virtual ~SUDRConfigBase() = default;
  SUDRConfigBase(const SUDRConfigBase&) = default;
  SUDRConfigBase& operator=(const SUDRConfigBase&) = default;

  // No script: the flag cleared, identifier 0.
  void ClearScript() {
    selected = 0;
    scriptId = 0;
  }

  int32_t selected = 0;
  int16_t includeOverlays = 0;
  uint32_t scriptId = 0;
  CStr title;
  uint8_t shownInteractively = 0;  // not stored
};

inline constexpr int kUDRPartCount = 5;
using UDRPartConfigs = std::array<std::shared_ptr<SUDRConfigBase>, kUDRPartCount>;
