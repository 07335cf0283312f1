/*
 * Sends whole generated files through ImportForeignFile into real collected data, with only the
 * sample around it replaced by a small target. The import picks the kind from the file name, the
 * target passes the record on to the data, and the finishing step recomputes the points. That step
 * takes the mass from the target and not from the record, so a test sets the same mass in both
 * before it imports. One data object serves several files in a row, so a later import has to
 * replace what an earlier one left.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/imports/ForeignImport.h"
#include "sample/PythonFixture.h"

namespace {

using sampletest::GnuDate;

// The sample mass, as the sample information takes it from the record.
struct SImportMass : CSampleMassSource {
  // The parts steps for KVX and older records do nothing here, so this value does not follow the
  // record and the tests set it by hand.
  double mass = 1.0;
  double GetSampleMass() const override { return mass; }
  double GetSampleDensity() const override { return 0.0; }
};

// Hands every record to collected data, as the sample does after its other parts.
class CCollectedTarget : public CForeignImportTarget {
 public:
  // The data get a pointer to a member of the same target. sampleMass is declared before data, so
  // it is constructed earlier and destroyed later.
  CCollectedTarget() { data.SetSampleInfo(&sampleMass); }
  void ImportKvxParts(CStr&, const CRecordBlock&) override {}
  // The target has no separate collected-data step for high-pressure files, so their record enters
  // the data here.
  void ImportHighPressureParts(CStr&, const NZerith::SData& hp) override { data.ImportHighPressureRecord(hp); }
  void ImportOlderParts(CStr&, const SOlderImport&) override {}
  std::array<double, 2> GetConditionsFreeSpaceVolumes() const override { return {0.0, 0.0}; }
  void SetStatus(uint16_t value) override { status = value; }
  void ImportCollectedKvx(const CRecordBlock& record) override { data.ImportKvxRecord(record); }
  void ImportCollectedOlder(const SOlderImport& record) override { data.ImportOlderRecord(record); }
  // This has to come after the record is in the data, because the quantities per gram are computed
  // from the points and the mass.
  void FinishImport() override { data.RecomputePoints(); }

  SImportMass sampleMass;
  CGasAdsCollectedData data{static_cast<CCoordSubset*>(nullptr)};
  uint16_t status = 0;
};

class GeneratedImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record dates are local times, so the zone is pinned before a test converts them.
    setenv("TZ", "America/New_York", 1);
    tzset();
  }
  // A zero-filled record of the size with the fields "(offset, struct format, values)".
  CFileSpec Write(const std::string& name, size_t size, const std::string& fields) {
    const std::string bytes = sampletest::PythonBytes("out += bytes(" + std::to_string(size) + ")\nfor at, f, *v in [" +
                                                      fields + "]:\n    struct.pack_into('<' + f, out, at, *v)");
    // A script that failed, for instance on a field beyond the end of the record, gives a wrong
    // length and is noticed here.
    EXPECT_EQ(bytes.size(), size) << "python3 did not run";
    const auto path = m_dir.Path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return CFileSpec(CStr::FromUtf8(path.string()));
  }
  // Column 0 is the pressure and column 4 the quantity per gram. The point has to exist.
  double Column(uint32_t point, int column) const {
    return target.data.GetPressureTable().GetPointTable().GetPoint(point).GetValue(column);
  }

  testsupport::TempFolder m_dir{"generated"};
  CCollectedTarget target;
  CStr errors;
};

TEST_F(GeneratedImport, KvxFileGivesHeaderPointsMassAndDates) {
  // The count of 3 at 8600 governs the three arrays that follow it: pressures at 8604, quantities
  // at 12604 and minutes at 16604. The dates are written day first.
  const CFileSpec file = Write("run.kvx", kKvxRecordSize,
                               "(144, 'h', 1), (148, '6s', b'KV-200'), (8381, '4s', b'S-77'), (8520, 'f', 0.25),"
                               "(8556, '8s', b'23:59:59'), (8566, '8s', b'31-12-99'), (8576, '8s', b'08:00:00'),"
                               "(8586, '8s', b'01-01-00'), (8600, 'H', 3), (8604, '3f', 10.0, 100.0, 400.0),"
                               "(12604, '3f', 1.0, 2.0, 3.0), (16604, '3H', 5, 10, 15)");
  // Matches the 0.25 stored at 8520. The finishing step then gives 2.0 / 0.25 = 8.0 per gram for
  // point 1.
  target.sampleMass.mass = 0.25;
  ASSERT_EQ(ImportForeignFile(target, errors, file, 0), 1);
  const CGasAdsCollectedData& data = target.data;
  EXPECT_EQ(target.status, 1);
  EXPECT_EQ(data.GetModelId(), CStr(u"KV-200"));
  EXPECT_EQ(data.GetSerialNumber(), CStr(u"S-77"));
  EXPECT_EQ(data.GetModelLetterCode(), 20);
  EXPECT_EQ(data.GetStart().ToTime64(), GnuDate("1999-12-31 23:59:59"));
  EXPECT_EQ(data.GetEnd().ToTime64(), GnuDate("2000-01-01 08:00:00"));
  ASSERT_EQ(data.GetPointCount(), 3u);
  EXPECT_EQ(data.GetAdsorptionCount(), 3);
  EXPECT_EQ(Column(2, 0), 400.0);
  EXPECT_NEAR(Column(1, 4), 2.0 / 0.25, 1e-9);  // per gram, given back by the reduction
  EXPECT_EQ(data.GetPressureTable().GetPointTable().GetPoint(2).GetMinutes(), 15);
}

TEST_F(GeneratedImport, OlderFilesByTheirLetters) {
  // These fields have the same place in all three older kinds. Unlike in KVX records the date has
  // the month first: 12/31/99 is 1999-12-31.
  const std::string common =
      "(157, '8s', b'23:59:59'), (166, '8s', b'12/31/99'), (193, 'f', 2.0), (155, 'H', 2), (201, 'B', 3)";
  // Two points, both adsorption. With the mass of 2.0 the second quantity becomes 8.0 / 2.0 = 4.0
  // per gram.
  const CFileSpec si = Write(
      "si0001.dat", kOlderRecordSize,
      "(0, 'B', 3), " + common + ", (1746, 'H', 2), (1748, 'H', 2), (745, '2f', 50.0, 150.0), (1750, '2f', 4.0, 8.0)");
  target.sampleMass.mass = 2.0;
  ASSERT_EQ(ImportForeignFile(target, errors, si, 0), 1);
  EXPECT_EQ(target.data.GetModelId(), CStr(u"K601/K605"));
  EXPECT_EQ(target.data.GetModelLetterCode(), 14);
  EXPECT_EQ(target.data.GetPortNumber(), 2);
  EXPECT_EQ(target.data.GetStart().ToTime64(), GnuDate("1999-12-31 23:59:59"));
  ASSERT_EQ(target.data.GetPointCount(), 2u);
  EXPECT_NEAR(Column(1, 4), 4.0, 1e-9);

  // This kind keeps its count at 1739, its pressures from 729 and its quantities from 1741. The
  // mass is still 2.0, so 6.0 becomes 3.0 per gram.
  const CFileSpec sm = Write("SM0002.DAT", kOlderRecordSize,
                             "(0, 'B', 3), " + common + ", (1739, 'H', 1), (729, 'f', 75.0), (1741, 'f', 6.0)");
  ASSERT_EQ(ImportForeignFile(target, errors, sm, 0), 1);
  EXPECT_EQ(target.data.GetModelId(), CStr(u"K609"));
  EXPECT_EQ(target.data.GetModelLetter(), u'D');  // mode byte 3
  EXPECT_NEAR(Column(0, 4), 3.0, 1e-9);

  const CFileSpec sk = Write("Sk3.dat", kOlderRecordSize, "(0, 'B', 4), " + common);
  // A value of its own, since the K609 left by the file before would not show as clearly that the
  // name was untouched. The import still returns 1, although no header is taken over.
  target.data.SetModelId(CStr(u"before"));
  ASSERT_EQ(ImportForeignFile(target, errors, sk, 0), 1);
  EXPECT_EQ(target.status, 4);
  EXPECT_EQ(target.data.GetModelId(), CStr(u"before"));  // SK entered data: only the status
  EXPECT_TRUE(errors.IsEmpty());
}

}  // namespace
