/*
 * Checks UpdateCrc16 in two ways: against known results for the string of digits 1 to 9, and
 * against Python's binascii.crc_hqx for random buffers and random starting values. The second test
 * writes its buffers to temporary files, collects the C++ results as text and compares them with
 * the output of a single script run.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "foundation/numbers/Crc16.h"

namespace {

TEST(Crc16, CheckValuesOfTheCatalogue) {
  InitCrc16Table();
  const auto* digits = reinterpret_cast<const uint8_t*>("123456789");
  EXPECT_EQ(UpdateCrc16(digits, 9, 0xFFFF), 0x29B1);  // CRC-16/IBM-3740
  EXPECT_EQ(UpdateCrc16(digits, 9, 0), 0x31C3);       // CRC-16/XMODEM
  EXPECT_EQ(UpdateCrc16(nullptr, 0, 0x1234), 0x1234);
  // Continuing from a part's CRC is the CRC of the whole.
  EXPECT_EQ(UpdateCrc16(digits + 4, 5, UpdateCrc16(digits, 4, 0xFFFF)), 0x29B1);
}

TEST(Crc16, RandomBuffersMatchPython) {
  if (std::string missing = testsupport::MissingPythonModules({"binascii"}); !missing.empty()) FAIL() << missing;
  testsupport::TempFolder folder("crc16");
  std::mt19937 random(16);
  std::string script =
      "import binascii, sys\nfor name, start in zip(sys.argv[1::2], sys.argv[2::2]):\n"
      "    print(binascii.crc_hqx(open(name, 'rb').read(), int(start)))\n";
  std::vector<std::string> args = {testsupport::kSystemPython, "-c", script};
  std::string expected;
  for (int i = 0; i < 20; ++i) {
    std::vector<uint8_t> buffer(random() % 5000);
    for (uint8_t& b : buffer) b = static_cast<uint8_t>(random());
    auto start = static_cast<uint16_t>(random());
    std::filesystem::path file = folder.Path() / std::to_string(i);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the script opens the file.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    // The script reads its arguments in pairs, so name and start must be added together and in
    // this order.
    args.push_back(file.string());
    args.push_back(std::to_string(start));
    expected += std::to_string(UpdateCrc16(buffer.data(), buffer.size(), start)) + "\n";
  }
  testsupport::ProgramResult result = testsupport::RunProgram(args);
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, expected);
}

}  // namespace
