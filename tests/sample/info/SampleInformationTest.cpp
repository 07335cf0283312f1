/*
 * Reads, writes and fills CGasAdsSmpInfo and checks what ends up in its members. Stored records of
 * the current and older layouts go through ReadRecord; some members keep their old value when an
 * older record is read and others are replaced, and the tests fix which. The other source is the
 * import fillers, which take raw blocks built up at fixed byte offsets. Text lines count from 1 to
 * 4, whereas user parameters are indexed from 0.
 */
#include <gtest/gtest.h>

#include "conditions/RecordBytes.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/RecordFixtures.h"

namespace {

using sampletest::ReadRecord;
using sampletest::Record;
using sampletest::WriteRecord;

class SampleInformationTest : public ::testing::Test {
 protected:
  CGasAdsSmpInfo info{nullptr};
};

TEST_F(SampleInformationTest, CurrentRecordEqualsTheLayoutAndReadsBack) {
  info.SetDefaults();
  info.SetDataType(1);
  const char16_t* texts[] = {u"S-001", u"Op", u"Sub"};
  for (uint16_t line = 1; line <= 3; ++line) EXPECT_EQ(info.SetLineText(line, texts[line - 1]), 0);
  EXPECT_EQ(info.SetLineText(4, u"ignored"), 1);
  info.SetLineHidden(3, true);
  const char16_t* labels[] = {u"A", u"B", u"C", u"D"};
  for (uint16_t line = 1; line <= 4; ++line) info.SetLineLabel(line, labels[line - 1]);
  info.SetComments(u"Hello");
  CSampleMass& mass = info.GetMass();
  mass.massType = CSampleMass::kFromTubeMasses;
  mass.sampleMass = DSampleMass(0.5);
  mass.tareMass = DSampleMass(10.25);
  mass.grossMass = DSampleMass(10.75);
  mass.density = DSampleDensity(2.5);
  info.SetPrepDegasFlag(1);
  info.SetShortCode(u"AB");
  info.SetMethodDescription(u"M1");
  CUserParameterList& params = info.GetUserParameters();
  const std::pair<const char16_t*, double> values[] = {{u"P1", 1.5}, {u"P2", 2.5}, {u"P3", -3.0}};
  for (uint16_t i = 0; i < 3; ++i) {
    CUserParameter p;
    p.name = values[i].first;
    p.value = values[i].second;
    p.flag = i == 1 ? 0 : 1;
    params.SetAt(i, p);
  }
  // Line 4 is set by its own reader only.
  std::string expected = Record("info_v19");
  CGasAdsSmpInfo parsed(nullptr);
  ASSERT_TRUE(ReadRecord(parsed, expected));
  EXPECT_EQ(parsed.GetTextField(4), CStr(u"L4"));
  EXPECT_EQ(WriteRecord(parsed), expected);

  ASSERT_TRUE(ReadRecord(info, expected));
  EXPECT_EQ(info.GetTextField(1), CStr(u"S-001"));
  EXPECT_EQ(info.IsLineHidden(3), 1);
  EXPECT_EQ(info.GetMass().tareMass.GetValue(), 10.25);
  EXPECT_EQ(info.GetUserParameters().GetAt(2).value, -3.0);
  EXPECT_EQ(info.GetMethodDescription(), CStr(u"M1"));
}

TEST_F(SampleInformationTest, LineAccessorsOutsideTheLines) {
  info.SetDefaults();
  EXPECT_EQ(info.GetTextField(0), CStr());
  EXPECT_EQ(info.GetLineLabel(5), CStr());
  EXPECT_EQ(info.IsLineHidden(1), 0);
  // A line number outside 1 to 4 is tolerated: texts and labels come back empty, the line counts
  // as hidden and ReplaceIdToken returns 2.
  EXPECT_EQ(info.IsLineHidden(5), 1);
  EXPECT_EQ(info.ReplaceIdToken(5, u"x"), 2);
  info.SetLineText(2, u"$ and $");
  info.ReplaceIdToken(2, u"004-129");
  EXPECT_EQ(info.GetTextField(2), CStr(u"004-129 and 004-129"));
  EXPECT_EQ(info.GetTextField(1), CStr(u"$"));
  EXPECT_EQ(info.GetMass().grossMass.GetValue(), 2.0);
  EXPECT_EQ(info.GetUserParameters().GetCount(), 3);
}

TEST_F(SampleInformationTest, VersionOneKeepsCommentsAndMethod) {
  info.SetDefaults();
  // Set beforehand to show that reading a version 1 record does not clear them.
  info.SetComments(u"before");
  info.SetMethodDescription(u"method before");
  ASSERT_TRUE(ReadRecord(info, Record("info_v1")));
  EXPECT_EQ(info.GetTextField(3), CStr(u"Three"));
  EXPECT_EQ(info.GetLineLabel(2), CStr(u"L2"));
  EXPECT_EQ(info.IsLineHidden(3), 1);
  EXPECT_EQ(info.GetComments(), CStr(u"before"));
  EXPECT_EQ(info.GetMethodDescription(), CStr(u"method before"));
  EXPECT_EQ(info.GetSampleMass().GetValue(), 0.75);
  EXPECT_EQ(info.GetMass().density.GetValue(), 1.0);
}

// Older layouts, one row each: density, line 4, short code, user parameters and tube masses.
TEST_F(SampleInformationTest, OlderLayoutsReadAsSpecified) {
  struct SCase {
    const char* record;
    double density;
    uint16_t line4Hidden;
    const char16_t* line4;
    const char16_t* shortCode;
    double firstParameter;  // 0 for the defaults
    double sample, tare, gross;
  };
  const SCase cases[] = {
      {"info_v8", 1.0, 1, u"", u"", 0.0, 0.75, 1.0, 1.0},
      {"info_v11", 3.0, 1, u"", u"", 0.0, 0.75, 1.0, 1.0},
      {"info_v12", 3.0, 0, u"L4", u"", 0.0, 0.75, 1.0, 1.0},
      {"info_v14", 3.0, 0, u"L4", u"SC", 1.5, 0.75, 1.0, 1.0},
      {"info_v16", 0.0005, 1, u"W4", u"SC", 1.5, 0.75, 1.0, 1.0},
      {"info_v17", 2.0, 1, u"W4", u"SC", 1.5, 0.8, 12.0, 12.8},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.record);
    CGasAdsSmpInfo read(nullptr);
    read.SetDefaults();
    // A value no row expects: if a layout without parameters left the list alone, 9.0 would show
    // instead of the expected 0.0.
    read.GetUserParameters().GetPtrAt(0)->value = 9.0;
    ASSERT_TRUE(ReadRecord(read, Record(c.record)));
    EXPECT_EQ(read.GetMass().density.GetValue(), c.density);
    EXPECT_EQ(read.IsLineHidden(4), c.line4Hidden);
    EXPECT_EQ(read.GetTextField(4), CStr(c.line4));
    EXPECT_EQ(read.GetShortCode(), CStr(c.shortCode));
    EXPECT_EQ(read.GetUserParameters().GetAt(0).value, c.firstParameter);
    EXPECT_EQ(read.GetUserParameters().GetCount(), 3);
    EXPECT_EQ(read.GetMass().massType, CSampleMass::kEntered);
    EXPECT_EQ(read.GetSampleMass().GetValue(), c.sample);
    EXPECT_EQ(read.GetMass().tareMass.GetValue(), c.tare);
    // The rows up to version 16 expect 1.0 here, not the 2.0 that SetDefaults gives. In the
    // version 17 row the masses fit together: 12.8 - 12.0 = 0.8.
    EXPECT_EQ(read.GetMass().grossMass.GetValue(), c.gross);
  }
}

