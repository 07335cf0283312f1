/*
 * Runs the sample side of a degas unit against real files in a temporary folder: the array that
 * keeps a sample and start time per port, and the run that writes status, conditions and log
 * entries into a sample file. Python scripts build the expected bytes and read the results back,
 * so the C++ reader and writer are not merely checked against each other. The fixture supplies a
 * fake log, a file manager, the registered subset types and a fixed clock, which the sample
 * classes need before a test body starts.
 */
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "degas/prep/OndrixSample.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "persistence/files/FileManager.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/os/Clock.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"

namespace {

// Stops before an unpaired last character, so the newline that ends a script's output is dropped
// rather than passed to stoi, which would throw on it.
std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Gives lowercase digits because the result is compared as text with the script's output. The
// unsigned char matters: a byte such as 0xA7 would otherwise be negative where char is signed and
// index outside the digits.
std::string ToHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

struct OndrixSampleFiles : ::testing::Test {
  testsupport::TempFolder folder{"prepsample"};
  std::shared_ptr<SFakeLogRecord> log;
  platform::clock::FakeClock clock{1000, 1767343800};  // 2026-01-02 08:50 UTC

  void SetUp() override {
    InstallFakeLog(log);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
  }
  // Runs before the fixture's members are destroyed, so the file manager goes while the temporary
  // folder object still exists.
  void TearDown() override {
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }
  CFileSpec Spec(const std::string& name) const { return CFileSpec(CStr::FromUtf8(Path(name))); }
  // Creates a sample file with the given status. The empty file spec in the save keeps the name
  // the sample was opened with. A failed ASSERT leaves only this helper, not the calling test.
  void MakeSample(const std::string& name, uint16_t status) {
    CGasAdsSample sample(Spec(name), kHVIEditing);
    ASSERT_TRUE(sample.HasAllParts());
    sample.SetStatus(status);
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  // The script path is relative, so the tests have to be started from the folder that contains
  // tests/.
  std::string Read(const std::string& name) const {
    return testsupport::CommandOutput({"/usr/bin/python3", "tests/degas/prep/data/prep_sample_read.py", Path(name)});
  }
  static COndrixSampleArray::SampleMaker Maker() {
    return [] { return std::make_shared<COndrixSampleGas>(); };
  }
};

}  // namespace

TEST_F(OndrixSampleFiles, UnitFileRecordReadsFromTheLayoutAndWritesItBack) {
  MakeSample("a.SMP", 8);
  MakeSample("b.SMP", 8);
  const std::string out = testsupport::CommandOutput({"/usr/bin/python3", "tests/degas/prep/data/ondrix_unit_file.py",
                                                      "1767340000", Path("a.SMP"), "1767341111", Path("b.SMP")});
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; on
  // failure the script's output is shown.
  ASSERT_EQ(out.rfind("array ", 0), 0u) << out;
  const std::vector<uint8_t> fixture = FromHex(out.substr(6));
  auto stored = std::make_unique<COndrixSampleArray>(Spec("OndrixUnit2.OX"), Maker());
  COndrixSampleArray& array = *stored;
  std::istringstream in(std::string(fixture.begin(), fixture.end()));
  ASSERT_TRUE(array.Read(in));
  // Ports count from 0 here: the script's two samples land in 0 and 5, and the four between stay
  // null.
  for (int port : {1, 2, 3, 4}) EXPECT_FALSE(array.GetPortSample(port)) << port;
  auto first = std::dynamic_pointer_cast<COndrixSampleGas>(array.GetPortSample(0));
  auto sixth = std::dynamic_pointer_cast<COndrixSampleGas>(array.GetPortSample(5));
  ASSERT_TRUE(first && sixth);
  EXPECT_TRUE(first->HasSample());
  EXPECT_EQ(first->GetStartTime(), 1767340000);
  EXPECT_EQ(sixth->GetStartTime(), 1767341111);
  std::ostringstream written;
  ASSERT_TRUE(array.Write(written));
  // The round trip must be byte for byte. The 6 skips the word array and its blank, and the
  // newline is cut off.
  EXPECT_EQ(ToHex(written.str()), out.substr(6, out.find('\n') - 6));
  // Stored in the unit file and read by a new array: the same ports.
  ASSERT_TRUE(array.Store());
  // Destroys the first array before a second one is opened on the same file; the reference array
  // must not be used after this. The new array loads the file in its constructor, as no Read call
  // follows.
  stored.reset();
  COndrixSampleArray again(Spec("OndrixUnit2.OX"), Maker());
  EXPECT_TRUE(again.GetPortSample(0) && again.GetPortSample(5));
  EXPECT_FALSE(again.ReadFailed());
}

// gone.SMP is never created. Its port still gets an entry, but one without a sample.
TEST_F(OndrixSampleFiles, DeletedSampleFileLeavesThePortWithoutDocument) {
  MakeSample("a.SMP", 8);
  const std::string out = testsupport::CommandOutput(
      {"/usr/bin/python3", "tests/degas/prep/data/ondrix_unit_file.py", "5", Path("a.SMP"), "6", Path("gone.SMP")});
  const std::vector<uint8_t> fixture = FromHex(out.substr(6));
  COndrixSampleArray array(Spec("OndrixUnit2.OX"), Maker());
  std::istringstream in(std::string(fixture.begin(), fixture.end()));
  ASSERT_TRUE(array.Read(in));
  ASSERT_TRUE(array.GetPortSample(5));
  EXPECT_FALSE(array.GetPortSample(5)->HasSample());
  std::ostringstream written;
  ASSERT_TRUE(array.Write(written));
  const std::string lines = testsupport::CommandOutput(
      {"/usr/bin/python3", "tests/degas/prep/data/ondrix_unit_file.py", "read", ToHex(written.str())});
  // The script counts ports from 1, so index 5 is port 6. That port keeps its start time 6 when
  // written back, while its path becomes empty.
  EXPECT_EQ(lines, "port 1 5 " + Path("a.SMP") + "\nport 6 6 \n");
}

TEST_F(OndrixSampleFiles, RunWritesStatusConditionsAndLogEntriesIntoTheSample) {
  MakeSample("new.SMP", 8);
  MakeSample("done.SMP", 64);
  MakeSample("busy.SMP", 32);
  COndrixSampleGas sample;
  EXPECT_TRUE(sample.AssignFile(Spec("done.SMP")));
  // Status 32 is what BeginRun writes, so a sample already in a run is refused, whereas a finished
  // one with 64 is accepted. Each refusal adds one message box: busy, missing folder, read-only
  // file, three in total.
  EXPECT_FALSE(sample.AssignFile(Spec("busy.SMP")));
  ASSERT_EQ(log->boxes.size(), 1u);
  EXPECT_FALSE(sample.AssignFile(Spec("nofolder/x.SMP")));
  ::chmod(Path("new.SMP").c_str(), 0444);
  EXPECT_FALSE(sample.AssignFile(Spec("new.SMP")));
  ASSERT_EQ(log->boxes.size(), 3u);
  EXPECT_NE(log->boxes[1].text.ToUtf8().find("nofolder"), std::string::npos);
  EXPECT_NE(log->boxes[2].text.ToUtf8().find("new.SMP"), std::string::npos);
  ::chmod(Path("new.SMP").c_str(), 0644);
  ASSERT_TRUE(sample.AssignFile(Spec("new.SMP")));
  CDegasCond conditions(Spec("c.DEG"), kHVIEditing);
  conditions.description = u"Run conditions";
  ASSERT_TRUE(sample.BeginRun(conditions));
  EXPECT_EQ(sample.GetStartTime(), 1767343800);
  EXPECT_TRUE(std::filesystem::exists(Path("c.DEG")));
  const std::string running = Read("new.SMP");
  EXPECT_NE(running.find("status 32\nprep 1\n"), std::string::npos) << running;
  // The minute counts from the start of the run, not from the clock: 90 gives 1767343800 + 5400,
  // although the fake clock has not moved. LogNow takes the clock's time instead, here 7 seconds
  // after the start.
  sample.LogAtMinute(90, u"Step one");
  clock.SetWallTime(1767343800 + 7);
  sample.LogNow(u"Now");
  sample.FinishRun();
  // Finishing lets go of the document, so the results are checked in the file.
  EXPECT_FALSE(sample.HasSample());
  const std::string read = Read("new.SMP");
  EXPECT_NE(read.find("status 64\n"), std::string::npos) << read;
  std::tm at{}, now{};
  // Log times are written in local time, so the expected texts are converted the same way and hold
  // in whatever time zone the test runs.
  ASSERT_TRUE(platform::clock::LocalTime(1767343800 + 90 * 60, at));
  ASSERT_TRUE(platform::clock::LocalTime(1767343807, now));
  char a[64], b[64];
  std::strftime(a, sizeof a, "log %Y-%m-%d %H:%M:%S Step one\n", &at);
  std::strftime(b, sizeof b, "log %Y-%m-%d %H:%M:%S Now\n", &now);
  EXPECT_NE(read.find(a), std::string::npos) << read;
  EXPECT_NE(read.find(b), std::string::npos) << read;
}
