/*
 * Covers how one pressure point is stored, read back from several historical layouts and assigned
 * to reports. Builder functions produce the bytes of each layout, and ReadPoint has to tell them
 * apart from the leading bytes and the plausibility of the values, starting over as the oldest
 * layout when a guess fails. The tests therefore check the stream position as well as the fields,
 * because points are stored back to back and a wrong length would spoil the next one. The last
 * tests cover the id list and its translation to and from flag bits.
 */
#include <bit>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/ByteBuilder.h"
#include "conditions/pressure/PressureData.h"
#include "persistence/containers/DataArchive.h"

namespace {

using conditionstest::CByteBuilder;

// Stands where older layouts hold column data, so a reader can recognise the versioned form by a
// value that no plausible column has.
constexpr uint64_t kQuietNaN = 0x7FF8000000000000ull;

CPressureData FullPoint() {
  CPressureData point;
  // Every column gets a different value, so a swapped or wrongly stored column shows up in the
  // comparison.
  for (int c = 0; c < 11; ++c) point.SetValue(c, 1.5 + c);
  point.SetMinutes(42);
  point.SetPointFlag(true);
  point.SetAssignedId(103, true);
  point.SetAssignedId(105, true);
  point.SetStepStart(0.05);
  point.SetStepPressure(0.1);
  point.SetDoseIncrement(2.5);
  point.SetEquilibrationInterval(30);
  return point;
}

TEST(PressureData, WrittenPointHasItsSizeAndReadsBackItsStoredFields) {
  const CPressureData point = FullPoint();
  std::ostringstream out;
  ASSERT_TRUE(point.WritePoint(out));
  // The fixed part is marker 1, NaN 8, version 2, three columns 24, minutes 2, id count 2, flag 1,
  // three step doubles 24 and interval 2, which makes 66. Each assigned id adds two bytes.
  EXPECT_EQ(out.str().size(), 66u + 2 * 2);
  EXPECT_EQ(static_cast<uint8_t>(out.str()[0]), 0xE0);

  std::istringstream in(out.str());
  CPressureData read;
  ASSERT_TRUE(read.ReadPoint(in));
  EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(out.str().size()));
  for (int c = 0; c < 3; ++c) EXPECT_EQ(read.GetValue(c), point.GetValue(c));
  // Only columns 0 to 2 are stored; the rest come back as 0.0 although the written point had
  // values in them.
  for (int c = 3; c < 11; ++c) EXPECT_EQ(read.GetValue(c), 0.0) << c;
  EXPECT_EQ(read.GetMinutes(), 42);
  EXPECT_EQ(read.GetPointFlag(), 1);
  EXPECT_EQ(read.GetAssignedIds(), (std::vector<uint16_t>{103, 105}));
  EXPECT_EQ(read.GetStepStart(), 0.05);
  EXPECT_EQ(read.GetStepPressure(), 0.1);
  EXPECT_EQ(read.GetDoseIncrement(), 2.5);
  EXPECT_EQ(read.GetEquilibrationInterval(), 30);
}

struct SLayoutCase {
  const char* name;
  CByteBuilder bytes;
  double column1;
  uint16_t minutes;
  std::vector<uint16_t> ids;
  uint8_t flag;
  double stepStart;
  uint16_t interval;
};

// The NaN form of a given version with columns 1, 2, 3, minutes 7 and ids 103, 104.
CByteBuilder NaNForm(uint16_t version) {
  CByteBuilder b;
  b.U8(0xE0).U64(kQuietNaN).U16(version).F64(1.0).F64(2.0).F64(3.0).U16(7);
  // Versions before 4 have one more byte ahead of the id count. It is set to 0xAA so that a reader
  // that takes it as part of the count fails visibly.
  if (version < 4) b.U8(0xAA);
  b.U16(2).U16(103).U16(104).U8(1);
  // Step start exists from version 5, the two doubles and the interval after it from version 3. A
  // version 9 record therefore has the same bytes as version 5 apart from its number.
  if (version >= 5) b.F64(0.25);
  if (version >= 3) b.F64(0.5).F64(4.0).U16(60);
  return b;
}

// The unmarked oldest layout: columns, minutes, a one-byte count, a dropped byte, the ids.
CByteBuilder Oldest(double column0, uint8_t count) {
  CByteBuilder b;
  // The fixed part takes 28 bytes, so the record length is 28 plus two per id. It has no point
  // flag, which is why the expected flag is 0 for this layout.
  b.F64(column0).F64(2.0).F64(3.0).U16(7).U8(count).U8(0);
  for (uint16_t i = 0; i < count; ++i) b.U16(static_cast<uint16_t>(200 + i));
  return b;
}

// Bytes E0 01 00 then a double: version 1 without the NaN when its columns are plausible.
CByteBuilder VersionOne(double column1) {
  CByteBuilder b;
  b.U8(0xE0).U16(1).F64(1.0).F64(column1).F64(3.0).U16(7).U8(0).U16(1).U16(110).U8(1);
  return b;
}

