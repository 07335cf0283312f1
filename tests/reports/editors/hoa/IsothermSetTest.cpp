/*
 * Tests the set of isotherms behind the report, and the single isotherm, at the level of their
 * records and sample files. Record tests read a stored set, compare what it restores and write it
 * back, or damage chosen bytes and expect a refusal. The other tests add, select and remove sample
 * files through a temporary folder whose sample reader supplies the points. Restored isotherms are
 * treated apart from freshly read ones, since they keep their stored points without the sample
 * file.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "reports/editors/hoa/HoaTestSupport.h"
#include "reports/editors/hoa/IsothermSet.h"

using namespace NGasNotebook;

namespace {

// Makes a recognisable identity of consecutive bytes, so Bytes(16) is 16, 17, 18 and so on, as in
// the fixture's second isotherm.
SIsoIdentity Bytes(uint8_t first) {
  SIsoIdentity id{};
  for (size_t i = 0; i < id.size(); ++i) id[i] = static_cast<uint8_t>(first + i);
  return id;
}

bool ReadSet(CIsothermSet& set, const std::string& bytes) {
  std::istringstream in(bytes);
  return set.Read(in);
}

std::string WriteSet(CIsothermSet& set) {
  std::ostringstream out;
  EXPECT_TRUE(set.Write(out));
  return out.str();
}

SSampleIsotherm TwoPoints(double temperature) { return {temperature, {{10, 1}, {20, 2}}}; }

}  // namespace

TEST(IsothermSetRecord, ReadsTheFixtureRestoredAndWritesItBackEqual) {
  const std::string fixture = hoatest::Fixture("isothermset.bin");
  CIsothermSet set;
  ASSERT_TRUE(ReadSet(set, fixture));
  ASSERT_EQ(set.GetCount(), 2u);
  const CIso& b = *set.GetIsotherms()[1];
  EXPECT_EQ(b.GetSampleFile().GetFullPath(), CStr(u"/data/hoa/b87.SMP"));
  EXPECT_EQ(b.GetName(), CStr(u"b87"));
  EXPECT_EQ(b.GetIdentity(), Bytes(16));
  EXPECT_EQ(b.GetTemperature(), 87.0);
  EXPECT_EQ(b.GetPoints(), (std::vector<std::pair<double, double>>{{15, 1}, {30, 2}, {45, 3}}));
  // The upper end of the range is the largest pressure, not the largest quantity.
  EXPECT_EQ(b.GetRangeHigh(), 45.0);
  for (const IsoPtr& iso : set.GetIsotherms()) {
    // The state records that the isotherm came from a record; the effective state is worked out
    // from its contents and decides whether it can be used.
    EXPECT_EQ(iso->GetState(), kIsoRestored);
    EXPECT_EQ(iso->GetEffectiveState(), kIsoUsable);
  }
  EXPECT_EQ(WriteSet(set), fixture);
}

TEST(IsothermSetRecord, DamagedRecordsFailWithoutAllocatingByTheirCounts) {
  const std::string fixture = hoatest::Fixture("isothermset.bin");
  std::string manyIsotherms = fixture;
  manyIsotherms[1] = manyIsotherms[2] = '\xff';  // 65535 isotherms in 300 bytes
  // The first isotherm's pressure count: after the set's 3 bytes, the version, the path (3 + 7 + 36 bytes),
  // the name (7 + 8), the identity and the temperature.
  const size_t pressureCount = 3 + 1 + 46 + 15 + 16 + 8;
  std::string hugePressures = fixture;
  // The count is stored low byte first: 7f 96 98 00 reads as 0x0098967f.
  hugePressures.replace(pressureCount, 4, std::string("\x7f\x96\x98\x00", 4));  // 9,999,999
  std::string unequal = fixture;
  unequal[pressureCount] = 1;  // one pressure, then the second pressure reads as the quantity count
  std::string versionZero = fixture;
  versionZero[0] = 0;
  std::string versionTwo = fixture;
  versionTwo[3] = 2;  // the first isotherm's version
  for (const std::string& bytes :
       {manyIsotherms, hugePressures, unequal, versionZero, versionTwo, fixture.substr(0, fixture.size() - 3)}) {
    CIsothermSet set;
    EXPECT_FALSE(ReadSet(set, bytes));
    EXPECT_EQ(set.GetCount(), 0u);
  }
  CIsothermSet empty;
  // Version 1 followed by a two-byte count of zero is a complete record, so an empty set reads
  // successfully.
  EXPECT_TRUE(ReadSet(empty, std::string("\x01\x00\x00", 3)));
  EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(IsothermSetRecord, RestoredEntriesDeriveTheirUsability) {
  CIsothermSet set;
  ASSERT_TRUE(ReadSet(set, hoatest::Fixture("isothermset.bin")));
  // A restored entry keeps its copy: the sample file named in it does not exist here.
  CStr messages;
  CIsothermSet other;
  EXPECT_TRUE(other.Add(set.GetIsotherms()[0], messages));
  EXPECT_TRUE(messages.IsEmpty());
  CIso blank;
  std::ostringstream out;
  blank.Write(out);
  std::istringstream in(out.str());
  auto restored = std::make_shared<CIso>();
  // Going through a record turns the blank isotherm into a restored one, whose effective state
  // then comes from its empty path.
  ASSERT_TRUE(restored->Read(in));
  EXPECT_EQ(restored->GetEffectiveState(), kIsoNoFile);  // empty path
  EXPECT_FALSE(other.Add(restored, messages));
  EXPECT_FALSE(other.Add(nullptr, messages));
}

TEST(IsothermSet, AddsUsableSampleFilesOnceAndExplainsRefusals) {
  hoatest::SampleFolder folder;
  const CFileSpec a = folder.Add("a.SMP", TwoPoints(77));
  const CFileSpec one = folder.Add("one.SMP", {77, {{10, 1}}});
  CIsothermSet set;
  CStr messages;
  EXPECT_TRUE(set.AddSampleFile(a, messages));
  EXPECT_EQ(set.GetIsotherms()[0]->GetName(), CStr(u"a"));
  EXPECT_NE(set.GetIsotherms()[0]->GetIdentity(), SIsoIdentity{});
  // The high four bits of byte 6 hold the UUID version, and 4 marks a randomly generated one.
  EXPECT_EQ(set.GetIsotherms()[0]->GetIdentity()[6] >> 4, 4);
  EXPECT_FALSE(set.AddSampleFile(a, messages));
  // Adding the same file again is refused without any text, unlike the refusals below.
  EXPECT_TRUE(messages.IsEmpty());
  EXPECT_FALSE(set.AddSampleFile(one, messages));
  EXPECT_EQ(messages, CStr(u"text0 %1%\n"));  // 6290, the state text of a single point
  EXPECT_FALSE(set.AddSampleFile(CFileSpec(CStr::FromUtf8(folder.Path("gone.SMP"))), messages));
  // The text of the previous refusal is gone: each call replaces the messages instead of adding to
  // them.
  EXPECT_EQ(messages, CStr::FromUtf8("text4 " + folder.Path("gone.SMP")));
  EXPECT_EQ(set.GetCount(), 1u);
  // Paths differing in case are different files.
  EXPECT_FALSE(set.Contains(CFileSpec(CStr::FromUtf8(folder.Path("A.SMP")))));
  EXPECT_FALSE(set.Remove(1));
  EXPECT_FALSE(set.Remove(-1));
  EXPECT_TRUE(set.Remove(0));
  EXPECT_EQ(set.GetCount(), 0u);
}

TEST(IsothermSet, SelectionKeepsStoredCopiesAndTriesEveryNewPath) {
  hoatest::SampleFolder folder;
  CIsothermSet set;
  ASSERT_TRUE(ReadSet(set, hoatest::Fixture("isothermset.bin")));  // samples that no longer exist
  const CFileSpec c = folder.Add("c.SMP", TwoPoints(97));
  const std::vector<CStr> paths = {u"/data/hoa/b87.SMP", CStr::FromUtf8(folder.Path("missing.SMP")), c.GetFullPath()};
  CIsothermSet::SetSampleFileChooser([&](std::vector<CStr>& list) {
    // The chooser receives the current paths and rewrites the list in place. Here a77 is dropped,
    // b87 stays, and two paths are new, of which only c can be read. The missing file before it
    // does not stop c from being added.
    EXPECT_EQ(list, (std::vector<CStr>{u"/data/hoa/a77.SMP", u"/data/hoa/b87.SMP"}));
    list = paths;
    return true;
  });
  EXPECT_TRUE(set.SelectSampleFiles());
  ASSERT_EQ(set.GetCount(), 2u);
  EXPECT_EQ(set.GetIsotherms()[0]->GetIdentity(), Bytes(16));  // the kept copy, not re-read
  EXPECT_EQ(set.GetIsotherms()[1]->GetName(), CStr(u"c"));
  ASSERT_EQ(folder.Boxes().size(), 1u);
  EXPECT_EQ(folder.Boxes()[0].text.ToUtf8(), "text4 " + folder.Path("missing.SMP"));  // shown trimmed

  CIsothermSet::SetSampleFileChooser([](std::vector<CStr>&) { return false; });
  EXPECT_FALSE(set.SelectSampleFiles());
  EXPECT_EQ(set.GetCount(), 2u);
  // The chooser is static, so it is cleared before another test can meet it.
  CIsothermSet::SetSampleFileChooser(nullptr);
}

TEST(Iso, PointsNamesAndResets) {
  CIso iso;
  iso.SetPoints({{5, 1}, {40, 2}, {30, 3}}, 4);  // fewer points than asked for: nothing
  EXPECT_TRUE(iso.GetPoints().empty());
  iso.SetPoints({{5, 1}, {40, 2}, {30, 3}}, 3);
  EXPECT_EQ(iso.GetRangeLow(), 0.0);
  // The points are not sorted by pressure, so the top is the largest value, 40, and not the last,
  // 30. The lower end is 0 although the smallest pressure is 5.
  EXPECT_EQ(iso.GetRangeHigh(), 40.0);

  hoatest::SampleFolder folder;
  const std::string thirty(30, 'n');
  // Thirty characters are shown whole; a 31st is cut off and replaced by three dots.
  for (const auto& [name, shown] : {std::pair{thirty, thirty}, std::pair{thirty + "x", thirty + "..."}}) {
    CIso named(folder.Add(name + ".SMP", TwoPoints(77)), 0);
    EXPECT_EQ(named.GetDisplayName(), CStr::FromUtf8(shown));
  }
  // With 1 as the second argument the isotherm only notes its file, while 0 above builds it
  // without that restriction.
  CIso kept(folder.Add("k.SMP", TwoPoints(77)), 1);
  EXPECT_EQ(kept.GetState(), kIsoNotRead);
  EXPECT_TRUE(kept.GetPoints().empty());
}
