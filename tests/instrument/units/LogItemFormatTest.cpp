// The analyzer's log items: values bounded by the length and by the bytes received.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/units/LogItemFormat.h"

namespace logitem_test {

std::vector<uint8_t> Item(uint16_t length, uint16_t message, uint16_t flags, uint16_t cls, std::vector<float> values) {
  std::vector<uint8_t> b(16 + 4 * values.size());
  NAnalyzer::Put16(b.data(), length);
  NAnalyzer::Put32(b.data() + 4, 1500);
  NAnalyzer::Put16(b.data() + 8, message);
  NAnalyzer::Put16(b.data() + 10, flags);
  NAnalyzer::Put16(b.data() + 12, cls);
  for (size_t i = 0; i < values.size(); ++i) NAnalyzer::PutF32(b.data() + 16 + 4 * i, values[i]);
  return b;
}

TEST(LogItem, ValuesAreBoundedByLengthAndBytes) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t size;  // bytes given (0: all)
    bool parsed;
    size_t values;
  } cases[] = {
      {"three values", Item(28, 1, 0x13, 0, {1, 2, 3}), 0, true, 3},
      {"length below the header", Item(4, 1, 0, 0, {1, 2}), 0, true, 0},
      {"length past the bytes", Item(400, 1, 0, 0, {1, 2}), 0, true, 2},
      {"bytes cut in a value", Item(24, 1, 0, 0, {1, 2}), 22, true, 1},
      {"shorter than the header", Item(16, 1, 0, 0, {}), 15, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bytes in a buffer of exactly their size, so that a read past them shows under the sanitizer.
    const uint32_t size = c.size != 0 ? c.size : static_cast<uint32_t>(c.bytes.size());
    auto held = std::make_unique<uint8_t[]>(size);
    std::memcpy(held.get(), c.bytes.data(), size);
    SLogItem item;
    EXPECT_EQ(c.parsed, ParseLogItem(held.get(), size, item));
    if (!c.parsed) continue;
    EXPECT_EQ(c.values, item.values.size());
    EXPECT_EQ(1500u, item.timeOffsetMs);
  }
  SLogItem item;
  ASSERT_TRUE(ParseLogItem(Item(28, 1, 0x13, 0, {1, 2, 3}).data(), 28, item));
  EXPECT_EQ(0x13, item.flags);
  EXPECT_EQ((std::vector<float>{1, 2, 3}), item.values);
  // Message 0 of class 0 and another class: empty.
  item.message = 0;
  EXPECT_TRUE(FormatLogItem(item).IsEmpty());
  item.itemClass = 7;
  item.message = 1;
  EXPECT_TRUE(FormatLogItem(item).IsEmpty());
}

}  // namespace logitem_test
