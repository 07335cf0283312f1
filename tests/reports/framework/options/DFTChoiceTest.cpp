// The stored DFT model choice and regularization against fixtures written by data/make_option_fixtures.py.
#include <string>

#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "reports/framework/options/DFTModelSpec.h"
#include "reports/framework/options/DFTRegularization.h"
#include "reports/framework/StandInReportTypes.h"

namespace {

using frameworktest::ReadRecord;
using frameworktest::WriteRecord;

// Reads stored DFT model choices and regularization settings from fixture bytes, checks the
// fields, and writes the objects back to compare byte for byte with the newest layout. Older
// layouts must load and come out in the newest one, while newer layouts must be refused. The
// remaining tests cover the rules for comparing models and the way a bare regularization number is
// turned into an entry and a value.
std::string Fixture(const std::string& name) { return frameworktest::ReadFixture("options/" + name); }

TEST(DFTModelSpecRecord, BothVersionsReadAndVersionTwoIsWritten) {
  for (const char* name : {"dft_spec_v2.bin", "dft_spec_v1.bin"}) {
    SCOPED_TRACE(name);
    CDFTModelSpec spec;
    // Set before reading, so that the checks below can tell a kept value from a default one.
    spec.m_path = CStr(u"/models/a.DF2");
    spec.m_read = true;
    ASSERT_TRUE(ReadRecord(spec, Fixture(name)));
    EXPECT_EQ(spec.m_kind, 1);
    EXPECT_EQ(spec.m_type, 0);
    EXPECT_EQ(spec.m_geometry, 1);
    EXPECT_EQ(spec.m_bathTemperature, 77.35);
    EXPECT_EQ(spec.m_gas, CStr(u"N2"));
    EXPECT_EQ(spec.m_identifier, CStr(u"Carbon Slit"));
    EXPECT_EQ(spec.m_text3, CStr(u"Data entry \u00b5m"));  // a narrow field in Windows-1252
    EXPECT_EQ(spec.m_text4, CStr(u"Fourth text"));
    // What is not stored keeps its value.
    EXPECT_EQ(spec.m_path, CStr(u"/models/a.DF2"));
    EXPECT_TRUE(spec.m_read);
    EXPECT_EQ(WriteRecord(spec), Fixture("dft_spec_v2.bin"));
  }
  CDFTModelSpec spec;
  EXPECT_FALSE(ReadRecord(spec, Fixture("dft_spec_v3.bin")));
  // The first 40 bytes hold only part of the record, so the read has to report failure instead of
  // accepting the fields it got.
  EXPECT_FALSE(ReadRecord(spec, Fixture("dft_spec_v2.bin").substr(0, 40)));
}

TEST(DFTModelSpecRecord, IdentityKindAdsorptiveAndTemperature) {
  CDFTModelSpec stored;
  ASSERT_TRUE(ReadRecord(stored, Fixture("dft_spec_v2.bin")));
  CDFTModelSpec entry = stored;
  // Differs from the stored name only in case, which the comparison ignores.
  entry.m_identifier = CStr(u"carbon slit");
  EXPECT_TRUE(stored.IsSameModel(entry));
  entry.m_geometry = 0;
  EXPECT_FALSE(stored.IsSameModel(entry));
  EXPECT_FALSE(stored.IsSameKind(entry));
  EXPECT_TRUE(stored.IsForAdsorptive(u"n2"));
  EXPECT_FALSE(stored.IsForAdsorptive(u"Ar"));
  // The fixture holds 77.35, so 79.0 is 1.65 away and still near, while 79.35 is 2.0 away and no
  // longer is.
  EXPECT_TRUE(stored.IsNearTemperature(79.0));
  EXPECT_FALSE(stored.IsNearTemperature(79.35));
  stored.m_path = CStr(u"/kept");
  stored.SetDefaults();
  EXPECT_TRUE(stored.m_identifier.IsEmpty());
  EXPECT_EQ(stored.m_path, CStr(u"/kept"));
}

// The bound is exclusive: passing 14 compares entries 0 to 13 and leaves out the user's own entry
// at 14.
void ExpectDefaultsUpTo(const CDFTRegularization& reg, size_t last) {
  const CDFTRegularization defaults;
  for (size_t i = 0; i < last; ++i) EXPECT_EQ(reg.GetValueAt(i), defaults.GetValueAt(i)) << i;
}

TEST(DFTRegularizationRecord, DefaultsAreTheStoredLayoutWithTheFlagLast) {
  CDFTRegularization reg;
  EXPECT_EQ(WriteRecord(reg), Fixture("dft_reg_default.bin"));
  // Index 15 follows the user's own entry at 14, and asking for it gives 0.0.
  EXPECT_EQ(reg.GetValueAt(15), 0.0);
  EXPECT_TRUE(reg.GetFlag());
  EXPECT_EQ(reg.GetFlagText(), CStr::CStrFromId(3341));
  EXPECT_EQ(reg.GetText(), FormatId(3346, CDFTRegularization::DRegParam(0.0).FormatValue()));
}

TEST(DFTRegularizationRecord, OlderVersionsReadAsThePartSays) {
  CDFTRegularization v1;
  ASSERT_TRUE(ReadRecord(v1, Fixture("dft_reg_v1.bin")));
  EXPECT_EQ(v1.GetType(), CDFTRegularization::kUser);
  EXPECT_EQ(v1.GetValue(), 0.0042);  // the fourth stored value survives as the user's own
  ExpectDefaultsUpTo(v1, 14);
  EXPECT_FALSE(v1.GetFlag());
  EXPECT_EQ(v1.GetFlagText(), CStr::CStrFromId(3340));

  // A type past the five old values keeps the value its entry had before reading.
  CDFTRegularization v1High;
  // Differs from the default on purpose: if reading reset the entry, the check on 0.125 would
  // fail.
  v1High.SetValueAt(9, 0.125);
  ASSERT_TRUE(ReadRecord(v1High, Fixture("dft_reg_v1_type9.bin")));
  EXPECT_EQ(v1High.GetValue(), 0.125);

  CDFTRegularization v2;
  ASSERT_TRUE(ReadRecord(v2, Fixture("dft_reg_v2.bin")));
  EXPECT_EQ(v2.GetType(), 9);
  EXPECT_EQ(v2.GetValueAt(14), 7.0);
  EXPECT_FALSE(v2.GetFlag());
  // The version 2 record is written back as version 3 with its flag off, although a new object
  // starts with the flag on.
  EXPECT_EQ(WriteRecord(v2), Fixture("dft_reg_v3.bin"));

  CDFTRegularization high;
  ASSERT_TRUE(ReadRecord(high, Fixture("dft_reg_type20.bin")));
  // Type 20 lies beyond the last entry, so the read succeeds but falls back to type 0.
  EXPECT_EQ(high.GetType(), 0);
  CDFTRegularization newer;
  // A type other than the default shows that a refused record leaves the object as it was.
  newer.SetType(5);
  EXPECT_FALSE(ReadRecord(newer, Fixture("dft_reg_v4.bin")));
  EXPECT_EQ(newer.GetType(), 5);
}

TEST(DFTRegularizationRecord, BareValuesFindTheirEntryOrBecomeTheUsersOwn) {
  struct SCase {
    double value;
    uint16_t type;
    double user;
  };
  // A value equal to an entry selects it, as 0.01 selects 7. The user's entry starts at 0.2, so
  // 0.2 selects 14 without changing it. -0.5 matches nothing and is stored without its sign as 0.5
  // in entry 14.
  for (const SCase& c :
       {SCase{0.01, 7, 0.2}, SCase{0.2, 14, 0.2}, SCase{-0.5, 14, 0.5}, SCase{0.0, 0, 0.2}, SCase{10.0, 13, 0.2}}) {
    SCOPED_TRACE(c.value);
    const CDFTRegularization reg(c.value);
    EXPECT_EQ(reg.GetType(), c.type);
    EXPECT_EQ(reg.GetValueAt(14), c.user);
  }
  // A copy takes the choice, the values and the flag.
  CDFTRegularization source(-0.5);
  source.SetFlag(false);
  const CDFTRegularization copy = source;
  EXPECT_EQ(copy.GetType(), 14);
  EXPECT_EQ(copy.GetValue(), 0.5);
  EXPECT_FALSE(copy.GetFlag());
}

}  // namespace
