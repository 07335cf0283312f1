/*
 * Checks file attributes, texts kept under numeric ids in a CFAttrGroup, both in memory and in
 * stored form. Groups pass through string streams, and older or inconsistent layouts are built
 * byte by byte, low byte first, to be given to the readers. Matching runs from a table of cases,
 * and the last test writes a real file and reads its attributes back through a plain input stream.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsetfile/SubsetFile.h"

namespace {

std::string Saved(const CFAttrGroup& g) {
  std::ostringstream out(std::ios::binary);
  // Non-fatal, because ASSERT_TRUE cannot be used in a function that returns a value.
  EXPECT_TRUE(g.Save(out));
  return out.str();
}

TEST(FileAttributes, GroupRoundTripsInOrderAndDropsRepeatedIds) {
  CFAttrGroup g;
  g.SetAttribute(4, CStr(u"description"));
  g.SetAttribute(0, CStr(u"K618"));
  g.SetAttribute(4, CStr(u"second description"));  // replaces, keeps the place
  std::istringstream in(Saved(g), std::ios::binary);
  CFAttrGroup read;
  ASSERT_TRUE(read.Load(in));
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.GetIdAt(0), 4);
  EXPECT_EQ(read.GetTextAt(0).Text(), u"second description");
  EXPECT_EQ(read.GetIdAt(7), kAttrUnset);  // out of range: the default element

  // A stored table that lists id 4 twice keeps the first text only.
  CFAttrGroup twice;
  twice.SetAttribute(4, CStr(u"first"));
  twice.SetAttribute(5, CStr(u"x"));
  std::string bytes = Saved(twice);
  // The explicit length 2 keeps the zero byte, which would otherwise end the string after \x05.
  // Overwriting the low byte turns id 5 into a second id 4 with the text x.
  const size_t at = bytes.rfind(std::string("\x05\x00", 2));
  bytes[at] = 4;
  std::istringstream in2(bytes, std::ios::binary);
  CFAttrGroup dup;
  ASSERT_TRUE(dup.Load(in2));
  EXPECT_EQ(dup.GetCount(), 1);
  EXPECT_EQ(dup.GetText(4).Text(), u"first");
  EXPECT_TRUE(dup.GetText(kAttrNone).IsEmpty());
  EXPECT_TRUE(dup.GetText(9).IsEmpty());
}

TEST(FileAttributes, MatchingRules) {
  struct Case {
    const char16_t* product;
    const char16_t* stored;
    SFAttrEntry entry;
    bool matches;
  };
  // Attribute 0 decides how attribute 3 compares: in rows one, two and five a stored 16 or 32
  // matches 256 or 512, sixteen times as much, while in row three 16 does not match 256.
  const Case cases[] = {
      {u"9310", u"16", {3, CStr(u"256")}, true},
      {u"9310", u"32", {3, CStr(u"512")}, true},
      {u"K618", u"16", {3, CStr(u"256")}, false},
      {u"K618", u"16", {3, CStr(u"16")}, true},
      {u"Quintara Hg Porosimetry", u"16", {3, CStr(u"256")}, true},
      {u"K618", u"", {3, CStr(u"")}, true},          // an empty entry text matches any present attribute
      {u"K618", u"7", {2, CStr(u"Sample")}, false},  // absent id
  };
  for (const auto& c : cases) {
    CFAttrGroup g;
    g.SetAttribute(0, CStr(c.product));
    g.SetAttribute(3, CStr(c.stored));
    EXPECT_EQ(g.Matches(c.entry, false), c.matches) << CStr(c.product).ToUtf8() << " " << c.entry.text.ToUtf8();
  }
  CFAttrGroup g;
  g.SetAttribute(4, CStr());
  // Unlike Matches, which accepts a stored empty text in the sixth row above, HasAttribute counts
  // it as missing.
  EXPECT_FALSE(g.HasAttribute({4, CStr()}));  // presence needs a text
  EXPECT_TRUE(g.MatchesNone({{4, CStr(u"x")}, {2, CStr(u"Sample")}}, false));
}

TEST(FileAttributes, OlderGroupFormWithTextsOutsideThePoolIsRefused) {
  std::string bytes;
  auto put16 = [&](uint16_t v) {
    bytes.push_back(char(v & 0xFF));
    bytes.push_back(char(v >> 8));
  };
  // The first slot is id 2 with six bytes from offset 125, so its text would end at 131.
  put16(2);
  put16(6);
  put16(125);  // 125 + 6 runs past the 128-byte pool
  for (int i = 3; i < 36; ++i) put16(0);
  bytes.append(128, 'a');
  put16(0);
  put16(1);
  std::istringstream in(bytes, std::ios::binary);
  CFAttrGroup g;
  // Set before the load to show that a refused load also drops what the group held.
  g.SetAttribute(1, CStr(u"kept?"));
  EXPECT_FALSE(g.Load(in));
  EXPECT_EQ(g.GetCount(), 0);
}

TEST(FileAttributes, OldestAttributeRecordReads) {
  // Version 1 of the attribute subset: 12 slots of (id, length, offset), a pool of 32 UTF-16 units.
  std::string bytes(1, '\x01');
  auto put16 = [&](uint16_t v) {
    bytes.push_back(char(v & 0xFF));
    bytes.push_back(char(v >> 8));
  };
  // Lengths and offsets count UTF-16 units: Method takes units 0 to 5, K618 units 6 to 9. The 30
  // words not listed are zero, and as 0 is a valid id, only the zero length can mark the end.
  const uint16_t slots[36] = {2, 6, 0, 0, 4, 6};  // (2, "Method"), (0, "K618"), then an empty text ends the list
  for (uint16_t s : slots) put16(s);
  const std::u16string pool = u"MethodK618";
  for (int i = 0; i < 32; ++i) put16(i < int(pool.size()) ? pool[i] : 0);
  std::istringstream in(bytes, std::ios::binary);
  CFAttrSubset subset;
  ASSERT_TRUE(subset.Read(in));
  EXPECT_EQ(subset.GetGroup().GetCount(), 2);
  EXPECT_EQ(subset.GetGroup().GetText(2).Text(), u"Method");
  EXPECT_EQ(subset.GetGroup().GetText(0).Text(), u"K618");
}

TEST(FileAttributes, ReadFromAStreamWithoutOpeningTheFile) {
  testsupport::TempFolder folder("attributes-");
  const std::string path = (folder.Path() / "stream.smp").string();
  {
    // Lives in its own block so that it is destroyed before the ifstream opens the same path.
    CSubsetFile file(CFileSpec::CFileSpecFromCStr(CStr::FromUtf8(path)), SHVIIdentity(), CSubsetFile::kModeCreate);
    file.SetAttribute(kAttrKind, CStr(u"Method"));
    ASSERT_TRUE(file.WriteSubset(file.GetAttributeSubset()));
  }
  std::ifstream in(path, std::ios::binary);
  ReadSubsetFileAttributes attrs(in);
  EXPECT_TRUE(attrs.IsRead());
  EXPECT_EQ(attrs.GetGroup().GetText(kAttrKind).Text(), u"Method");
  std::istringstream junk(std::string(40, 'x'));
  EXPECT_FALSE(ReadSubsetFileAttributes(junk).IsRead());
}

}  // namespace
