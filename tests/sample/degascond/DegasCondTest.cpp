/*
 * Checks how a degas conditions record is read, brought up from older layouts, written back and
 * stored as a file of its own. Tests read a named fixture record into a CDegasCond and compare the
 * decoded fields; where the current layout is expected, the rewritten bytes are compared with
 * degas_v8. Which rate a step row reports depends on a kind that follows from the current
 * product's capabilities. That is shared state, so it is cleared around each test, and a test that
 * needs capabilities selects them before it builds the object.
 */
#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/degascond/DegasCond.h"
#include "sample/RecordFixtures.h"

namespace {

using sampletest::ReadRecord;
using sampletest::Record;
using sampletest::WriteRecord;

class DegasCondTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearProductCaps(); }
  void TearDown() override { ClearProductCaps(); }
  // Makes a new product with just the given flags current. An empty list still selects a product,
  // one without flags.
  static void UseCapabilities(std::initializer_list<uint32_t> ids) {
    // The counter lives across tests, so each call registers a new name, DegasProduct1,
    // DegasProduct2 and so on, and never reuses an earlier product.
    static int made = 0;
    auto caps = std::make_shared<CSubsetOptions>();
    for (uint32_t id : ids) caps->SetFlag(id, 1);
    const CStr name = CStr::FromUtf8("DegasProduct" + std::to_string(++made));
    RegisterProductCaps(name, caps);
    SelectCurrentProductCaps(name);
  }
};

TEST_F(DegasCondTest, CurrentRecordEqualsTheLayout) {
  UseCapabilities({3072, 3073, 3074});
  CDegasCond degas(nullptr);
  ASSERT_TRUE(ReadRecord(degas, Record("degas_v8")));
  EXPECT_EQ(degas.description, CStr(u"Degas A"));
  EXPECT_EQ(degas.GetDegasTable().GetCount(), 2);
  EXPECT_EQ(degas.evacRampRate.GetValue(), 8.0);
  EXPECT_EQ(degas.vacuumSetPoint.GetValue(), 0.002);
  EXPECT_EQ(degas.soakTime.GetValue(), 120);
  EXPECT_EQ(degas.holdPressure.GetValue(), 250.0);
  EXPECT_EQ(degas.backfill, 0);
  EXPECT_EQ(degas.backfillType, 1);
  // Writing the untouched object must give back the same bytes, so no field may be lost or altered
  // on the way.
  EXPECT_EQ(WriteRecord(degas), Record("degas_v8"));
  // Kind 2 reads the degas unit's rate of the steps.
  EXPECT_EQ(degas.GetRampRateKind(), 2);
  EXPECT_EQ(degas.GetRowRampRate(1), 6.0);
  EXPECT_EQ(degas.GetRowSoakTemp(1), 350.0);
  EXPECT_EQ(degas.GetRowSoakTime(0), 30);
}

TEST_F(DegasCondTest, OlderVersionsReadAsSpecified) {
  struct SCase {
    const char* record;
    const char16_t* description;
    double vacuum;
    uint16_t backfill, backfillType, steps;
  };
  // The columns are fixture, description, vacuum set point, backfill, backfill type and step
  // count. The heating target is 300 in all five records, so it is checked in the loop instead.
  const SCase cases[] = {
      {"degas_v7", u"Degas A", 0.002, 0, 1, 2},     {"degas_v6", u"Degas A", 0.002, 0, 1, 2},
      {"degas_v5_level10", u"Five", 0.01, 0, 1, 1}, {"degas_v4_level500", u"Four", 0.5, 0, 1, 2},
      {"degas_v3", u"Three", 0.01, 0, 0, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.record);
    CDegasCond degas(nullptr);
    ASSERT_TRUE(ReadRecord(degas, Record(c.record)));
    EXPECT_EQ(degas.description, CStr(c.description));
    EXPECT_DOUBLE_EQ(degas.vacuumSetPoint.GetValue(), c.vacuum);
    EXPECT_EQ(degas.backfill, c.backfill);
    EXPECT_EQ(degas.backfillType, c.backfillType);
    EXPECT_EQ(degas.GetDegasTable().GetCount(), c.steps);
    EXPECT_EQ(degas.heatTargetTemp.GetValue(), 300.0);
  }
}

TEST_F(DegasCondTest, AnOlderTableIsReadAndWrittenAtItsCurrentVersion) {
  // Flag 3072 alone leads to kind 4, while the three flags of the first test lead to kind 2, so
  // the same row call returns another rate.
  UseCapabilities({3072});
  CDegasCond degas(nullptr);
  ASSERT_TRUE(ReadRecord(degas, Record("degas_v8_table2")));
  ASSERT_EQ(degas.GetDegasTable().GetCount(), 2);
  EXPECT_EQ(degas.GetRowRampRate(0), 4.0);  // kind 4: the preparation rate
  EXPECT_EQ(degas.holdPressure.GetValue(), 250.0);
  EXPECT_EQ(WriteRecord(degas), Record("degas_v8"));
}

TEST_F(DegasCondTest, AnEmptyTableGetsAStepFromTheHeatingValues) {
  CDegasCond degas(nullptr);
  ASSERT_TRUE(ReadRecord(degas, Record("degas_v5_level10")));
  ASSERT_EQ(degas.GetDegasTable().GetCount(), 1);
  const CDegasTableEntry& step = *degas.GetDegasTable().GetEntry(0);
  EXPECT_EQ(step.m_soakTemperature.GetValue(), 300.0);
  EXPECT_EQ(step.m_soakTime.GetValue(), 120);
  EXPECT_EQ(step.m_preparationUnitRate.GetValue(), 2.5);
  // Both unit rates must be 2.5, while the mantle and preparation rates below must be 10.0.
  EXPECT_EQ(step.m_degasUnitRate.GetValue(), 2.5);
  EXPECT_EQ(step.m_mantleRate.GetValue(), 10.0);
  EXPECT_EQ(step.m_preparationRate.GetValue(), 10.0);
}

