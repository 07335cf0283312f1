/*
 * Checks how a versioned record is written, read back, refused and restored from a snapshot. A
 * record is a version byte followed by its members, and one member routine serves both directions,
 * with the archive deciding whether it loads or stores. Three small records cover the shared
 * routine, the raw reader and writer, and nesting. The tests compare exact bytes, then feed
 * altered or shortened bytes back and look at the members, the stored version and the stream
 * state.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

namespace {

// Takes ints so that values above 127 can be listed without a cast; zero bytes are kept like the
// others.
std::string ContainerBytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Version 3 record; version 1 lacks `extra`, version 2 lacks `flags`.
class CSampleRecord : public CDataContainer {
 public:
  // The initial values differ from those of SetDefaults, so a test can tell an untouched record
  // (5, "n") from a reset one (-1, "default").
  int32_t x = 5;
  double y = 0.5;
  CStr name = u"n";
  uint16_t extra = 9;
  std::vector<bool> flags;
  bool acceptNewer = false;
  // Counts passes through SerializeMembers in either direction; 0 proves that the members were not
  // reached.
  int memberCalls = 0;

  void SetDefaults() override {
    x = -1;
    y = -1;
    name = u"default";
    extra = 0;
    flags.clear();
  }
  uint8_t GetVersion() const override { return 3; }
  bool AcceptsNewerVersion(uint8_t) const override { return acceptNewer; }
  // The order is the file layout. A newer member goes at the end behind its version check,
  // otherwise older records would be read out of step.
  void SerializeMembers(CDataArchive& ar, uint8_t version) override {
    ++memberCalls;
    ar.Transfer(x);
    ar.Transfer(y);
    ar.Transfer(name);
    if (version >= 2) ar.Transfer(extra);
    if (version >= 3) ar.TransferBits(flags);
  }
};

std::string Written(CDataContainer& record) {
  std::ostringstream out;
  EXPECT_TRUE(record.Write(out));
  return out.str();
}

// The stream is local, so a test that needs its fail state afterwards has to build its own.
bool ReadFrom(CDataContainer& record, const std::string& bytes) {
  std::istringstream in(bytes);
  return record.Read(in);
}

// x = 2, y = 1.0, name "A".
const std::string kMembersV1 =
    ContainerBytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0xE0, 1, 0, 4, 0, 0, 0, 'A', 0, 0, 0});

TEST(DataContainer, WritesVersionByteThenMembersAndReadsThemBack) {
  CSampleRecord a;
  a.x = 2;
  a.y = 1.0;
  a.name = u"A";
  a.extra = 0x0102;
  a.flags = {true, false, true};
  std::string bytes = Written(a);
  // After the version 1 members come extra 0x0102 as 2, 1, then the bit count 3 in four bytes and
  // two bytes for each flag.
  EXPECT_EQ(bytes, ContainerBytes({3}) + kMembersV1 + ContainerBytes({2, 1, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(a.memberCalls, 1);

  CSampleRecord b;
  ASSERT_TRUE(ReadFrom(b, bytes));
  EXPECT_EQ(b.x, 2);
  EXPECT_EQ(b.y, 1.0);
  EXPECT_EQ(b.name.Text(), u"A");
  EXPECT_EQ(b.extra, 0x0102);
  EXPECT_EQ(b.flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(b.GetStoredVersion(), 3);
  EXPECT_EQ(b.memberCalls, 1);
}

TEST(DataContainer, ReadsOlderVersionThroughTheSameRoutine) {
  CSampleRecord r;
  ASSERT_TRUE(ReadFrom(r, ContainerBytes({1}) + kMembersV1));
  EXPECT_EQ(r.GetStoredVersion(), 1);
  EXPECT_EQ(r.x, 2);
  EXPECT_EQ(r.name.Text(), u"A");
  EXPECT_EQ(r.extra, 9);  // absent in version 1: left as it was
}

TEST(DataContainer, RefusesVersionZeroAndNewerVersionsLeavingObjectUntouched) {
  // Zero, one above the record's own version 3, and the largest value a byte can hold.
  for (int version : {0, 4, 255}) {
    SCOPED_TRACE(version);
    CSampleRecord r;
    std::istringstream in(ContainerBytes({version}) + kMembersV1 + ContainerBytes({0, 0}));
    EXPECT_FALSE(r.Read(in));
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(r.x, 5);
    EXPECT_EQ(r.name.Text(), u"n");
    EXPECT_EQ(r.GetStoredVersion(), 0);
    // The refusal comes from the version byte alone, before a member is read, so the values above
    // are still the initial ones.
    EXPECT_EQ(r.memberCalls, 0);
  }
}

TEST(DataContainer, ClassThatAcceptsNewerVersionReadsTheMembersItKnows) {
  CSampleRecord r;
  r.acceptNewer = true;
  // Version 4 passes both version checks, so extra is read as 7 and the last four bytes are a flag
  // count of 0.
  ASSERT_TRUE(ReadFrom(r, ContainerBytes({4}) + kMembersV1 + ContainerBytes({7, 0, 0, 0, 0, 0})));
  EXPECT_EQ(r.GetStoredVersion(), 4);
  EXPECT_EQ(r.x, 2);
  EXPECT_EQ(r.extra, 7);
}

TEST(DataContainer, FailedMemberReadResetsToDefaults) {
  const std::string full = ContainerBytes({3}) + kMembersV1 + ContainerBytes({2, 1, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0});
  // The cuts fall before the version byte, after it, after x, inside the name (members start at 1,
  // the name at 13) and inside the last flag. Even a missing version byte resets the record,
  // unlike a refused version, which leaves it alone.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{5}, size_t{16}, full.size() - 1}) {
    SCOPED_TRACE(cut);
    CSampleRecord r;
    EXPECT_FALSE(ReadFrom(r, full.substr(0, cut)));
    EXPECT_EQ(r.x, -1);
    EXPECT_EQ(r.name.Text(), u"default");
  }
}

// Raw member reader and writer under the other names; the layout depends on the stored version.
class CRawRecord : public CDataContainer {
 public:
  uint16_t a = 1;
  uint16_t b = 2;
  void SetDefaults() override { a = b = 0; }
  uint8_t GetVersion() const override { return 2; }
  // The stored version is already set when this runs, so it can choose the layout. Returning false
  // fails the record even if the stream itself is still good.
  bool ReadRecord(std::istream& in) override {
    CDataArchive ar(in);
    ar.Transfer(a);
    if (GetStoredVersion() >= 2) ar.Transfer(b);
    return ar.IsGood() && a != 0xFFFF;  // 0xFFFF marks a broken record
  }
  // Writes both fields, the layout that belongs to version 2 from GetVersion.
  bool WriteRecord(std::ostream& out) override {
    CDataArchive ar(out);
    ar.Transfer(a);
    ar.Transfer(b);
    return true;
  }
};

TEST(DataContainer, RawMemberRoutinesSeeStoredVersionAndFailTheRecord) {
  CRawRecord r;
  EXPECT_EQ(Written(r), ContainerBytes({2, 1, 0, 2, 0}));
  ASSERT_TRUE(ReadFrom(r, ContainerBytes({1, 7, 0})));
  EXPECT_EQ(r.a, 7);
  // Version 1 carries no b, so the initial 2 stays.
  EXPECT_EQ(r.b, 2);

  // All the bytes are there; only the 0xFFFF in a makes ReadRecord fail, and that must reach the
  // stream as well.
  std::istringstream in(ContainerBytes({2, 0xFF, 0xFF, 3, 0}));
  EXPECT_FALSE(r.Read(in));
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(r.a, 0);
  EXPECT_EQ(r.b, 0);
}

// A record holding another record with its own version byte.
class COuterRecord : public CDataContainer {
 public:
  CRawRecord inner;
  uint8_t tail = 4;
  // Has to reset the inner record too, or a failed read would leave part of it behind.
  void SetDefaults() override {
    inner.SetDefaults();
    tail = 0;
  }
  void SerializeMembers(CDataArchive& ar, uint8_t) override {
    ar.Transfer(inner);
    ar.Transfer(tail);
  }
};

TEST(DataContainer, RefusedNestedRecordFailsTheEnclosingRecord) {
  COuterRecord r;
  // Outer version 1, inner version 2, a = 1, b = 2, then the tail 4.
  EXPECT_EQ(Written(r), ContainerBytes({1, 2, 1, 0, 2, 0, 4}));
  EXPECT_FALSE(ReadFrom(r, ContainerBytes({1, 0, 1, 0, 2, 0, 4})));
  EXPECT_EQ(r.tail, 0);
  // A refused record keeps its values, so this 0 comes from the outer SetDefaults, not from the
  // inner read.
  EXPECT_EQ(r.inner.a, 0);
}

TEST(DataContainer, SerializedSizeCountsWhatWriteWrites) {
  CSampleRecord r;
  r.name = u"a longer name";
  r.flags.assign(17, true);
  EXPECT_EQ(r.GetSerializedSize(), Written(r).size());
  COuterRecord outer;
  // One outer version byte, five bytes for the inner record and one for the tail.
  EXPECT_EQ(outer.GetSerializedSize(), 7u);
}

TEST(DataContainer, CopyKeepsStoredVersionButNotSerializer) {
  CSampleRecord r;
  ASSERT_TRUE(ReadFrom(r, ContainerBytes({1}) + kMembersV1));
  // A serializer can capture its own record by reference, so a copied one would work on the
  // members of the source.
  r.SetCustomSerializer([](CDataArchive&) {});
  CSampleRecord copy(r);
  EXPECT_EQ(copy.GetStoredVersion(), 1);
  EXPECT_FALSE(copy.GetCustomSerializer());

  CSampleRecord assigned;
  int used = 0;
  assigned.SetCustomSerializer([&used](CDataArchive&) { ++used; });
  assigned = r;
  EXPECT_EQ(assigned.GetStoredVersion(), 1);
  CDataContainerSnapshot snapshot(assigned);  // still its own serializer
  // Taking the snapshot runs the serializer once, which shows that the assignment neither replaced
  // nor removed it.
  EXPECT_EQ(used, 1);
}

TEST(DataContainerSnapshot, RestoresMembersAsTheyWereAndDropForgets) {
  CSampleRecord a;
  CSampleRecord b;
  a.x = 10;
  b.x = 20;
  CDataContainerSnapshot snapshot(a);
  snapshot.Add(b);
  // The record was never read or written; taking the snapshot alone sets its stored version to the
  // current 3.
  EXPECT_EQ(a.GetStoredVersion(), 3);
  a.x = 11;
  a.name = u"changed";
  a.flags = {true};
  b.x = 21;
  // Writes the values back into the records themselves, so they must outlive the snapshot. The
  // entries stay and can still be dropped later.
  snapshot.Restore();
  EXPECT_EQ(a.x, 10);
  EXPECT_EQ(a.name.Text(), u"n");
  EXPECT_TRUE(a.flags.empty());
  EXPECT_EQ(b.x, 20);

  b.x = 22;
  // Forgets the entry without restoring, so 22 stays; with true, as for a below, the saved value
  // is put back first.
  snapshot.Drop(b, false);
  EXPECT_EQ(b.x, 22);
  EXPECT_EQ(snapshot.GetCount(), 1u);
  a.x = 12;
  snapshot.Drop(a, true);
  EXPECT_EQ(a.x, 10);
  EXPECT_EQ(snapshot.GetCount(), 0u);
  snapshot.Drop(a, true);  // no entry: nothing happens
  snapshot.Restore();
  EXPECT_EQ(a.x, 10);
}

TEST(DataContainerSnapshot, UsesCustomSerializerWhenSet) {
  CSampleRecord r;
  r.SetCustomSerializer([&r](CDataArchive& ar) { ar.Transfer(r.x); });
  r.x = 1;
  r.y = 2;
  CDataContainerSnapshot snapshot(r);
  r.x = 3;
  r.y = 4;
  snapshot.Restore();
  EXPECT_EQ(r.x, 1);
  // The serializer covers x only, so y is neither saved nor restored.
  EXPECT_EQ(r.y, 4);
  EXPECT_EQ(r.memberCalls, 0);
}

}  // namespace
