/*
 * Looks up paper sizes in a fixed table by paper code and scales them to device pixels. The search
 * takes the first row with the code, and both pixel overloads go through the same lookup, so they
 * share its fallback.
 */
#include "reports/render/style/PaperSize.h"

namespace {

struct SPaperEntry {
  int code;
  SPaperSize size;
};

// Metric papers are their millimetres cut to hundredths of an inch: ISO 216 A3 (8), A4 (9, 10) and
// A5 (11), B4 of 250 by 354 mm (12), JIS B5 (13).
constexpr SPaperEntry kPapers[] = {
    {3, {1100, 1700}},  {17, {1100, 1700}}, {4, {1700, 1100}},  {5, {850, 1400}},   {6, {550, 850}},
    {7, {725, 1050}},   {8, {1169, 1653}},  {9, {826, 1169}},   {10, {826, 1169}},  {11, {582, 826}},
    {12, {984, 1393}},  {13, {716, 1011}},  {14, {850, 1300}},  {41, {850, 1300}},  {15, {846, 1082}},
    {16, {1000, 1400}}, {24, {1700, 2200}}, {25, {2200, 3400}}, {26, {3400, 4400}}, {39, {1487, 1100}},
    {40, {850, 1200}},
};

}  // namespace

SPaperSize GetPaperSize(int paperCode) {
  for (const SPaperEntry& entry : kPapers)
    if (entry.code == paperCode) return entry.size;
  // The fallback comes from the member defaults of SPaperSize; changing those changes the size of
  // every code without a row.
  return SPaperSize{};
}

SPaperSize GetPaperPixelSize(int paperCode, int ppiX, int ppiY) {
  const SPaperSize size = GetPaperSize(paperCode);
  // Adding 50 rounds to the nearest pixel: 826 at 96 pixels per inch is 79296, plus 50 over 100
  // gives 793. The product is formed in 64 bits so that it can't overflow.
  return {static_cast<int32_t>((static_cast<int64_t>(size.width) * ppiX + 50) / 100),
          static_cast<int32_t>((static_cast<int64_t>(size.height) * ppiY + 50) / 100)};
}

SPaperSize GetPaperPixelSize(int paperCode, const platform::win::DeviceContext& dc) {
  return GetPaperPixelSize(paperCode, dc.GetDpiX(), dc.GetDpiY());
}
