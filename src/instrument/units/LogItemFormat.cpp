/*
 * Turns the raw bytes of an analyzer log item into an SLogItem, and that item into display text.
 * ParseLogItem fills the item; FormatLogItem then picks a text by class and message number and
 * puts in the values. Neither keeps state between calls.
 */
#include "instrument/units/LogItemFormat.h"

#include <algorithm>
#include <array>

#include "foundation/text/Format.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"

namespace {
constexpr uint32_t kClass0Base = 30365;
constexpr uint32_t kClass1Base = 30249;
constexpr size_t kFormatValues = 9;
}  // namespace

bool ParseLogItem(const uint8_t* data, uint32_t size, SLogItem& item) {
  if (data == nullptr || size < SLogItem::kHeaderSize) return false;
  // The smaller of the stated length and the received size bounds the value reads: a stated 28
  // with 24 bytes received gives (24 - 16) / 4 = 2 values.
  const uint32_t length = std::min<uint32_t>(NAnalyzer::Get16(data), size);
  item.timeOffsetMs = NAnalyzer::Get32(data + 4);
  item.message = NAnalyzer::Get16(data + 8);
  item.flags = NAnalyzer::Get16(data + 10);
  item.itemClass = NAnalyzer::Get16(data + 12);
  item.values.clear();
  // A length below the header has no values.
  const uint32_t count = length > SLogItem::kHeaderSize ? (length - SLogItem::kHeaderSize) / 4 : 0;
  for (uint32_t i = 0; i < count; ++i) item.values.push_back(NAnalyzer::GetF32(data + SLogItem::kHeaderSize + 4 * i));
  return true;
}

CStr FormatLogItem(const SLogItem& item) {
  if (item.itemClass == 0 && item.message != 0) {
    // Zero-filled because the text is always given nine values; values after the ninth are
    // dropped.
    std::array<double, kFormatValues> v{};
    for (size_t i = 0; i < std::min(item.values.size(), kFormatValues); ++i) v[i] = item.values[i];
    return FormatId(kClass0Base + item.message, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  }
  if (item.itemClass == 1)
    return CInstConfigK614::FormatStatusText(kClass1Base + item.message, static_cast<int>(item.values.size()),
                                             item.values.data());
  return CStr();
}