std::vector<uint16_t> Ids(uint16_t first, size_t n) {
  std::vector<uint16_t> ids;
  for (size_t i = 0; i < n; ++i) ids.push_back(static_cast<uint16_t>(first + i));
  return ids;
}

TEST(PressureData, ReadsEveryStoredLayout) {
  // A double whose first bytes are E0 01 00 makes the oldest layout pass the version-1 marker test.
  const double e00100 = std::bit_cast<double>(uint64_t{0x3FF00000000001E0ull});
  // In memory this double starts E0 00 00: the marker byte matches but the version does not, so
  // the oldest layout must be chosen.
  const double e0Only = std::bit_cast<double>(uint64_t{0x3FF00000000000E0ull});
  // Fields that a layout does not store are expected at their defaults: step start 0.0 and the
  // interval kDefaultInterval. With more than 31 ids only the first 31 are kept, yet the others
  // must still be consumed.
  const SLayoutCase cases[] = {
      {"v5", NaNForm(5), 2.0, 7, {103, 104}, 1, 0.25, 60},
      {"v9 read as v5", NaNForm(9), 2.0, 7, {103, 104}, 1, 0.25, 60},
      {"v4", NaNForm(4), 2.0, 7, {103, 104}, 1, 0.0, 60},
      {"v3", NaNForm(3), 2.0, 7, {103, 104}, 1, 0.0, 60},
      {"v2", NaNForm(2), 2.0, 7, {103, 104}, 1, 0.0, CPressureData::kDefaultInterval},
      {"v1 plausible", VersionOne(2.0), 2.0, 7, {110}, 1, 0.0, CPressureData::kDefaultInterval},
      {"oldest", Oldest(1.0, 2), 2.0, 7, {200, 201}, 0, 0.0, CPressureData::kDefaultInterval},
      {"oldest starting E0 01 00", Oldest(e00100, 1), 2.0, 7, {200}, 0, 0.0, CPressureData::kDefaultInterval},
      {"oldest starting E0 only", Oldest(e0Only, 1), 2.0, 7, {200}, 0, 0.0, CPressureData::kDefaultInterval},
      {"oldest with 40 ids keeps 31", Oldest(1.0, 40), 2.0, 7, Ids(200, 31), 0, 0.0, CPressureData::kDefaultInterval},
      {"oldest of 200 ids read again after the marker test", Oldest(e00100, 200), 2.0, 7, Ids(200, 31), 0, 0.0,
       CPressureData::kDefaultInterval},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto in = c.bytes.Stream();
    CPressureData point;
    ASSERT_TRUE(point.ReadPoint(in));
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(c.bytes.Size())) << "whole record taken";
    EXPECT_EQ(point.GetValue(1), c.column1);
    EXPECT_EQ(point.GetMinutes(), c.minutes);
    EXPECT_EQ(point.GetAssignedIds(), c.ids);
    EXPECT_EQ(point.GetPointFlag(), c.flag);
    EXPECT_EQ(point.GetStepStart(), c.stepStart);
    EXPECT_EQ(point.GetEquilibrationInterval(), c.interval);
  }

  // Version 1 whose column 1 is 1e-25 is implausible: read again as the oldest layout from byte 0,
  // whose count byte is then the last byte of the double 3.0 (0x40, 64 ids).
  CByteBuilder tiny = VersionOne(1e-25);
  // Read as the oldest layout the record needs 28 + 2 * 64 = 156 bytes, while VersionOne gives
  // only 35. The zeros supply the remaining ids.
  tiny.Zeros(200);
  auto in = tiny.Stream();
  CPressureData point;
  ASSERT_TRUE(point.ReadPoint(in));
  // The low three bytes of column 0 are E0 01 00, which proves that the second attempt began at
  // byte 0 and not after the marker.
  EXPECT_EQ(std::bit_cast<uint64_t>(point.GetValue(0)) & 0xFFFFFFu, 0x0001E0u);
  EXPECT_EQ(in.tellg(), std::streamoff{28 + 2 * 64});
  EXPECT_EQ(point.GetAssignedIds().size(), 31u);
}

TEST(PressureData, ShortRecordsFail) {
  // The complete record has 70 bytes, so each of these cuts leaves it short. A short record must
  // return false and leave the stream failed.
  for (size_t cut : {1u, 10u, 30u}) {
    CByteBuilder b = NaNForm(5);
    b.Cut(cut);
    auto in = b.Stream();
    CPressureData point;
    EXPECT_FALSE(point.ReadPoint(in)) << cut;
    EXPECT_TRUE(in.fail());
  }
  std::istringstream empty;
  CPressureData point;
  EXPECT_FALSE(point.ReadPoint(empty));
}

