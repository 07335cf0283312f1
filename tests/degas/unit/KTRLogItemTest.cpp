// The degas unit's log items: values bounded by the declared size, by the bytes and by eight; texts by kind
// and id; routing by the flags (ports 1 to 6, the user, the instrument log); the pending value of message 13.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/KTRLogItem.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "instrument/model/InstLogConfig.h"
#include "instrument/units/service/ScrLogMonitor.h"
#include "platform/os/Clock.h"

namespace ktrlogitem_test {

std::vector<uint8_t> Item(uint16_t size, uint16_t id, uint16_t flags, uint16_t kind, std::vector<float> values) {
  std::vector<uint8_t> b(16 + 4 * values.size());
  auto put16 = [&b](size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(0, size);
  put16(8, id);
  put16(10, flags);
  put16(12, kind);
  if (!values.empty()) std::memcpy(b.data() + 16, values.data(), 4 * values.size());
  return b;
}

TEST(KTRLogItem, ValuesBoundedBySizeBytesAndEight) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t given;  // 0: all
    bool parsed;
    size_t values;
  } cases[] = {
      {"three values", Item(28, 5, 0, 0, {1, 2, 3}), 0, true, 3},
      // (size - 16) / 4 of an unsigned size below 16 would wrap to a huge count.
      {"size below the header", Item(6, 5, 0, 0, {1, 2}), 0, true, 0},
      {"size past the bytes", Item(0xFFFF, 5, 0, 0, {1, 2}), 0, true, 2},
      {"ten values", Item(56, 5, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 0, true, 8},
      {"cut in a value", Item(24, 5, 0, 0, {1, 2}), 22, true, 1},
      {"shorter than the header", Item(16, 5, 0, 0, {}), 15, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t size = c.given != 0 ? c.given : static_cast<uint32_t>(c.bytes.size());
    auto held = std::make_unique<uint8_t[]>(size);  // exactly the bytes: a read past them shows under ASan
    std::memcpy(held.get(), c.bytes.data(), size);
    SKTRLogItem item;
    EXPECT_EQ(c.parsed, ParseKTRLogItem(held.get(), size, item));
    if (c.parsed) {
      EXPECT_EQ(c.values, item.values.size());
    }
  }
}

struct SPortLog : CScrPortLog {
  std::vector<std::string> entries;
  void AddLogEntry(int64_t, const CStr& text) override { entries.push_back(text.ToUtf8()); }
};

TEST(KTRLogItem, TextsAndRouting) {
  testsupport::TempFolder folder("ktrlogitem");
  std::ofstream(folder.Path() / "aldrane.ini") << "[Kestrova 1]\nSerial=K77\n[Unit 1]\nSerial=SN1\n";
  std::filesystem::create_directories(folder.Path() / "Hardware");
  testsupport::CTestDefaults defaults(folder.Path() / "aldrane.ini");
  RegisterKTRMessages();
  ResetUserMessagesForTest();
  auto config = std::make_shared<CInstConfigQ41>(1);
  CScrLogMonitor monitor(config, CreateInstrumentLog(config));
  monitor.SetTextTable({{9, CStr(u"nine")}});
  std::vector<float> pending;
  auto handle = [&](const std::vector<uint8_t>& bytes, const CInstConfigBase* as) {
    HandleKTRLogItem(bytes.data(), static_cast<uint32_t>(bytes.size()), monitor, as,
                     [&pending](float v) { pending.push_back(v); });
  };
  std::vector<std::shared_ptr<SPortLog>> ports;
  for (int p = 0; p < 6; ++p) {
    ports.push_back(std::make_shared<SPortLog>());
    monitor.RegisterPortLog(p, ports.back());
  }
  // Kind 0, id 5, three values: string 8508 with them and five zeros, to ports 1 and 6.
  handle(Item(28, 5, 0x21, 0, {1.5F, 2, 3}), config.get());
  ASSERT_EQ(1u, ports[0]->entries.size());
  EXPECT_EQ("Script message 5: 1.5 2 3 0 0 0 0 0", ports[0]->entries[0]);
  EXPECT_EQ(ports[0]->entries, ports[5]->entries);
  EXPECT_TRUE(ports[1]->entries.empty());
  // Kind 0, id 0: the built-in text of the number after the header, shown to the user.
  const size_t before = GetQueuedMessages().size();
  handle(Item(20, 0, 0x1000, 0, {0}), config.get());
  auto builtIn = Item(20, 0, 0x1004, 0, {0});
  builtIn[16] = 9;
  handle(builtIn, config.get());
  ASSERT_EQ(before + 2, GetQueuedMessages().size());
  EXPECT_EQ("Kestrova 1 (K77): nine", GetQueuedMessages().back().text.ToUtf8());
  EXPECT_EQ("nine", ports[2]->entries.back());
  // Kind 1, message 13: the unit message, its first value the pending value.
  handle(Item(20, 13, 0x02, 1, {4.0F}), config.get());
  EXPECT_EQ(std::vector<float>{4.0F}, pending);
  // 4 mmHg in the user's pressure unit.
  EXPECT_EQ("Unit value 0.533 kPa", ports[1]->entries.back());
  // An id whose text is no message format (a unit's id picks any text): the text as it is.
  handle(Item(20, 1511, 0x02, 0, {1.0F}), config.get());
  EXPECT_EQ(CStr::CStrFromId(8503 + 1511).ToUtf8(), ports[1]->entries.back());
  // Another unit kind's configuration: ignored.
  auto analyzer = std::make_shared<CInstConfigK614>(1);
  handle(Item(20, 13, 0x02, 1, {4.0F}), analyzer.get());
  EXPECT_EQ(1u, pending.size());
  EXPECT_EQ(2u, ports[1]->entries.size());
  ResetUserMessagesForTest();
}

// A port's log entry carries the item's time (its offset after the monitor's start), not the time it arrived.
TEST(KTRLogItem, PortEntriesTakeTheItemsTime) {
  testsupport::TempFolder folder("ktrlogitem");
  std::ofstream(folder.Path() / "aldrane.ini") << "[Kestrova 1]\nSerial=K77\n";
  std::filesystem::create_directories(folder.Path() / "Hardware");
  testsupport::CTestDefaults defaults(folder.Path() / "aldrane.ini");
  RegisterKTRMessages();
  platform::clock::FakeClock clock(0, 1767343800);
  auto config = std::make_shared<CInstConfigQ41>(1);
  CScrLogMonitor monitor(config, nullptr);
  monitor.Start(nullptr);
  clock.SetWallTime(1767343800 + 600);
  struct STimedLog : CScrPortLog {
    std::vector<int64_t> times;
    void AddLogEntry(int64_t time, const CStr&) override { times.push_back(time); }
  };
  auto port = std::make_shared<STimedLog>();
  monitor.RegisterPortLog(2, port);
  auto item = Item(20, 5, 0x04, 0, {1});
  const uint32_t offsetMs = 42500;
  std::memcpy(item.data() + 4, &offsetMs, 4);
  HandleKTRLogItem(item.data(), static_cast<uint32_t>(item.size()), monitor, config.get(), nullptr);
  // An item without a time is stamped when it came.
  HandleKTRLogItem(Item(20, 5, 0x04, 0, {1}).data(), 20, monitor, config.get(), nullptr);
  EXPECT_EQ((std::vector<int64_t>{1767343800 + 42, 1767343800 + 600}), port->times);
}

}  // namespace ktrlogitem_test
