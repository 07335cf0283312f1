/*
 * Checks how the balance settings are read from an ini file, offered together with the serial
 * ports found in a device folder, and written back. Each fixture test starts with an empty
 * temporary folder that serves both as the device folder and as the place of settings.ini; Devices
 * and Put prepare the input, Key reads the result. Load comes before the choice, port list and
 * selection are read, and CanOk is the step that writes. The last test maps port names to devices
 * without touching a file.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/TempFolder.h"
#include "foundation/files/CommBalanceSettings.h"
#include "platform/os/SerialPorts.h"

namespace stdfs = std::filesystem;

namespace {

class BalanceSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    dev = dir.string();
    ini = CFileSpec(CStr::FromUtf8((dir / "settings.ini").string()));
  }
  void Devices(std::initializer_list<const char*> names) const {
    for (const char* name : names) std::ofstream(stdfs::path(dev) / name) << "";
  }
  // Replaces the whole file, so keys from an earlier case do not linger.
  void Put(const std::string& bytes) const { std::ofstream(dir / "settings.ini", std::ios::binary) << bytes; }
  std::string Key(const char16_t* key) const {
    CStr value;
    // The default text tells a missing key from one that is stored with an empty value.
    ini.GetProfileString(u"private", key, value, 256, u"(absent)");
    return value.ToUtf8();
  }
  std::string Dev(const char* name) const { return dev + "/" + name; }
  std::vector<std::string> Texts(const CCommBalanceSettings& s) const {
    std::vector<std::string> texts;
    for (const auto& item : s.GetPorts()) texts.push_back(item.text.ToUtf8());
    return texts;
  }

  // Short enough that a stored device path fits the 24 characters read back.
  testsupport::TempFolder tmp{"b", "/tmp"};
  // Initialised from tmp, which therefore has to stay declared before it.
  stdfs::path dir = tmp.Path();
  std::string dev;
  CFileSpec ini;
};

// With nothing stored and no device present, the list still gets one entry, COM1 with data 0, and
// it is selected. Accepting writes the three keys although the file did not exist.
TEST_F(BalanceSettings, WithoutKeysOrDevicesTheDefaultsAreShownAndWritten) {
  CCommBalanceSettings s;
  s.Load(ini, dev);
  EXPECT_EQ(s.GetChoice(), 0);
  EXPECT_EQ(s.GetParam().ToUtf8(), "9600,n,7,2");
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"COM1"}));
  EXPECT_EQ(s.GetPorts()[0].data, 0);
  EXPECT_EQ(s.GetSelectedPort(), 0);

  EXPECT_TRUE(s.CanOk(ini, true, s.GetSelectedPort()));
  EXPECT_EQ(Key(u"Balances"), "0");
  EXPECT_EQ(Key(u"BalanceParam"), "9600,n,7,2");
  EXPECT_EQ(Key(u"BalancePort"), "COM1");
}

// The choice is held to 0 or 1, so 5 becomes 1 and -2 becomes 0; text that is no number counts as
// 0. The parameter text is cut to 24 characters and not rejected.
TEST_F(BalanceSettings, StoredValuesAreClampedAndCut) {
  struct Case {
    const char* balances;
    int choice;
  } cases[] = {{"5", 1}, {"1", 1}, {"0", 0}, {"-2", 0}, {"x", 0}};
  for (const Case& c : cases) {
    Put(std::string("[private]\nBalances=") + c.balances + "\nBalanceParam=19200,e,8,1,with-a-long-tail\n");
    CCommBalanceSettings s;
    s.Load(ini, dev);
    EXPECT_EQ(s.GetChoice(), c.choice) << c.balances;
    EXPECT_EQ(s.GetParam().ToUtf8(), "19200,e,8,1,with-a-long-");  // 24 characters
  }
}

TEST_F(BalanceSettings, PortListComesFromTheDevicesPresent) {
  // The expected list is ordered by kind and then by number, so ttyS2 comes before ttyS10. Names
  // without a number, such as ttySX and ttyUSB, are left out, as are tty0 and console.
  Devices({"ttyS10", "ttyS1", "ttyUSB0", "ttyS0", "ttyACM1", "ttyS2", "ttySX", "ttyUSB", "tty0", "console"});
  stdfs::create_directories(stdfs::path(dev) / "ttyS7");
  const std::vector<std::string> present = {Dev("ttyS0"),  Dev("ttyS1"),   Dev("ttyS2"),
                                            Dev("ttyS10"), Dev("ttyUSB0"), Dev("ttyACM1")};
  EXPECT_EQ(platform::serial::ListSerialDevices(dev), present);

  struct Case {
    std::string stored;
    int selected;
    bool listedLast;
  } cases[] = {
      {"COM2", 1, false},          // a Windows name stands for its device
      {Dev("ttyUSB0"), 4, false},  // a device path is matched as it is
      {"COM20", 6, true},          // not present: listed last and selected
      {"com3", 6, true},           // case matters
      {Dev("ttyS7"), 6, true},     // a folder is no device
  };
  for (const Case& c : cases) {
    Put("[private]\nBalancePort=" + c.stored + "\n");
    CCommBalanceSettings s;
    s.Load(ini, dev);
    EXPECT_EQ(s.GetSelectedPort(), c.selected) << c.stored;
    std::vector<std::string> expected = present;
    if (c.listedLast) expected.push_back(c.stored);
    EXPECT_EQ(Texts(s), expected) << c.stored;
    // A present device carries its position plus one, so ttyUSB0 at index 4 has 5. A stored port
    // that is not present is appended at index 6 with 0.
    EXPECT_EQ(s.GetPorts()[s.GetSelectedPort()].data, c.listedLast ? 0 : c.selected + 1) << c.stored;
  }
}

TEST_F(BalanceSettings, CanOkWritesOnlyWithAnAnswerAndASelection) {
  Devices({"ttyS0", "ttyUSB0"});
  CCommBalanceSettings s;
  s.Load(ini, dev);
  s.SetChoice(1);
  s.SetParam(CStr(u"4800,o,8,1"));
  // Three refusals: a negative answer from the base, no selection, and index 2 where the two
  // devices give only 0 and 1.
  for (auto [base, selection] : {std::pair{false, 1}, std::pair{true, -1}, std::pair{true, 2}}) {
    EXPECT_FALSE(s.CanOk(ini, base, selection)) << base << " " << selection;
    // The file was never created in this test, so its absence proves that nothing was written.
    EXPECT_FALSE(stdfs::exists(dir / "settings.ini"));
  }
  EXPECT_TRUE(s.CanOk(ini, true, 1));
  EXPECT_EQ(Key(u"Balances"), "1");
  EXPECT_EQ(Key(u"BalanceParam"), "4800,o,8,1");
  EXPECT_EQ(Key(u"BalancePort"), Dev("ttyUSB0"));
}

// COM numbers count from 1 and ttyS from 0, so COM12 becomes ttyS11, with the trailing colon
// dropped; COM0 has no device and gives an empty result. COMx has no number and is taken as a
// device name in the folder, and an absolute path is returned as it is.
TEST(SerialPorts, WindowsPortNamesMapToDevices) {
  using platform::serial::DeviceForPortName;
  struct Case {
    const char* name;
    const char* device;
  } cases[] = {
      {"COM1", "/d/ttyS0"},      {"COM12:", "/d/ttyS11"},          {"COM0", ""},        {"", ""},
      {"ttyUSB0", "/d/ttyUSB0"}, {"/dev/ttyACM0", "/dev/ttyACM0"}, {"COMx", "/d/COMx"},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceForPortName(c.name, "/d"), c.device) << c.name;
}

}  // namespace
