// A unit's start-up decisions: the whole protocol against the demonstration analyzer, and the boot
// information's cases against a raw far side of channel 0.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/demo/DemoPhysicalK614.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/units/CommInstInitBase.h"
#include "instrument/units/InstInitStartup.h"
#include "instrument/units/InstrumentOperation.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/fields/Field.h"

namespace initstartup_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Records what the protocol asks of its owner.
struct SOwner : CCommInstInitBase {
  // Every call is kept, not just the last, so the lists also show what did not happen: an empty
  // finished means the protocol is still going, and one entry means it ended exactly once.
  std::vector<uint32_t> statuses, errors;
  std::vector<std::string> questions;
  std::vector<bool> finished;
  // No is the default, so a question about other firmware ends the start-up unless the test asks
  // for a load.
  SMessageReply answer = SMessageReply::kNo;
  CStr GetUnitName() const override { return CStr(u"Unit 1"); }
  void Finish(bool success) override { finished.push_back(success); }
  void Abandon() override {}
  void ShowError(uint32_t id) override { errors.push_back(id); }
  SMessageReply Ask(const CStr& text) override {
    questions.push_back(text.ToUtf8());
    return answer;
  }
  // The base stores the text first, because GetStatusTextId is read afterwards to record the id;
  // ids can be compared without the texts.
  void SetStatusText(const CStr& text) override {
    CCommInstInitBase::SetStatusText(text);
    statuses.push_back(GetStatusTextId());
  }
};

// An image whose u32 at 8 points (past 0x3E00000) at its version text.
Bytes FirmwareImage(const std::string& version, size_t size = 40000, uint32_t at = 64) {
  Bytes image(size);
  // The i / 256 term shifts the pattern by one in each block of 256 bytes: byte 0 is 0 and byte
  // 256 is 1. Without it all blocks would be alike, and a swapped or repeated block would go
  // unnoticed.
  for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 13 + i / 256);
  NAnalyzer::Put32(image.data() + 8, 0x3E00000 + at);
  // Writes at most 32 bytes, filled up with zeros, and stops at the end of the image. A version of
  // 32 characters or more leaves no terminator in the file.
  for (size_t i = 0; i < 32 && at + i < size; ++i) image[at + i] = i < version.size() ? version[i] : 0;
  return image;
}

