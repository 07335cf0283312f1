/*
 * Checks how a sample tube reads records of several versions, computes from them and saves as a
 * file. Most tests pass a fixture record through ReadRecord and inspect the tube's
 * CSampleTubeData; two also write it back and compare the bytes. The selected product's
 * capabilities and the default tube type are shared by the whole process and steer what an older
 * record turns into, so they are set before the read. The last test goes through the file manager
 * and the subset type registry.
 */
#include <utility>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/RecordFixtures.h"
#include "sample/tube/SampleTube.h"

namespace {

using sampletest::ReadRecord;
using sampletest::Record;
using sampletest::WriteRecord;

class SampleTubeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both settings outlive a test, so they are reset here and again in TearDown. A leftover K603
    // default would change the type a version 1 record gets.
    ClearProductCaps();
    CSampleTubeData::SetDefaultSampleTubeType(CSampleTubeData::kTypeK614);
  }
  void TearDown() override {
    ClearProductCaps();
    CSampleTubeData::SetDefaultSampleTubeType(CSampleTubeData::kTypeK614);
  }
  // The current product with the capabilities.
  static void UseCapabilities(std::initializer_list<uint32_t> ids) {
    // Counts over the whole process, so each call registers a new name (TestProduct1,
    // TestProduct2) and flags from an earlier call don't carry over.
    static int made = 0;
    auto caps = std::make_shared<CSubsetOptions>();
    for (uint32_t id : ids) caps->SetFlag(id, 1);
    const CStr name = CStr::FromUtf8("TestProduct" + std::to_string(++made));
    RegisterProductCaps(name, caps);
    SelectCurrentProductCaps(name);
  }
  // The fixture volumes encode their place: stem 2 has 121, 122, 123 and 124, so a swapped field
  // or stem shows at once. Pass coldStored false where the cold stem volumes must read as 0.
  static void ExpectSystemVolumes(const CSampleTubeSystemData& data, bool coldStored) {
    EXPECT_EQ(data.ambientVolume.GetValue(), 100.0);
    for (int stem = 0; stem < 3; ++stem) {
      EXPECT_EQ(data.ambientStemVolume[stem].GetValue(), 101.0 + 10 * stem);
      EXPECT_EQ(data.coldStemVolume[stem].GetValue(), coldStored ? 102.0 + 10 * stem : 0.0);
      EXPECT_EQ(data.ambientExtraVolume[stem].GetValue(), 103.0 + 10 * stem);
      EXPECT_EQ(data.coldExtraVolume[stem].GetValue(), 104.0 + 10 * stem);
    }
  }

  CSampleTube tube{nullptr};
};

TEST_F(SampleTubeTest, CurrentRecordEqualsTheLayout) {
  UseCapabilities({0x410});
  ASSERT_TRUE(ReadRecord(tube, Record("tube_v5")));
  const CSampleTubeData& data = tube.GetData();
  EXPECT_EQ(data.description, CStr(u"Tube A"));
  EXPECT_EQ(data.stemSize, 2);
  EXPECT_EQ(data.tubeVolume.GetValue(), 1.25);
  EXPECT_EQ(data.optionFlag1, 1);
  EXPECT_EQ(data.hasSystemData, 1);
  ExpectSystemVolumes(data.systemData, true);
  EXPECT_EQ(data.tubeType, CSampleTubeData::kTypeK603);
  EXPECT_EQ(data.warmFreeSpace.GetValue(), 20.5);
  EXPECT_EQ(data.coldFreeSpace.GetValue(), 60.25);
  EXPECT_EQ(data.nonIdeality.GetValue(), 7.5e-05);
  EXPECT_EQ(data.sealType, 2);
  // The bytes must match exactly, so a field lost or reordered fails here even if no line above
  // checks it.
  EXPECT_EQ(WriteRecord(tube), Record("tube_v5"));
}