TEST_F(SampleInformationTest, TruncatedRecordFailsAndNewerIsRefused) {
  const std::string full = Record("info_v19");
  // Cut after three bytes, in the middle and one byte before the end: a partly read record must
  // count as a failure in each case.
  for (size_t cut : {size_t{3}, full.size() / 2, full.size() - 1}) {
    CGasAdsSmpInfo read(nullptr);
    EXPECT_FALSE(ReadRecord(read, full.substr(0, cut))) << cut;
  }
  std::string newer = full;
  // The first byte carries the version; 20 is one above the current 19, and the rest of the record
  // is unchanged.
  newer[0] = 20;
  EXPECT_FALSE(ReadRecord(info, newer));
}

TEST_F(SampleInformationTest, UserParameterListHoldsThree) {
  CUserParameterList& list = info.GetUserParameters();
  EXPECT_EQ(list.Resize(5), 3);
  EXPECT_EQ(list.Resize(0), 3);
  const char16_t* names[] = {u"Parameter 1", u"Parameter 2", u"Parameter 3"};
  for (uint16_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list.GetAt(i).name, CStr(names[i])) << i;
    EXPECT_EQ(list.GetAt(i).flag, 1) << i;
  }
  // Beyond the table: the default element, with the bare default name.
  EXPECT_EQ(list.GetAt(3).name, CStr(u"Parameter"));
  // Reset gives the default name back. Names are numbered from 1 though the index starts at 0, so
  // index 1 is Parameter 2.
  list.GetPtrAt(1)->name = CStr(u"Pore");
  list.Reset();
  EXPECT_EQ(list.GetAt(1).name, CStr(u"Parameter 2"));
}

