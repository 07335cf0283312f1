// The arrangement of an interactive report editor: four quadrant slots split by shares of the client
// size, the right column kept at least a minimum width, and the shift of the editor's own controls.
#pragma once

#include <cstdint>

#include "platform/win/WindowTypes.h"

struct SInteractiveLayout {
  double widthShare = 0.5;
  double heightShare = 0.5;
  int32_t minRightWidth = 0;
  int32_t mode = 1;
};

struct SInteractiveArrangement {
  int32_t width = 0;  // of the arrangement
  int32_t height = 0;
  int32_t splitX = 0;
  int32_t splitY = 0;
  int32_t dx = 0;  // shift of the editor's own controls
  int32_t dy = 0;
};

// The arrangement for the available size, the editor's form size and its controls' current offset.
SInteractiveArrangement ArrangeInteractive(const SInteractiveLayout& layout, int32_t width, int32_t height,
                                           int32_t formWidth, int32_t formHeight, platform::win::Point controlOffset);
// The rectangle of slot 0 (top left) to 3 (bottom right) at the scroll position; empty for another slot.
platform::win::Rect GetSlotRect(int slot, const SInteractiveArrangement& arrangement, platform::win::Point scroll);
