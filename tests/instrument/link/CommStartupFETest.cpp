// The start-up front end against the demonstration analyzer's start-up side (and a raw channel 0 for what
// that side never sends).
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "instrument/demo/DemoPhysicalK614.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommStartupFE.h"

namespace {

struct Startup : CCommStartupFE {
  using CCommStartupFE::CCommStartupFE;
  std::vector<std::string> calls;
  std::vector<uint8_t> applicationInfo;
  void OnBootInfo(const uint8_t*) override { calls.push_back("boot"); }
  void OnApplicationInfo(const uint8_t* r) override {
    calls.push_back("application");
    applicationInfo.assign(r, r + kApplicationInfoSize);
  }
  void OnBoardInfo(const uint8_t*) override { calls.push_back("board"); }
  void OnFileProgress(uint32_t offset, uint32_t size) override {
    calls.push_back("block " + std::to_string(offset) + " " + std::to_string(size));
  }
  void OnFileDone(uint8_t id, uint32_t status) override {
    calls.push_back("done " + std::to_string(id) + " " + std::to_string(status));
  }
  void OnLoaderReady() override { calls.push_back("loader"); }
  void OnApplicationStarted() override { calls.push_back("started"); }
  void OnLinkIdle() override { calls.push_back("idle"); }
  void OnSessionId(uint32_t n) override { calls.push_back("session " + std::to_string(n)); }
  void OnEventRecord(const uint8_t*) override { calls.push_back("event"); }
  void OnTimeRequest(const uint8_t*) override { calls.push_back("time"); }
};

struct Rig {
  platform::clock::FakeClock clock{1000, 1700000123};
  CDemoPhysicalK614 demo;
  CCommDataLink link{&demo};
  Startup startup{&link};
  testsupport::LinkDriver driver{clock, nullptr};
};

}  // namespace

TEST(CommStartupFE, HandshakeThenInformationAndFirmware) {
  Rig rig;
  // 1000 ms on, the data link is reset; the idle call comes with the analyzer's acknowledgement.
  const uint32_t start = rig.clock.TickCount();
  rig.startup.RestartHandshake();
  ASSERT_TRUE(rig.driver.RunUntil([&] { return !rig.startup.calls.empty(); }, 2000));
  EXPECT_EQ(1000u, rig.clock.TickCount() - start);
  EXPECT_EQ(std::vector<std::string>{"idle"}, rig.startup.calls);

  rig.startup.calls.clear();
  rig.startup.SendRequest4();
  rig.startup.SendRequest11();
  rig.startup.SendStartTime();
  ASSERT_TRUE(rig.driver.RunUntil([&] { return rig.startup.calls.size() == 3; }, 1000));
  EXPECT_EQ((std::vector<std::string>{"application", "time", "session 1700000123"}), rig.startup.calls);
  EXPECT_EQ("Demo Boot Block", std::string(reinterpret_cast<const char*>(rig.startup.applicationInfo.data() + 12)));

  // A firmware file of 40,000 bytes goes in the two blocks the analyzer asks for: 31,744 and 8,256.
  testsupport::TempFolder folder("startup");
  const auto path = folder.Path() / "firmware.bin";
  std::vector<uint8_t> image(40000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + i / 256);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), 40000);
  rig.startup.calls.clear();
  rig.startup.SendFile(CStr::FromUtf8(path.string()), 3);
  ASSERT_TRUE(rig.driver.RunUntil([&] { return rig.startup.calls.size() == 3; }, 2000));
  EXPECT_EQ((std::vector<std::string>{"block 0 31744", "block 31744 8256", "done 3 0"}), rig.startup.calls);
  // The analyzer's checksum: the 16-bit CRC (polynomial 0x1021, start 0) that python computes.
  const std::string crc = testsupport::CommandOutput(
      {"/usr/bin/python3", "-c",
       "import binascii,sys; d=bytes((i*7+i//256)&255 for i in range(40000)); print(binascii.crc_hqx(d,0))"});
  EXPECT_EQ(std::stoul(crc), NAnalyzer::Get32(rig.demo.GetAnalyzer().GetStartup().GetBoardInfo() + 8));

  // A file that cannot be opened is done with status 2 at once.
  rig.startup.calls.clear();
  rig.startup.SendFile(CStr::FromUtf8((folder.Path() / "missing.bin").string()), 4);
  EXPECT_EQ(std::vector<std::string>{"done 4 2"}, rig.startup.calls);

  // Request 0: the analyzer answers with message 1, which resets the link; the loader is then ready.
  rig.startup.calls.clear();
  rig.startup.RequestLoaderMode();
  ASSERT_TRUE(rig.driver.RunUntil([&] { return !rig.startup.calls.empty(); }, 3000));
  EXPECT_EQ(std::vector<std::string>{"loader"}, rig.startup.calls);
}