// The fillers of imported files: line texts, data type and mass (entered), the other members kept; the SM
// filler first resets the record.
TEST_F(SampleInformationTest, ImportedRecordsFillLinesTypeAndMass) {
  conditionstest::CRecordBytes kvx(19604);
  kvx.Text(8498, "KVX id");
  kvx.Text(72, "KVX two");
  kvx.F32(8520, -0.25f);
  info.SetLineText(3, u"C:\\data\\run");
  info.SetComments(u"kept");
  // This and the manual type differ from what the filler must leave behind, entered mass and
  // automatic data, so the checks show that it sets them.
  info.GetMass().massType = CSampleMass::kFromTubeMasses;
  info.SetDataType(kDataManual);
  info.FillFromKvxRecord(kvx.Block());
  EXPECT_EQ(info.GetTextField(1), CStr(u"KVX id"));
  EXPECT_EQ(info.GetTextField(2), CStr(u"KVX two"));
  EXPECT_EQ(info.GetTextField(3), CStr(u"C:/data/run"));
  EXPECT_EQ(info.GetDataType(), kDataAutomatic);
  EXPECT_EQ(info.GetSampleMass().GetValue(), 0.25);
  EXPECT_EQ(info.GetMass().massType, CSampleMass::kEntered);
  EXPECT_EQ(info.GetComments(), CStr(u"kept"));

  struct SCase {
    int kind;  // 0 SI, 1 SK, 2 SM
    uint8_t recordKind;
    float mass;
    double expectedMass;
    ECollectedDataType type;
    const char16_t* comments;  // SM resets the record
  };
  const SCase cases[] = {{0, 3, -0.5f, -0.5, kDataAutomatic, u"kept"},
                         {1, 4, -0.5f, 0.5, kDataManual, u"kept"},
                         {2, 4, -0.125f, 0.125, kDataManual, u""}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.kind);
    conditionstest::CRecordBytes older(3072);
    older.Byte(0, c.recordKind);
    older.Text(1, "Line one");
    older.Text(42, "Line three");
    older.Text(83, "Line two");
    older.F32(193, c.mass);
    // Set again on each pass, so that an empty comment can only come from the filler of that pass,
    // as with SM.
    info.SetComments(u"kept");
    if (c.kind == 0) info.FillFromSiRecord(older.Block());
    if (c.kind == 1) info.FillFromSkRecord(older.Block());
    if (c.kind == 2) info.FillFromSmRecord(older.Block());
    EXPECT_EQ(info.GetTextField(1), CStr(u"Line one"));
    EXPECT_EQ(info.GetTextField(2), CStr(u"Line two"));
    EXPECT_EQ(info.GetTextField(3), CStr(u"Line three"));
    EXPECT_EQ(info.GetDataType(), c.type);
    // The SI filler keeps the sign, -0.5, while SK and SM drop it. These masses are exact in
    // binary, so going from float to double changes nothing.
    EXPECT_DOUBLE_EQ(info.GetSampleMass().GetValue(), c.expectedMass);
    EXPECT_EQ(info.GetComments(), CStr(c.comments));
  }
}

}  // namespace