// A point's stored fields, the doubles by their bits (a partly read NaN form leaves a NaN, unequal to itself).
std::vector<uint64_t> Fields(const CPressureData& point) {
  std::vector<uint64_t> fields;
  for (int c = 0; c < 11; ++c) fields.push_back(std::bit_cast<uint64_t>(point.GetValue(c)));
  for (const double value : {point.GetStepStart(), point.GetStepPressure(), point.GetDoseIncrement()})
    fields.push_back(std::bit_cast<uint64_t>(value));
  fields.insert(fields.end(), {uint64_t(point.GetMinutes()), uint64_t(point.GetPointFlag()),
                               uint64_t(point.GetEquilibrationInterval())});
  // The ids go last because their number varies; a different number of ids then makes the vectors
  // differ in length.
  for (const uint16_t id : point.GetAssignedIds()) fields.push_back(id);
  return fields;
}

// A point read from bytes in memory is the point a stream reads from them: the same fields, state and position,
// for every layout and every cut of it (the memory reader starts over by moving back, not by replaying a copy).
TEST(PressureData, BytesInMemoryReadAsAStreamReadsThem) {
  const double e00100 = std::bit_cast<double>(uint64_t{0x3FF00000000001E0ull});
  CByteBuilder tiny = VersionOne(1e-25);
  tiny.Zeros(200);
  const CByteBuilder layouts[] = {NaNForm(2), NaNForm(3),     NaNForm(5),          NaNForm(9),       VersionOne(2.0),
                                  tiny,       Oldest(1.0, 2), Oldest(e00100, 200), Oldest(e00100, 1)};
  struct SRead {
    bool ok;
    CPressureData point;
    std::ios::iostate state;
    std::streamoff position;
  };
  const auto readPoint = [](std::istream& in) {
    SRead read{};
    read.ok = read.point.ReadPoint(in);
    // The state has to be saved before clear() wipes it. Clearing lets the position be queried and
    // the second record be tried even after the first one failed.
    read.state = in.rdstate();
    in.clear();
    read.position = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    return read;
  };
  for (size_t layout = 0; layout < std::size(layouts); ++layout) {
    const std::string& whole = layouts[layout].Bytes();
    // Cut 0 leaves a single whole record, so the second read meets the end of the data. At the
    // full size both records are complete, and in between the first read runs on into the bytes of
    // the second record.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
      SCOPED_TRACE("layout " + std::to_string(layout) + ", first " + std::to_string(cut) + " bytes");
      // Two records in a row: the second starts where the first left the stream.
      const std::string bytes = whole.substr(0, cut) + whole;
      std::istringstream stream(bytes);
      CMemoryBytes memory(bytes.data(), bytes.size());
      std::istream inMemory(&memory);
      for (int record = 0; record < 2; ++record) {
        const SRead expected = readPoint(stream);
        const SRead got = readPoint(inMemory);
        EXPECT_EQ(got.ok, expected.ok);
        EXPECT_EQ(Fields(got.point), Fields(expected.point));
        EXPECT_EQ(got.state, expected.state);
        EXPECT_EQ(got.position, expected.position);
      }
    }
  }
}

TEST(PressureData, WithFlagReadsOneMoreByte) {
  CByteBuilder b = NaNForm(4);
  // The record itself ends with flag 1 in its place; the extra byte 0 comes later and overrides
  // it.
  b.U8(0);
  auto in = b.Stream();
  CPressureData point;
  ASSERT_TRUE(point.ReadPointWithFlag(in));
  EXPECT_EQ(point.GetPointFlag(), 0);
  EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(b.Size()));
}

TEST(PressureData, AssignmentListAndBits) {
  CPressureData point;
  for (uint16_t id = 1; id <= 31; ++id) point.SetAssignedId(id, true);
  point.SetAssignedId(99, true);
  EXPECT_EQ(point.GetAssignedIds().size(), 31u) << "a full list ignores a new id";
  point.SetAssignedId(1, false);
  EXPECT_EQ(point.GetAssignedIds(), Ids(2, 30)) << "removal keeps the order";

  CPressureData p;
  p.SetAssignedId(105, true);
  p.SetAssignedId(777, true);
  const std::vector<uint16_t> reports = {100, 103, 105};
  p.BitsFromIds(reports);
  // 105 is the third listed report, so it becomes bit 2; 777 is not listed and has no bit.
  EXPECT_EQ(p.GetFlags(), 1u << 2);
  p.SetFlag(0, true);
  p.SetFlag(2, false);
  // Clearing bit 2 removes 105 and setting bit 0 appends 100 behind the ids that were already
  // there.
  p.IdsFromBits(reports);
  EXPECT_EQ(p.GetAssignedIds(), (std::vector<uint16_t>{777, 100})) << "unlisted ids stay";

  // Flags match the 31 id slots, bits 0 to 30, so bit 31 cannot be set and setting all gives
  // 0x7FFFFFFF.
  p.SetFlag(31, true);
  EXPECT_FALSE(p.IsFlagSet(31));
  p.SetAllFlags(true);
  EXPECT_EQ(p.GetFlags(), 0x7FFFFFFFu);
  // Columns end at 10; indexes past that share one fallback value.
  EXPECT_EQ(p.GetValue(11), p.GetValue(65535));
}

}  // namespace