TEST(CommStartupFE, Addresses) {
  uint8_t out[4];
  ASSERT_TRUE(CCommStartupFE::ParseDottedAddress(u"192.168.77.101", out));
  EXPECT_EQ((std::vector<uint8_t>{192, 168, 77, 101}), std::vector<uint8_t>(out, out + 4));
  ASSERT_TRUE(CCommStartupFE::ParseDottedAddress(u"10.0..5x", out));  // no digits: 0; the rest ignored
  EXPECT_EQ((std::vector<uint8_t>{10, 0, 0, 5}), std::vector<uint8_t>(out, out + 4));
  EXPECT_FALSE(CCommStartupFE::ParseDottedAddress(u"10.0.0", out));
  EXPECT_FALSE(CCommStartupFE::ParseDottedAddress(u"192 168.1.1", out));
  Rig rig;
  EXPECT_TRUE(rig.startup.SendAddresses(u"192.168.77.101", u"10.0.0.5"));
  EXPECT_FALSE(rig.startup.SendAddresses(u"192.168.77.101", u"10005"));
}

namespace {
// The instrument's side of channel 0 sending what a test gives.
struct RawStartupPeer : CCommTransport {
  explicit RawStartupPeer(CCommDataLink* link) : CCommTransport(link, 0, false) {}
  std::vector<std::vector<uint8_t>> out;
  void Send(uint8_t type, std::vector<uint8_t> data) {
    out.push_back(std::move(data));
    SendMessage(type, out.back().data(), static_cast<uint32_t>(out.back().size()));
  }
};
}  // namespace

// The analyzer's block requests are bounded by the file: outside it the transfer fails.
TEST(CommStartupFE, FileBlocksOutsideTheFileFail) {
  platform::clock::FakeClock clock(1000, 1700000000);
  CCommPhysicalLocal local;
  CCommDataLink link(&local);
  Startup startup(&link);
  RawStartupPeer peer(&local.GetInstrumentLink());
  testsupport::LinkDriver driver(clock, nullptr);
  testsupport::TempFolder folder("startup");
  const auto path = folder.Path() / "f.bin";
  std::ofstream(path, std::ios::binary) << std::string(1000, 'x');
  auto ask = [](uint32_t offset, uint32_t size) {
    std::vector<uint8_t> r(8);
    NAnalyzer::Put32(r.data(), offset);
    NAnalyzer::Put32(r.data() + 4, size);
    return r;
  };
  const std::vector<std::pair<uint32_t, uint32_t>> bad = {
      {0, 1001}, {1001, 0}, {999, 2}, {0xFFFFFFFFu, 2}, {4, 0xFFFFFFFFu}};
  for (const auto& [offset, size] : bad) {
    SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(size));
    startup.calls.clear();
    startup.SendFile(CStr::FromUtf8(path.string()), 1);
    peer.Send(7, ask(offset, size));
    driver.Run(200);
    EXPECT_EQ(std::vector<std::string>{"done 1 2"}, startup.calls);
  }
  // A record longer than its buffer, or a fixed one of another size, is not taken.
  startup.calls.clear();
  peer.Send(14, std::vector<uint8_t>(85, 1));
  peer.Send(18, std::vector<uint8_t>(5, 1));
  peer.Send(16, std::vector<uint8_t>(2132, 1));
  driver.Run(200);
  EXPECT_EQ(std::vector<std::string>{"board"}, startup.calls);
}
