/*
 * Turns the raw bytes of a unit's log item into text and sends that text where the item's flags
 * say. HandleKTRLogItem drives the path: the bytes are parsed into an SKTRLogItem, the item is
 * formatted, and the text goes to the log monitor. Parsing copies the values out, so the later
 * steps no longer touch the caller's bytes.
 */
#include "degas/unit/KTRLogItem.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <boost/format.hpp>

#include "degas/KTRLayouts.h"
#include "degas/unit/InstConfigQ41.h"
#include "foundation/text/Format.h"
#include "instrument/units/service/ScrLogMonitor.h"

namespace {
constexpr uint32_t kTextMessageBase = 8503;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool ParseKTRLogItem(const uint8_t* data, uint32_t size, SKTRLogItem& item) {
  if (data == nullptr || size < SKTRLogItem::kHeaderSize) return false;
  // The declared size may be below the header or beyond the bytes: the values end at both and at eight.
  const uint32_t length = std::min<uint32_t>(Get16(data), size);
  std::memcpy(&item.time, data + 4, 4);
  item.message = Get16(data + 8);
  item.flags = Get16(data + 10);
  item.kind = Get16(data + 12);
  // A size word of 24 with 40 bytes present gives (24 - 16) / 4 = 2 values; a size word below 16
  // gives none instead of wrapping round.
  const uint32_t count =
      std::min<uint32_t>(length > SKTRLogItem::kHeaderSize ? (length - SKTRLogItem::kHeaderSize) / 4 : 0,
                         static_cast<uint32_t>(SKTRLogItem::kMaxValues));
  item.values.assign(count, 0.0F);
  if (count > 0) std::memcpy(item.values.data(), data + SKTRLogItem::kHeaderSize, 4 * count);
  // Taken from the bytes present, not from the declared size. It shares its place with the first
  // float, so it means something only for kind 0 with message 0.
  item.builtIn = size >= SKTRLogItem::kHeaderSize + 2 ? Get16(data + SKTRLogItem::kHeaderSize) : 0;
  return true;
}

CStr FormatKTRLogItem(const SKTRLogItem& item, const CScrLogMonitor& monitor) {
  if (item.kind == 0 && item.message != 0) {
    // The parser lets at most eight values through, so the copy cannot overrun the array.
    std::array<double, SKTRLogItem::kMaxValues> v{};
    std::copy(item.values.begin(), item.values.end(), v.begin());
    const uint32_t id = kTextMessageBase + item.message;
    // The id comes from the unit: a text of the resource module that is no message format is shown as it is.
    try {
      return FormatId(id, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } catch (const boost::io::format_error&) {
      return CStr::CStrFromId(id);
    }
  }
  if (item.kind == 0) return monitor.BuiltInText(item.builtIn);
  if (item.kind == 1)
    return FormatUnitMessage(CInstConfigQ41::kUnitLogMessage + item.message, static_cast<int>(item.values.size()),
                             item.values.data(), nullptr);
  return CStr();
}

void HandleKTRLogItem(const uint8_t* data, uint32_t size, CScrLogMonitor& monitor, const CInstConfigBase* config,
                      const std::function<void(float)>& pendingValue) {
  SKTRLogItem item;
  if (config == nullptr || !config->IsDegasUnit() || !ParseKTRLogItem(data, size, item)) return;
  const CStr text = FormatKTRLogItem(item, monitor);
  if (item.kind == 1 && item.message == SKTRLogItem::kPendingValueMessage && !item.values.empty() && pendingValue)
    pendingValue(item.values[0]);
  if (item.flags & SKTRLogItem::kFlagShow) monitor.NotifyLogItem(text);
  if (item.flags & SKTRLogItem::kFlagInstrumentLog) monitor.LogSystemItem(item.time, text);
  const int64_t time = monitor.ItemTime(item.time);
  // Port n is bit n: flags 0x2005 reach the instrument log and the sample logs of ports 0 and 2.
  for (int port = 0; port < kKTRPortCount; ++port)
    if (item.flags & (1u << port)) monitor.AddToSampleLog(port, time, text);
}
