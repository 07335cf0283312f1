/*
 * Fills collected gas adsorption data from KVX records, older records of three kinds and
 * high-pressure data, and checks which header values an import sets and which it leaves alone. The
 * fixture seeds a few values beforehand, so that a test can see whether an import replaced them.
 * The last test stands apart: it writes settings to a temporary file and compares the effective
 * free-space factor with the stored one.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/Defaults.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "conditions/RecordBytes.h"
#include "gas/models/NISTRefProp.h"
#include "platform/resources/Resources.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/imports/HighPressureData.h"
#include "sample/PythonFixture.h"

namespace {

using sampletest::GnuDate;

using CBytes = conditionstest::CRecordBytes;

class CollectedDataSources : public ::testing::Test {
 protected:
  // TZ belongs to the whole process. tzset has to follow setenv, because it makes the C library
  // take up the new zone for local-time conversions.
  void SetUp() override {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    ResetFreeSpaceProfile();
    // The KVX import is expected to turn these three into 0, an empty name and 0.0075, while the
    // high-pressure import has to leave them as they are.
    data.SetNoticeFlag(1);
    data.SetApplicationName(CStr(u"Aldrane"));
    data.SetFreeSpaceFactor(0.5);
  }
  CGasAdsCollectedData data{static_cast<CCoordSubset*>(nullptr)};
};

TEST_F(CollectedDataSources, KvxRecordGivesItsHeaderWithDayFirstDates) {
  CBytes kvx(19604);
  kvx.U16(144, 2);
  kvx.Text(148, "Model 9");
  kvx.Text(8381, "SER-42");
  kvx.Text(8556, "23:59:59");
  // The day comes first and the year has two digits: 31-12-99 is 1999-12-31, and the year 00 of
  // the end date is 2000.
  kvx.Text(8566, "31-12-99");
  kvx.Text(8576, "01:02:03");
  kvx.Text(8586, "Jan 01 00");
  kvx.U16(8600, 1);
  kvx.F32(8604, 100.0f);
  data.ImportKvxRecord(kvx.Block());
  EXPECT_EQ(data.GetModelId(), CStr(u"Model 9"));
  EXPECT_EQ(data.GetSerialNumber(), CStr(u"SER-42"));
  EXPECT_EQ(data.GetModelLetterCode(), 19);
  EXPECT_EQ(data.GetPortNumber(), 1);
  EXPECT_EQ(data.GetUnitNumber(), 0);
  EXPECT_EQ(data.GetStart().ToTime64(), GnuDate("1999-12-31 23:59:59"));
  EXPECT_EQ(data.GetEnd().ToTime64(), GnuDate("2000-01-01 01:02:03"));
  EXPECT_EQ(data.GetNoticeFlag(), 0);
  EXPECT_EQ(data.GetFreeSpaceFactor(), 0.0075);
  EXPECT_TRUE(data.GetApplicationName().IsEmpty());
  EXPECT_EQ(data.GetPointCount(), 1u);
}

TEST_F(CollectedDataSources, OlderRecordsByKind) {
  CBytes record(3072);
  record.Byte(0, 3);
  record.U16(155, 3);
  record.Byte(201, 7);
  record.Text(157, "23:59:59");
  record.Text(166, "12/31/99");
  record.F32(193, 1.0f);
  record.U16(1739, 2);
  SOlderImport older;
  older.m_kind = EForeignKind::Sm;
  // std::copy checks no bounds, so m_record must have room for the 3072 bytes. The same bytes
  // serve the three kinds, so differing results come from m_kind.
  std::copy(record.Bytes().begin(), record.Bytes().end(), older.m_record.begin());
  data.ImportOlderRecord(older);
  EXPECT_EQ(data.GetModelId(), CStr(u"K609"));
  EXPECT_EQ(data.GetModelLetter(), u'H');  // mode byte 7
  EXPECT_EQ(data.GetUnitNumber(), 1);
  EXPECT_EQ(data.GetStart().ToTime64(), GnuDate("1999-12-31 23:59:59"));
  EXPECT_EQ(data.GetPointCount(), 2u);

  older.m_kind = EForeignKind::Sk;
  data.ImportOlderRecord(older);
  EXPECT_EQ(data.GetModelId(), CStr(u"K606"));
  EXPECT_EQ(data.GetUnitNumber(), 3);
  EXPECT_EQ(data.GetPortNumber(), 3);
  EXPECT_EQ(data.GetModelLetterCode(), 17);

  older.m_kind = EForeignKind::Si;
  data.ImportOlderRecord(older);
  EXPECT_EQ(data.GetModelLetterCode(), 16);

  // A 4 in byte 0 marks entered data, where 3 marked measured data. The start is preset to 5 so
  // that a date written by the import would show.
  older.m_record[0] = 4;
  data.SetStart(5);
  data.ImportOlderRecord(older);
  EXPECT_EQ(data.GetSerialNumber(), CStr(u"ENTERED"));
  EXPECT_EQ(data.GetUnitNumber(), 9);
  EXPECT_EQ(data.GetStart().ToTime64(), 5);  // dates are not set
}

TEST_F(CollectedDataSources, HighPressureKeepsWhatTheDataHeld) {
  platform::resources::SetString(8621, u"Reference data");
  NZerith::SData hp;
  // Index 2 names the second of the two equal pressures of 500, so the adsorption branch has 2 + 1
  // = 3 points and 300 belongs to desorption.
  hp.m_pressures = {100, 500, 500, 300};
  hp.m_quantities = {1, 2, 3, 4};
  hp.m_highestPressureIndex = 2;
  hp.m_collectionTime = 1000000;
  hp.m_heliumFreeVolume[0] = 1.5;
  data.GetCompressibilityContainer().SetCorrectFreeSpace(1);
  data.ImportHighPressureRecord(hp);
  EXPECT_EQ(data.GetModelId(), CStr(u"Reference data"));
  EXPECT_TRUE(data.HasReferenceModelId());
  EXPECT_EQ(data.GetSerialNumber(), GetFluidLibraryVersionText());
  EXPECT_EQ(data.GetNoticeFlag(), 1);
  EXPECT_EQ(data.GetFreeSpaceFactor(), 0.5);
  EXPECT_EQ(data.GetApplicationName(), CStr(u"Aldrane"));
  EXPECT_EQ(data.GetCompressibilityContainer().GetCorrectFreeSpace(), 0);
  EXPECT_EQ(data.GetAdsorptionCount(), 3);
  EXPECT_EQ(data.GetStart().ToTime64(), 1000000);
}

// The settings file of the test.
using testsupport::CTestDefaults;

TEST(CollectedDataProfile, OverridesOfTheFreeSpaceFactor) {
  testsupport::TempFolder dir("profile");
  const auto ini = dir.Path() / "settings.ini";
  CTestDefaults defaults(ini);
  struct SCase {
    const char* text;
    double factor;
    double nonIdeality;
  };
  // DisableFSFactor wins over a given FSFactor of 0.01 and yields 0. The override without private
  // values falls back to 0.003 and 0. Without the override switch the private 0.02 is ignored and
  // the object's own 0.7 and 0.2 apply.
  for (const SCase& c :
       {SCase{"[Testing]\nOverrideFSFactor=1\nDisableFSFactor=1\n[Private]\nFSFactor=0.01\n", 0.0, 0.0},
        SCase{"[Testing]\nOverrideFSFactor=1\n", 0.003, 0.0},
        SCase{"[Testing]\nOverrideFSFactor=1\n[Private]\nFSFactor=0.02\nNonidealityCorrection=0.1\n", 0.02, 0.1},
        SCase{"[Private]\nFSFactor=0.02\n", 0.7, 0.2}}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // profile is reset and read again.
    std::ofstream(ini) << c.text;
    ResetFreeSpaceProfile();
    CGasAdsCollectedData data(static_cast<CCoordSubset*>(nullptr));
    data.SetFreeSpaceFactor(0.7);
    data.SetNonIdealityCorrection(0.2);
    EXPECT_DOUBLE_EQ(data.GetEffectiveFreeSpaceFactor(), c.factor) << c.text;
    EXPECT_DOUBLE_EQ(data.GetEffectiveNonIdealityCorrection(), c.nonIdeality) << c.text;
    EXPECT_EQ(data.GetFreeSpaceFactor(), 0.7);  // the stored value stays
  }
  // Drops the settings of the last case, so that later tests in this process do not start with
  // them.
  ResetFreeSpaceProfile();
}

}  // namespace
