// The user parameter's record in both versions, made by Python's struct from the layout.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "sample/info/UserParameter.h"
#include "sample/PythonFixture.h"

namespace {

// Appends the expression to Python's out buffer and returns the bytes, so the expected records
// never come from CUserParameter itself.
std::string Stored(const std::string& body) {
  return sampletest::PythonBytes(std::string(sampletest::kPythonHelpers) + "out += " + body);
}

TEST(UserParameterRecord, VersionOneNamesFromSixteenNarrowCharactersAreWrittenAsVersionTwo) {
  struct SCase {
    const char* name;  // as a python literal of the 16 narrow bytes
    const char16_t* read;
  };
  const SCase cases[] = {
      {"b'Pore width'.ljust(16, b'\\0')", u"Pore width"},
      // All 16 bytes in use: no terminator inside the field, the value follows at once.
      {"b'Sixteen chars 16'", u"Sixteen chars 16"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One version byte, 16 name bytes, a little-endian double and an unsigned 16-bit flag. The '<'
    // also switches off padding, so the record has 1 + 16 + 8 + 2 = 27 bytes.
    const std::string v1 = Stored("bytes([1]) + " + std::string(c.name) + " + struct.pack('<dH', -12.5, 0)");
    ASSERT_EQ(v1.size(), 1u + 16 + 8 + 2);
    CUserParameter parameter;
    std::istringstream in(v1);
    ASSERT_TRUE(parameter.Read(in));
    EXPECT_EQ(parameter.name, CStr(c.read));
    EXPECT_EQ(parameter.value, -12.5);
    EXPECT_EQ(parameter.flag, 0);
    std::ostringstream out;
    ASSERT_TRUE(parameter.Write(out));
    const std::string pyName = std::string("'") + CStr(c.read).ToUtf8() + "'";
    // Write emits version 2 whatever version was read, with the name as a cstr in place of the
    // fixed field.
    EXPECT_EQ(out.str(), Stored("bytes([2]) + cstr(" + pyName + ") + struct.pack('<dH', -12.5, 0)"));
  }
}

TEST(UserParameterRecord, VersionTwoReadsBackAndShortOrNewerRecordsFail) {
  const std::string v2 = Stored("bytes([2]) + cstr('Cell size') + struct.pack('<dH', 3.25, 1)");
  ASSERT_FALSE(v2.empty());
  CUserParameter parameter;
  std::istringstream in(v2);
  ASSERT_TRUE(parameter.Read(in));
  EXPECT_EQ(parameter.name, CStr(u"Cell size"));
  EXPECT_EQ(parameter.value, 3.25);
  EXPECT_EQ(parameter.flag, 1);
  std::ostringstream out;
  ASSERT_TRUE(parameter.Write(out));
  EXPECT_EQ(out.str(), v2);

  // Only the version byte changes, so the refusal can come from nothing but the 3.
  std::string newer = v2;
  newer[0] = 3;
  // In turn: the flag lacks its second byte, the version is 3, and a version 1 name ends after 5
  // of its 16 bytes.
  for (const std::string& bad : {v2.substr(0, v2.size() - 1), newer, Stored("bytes([1]) + b'short'")}) {
    CUserParameter read;
    std::istringstream badIn(bad);
    EXPECT_FALSE(read.Read(badIn));
  }
}

}  // namespace
