/*
 * Checks how user scripts are stored, imported from files and trusted. The library is read from
 * and written to byte records, and hands out identifiers by which scripts are found, removed and
 * replaced. Import turns files into name and text pairs before anything enters the library, so one
 * bad file can stop the whole batch. Trust is kept apart from both, as a list of text digests in
 * the user's configuration folder, which the fixture points at a temporary one. Expected records,
 * checksums and digests are largely computed by Python, so the program is not measured against its
 * own output.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/RunProgram.h"
#include "common/ScopedEnv.h"
#include "common/TempFolder.h"
#include "python/library/ScriptImport.h"
#include "python/library/ScriptTrust.h"
#include "python/library/UDRScripts.h"
#include "sample/PythonFixture.h"

namespace {

// The stored text form, as a python expression over its argument t.
constexpr const char* kCStrForm = R"(
def cstr(t):
    b = t.encode('utf-16le')
    return bytes([0xE0]) + struct.pack('<HI', 1, len(b) + 2 if t else 0) + (b + b'\0\0' if t else b'')
)";

// Layout: version byte, script count 2, next identifier 5, then identifier, name and text of each
// script, with a flag only from version 2 on. The second script has an empty text, stored with
// length 0 and no terminator, and flag 7, which differs from the value 1 that version 1 records
// get.
std::string StoredLibrary(int version) {
  return sampletest::PythonBytes(std::string(kCStrForm) + "v = " + std::to_string(version) + R"(
out += bytes([v]) + struct.pack('<II', 2, 5)
for ident, name, text, flag in ((1, 'a', 'print(1)', 1), (4, 'b', '', 7)):
    out += struct.pack('<I', ident) + cstr(name) + cstr(text)
    if v >= 2:
        out += struct.pack('<I', flag)
)");
}

std::string Written(CUDRScripts& library) {
  std::ostringstream out;
  library.Write(out);
  return out.str();
}

bool ReadInto(CUDRScripts& library, const std::string& bytes) {
  std::istringstream in(bytes);
  return library.Read(in);
}

TEST(UDRScripts, RecordOfBothVersionsReadsAndWritesTheLayout) {
  const std::string v2 = StoredLibrary(2);
  ASSERT_FALSE(v2.empty());
  CUDRScripts library;
  ASSERT_TRUE(ReadInto(library, v2));
  ASSERT_EQ(library.GetScriptCount(), 2u);
  EXPECT_EQ(library.GetNextId(), 5u);
  EXPECT_EQ(library.GetScriptText(1).ToUtf8(), "print(1)");
  EXPECT_EQ(library.GetScriptName(4).ToUtf8(), "b");
  EXPECT_EQ(library.Find(4)->m_flag, 7u);
  // Writing must give back the same bytes, flags and empty text included.
  EXPECT_EQ(Written(library), v2);

  CUDRScripts old;
  ASSERT_TRUE(ReadInto(old, StoredLibrary(1)));
  ASSERT_EQ(old.GetScriptCount(), 2u);
  // Version 1 stores no flag, so each script gets 1, even script 4, which has 7 in the other
  // record. Writing then upgrades the record to version 2.
  EXPECT_EQ(old.Find(1)->m_flag, 1u);
  EXPECT_EQ(old.Find(4)->m_flag, 1u);
  EXPECT_EQ(static_cast<uint8_t>(Written(old)[0]), 2);
}

TEST(UDRScripts, CountBeyondTheBytesFailsWithoutMakingEntries) {
  // The record claims 4294967295 scripts and ends right there, so the count has to be checked
  // against the bytes left before entries are made.
  const std::string bytes = sampletest::PythonBytes("out += bytes([2]) + struct.pack('<II', 0xFFFFFFFF, 3)");
  CUDRScripts library;
  library.AddScript(u"kept", u"x");
  EXPECT_FALSE(ReadInto(library, bytes));
  // A failed read leaves the library empty: the script added before is gone, and the next
  // identifier is back at 1 instead of the 3 in the record.
  EXPECT_EQ(library.GetScriptCount(), 0u);
  EXPECT_EQ(library.GetNextId(), 1u);
}

TEST(UDRScripts, IdentifiersOnlyGrowAndAFullLibraryRefuses) {
  // Room for three scripts. Removing 2 frees a place but not its number, so the next ones get 3
  // and 4. The library then holds 1, 3 and 4, is full, and refuses with 0, which is never a
  // script's identifier.
  CUDRScripts library(3);
  EXPECT_EQ(library.AddScript(u"a", u""), 1u);
  EXPECT_EQ(library.AddScript(u"b", u""), 2u);
  EXPECT_TRUE(library.RemoveScript(2));
  EXPECT_FALSE(library.RemoveScript(2));
  EXPECT_FALSE(library.RemoveScript(0));
  EXPECT_EQ(library.AddScript(u"c", u""), 3u);
  EXPECT_EQ(library.AddScript(u"d", u""), 4u);
  EXPECT_EQ(library.AddScript(u"e", u""), 0u);
  EXPECT_EQ(library.GetScriptCount(), 3u);
  EXPECT_TRUE(library.GetScriptName(2).IsEmpty());
  // Only clearing starts the numbering again at 1.
  library.Clear();
  EXPECT_EQ(library.AddScript(u"f", u""), 1u);
}

TEST(UDRScripts, MemberTextCarriesTheCrcOfTheStoredText) {
  SUDRScript empty;
  empty.m_name = u"a";
  // The checksum covers the stored form, not the bare characters. An empty text still has seven
  // bytes there: the marker, two bytes of version and four of length.
  EXPECT_EQ(ScriptMemberText(1, empty).ToUtf8(), "[1] a (5D43)");
  // binascii.crc_hqx is the same CRC; the form is made by struct, not by the program.
  const auto crc = testsupport::RunProgram(
      {testsupport::kSystemPython, "-c",
       std::string("import binascii, struct\n") + kCStrForm + "print('%X' % binascii.crc_hqx(cstr('print(1)'), 0))"});
  ASSERT_EQ(crc.exitCode, 0);
  SUDRScript print;
  print.m_name = u"p";
  print.m_text = u"print(1)";
  // The output of Python ends in a line break, which is cut off before the comparison.
  EXPECT_EQ(ScriptMemberText(2, print).ToUtf8(), "[2] p (" + crc.output.substr(0, crc.output.find('\n')) + ")");
}

// A keyword counts only inside quotes, single or double. The bare variable name in the last line
// of the script is no mention, and an unknown identifier mentions nothing.
TEST(UDRScripts, MentionsAKeywordInEitherQuote) {
  CUDRScripts library;
  const uint32_t id = library.AddScript(u"s", u"r = hvl.report('bet', 'area')\nt = hvl.report(\"tplot\")\nbjhads = 1");
  EXPECT_TRUE(library.ScriptMentions(id, u"bet"));
  EXPECT_TRUE(library.ScriptMentions(id, u"tplot"));
  EXPECT_FALSE(library.ScriptMentions(id, u"bjhads"));
  EXPECT_FALSE(library.ScriptMentions(id + 1, u"bet"));
}

class ScriptImportTest : public ::testing::Test {
 protected:
  // Written in binary mode so that line ends and byte order marks reach the disk unchanged. The
  // temporary stream closes at the end of its statement, so the file is complete when the path is
  // returned.
  std::string Make(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = m_folder.Path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  testsupport::TempFolder m_folder{"scriptimport"};
};

TEST_F(ScriptImportTest, EncodingsLineEndsAndLimits) {
  // The lengths are given because the bytes contain zeros, at which a plain string literal would
  // end.
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("a\0\n\0b\0", 6);
  // 0xC3 opens a two-byte sequence, but 0x28 is an ordinary parenthesis. Only the first byte
  // becomes U+FFFD; the parenthesis is kept.
  const std::string badUtf8 = "x = '\xC3\x28'\n";
  struct SCase {
    std::string bytes;
    int32_t code;
    std::u16string text;
  };
  // In UTF-8 files a lone line feed or carriage return becomes CR LF and an existing pair is not
  // doubled, while UTF-16 text keeps its line feed. A file that is empty or holds only a byte
  // order mark gives the encoding code. The size limit is inclusive: exactly the maximum is read,
  // one byte more is too long.
  const SCase cases[] = {
      {"\xEF\xBB\xBFprint(1)\nprint(2)\n", kScriptImportDone, u"print(1)\r\nprint(2)\r\n"},
      {"a = 1\rb = 2\r\n", kScriptImportDone, u"a = 1\r\nb = 2\r\n"},
      {utf16, kScriptImportDone, u"a\nb"},
      {"\xEF\xBB\xBF", kScriptImportEncoding, u""},
      {"", kScriptImportEncoding, u""},
      {badUtf8, kScriptImportDone, u"x = '\uFFFD('\r\n"},
      {std::string(kMaxScriptFileBytes, '#'), kScriptImportDone, std::u16string(kMaxScriptFileBytes, u'#')},
      {std::string(kMaxScriptFileBytes + 1, '#'), kScriptImportTooLong, u""},
  };
  int n = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(n);
    ScriptFileList out;
    EXPECT_EQ(ReadScriptFiles({CStr::FromUtf8(Make("s" + std::to_string(n++) + ".py", c.bytes))}, 10, out), c.code);
    if (c.code != kScriptImportDone) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].second.Text(), c.text);
  }
  // Python's own replacement decoding of the bad sequence.
  const auto decoded =
      testsupport::RunProgram({testsupport::kSystemPython, "-c",
                               "print(b\"x = '\\xc3\\x28'\".decode('utf-8', 'replace') == \"x = '\\ufffd('\")"});
  EXPECT_EQ(decoded.output, "True\n");
}

TEST_F(ScriptImportTest, ReadsEveryAllowedFileInOrderAndAFailureAddsNone) {
  std::vector<CStr> paths;
  // The mixed-case extension shows that case does not matter.
  for (int i = 0; i < 7; ++i) paths.push_back(CStr::FromUtf8(Make("f" + std::to_string(i) + ".PyW", "pass\n")));
  paths.insert(paths.begin() + 1, CStr::FromUtf8(Make("notes.txt", "pass\n")));
  // The list is now f0, notes.txt, an empty path, f1 and so on up to f6. Skipped entries do not
  // use up the limit of 6: f0 to f5 are read and f6 is left out. If they did, reading would stop
  // at f3.
  paths.insert(paths.begin() + 2, CStr());
  ScriptFileList out;
  EXPECT_EQ(ReadScriptFiles(paths, 6, out), kScriptImportDone);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0].first.ToUtf8(), "f0");
  EXPECT_EQ(out[5].first.ToUtf8(), "f5");

  CUDRScripts library;
  const uint32_t kept = library.AddScript(u"kept", u"pass");
  // The first file is readable and the second is not, so neither may be added. The 0 means that no
  // script is to be replaced.
  EXPECT_EQ(AddScriptFilesToLibrary(library, {paths[0], CStr::FromUtf8(Make("bad.py", "\xEF\xBB\xBF"))}, 0, nullptr),
            std::vector<uint32_t>{});
  EXPECT_EQ(library.GetScriptCount(), 1u);
  // Replacing removes the old script and gives the file a new identifier.
  EXPECT_EQ(AddScriptFilesToLibrary(library, {paths[3]}, kept, nullptr), std::vector<uint32_t>{2});
  EXPECT_FALSE(library.HasScript(kept));
  // After the two insertions, index 3 holds f1.
  EXPECT_EQ(library.GetScriptName(2).ToUtf8(), "f1");
  // A missing file: the last failure's code sticks, the good ones are still read.
  EXPECT_EQ(ReadScriptFiles({CStr::FromUtf8((m_folder.Path() / "gone.py").string()), paths[0]}, 5, out),
            kScriptImportUnreadable);
  // The list still held six entries from the first call, so a size of 1 also shows that each call
  // starts it afresh.
  EXPECT_EQ(out.size(), 1u);
}

class ScriptTrustTest : public ::testing::Test {
 protected:
  testsupport::TempFolder m_folder{"scripttrust"};
  testsupport::ScopedEnv m_config{"XDG_CONFIG_HOME", m_folder.Path().string()};
};

TEST_F(ScriptTrustTest, TrustedByTheDigestOfTheTextOnly) {
  const CStr text = u"import hvl\r\nprint('\u00e9')\r\n";
  EXPECT_FALSE(IsScriptTrusted(text));
  ASSERT_TRUE(TrustScript(text));
  // Trusting the same text again succeeds but must not add a second line, which the comparison of
  // the whole file below would show.
  ASSERT_TRUE(TrustScript(text));
  EXPECT_TRUE(IsScriptTrusted(text));
  EXPECT_FALSE(IsScriptTrusted(u"import hvl\nprint('\u00e9')\n"));  // other line ends, other text

  const std::string file = TrustedScriptsFile();
  EXPECT_EQ(file, (m_folder.Path() / "Harvelle/trusted-scripts").string());
  std::ifstream in(file);
  const std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The digest is SHA3-256 over the UTF-8 form of the text, written in base64.
  const auto digest = testsupport::RunProgram(
      {testsupport::kSystemPython, "-c",
       "import base64, hashlib; print(base64.b64encode(hashlib.sha3_256('import hvl\\r\\nprint(\\'\\u00e9\\')\\r\\n'"
       ".encode()).digest()).decode())"});
  EXPECT_EQ(list, digest.output);  // one line, once

  // A list that others may write trusts nothing.
  ASSERT_EQ(chmod(file.c_str(), 0662), 0);
  // The digest is still in the file, so the refusal comes from the file's mode alone.
  EXPECT_FALSE(IsScriptTrusted(text));
}

}  // namespace