TEST_F(SampleTubeTest, VersionOneTakesTypeFromTheProduct) {
  struct SCase {
    std::initializer_list<uint32_t> caps;
    uint16_t defaultType;
    uint16_t expected;
  };
  // With 0x2012 alone the default matters: K603 turns into K610, while K614 stays. With 0x401 both
  // defaults tried, K610 and K603, give K603.
  const SCase cases[] = {
      {{0x2012}, CSampleTubeData::kTypeK603, CSampleTubeData::kTypeK610},
      {{0x2012}, CSampleTubeData::kTypeK614, CSampleTubeData::kTypeK614},
      {{0x401}, CSampleTubeData::kTypeK610, CSampleTubeData::kTypeK603},
      {{0x401, 0x2010}, CSampleTubeData::kTypeK603, CSampleTubeData::kTypeK603},
  };
  for (const SCase& c : cases) {
    UseCapabilities(c.caps);
    CSampleTubeData::SetDefaultSampleTubeType(c.defaultType);
    CSampleTube read(nullptr);
    // A value unlike the default, to show that the read resets the field instead of leaving 5.0.
    read.GetData().warmFreeSpace = DFreespaceVolume(5.0);
    ASSERT_TRUE(ReadRecord(read, Record("tube_v1")));
    EXPECT_EQ(read.GetData().description, CStr(u"Old tube"));
    EXPECT_EQ(read.GetData().tubeType, c.expected);
    EXPECT_EQ(read.GetData().warmFreeSpace.GetValue(), DFreespaceVolume().GetValue());
    ExpectSystemVolumes(read.GetData().systemData, false);
  }
}

TEST_F(SampleTubeTest, VersionThreeDeductsThePortVolume) {
  UseCapabilities({0x410, 0x2012});
  ASSERT_TRUE(ReadRecord(tube, Record("tube_v3")));
  // The deduction is 5.0 - 2.77 = 2.23, which makes 20.5 into 18.27 and 60.25 into 58.02. Without
  // 0x2012, below, the same record keeps 20.5.
  EXPECT_DOUBLE_EQ(tube.GetData().warmFreeSpace.GetValue(), 20.5 - (5.0 - 2.77));
  EXPECT_DOUBLE_EQ(tube.GetData().coldFreeSpace.GetValue(), 60.25 - (5.0 - 2.77));
  EXPECT_EQ(tube.GetData().sealType, 1);
  UseCapabilities({0x410});
  ASSERT_TRUE(ReadRecord(tube, Record("tube_v3")));
  EXPECT_EQ(tube.GetData().warmFreeSpace.GetValue(), 20.5);
}

TEST_F(SampleTubeTest, StoredSystemDataSurvivesARecordWithout) {
  ASSERT_TRUE(ReadRecord(tube, Record("tube_v5")));
  CSampleTubeData& data = tube.GetData();
  data.systemData.ambientVolume = DSampleTubeVolume(55.0);
  std::string bytes = Record("tube_v5");
  // Clear HasSystemData in the record: it sits right before the system data's version byte.
  const size_t flagAt = 2 + CStr(u"Tube A").GetBinarySize() + 2 + 8 + 2 + 2;
  // The system data bytes still follow the cleared flag, so finding 55.0 afterwards shows that
  // they were not read over the tube's own values.
  bytes[flagAt] = 0;
  ASSERT_TRUE(ReadRecord(tube, bytes));
  EXPECT_EQ(data.hasSystemData, 1);
  EXPECT_EQ(data.systemData.ambientVolume.GetValue(), 55.0);
}

TEST_F(SampleTubeTest, BadStemSizeStaysAndReadsTheFirstVolumes) {
  ASSERT_TRUE(ReadRecord(tube, Record("tube_v5_stem9")));
  const CSampleTubeData& data = tube.GetData();
  // The volumes have indexes 0 to 2. The 9 is kept and written back, but the zone sums fall back
  // to index 0: 304 ambient and 207.25 cold.
  EXPECT_EQ(data.stemSize, 9);
  EXPECT_FALSE(data.IsStemSizeValid());
  EXPECT_EQ(CSampleTubeData::StemSizeText(data.stemSize), CStr::CStrFromId(3433));
  EXPECT_DOUBLE_EQ(data.GetAmbientZoneVolume(), 101.0 + 100.0 + 103.0);
  EXPECT_DOUBLE_EQ(data.GetColdZoneVolume(), 102.0 + 1.25 + 104.0);
  EXPECT_EQ(WriteRecord(tube), Record("tube_v5_stem9"));
}