class InstInitStartupTest : public ::testing::Test {
 protected:
  // Tests that change m_serial or m_pcip call this again: it rewrites the settings file and
  // replaces m_config, which is what carries the new values into the protocol.
  void SetUp() override {
    std::ofstream(m_ini) << "[private]\nUnits=1\nPCIP=" << m_pcip << "\n[Unit 1]\nSerial=" << m_serial
                         << "\nModel=K618\n";
    m_config = std::make_shared<CInstConfigK614>(1);
    fs::create_directories(m_folder.Path() / "Hardware");
  }
  // Opening the stream truncates the file, so a shorter image leaves nothing of a longer one
  // behind.
  void WriteFirmware(const Bytes& image) const {
    std::ofstream(FirmwarePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }
  fs::path FirmwarePath() const { return m_folder.Path() / "Hardware" / "aldrane.BIN"; }

  // The default is a demonstration unit, which needs no PC address. Tests of a real unit set
  // another serial number and m_pcip, then call SetUp.
  std::string m_serial = "DEM1";
  std::string m_pcip;
  // Order matters from here on: the path is built from the folder, the defaults take the path, and
  // the driver further down refers to the clock.
  testsupport::TempFolder m_folder{"initstartup"};
  fs::path m_ini = m_folder.Path() / "aldrane.ini";
  testsupport::CTestDefaults m_defaults{m_ini};
  std::shared_ptr<CInstConfigK614> m_config;
  platform::clock::FakeClock m_clock{1000, 1700000321};
  testsupport::LinkDriver m_driver{m_clock, nullptr};
  SOwner m_owner;
};

TEST_F(InstInitStartupTest, DemoUnitLoadsItsFirmwareAndFinishes) {
  // The file has to be there before Start, which ends at once with 2351 if it can't read a version
  // text.
  WriteFirmware(FirmwareImage("Demo Application"));
  CDemoPhysicalK614 demo;
  CCommDataLink link(&demo);
  CInstInitStartup startup(&link, &m_owner, m_config);
  startup.Start(false);
  // Stops as soon as the owner hears any result, success or not; the next check tells which.
  ASSERT_TRUE(m_driver.RunUntil([&] { return !m_owner.finished.empty(); }, 10000));
  EXPECT_EQ(std::vector<bool>{true}, m_owner.finished);
  EXPECT_TRUE(m_owner.errors.empty());
  // Asked, loaded (the analyzer reports no checksum at first), started, asked again, checksum equal.
  EXPECT_EQ((std::vector<uint32_t>{2375, 2374, 2373, 2375, 2376}), m_owner.statuses);
  EXPECT_EQ("Demo Boot Block", m_owner.GetBootBlockText().ToUtf8());
  EXPECT_EQ("Demo Application", m_config->GetVersionText2().ToUtf8());
  // The session number is the start time.
  EXPECT_EQ(std::to_string(startup.GetStartTime()), m_config->GetUnitSetting(CStr(u"SessionID"), CStr()).ToUtf8());
  EXPECT_TRUE(m_owner.questions.empty());
}

TEST_F(InstInitStartupTest, FirmwareFileErrors) {
  // Missing, too short, and a version text pointer outside the file: 2351, nothing sent.
  const std::vector<Bytes> images = {{}, Bytes(10), FirmwareImage("x", 100, 80)};
  // The third image places its 32-byte text at 80, so it would end at 112 in a file of 100 bytes.
  // Every pass has its own owner, so the lists start empty.
  for (size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(i);
    fs::remove(FirmwarePath());
    // The first pass writes nothing after the removal, which makes it the case of the missing
    // file.
    if (i != 0) WriteFirmware(images[i]);
    SOwner owner;
    CDemoPhysicalK614 demo;
    CCommDataLink link(&demo);
    CInstInitStartup startup(&link, &owner, m_config);
    startup.Start(false);
    EXPECT_EQ(std::vector<uint32_t>{2351}, owner.errors);
    EXPECT_EQ(std::vector<bool>{false}, owner.finished);
  }
  std::array<char, 32> text{};
  // 64 + 32 = 96, exactly the size of the file: the largest offset that still passes.
  WriteFirmware(FirmwareImage("Version 2.0", 96, 64));  // the text ends at the file's end
  ASSERT_TRUE(ReadFirmwareVersionText(CStr::FromUtf8(FirmwarePath().string()), text));
  EXPECT_STREQ("Version 2.0", text.data());
  // The file holds 32 letters and no terminator, so the result is 31 letters and the forced 0.
  WriteFirmware(FirmwareImage(std::string(40, 'v'), 200));  // the 32nd byte is forced to 0
  ASSERT_TRUE(ReadFirmwareVersionText(CStr::FromUtf8(FirmwarePath().string()), text));
  EXPECT_EQ(std::string(31, 'v'), text.data());
  // 0x3E00000 + 0xFFFFFFF0 overflows 32 bits to 0x3DFFFF0, just below the base. Taking the base
  // off gives 0xFFFFFFF0 again, and adding the 32 text bytes in 32 bits would wrap to 0x10, which
  // looks as if it were inside the file.
  WriteFirmware(FirmwareImage("x", 200, 0xFFFFFFF0u));  // the pointer wraps past the end: refused
  EXPECT_FALSE(ReadFirmwareVersionText(CStr::FromUtf8(FirmwarePath().string()), text));
}

// The far side of channel 0 that sends what a test gives and keeps the types it gets.
struct SRawStartup : CCommTransport {
  explicit SRawStartup(CCommDataLink* link) : CCommTransport(link, 0, false) {}
  // Owns the blocks that were sent, so their bytes remain valid while the link works through them.
  std::vector<Bytes> out;
  std::vector<int> got;
  Bytes buffer;
  void Send(uint8_t type, Bytes data) {
    out.push_back(std::move(data));
    SendMessage(type, out.back().data(), static_cast<uint32_t>(out.back().size()));
  }
  // One buffer serves all messages. That is enough because only the type is kept and the content
  // is never looked at again.
  uint8_t* GetReceiveBuffer(uint8_t, uint32_t size) override {
    buffer.assign(size, 0);
    return buffer.data();
  }
  void OnMessage(uint8_t type, uint8_t*, uint32_t) override { got.push_back(type); }
};

// Builds the record of message 5: the action in byte 0, whether an application is present in byte
// 1, the flags in byte 3, the flash size as 32 bits from byte 5 and the application's version text
// from byte 49. The remaining bytes are 0, which also terminates the text.
Bytes BootInfo(uint8_t action, uint8_t flags, uint32_t flashSize, const std::string& application, bool present = true) {
  Bytes b(CCommStartupFE::kBootInfoSize);
  b[0] = action;
  b[1] = present ? 1 : 0;
  b[3] = flags;
  NAnalyzer::Put32(b.data() + 5, flashSize);
  std::copy(application.begin(), application.end(), b.begin() + 49);
  return b;
}

struct SRawRig {
  explicit SRawRig(InstInitStartupTest*) {}
  // The link takes the address of local, and the peer uses the instrument side of it, so both have
  // to come after it.
  CCommPhysicalLocal local;
  CCommDataLink link{&local};
  SRawStartup peer{&local.GetInstrumentLink()};
};

// Starts the protocol against the raw far side: true once its first request has come.
bool StartRaw(CInstInitStartup& startup, SRawRig& rig, testsupport::LinkDriver& driver) {
  // Waiting for the first request makes sure the link is up, so that what a test sends next
  // reaches a protocol that is already asking.
  startup.Start(false);
  return driver.RunUntil([&] { return !rig.peer.got.empty(); }, 3000);
}

TEST_F(InstInitStartupTest, BootInformationCases) {
  WriteFirmware(FirmwareImage("App 1.0"));
  // An error does not always end the start-up: 0x10 and 0x20 report theirs and go on to 11, with
  // finished left empty. Flags 0x12 combine 0x10 and 0x02, so both errors appear and the second
  // flag ends it. For 0x04 the limit lies between a flash size of 0x400000, which is refused, and
  // 0x400001. In the last row the default answer No ends the start-up without an error.
  const struct {
    const char* name;
    Bytes boot;
    std::vector<uint32_t> errors;
    std::vector<bool> finished;
    std::vector<int> sent;  // after the boot information
  } cases[] = {
      {"current, action 0", BootInfo(0, 0, 0, "App 1.0"), {}, {}, {4}},
      {"current, action 1", BootInfo(1, 0, 0, "App 1.0"), {}, {}, {11}},
      {"refused", BootInfo(2, 0, 0, "App 1.0"), {2362}, {false}, {}},
      {"flag 0x02", BootInfo(1, 0x02, 0, "App 1.0"), {2356}, {false}, {}},
      {"flag 0x04 small flash", BootInfo(1, 0x04, 0x400000, "App 1.0"), {2357}, {false}, {}},
      {"flag 0x04 large flash", BootInfo(1, 0x04, 0x400001, "App 1.0"), {}, {}, {11}},
      {"flag 0x08", BootInfo(1, 0x08, 0, "App 1.0"), {2358}, {false}, {}},
      {"flag 0x10 goes on", BootInfo(1, 0x10, 0, "App 1.0"), {2359}, {}, {11}},
      {"flag 0x20 goes on", BootInfo(1, 0x20, 0, "App 1.0"), {2360}, {}, {11}},
      {"flags 0x12", BootInfo(1, 0x12, 0, "App 1.0"), {2356, 2359}, {false}, {}},
      {"no application: load", BootInfo(1, 0, 0, "", false), {}, {}, {6}},
      {"other firmware, No", BootInfo(1, 0, 0, "App 0.9"), {}, {false}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SOwner owner;
    SRawRig rig(this);
    CInstInitStartup startup(&rig.link, &owner, m_config);
    ASSERT_TRUE(StartRaw(startup, rig, m_driver));
    ASSERT_EQ(4, rig.peer.got.back());  // the first request 4
    // Drops the opening request, so the list below holds only what the boot information caused.
    rig.peer.got.clear();
    rig.peer.Send(5, c.boot);
    // Runs for a fixed time instead of waiting for a message, because several rows expect that
    // nothing is sent.
    m_driver.Run(300);
    EXPECT_EQ(c.errors, owner.errors);
    EXPECT_EQ(c.finished, owner.finished);
    EXPECT_EQ(c.sent, rig.peer.got);
  }
}

// Event records: with an indicator set both lines go to the log and the events are acknowledged (13);
// the start time follows in every case. Application information: the checksum decides.
TEST_F(InstInitStartupTest, EventRecordsAndApplicationChecksums) {
  WriteFirmware(FirmwareImage("App 1.0"));
  uint16_t crc = 0;
  ASSERT_TRUE(ComputeFileCrc16(CStr::FromUtf8(FirmwarePath().string()), crc));
  // Works the checksum out a second time with Python's crc_hqx, starting from 0, so the expected
  // value does not rest on the function under test.
  const std::string python = testsupport::CommandOutput(
      {"/usr/bin/python3", "-c", "import binascii,sys; print(binascii.crc_hqx(open(sys.argv[1],'rb').read(),0))",
       FirmwarePath().string()});
  EXPECT_EQ(std::stoul(python), crc);
  // The record is 19 bytes without padding, so fields start at odd offsets: a byte at 3, 16 bits
  // at 1 and 32 bits at 10. The value 70000 does not fit in 16 bits and would be logged as 4464 if
  // it were read too short.
  Bytes event(19);
  event[3] = 7;
  NAnalyzer::Put16(event.data() + 1, 513);
  NAnalyzer::Put32(event.data() + 10, 70000);
  // Builds message 14: the action in byte 0, the request to compare in byte 4 and the checksum as
  // 32 bits from byte 8. Without the request the checksum is not looked at and the firmware is
  // loaded.
  auto appInfo = [](uint8_t action, bool compare, uint32_t checksum) {
    Bytes b(84);
    b[0] = action;
    b[4] = compare ? 1 : 0;
    NAnalyzer::Put32(b.data() + 8, checksum);
    return b;
  };
  // With an equal checksum the action decides just as it does for the boot information: 1 sends
  // 11, 0 asks again with 4, and 2 is refused with 2362. Flipping one bit with crc ^ 1 gives a
  // different checksum whatever the file's own is; the owner is then asked once and its No sends
  // nothing.
  const struct {
    const char* name;
    uint8_t type;
    Bytes record;
    std::vector<int> sent;
    std::vector<uint32_t> errors;
    size_t questions;
  } cases[] = {
      {"event", 12, event, {13, 17}, {}, 0},
      {"no event", 12, Bytes(19), {17}, {}, 0},
      {"time request", 15, Bytes(4), {17}, {}, 0},
      {"checksum equal", 14, appInfo(1, true, crc), {11}, {}, 0},
      {"checksum equal, action 0", 14, appInfo(0, true, crc), {4}, {}, 0},
      {"checksum equal, refused", 14, appInfo(2, true, crc), {}, {2362}, 0},
      {"checksum different", 14, appInfo(1, true, crc ^ 1u), {}, {}, 1},
      {"no comparison: load", 14, appInfo(1, false, 0), {6}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SOwner owner;
    SRawRig rig(this);
    CInstInitStartup startup(&rig.link, &owner, m_config);
    ASSERT_TRUE(StartRaw(startup, rig, m_driver));
    rig.peer.got.clear();
    // Empties the message queue, so the log lines compared below come from this row alone.
    ResetUserMessagesForTest();
    rig.peer.Send(c.type, c.record);
    m_driver.Run(300);
    EXPECT_EQ(c.sent, rig.peer.got);
    EXPECT_EQ(c.errors, owner.errors);
    EXPECT_EQ(c.questions, owner.questions.size());
    // Only the event row expects two messages, so this picks it out for the check of the log.
    if (c.sent.size() == 2) {
      std::vector<std::string> logged;
      for (const auto& item : GetQueuedMessages()) logged.push_back(item.text.ToUtf8());
      EXPECT_EQ((std::vector<std::string>{"The analyzer reported an event: 0 513 7 0 0", "Event values: 0 70000 0 0"}),
                logged);
    }
  }
}

TEST_F(InstInitStartupTest, OtherFirmwareIsOfferedOnceThenStillDifferentStops) {
  WriteFirmware(FirmwareImage("App 1.0"));
  SRawRig rig(this);
  // Yes lets the protocol go on to the load; with the default No it would end at the question.
  m_owner.answer = SMessageReply::kYesOrOk;
  CInstInitStartup startup(&rig.link, &m_owner, m_config);
  ASSERT_TRUE(StartRaw(startup, rig, m_driver));
  rig.peer.Send(5, BootInfo(1, 0, 0, "App 0.9"));
  m_driver.Run(300);
  ASSERT_EQ(1u, m_owner.questions.size());
  // The question names the unit, using the text from the owner's GetUnitName.
  EXPECT_NE(std::string::npos, m_owner.questions[0].find("Unit 1"));
  EXPECT_EQ(2372u, m_owner.statuses.back());
  EXPECT_EQ(0, rig.peer.got.back());  // the loader mode request
  // The loader is ready (message 1 resets the link), the file goes, the analyzer reports it loaded.
  rig.peer.got.clear();
  // An empty message 1 is enough. The link starts afresh after it, which is why the next line
  // waits for type 6 as the latest message instead of expecting it at once.
  rig.peer.Send(1, {});
  ASSERT_TRUE(m_driver.RunUntil([&] { return !rig.peer.got.empty() && rig.peer.got.back() == 6; }, 3000));
  EXPECT_EQ(2374u, m_owner.statuses.back());
  // Reports the load as done; the start-up answers with the request to start the application.
  rig.peer.Send(9, {0});
  m_driver.Run(300);
  EXPECT_EQ(2373u, m_owner.statuses.back());
  EXPECT_EQ(2, rig.peer.got.back());  // application start
  // Still another text after the load: 2355, no second question.
  rig.peer.Send(5, BootInfo(1, 0, 0, "App 0.9"));
  m_driver.Run(300);
  // The same boot information that led to a question before now ends in an error, because a load
  // has already been done. This keeps an analyzer that goes on reporting the old text from being
  // loaded over and over.
  EXPECT_EQ(std::vector<uint32_t>{2355}, m_owner.errors);
  EXPECT_EQ(std::vector<bool>{false}, m_owner.finished);
  EXPECT_EQ(1u, m_owner.questions.size());
}

TEST_F(InstInitStartupTest, BackplaneSerialMustMatchARealUnit) {
  WriteFirmware(FirmwareImage("App 1.0"));
  // A real unit needs an address of this PC; without one Start would end with 3755 before any
  // board information is asked for.
  m_pcip = "127.0.0.1";
  // The first row differs only in letter case, and in the second the unit's serial number begins
  // with the backplane's; both pass. The third differs in its last character and is refused with
  // 2368.
  const struct {
    const char* serial;
    const char* backplane;
    std::vector<uint32_t> errors;
  } cases[] = {{"sn01", "SN01", {}}, {"SN0123", "SN01", {}}, {"SN02", "SN01", {2368}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    m_serial = c.serial;
    // Writes the new serial number to the settings file and builds a new m_config from it.
    SetUp();
    SOwner owner;
    SRawRig rig(this);
    CInstInitStartup startup(&rig.link, &owner, m_config);
    ASSERT_TRUE(StartRaw(startup, rig, m_driver));
    Bytes board(CCommStartupFE::kBoardInfoSize);
    board[0] = 1;  // action 1; no checksum comparison: load
    std::string serial = c.backplane;
    // The board records start at byte 84, with the backplane first, and the serial number is 28
    // bytes into a record.
    std::copy(serial.begin(), serial.end(), board.begin() + 84 + 28);
    rig.peer.got.clear();
    rig.peer.Send(16, board);
    m_driver.Run(300);
    EXPECT_EQ(c.errors, owner.errors);
    // A serial number that passes leads on to the load, message 6; a refused one sends nothing.
    EXPECT_EQ(c.errors.empty() ? std::vector<int>{6} : std::vector<int>{}, rig.peer.got);
  }
}

TEST_F(InstInitStartupTest, BoardReportOfTheReportedBoards) {
  WriteFirmware(FirmwareImage("App 1.0"));
  m_pcip = "127.0.0.1";
  // Equal to the backplane's serial number below, so that the board information is accepted.
  m_serial = "SN01";
  SetUp();
  SOwner owner;
  SRawRig rig(this);
  CInstInitStartup startup(&rig.link, &owner, m_config);
  ASSERT_TRUE(StartRaw(startup, rig, m_driver));
  Bytes board(CCommStartupFE::kBoardInfoSize);
  // Copies the characters without a terminator; the block is zeroed, so the byte after each text
  // ends it.
  auto put = [&](size_t at, const std::string& text) { std::copy(text.begin(), text.end(), board.begin() + at); };
  put(84 + 1, "010224");
  put(84 + 7, "123-456");
  put(84 + 22, "B");
  put(84 + 28, "SN01");
  // Records are 128 bytes each and the backplane is number 0, so slot 3 starts at 84 + 384 = 468.
  const size_t slot3 = 84 + 3 * 128;
  board[slot3] = 2;
  put(slot3 + 7, "PART\x01");  // not printable: empty in the comma form
  NAnalyzer::Put32(board.data() + slot3 + 24, 0xABC0);
  board[slot3 + 28] = 0x1F;
  // The reports below are written from the board information the start-up has received, so the
  // message must be delivered first.
  rig.peer.Send(16, board);
  m_driver.Run(300);
  std::ostringstream readable;
  startup.WriteBoardReport(readable, true);
  const std::string text = readable.str();
  // Position 0 means that the report begins with this text and not merely contains it.
  EXPECT_EQ(0u, text.find("\nBackplane\n   Version:  0\n   Date:     010224\n   Part #:   123-456\n"));
  EXPECT_NE(std::string::npos, text.find("\nSlot 3\n   Version:    2\n"));
  EXPECT_NE(std::string::npos, text.find("   Base Addr:  0x0000ABC0\n   Block Size: 0x1F\n"));
  std::ostringstream comma;
  startup.WriteBoardReport(comma, false);
  std::istringstream lines(comma.str());
  std::vector<std::string> all;
  // Reading up to the line feed leaves the carriage return in place, which is why the expected
  // lines end with one.
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  // One line for the backplane and fifteen for slots. Empty slots are written too, so the index
  // equals the slot number.
  ASSERT_EQ(16u, all.size());
  EXPECT_EQ("\"Backplane\",\"PN\",\"123-456\",\"REV\",\"B\",\"DateCode\",\"010224\"\r", all[0]);
  EXPECT_EQ("\"Slot3\",\"PN\",\"\",\"REV\",\"\",\"DateCode\",\"\"\r", all[3]);
}

TEST_F(InstInitStartupTest, RealUnitNeedsALocalPcAddress) {
  WriteFirmware(FirmwareImage("App 1.0"));
  // No address, and one from a range reserved for documentation, which the PC is not expected to
  // have.
  for (const char* pcip : {"", "192.0.2.77"}) {
    SCOPED_TRACE(pcip);
    m_serial = "SN01";
    m_pcip = pcip;
    SetUp();
    SOwner owner;
    SRawRig rig(this);
    CInstInitStartup startup(&rig.link, &owner, m_config);
    // The driver is not run here: the refusal has to come from Start itself, before anything is
    // exchanged.
    startup.Start(false);
    EXPECT_EQ(std::vector<uint32_t>{3755}, owner.errors);
    EXPECT_EQ(std::vector<bool>{false}, owner.finished);
  }
  EXPECT_TRUE(IsLocalIpAddress(CStr(u"127.0.0.1")));
}

TEST(InstrumentOperation, CountRegistersForRestartWhileAnyRuns) {
  std::vector<bool> hook;
  // The hook refers to a vector local to this test, so the previous one is kept and put back at
  // the end.
  auto previous = SetRestartRegistrationHook([&](bool on) { hook.push_back(on); });
  BeginInstrumentOperation();
  BeginInstrumentOperation();
  EndInstrumentOperation();
  EXPECT_TRUE(IsInstrumentOperationActive());
  // Two operations were begun and one has ended. The hook was called only when the count left 0,
  // so there is a single true and no false yet.
  EXPECT_EQ(std::vector<bool>{true}, hook);
  EndInstrumentOperation();
  EndInstrumentOperation();  // at 0: nothing
  EXPECT_FALSE(IsInstrumentOperationActive());
  // The false came when the count returned to 0. The extra End neither called the hook again nor
  // took the count below 0.
  EXPECT_EQ((std::vector<bool>{true, false}), hook);
  FreeInstrumentOperationCount();
  SetRestartRegistrationHook(std::move(previous));
}

}  // namespace initstartup_test

namespace initstartup_info_test {

// The unit information dialog gets the address and the two buttons: both disabled for a demonstration unit;
// while the unit is busy only the address button.
TEST(InstInitStartupInfo, AddressAndBoardButtonsFollowDemoAndBusy) {
  testsupport::TempFolder folder("initinfo");
  // A demonstration unit has both buttons off. For a real unit the board button is on whether it
  // is busy or not, while being busy turns off the address button.
  const struct {
    const char* serial;
    bool busy;
    bool address;
    bool board;
  } cases[] = {{"DEM1", false, false, false}, {"SN01", false, true, true}, {"SN01", true, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.serial) + (c.busy ? " busy" : ""));
    std::ofstream(folder.Path() / "aldrane.ini") << "[Unit 1]\nSerial=" << c.serial << "\nTCPAddr=10.1.2.3\n";
    // Made anew for each row, after the file has been rewritten and before the unit is created.
    testsupport::CTestDefaults defaults(folder.Path() / "aldrane.ini");
    auto config = std::make_shared<CInstConfigK614>(1);
    // Matched by EndBusy at the end of the row, after the dialog has gone.
    if (c.busy) config->BeginBusy();
    CDemoPhysicalK614 demo;
    CCommDataLink link(&demo);
    initstartup_test::SOwner owner;
    CInstInitStartup startup(&link, &owner, config);
    // Control 100 shows the address, 179 is the address button and 178 the board button. The ids
    // have to be set before AddToInfoDialog uses them.
    startup.SetControlIds(100, 179, 178);
    platform::win::WindowSystem& s = platform::win::System();
    s.Reset();
    const platform::win::Hwnd main = testsupport::CreateMainWindow();
    // Modeless for the test: it deletes itself with its window.
    auto* dialog = new CMessageFormDlg(main, CInstConfigK614::kInfoTemplate);
    // The fields are added before the window is created, so they are part of it from the start.
    startup.AddToInfoDialog(*dialog);
    ASSERT_TRUE(dialog->CreateModeless(main));
    const platform::win::Hwnd h = dialog->GetEditorWindow();
    EXPECT_EQ(c.address, s.IsWindowEnabled(s.GetDlgItem(h, 179)));
    EXPECT_EQ(c.board, s.IsWindowEnabled(s.GetDlgItem(h, 178)));
    EXPECT_EQ(u"10.1.2.3", s.GetWindowText(s.GetDlgItem(h, 100)));
    // Ends the dialog object too, so dialog must not be used after this. It happens while startup,
    // which added the buttons, still exists.
    s.DestroyWindow(h);
    if (c.busy) config->EndBusy();
  }
}

}  // namespace initstartup_info_test