TEST_F(DegasCondTest, VersionsOneAndTwoTakeDefaultsAndOneStep) {
  UseCapabilities({3072});
  for (const char* record : {"degas_v1", "degas_v2"}) {
    SCOPED_TRACE(record);
    CDegasCond degas(nullptr);
    // A new object takes its kind from the selected flags, here 4; reading either record then sets
    // it to 0.
    EXPECT_EQ(degas.GetRampRateKind(), 4);
    ASSERT_TRUE(ReadRecord(degas, Record(record)));
    EXPECT_EQ(degas.GetRampRateKind(), 0);
    EXPECT_EQ(degas.backfill, 1);
    EXPECT_EQ(degas.backfillType, 0);
    EXPECT_EQ(degas.evacRampRate.GetValue(), 10.0);
    ASSERT_EQ(degas.GetDegasTable().GetCount(), 1);
    EXPECT_EQ(degas.GetRowSoakTemp(0), 30.0);
    EXPECT_EQ(degas.GetRowSoakTime(0), 10);
    EXPECT_EQ(degas.GetRowRampRate(0), 10.0);
  }
}

TEST_F(DegasCondTest, DamagedRecordsFail) {
  CDegasCond degas(nullptr);
  EXPECT_FALSE(ReadRecord(degas, Record("degas_v8_cut")));
  EXPECT_FALSE(ReadRecord(degas, Record("degas_v8_sixsteps")));
  std::string newer = Record("degas_v8");
  // The first byte holds the record version. 9 is one above the current 8 and must be refused, not
  // read as if it were 8.
  newer[0] = 9;
  EXPECT_FALSE(ReadRecord(degas, newer));
  EXPECT_EQ(degas.description, CStr::CStrFromId(8323));
}

TEST_F(DegasCondTest, RowsOutsideTheTableGiveTheDefaultStep) {
  CDegasCond degas(nullptr);
  ASSERT_TRUE(ReadRecord(degas, Record("degas_v8")));
  // The record has two steps, so row 2 is the first past the end. Such rows answer 30.0, 10 and
  // 10.0 instead of failing.
  EXPECT_EQ(degas.GetRowSoakTemp(7), 30.0);
  EXPECT_EQ(degas.GetRowSoakTime(0xFFFF), 10);
  EXPECT_EQ(degas.GetRowRampRate(2), 10.0);
}

TEST_F(DegasCondTest, BackfillTextByLayout) {
  struct SCase {
    std::initializer_list<uint32_t> caps;
    uint16_t backfill, type;
    uint32_t text;
  };
  // Without flags, backfill 1 gives 10348 and 0 gives 10349. With flag 3072, backfill 1 is split
  // by type, 0 giving 8354 and 1 giving 8355, while backfill 0 stays at 10349.
  const SCase cases[] = {
      {{}, 1, 1, 10348}, {{}, 0, 1, 10349}, {{3072, 3073}, 1, 0, 8354}, {{3072}, 1, 1, 8355}, {{3072}, 0, 0, 10349},
  };
  for (const SCase& c : cases) {
    UseCapabilities(c.caps);
    CDegasCond degas(nullptr);
    degas.backfill = c.backfill;
    degas.backfillType = c.type;
    EXPECT_EQ(degas.GetBackfillTextId(), c.text);
  }
}

TEST_F(DegasCondTest, CopyValuesTakesTheTableAndKind) {
  UseCapabilities({3072, 3073});
  CDegasCond source(nullptr);
  ASSERT_TRUE(ReadRecord(source, Record("degas_v8")));
  // Switched before the target is built, so its kind has to come from CopyValues and not from the
  // flags the source was built under.
  UseCapabilities({});
  CDegasCond target(nullptr);
  target.CopyValues(source);
  EXPECT_EQ(target.GetRampRateKind(), source.GetRampRateKind());
  EXPECT_EQ(WriteRecord(target), Record("degas_v8"));
}

TEST_F(DegasCondTest, DegasFileCarriesItsAttributes) {
  testsupport::TempFolder folder("degas-");
  CreateFileManager(u"Aldrane K618");
  const CFileSpec path(CStr::FromUtf8((folder.Path() / "a.DEG").string()));
  {
    CDegasCond file(path, kHVIEditing);
    file.description = u"Overnight";
    // An empty file spec saves under the path the document was opened with.
    ASSERT_TRUE(file.SaveAsFile(CFileSpec()));
  }
  CDegasCond read(path, kHVIReading);
  EXPECT_EQ(read.description, CStr(u"Overnight"));
  CSubsetFile* file = read.GetSubsetFile();
  EXPECT_EQ(file->GetAttribute(kAttrFormatVersion), CStr(u"V01.00"));
  EXPECT_EQ(file->GetAttribute(kAttrKind), CStr(u"DgCond"));
  EXPECT_EQ(file->GetAttribute(kAttrRecordVersion), CStr(u"8"));
  // The description is stored both in the record and as a file attribute, and both must carry the
  // edited text.
  EXPECT_EQ(file->GetAttribute(kAttrDescription), CStr(u"Overnight"));
  DestroyFileManager();
}

}  // namespace