TEST_F(SampleTubeTest, ZoneVolumesFollowTheSecondOption) {
  ASSERT_TRUE(ReadRecord(tube, Record("tube_v5")));
  CSampleTubeData& data = tube.GetData();
  // Stem size 2 picks the third set of volumes, giving 344 and 247.25. Setting optionFlag2 drops
  // the extra volumes and leaves 221 and 123.25.
  EXPECT_DOUBLE_EQ(data.GetAmbientZoneVolume(), 121.0 + 100.0 + 123.0);
  EXPECT_DOUBLE_EQ(data.GetColdZoneVolume(), 122.0 + 1.25 + 124.0);
  data.optionFlag2 = 1;
  EXPECT_DOUBLE_EQ(data.GetAmbientZoneVolume(), 121.0 + 100.0);
  EXPECT_DOUBLE_EQ(data.GetColdZoneVolume(), 122.0 + 1.25);
}

// What the collected free space reads through the tube's face: the first layout by its zone volumes,
// the others as calibrated tubes.
TEST_F(SampleTubeTest, TheFaceAnswersTheLayoutsFreeSpaceValues) {
  ASSERT_TRUE(ReadRecord(tube, Record("tube_v5")));
  CSampleTubeData& data = tube.GetData();
  data.warmFreeSpace = DFreespaceVolume(25.5);
  data.coldFreeSpace = DFreespaceVolume(8.25);
  data.nonIdeality = DNonIdeality(4.5e-5);
  const CSampleTubeFace& face = tube;
  for (auto [type, mode] : {std::pair{CSampleTubeData::kTypeK610, CSampleTubeFace::kModeVolumes},
                            std::pair{CSampleTubeData::kTypeK603, CSampleTubeFace::kModeCalibrated},
                            std::pair{CSampleTubeData::kTypeK614, CSampleTubeFace::kModeCalibrated}}) {
    data.SetTubeType(type);
    EXPECT_EQ(face.GetFreeSpaceMode(), mode) << type;
  }
  // The loop ends on K614, a calibrated type, yet the zone volumes still answer: the mode does not
  // blank the other values.
  EXPECT_DOUBLE_EQ(face.GetAmbientZoneVolume(), data.GetAmbientZoneVolume());
  EXPECT_DOUBLE_EQ(face.GetColdZoneVolume(), data.GetColdZoneVolume());
  EXPECT_EQ(face.GetCalibratedWarmFreeSpace(), 25.5);
  EXPECT_EQ(face.GetCalibratedColdFreeSpace(), 8.25);
  EXPECT_EQ(face.GetNonIdeality(), 4.5e-5);
}

TEST_F(SampleTubeTest, DamagedRecordFallsBackToDefaults) {
  ASSERT_TRUE(ReadRecord(tube, Record("tube_v5")));
  // The tube already holds Tube A with stem size 2, so the defaults below show that a failed read
  // keeps neither the old data nor half of the new.
  EXPECT_FALSE(ReadRecord(tube, Record("tube_v5_cut")));
  EXPECT_EQ(tube.GetData().description, CStr::CStrFromId(6961));
  EXPECT_EQ(tube.GetData().stemSize, 1);
}

TEST_F(SampleTubeTest, TubeFileSavesAndReopensWithItsAttributes) {
  testsupport::TempFolder folder("tube-");
  CreateFileManager(u"Aldrane K618");
  ClearSubsetTypeRegistry();
  RegisterSubsetType(
      CSampleTube::kSubsetType,
      [](const CFileSpec& path, EHVIState mode) { return std::make_unique<CSampleTube>(path, mode); }, 1);
  const CFileSpec path(CStr::FromUtf8((folder.Path() / "a.STB").string()));
  {
    CSampleTube file(path, kHVIEditing);
    file.GetData().description = u"Wide stem";
    file.GetData().stemSize = 0;
    // The empty spec saves under the path the tube was built with, where the open below finds it.
    // The block ends the writer before the file is opened for reading.
    ASSERT_TRUE(file.SaveAsFile(CFileSpec()));
  }
  {
    auto opened = OpenSubsetFile(path, kHVIReading, false);
    auto* read = dynamic_cast<CSampleTube*>(opened.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetData().description, CStr(u"Wide stem"));
    EXPECT_EQ(read->GetData().stemSize, 0);
    CSubsetFile* file = read->GetSubsetFile();
    EXPECT_EQ(file->GetAttribute(kAttrFormatVersion), CStr(u"V01.00"));
    EXPECT_EQ(file->GetAttribute(kAttrKind), CStr(u"SampTube"));
    EXPECT_EQ(file->GetAttribute(kAttrDescription), CStr(u"Wide stem"));
  }
  ClearSubsetTypeRegistry();
  DestroyFileManager();
}

}  // namespace
