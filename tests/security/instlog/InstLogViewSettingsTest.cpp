/*
 * Checks the stored form of the instrument log view's settings: which versions can be read, and
 * that writing produces version 4. Record builds the expected bytes by hand and uses the library
 * only for the destination and the text, so reader and writer are both compared with the same
 * layout.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "security/instlog/InstLogViewSettings.h"

namespace {

// A stored record of the version: the version byte, a destination, the flags and, from version 4, the text.
std::string Record(uint8_t version, const std::vector<uint16_t>& flags, const CStr& text, int16_t kind) {
  std::ostringstream out(std::ios::binary);
  out.put(static_cast<char>(version));
  CReportDest destination;
  destination.SetKind(kind);
  destination.Write(out);
  for (uint16_t flag : flags) {
    // The low byte goes first, whatever the byte order of the machine.
    out.put(static_cast<char>(flag & 0xFF));
    out.put(static_cast<char>(flag >> 8));
  }
  if (version >= 4) text.WriteBinary(out);
  return out.str();
}

TEST(InstLogViewSettings, OlderRecordsLeaveTheFlagsTheyLackAtZero) {
  // The number of flags grows with the version: three in 0 and 1, four in 2, five in 3 and six in
  // 4. Flags that a record lacks become 0, although a new settings object starts with all of them
  // at 1.
  const struct {
    uint8_t version;
    std::vector<uint16_t> flags;
    std::array<uint16_t, 6> expected;
    const char16_t* text;
  } cases[] = {
      {0, {1, 0, 1}, {1, 0, 1, 0, 0, 0}, u""},
      {1, {0, 1, 1}, {0, 1, 1, 0, 0, 0}, u""},
      {2, {1, 1, 0, 1}, {1, 1, 0, 1, 0, 0}, u""},
      {3, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 0}, u""},
      {4, {0, 0, 1, 0, 1, 1}, {0, 0, 1, 0, 1, 1}, u"1, 5*"},
  };
  for (const auto& c : cases) {
    std::istringstream in(Record(c.version, c.flags, CStr(c.text), kDestPrinter), std::ios::binary);
    CInstLogViewSettings settings;
    ASSERT_TRUE(settings.Read(in)) << int(c.version);
    EXPECT_EQ(settings.boxes, c.expected) << int(c.version);
    EXPECT_EQ(settings.numberText, CStr(c.text)) << int(c.version);
    EXPECT_EQ(settings.destination.GetKind(), kDestPrinter) << int(c.version);
  }
}

TEST(InstLogViewSettings, OnlyVersionFourIsWrittenAndNewerOrCutRecordsKeepTheDefaults) {
  CInstLogViewSettings settings;
  settings.boxes = {1, 0, 1, 0, 0, 1};
  settings.numberText = CStr(u"regex:^[01]$");
  std::ostringstream out(std::ios::binary);
  ASSERT_TRUE(settings.Write(out));
  EXPECT_EQ(out.str(), Record(4, {1, 0, 1, 0, 0, 1}, settings.numberText, kDestPreview));
  const std::string stored = out.str();
  // One record claims version 5, and the other ends three bytes early, inside the number text.
  for (const std::string& bad : {std::string(1, '\x05') + stored.substr(1), stored.substr(0, stored.size() - 3)}) {
    std::istringstream in(bad, std::ios::binary);
    CInstLogViewSettings read;
    EXPECT_FALSE(read.Read(in));
    // The cut record holds the flags 1, 0, 1, 0, 0, 1 in full, so finding all ones shows that a
    // failed read takes over nothing, not even the parts it could decode.
    EXPECT_EQ(read.boxes, (std::array<uint16_t, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(read.numberText.IsEmpty());
  }
}

}  // namespace
