// The script log monitor routes each log item by its flags: the sample logs of ports 1 to 3, the unit's
// instrument log, a notice for the user; class 0 message 0 takes its text from the monitor's table.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "instrument/model/InstLogConfig.h"
#include "instrument/units/service/ScrLogMonitor.h"
#include "platform/os/Clock.h"

namespace logmonitor_test {

struct SPortLog : CScrPortLog {
  std::vector<std::string> entries;
  void AddLogEntry(int64_t, const CStr& text) override { entries.push_back(text.ToUtf8()); }
};

std::vector<uint8_t> Item(uint16_t message, uint16_t flags, uint16_t itemClass, std::vector<uint16_t> codes = {}) {
  std::vector<uint8_t> bytes(16 + 4 * codes.size());
  NAnalyzer::Put16(bytes.data(), static_cast<uint16_t>(bytes.size()));
  NAnalyzer::Put16(bytes.data() + 8, message);
  NAnalyzer::Put16(bytes.data() + 10, flags);
  NAnalyzer::Put16(bytes.data() + 12, itemClass);
  for (size_t i = 0; i < codes.size(); ++i) NAnalyzer::Put16(bytes.data() + 16 + 4 * i, codes[i]);
  return bytes;
}

TEST(LogMonitor, ItemsGoWhereTheirFlagsSay) {
  testsupport::TempFolder folder("logmonitor");
  std::ofstream(folder.Path() / "aldrane.ini") << "[Unit 1]\nSerial=SN7\n";
  std::filesystem::create_directories(folder.Path() / "Hardware");
  testsupport::CTestDefaults defaults(folder.Path() / "aldrane.ini");
  platform::clock::FakeClock clock(1000, 1706702400);
  ResetUserMessagesForTest();
  auto config = std::make_shared<CInstConfigK614>(1);
  auto log = CreateInstrumentLog(config);
  CScrLogMonitor monitor(config, log);
  monitor.SetTextTable({{7, CStr(u"seven")}});
  auto port1 = std::make_shared<SPortLog>();
  auto port2 = std::make_shared<SPortLog>();
  monitor.RegisterPortLog(0, port1);
  monitor.RegisterPortLog(1, port2);
  const size_t before = GetQueuedMessages().size();
  // 0x13: the sample logs of ports 1 and 2 and the instrument log; no notice.
  auto item = Item(0, 0x13, 0, {7});
  monitor.OnLogItem(item.data(), static_cast<uint32_t>(item.size()));
  EXPECT_EQ(std::vector<std::string>{"seven"}, port1->entries);
  EXPECT_EQ(std::vector<std::string>{"seven"}, port2->entries);
  EXPECT_EQ(before, GetQueuedMessages().size());
  const auto lines = testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/instlog_read.py",
                                              (folder.Path() / "Hardware" / "SN7.log").string()});
  EXPECT_NE(std::string::npos, lines.output.find("2|seven|")) << lines.output;
  // 0x08: a notice "<unit>: <text>"; a code without a text gives the empty text.
  item = Item(0, 0x08, 0, {8});
  monitor.OnLogItem(item.data(), static_cast<uint32_t>(item.size()));
  ASSERT_EQ(before + 1, GetQueuedMessages().size());
  EXPECT_EQ("Unit 1 (SN7):", GetQueuedMessages().back().text.ToUtf8());
  // A port log that is gone gets nothing; the others still do.
  port2.reset();
  item = Item(0, 0x03, 0, {7});
  monitor.OnLogItem(item.data(), static_cast<uint32_t>(item.size()));
  EXPECT_EQ(2u, port1->entries.size());
  monitor.ClearPortLogs();
  monitor.OnLogItem(item.data(), static_cast<uint32_t>(item.size()));
  EXPECT_EQ(2u, port1->entries.size());
  ResetUserMessagesForTest();
}

}  // namespace logmonitor_test
