// The paper sizes of the print layout, by the printer's paper code.
#pragma once

#include <cstdint>

#include "platform/win/paint/DeviceContext.h"

struct SPaperSize {
  int32_t width = 850;  // hundredths of an inch
  int32_t height = 1100;
  friend bool operator==(const SPaperSize&, const SPaperSize&) = default;
};

// The size of the paper code; 8.5 by 11 inches for a code not in the table.
SPaperSize GetPaperSize(int paperCode);
// The page in device pixels: (hundredths * pixels per inch + 50) / 100 on each axis.
SPaperSize GetPaperPixelSize(int paperCode, int ppiX, int ppiY);
SPaperSize GetPaperPixelSize(int paperCode, const platform::win::DeviceContext& dc);
