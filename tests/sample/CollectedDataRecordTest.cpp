/*
 * Checks the binary record of collected data against bytes that a Python script builds
 * independently from the layout. The script takes a body version and a header version, so old
 * records can be made as well as the current one; reading them shows which fields an old layout
 * fills, overrides or leaves at defaults. Further tests cover refused records, change listeners,
 * the description tree, and the subsets stored beside the record in a sample file. The script and
 * the fixture's Fill describe the same values, so a change to one needs the same change in the
 * other.
 */
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "conditions/PoAndTDC.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/containers/Meta.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SeqFileSegment.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "platform/resources/Resources.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/PythonFixture.h"
#include "sample/RecordFixtures.h"

namespace {

using sampletest::kPythonHelpers;
using sampletest::PythonBytes;

// 1999-12-31 23:59:59 and 2000-01-01 01:02:03 UTC.
constexpr int64_t kStart = 946684799;
// The two times are 3724 seconds apart, that is 1 h 2 min 4 s, and lie on either side of a new
// year. The script's dates therefore go from month 11, year 99, day 364 to month 0, year 100, day
// 0, counted as in the C tm structure.
constexpr int64_t kEnd = 946688523;

// Writes two lower-case digits for each byte, high half first, so 0x2F gives "2f". This is the
// form that Python's bytes.fromhex reads.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // The unsigned type matters: as a signed char, a byte from 0x80 up would shift to a negative
  // index into the digits.
  for (unsigned char c : bytes) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 15]);
  }
  return hex;
}

// The record of collected data of a version, built from the layout tables. The compressibility
// container's bytes are the gas record's own.
// Without the spare values, the fields this program never sets are empty.
std::string RecordScript(int version, int headerVersion, bool v9Text, const std::string& compressibility,
                         bool spare = true) {
  // The arguments become Python variables ahead of the fixed script, whose version tests then
  // choose the fields. Up to version 12 the body repeats the model and port, as 62 fixed bytes up
  // to 10 and as a counted string after that. Version 9 exists in two forms: with v9text it has a
  // narrow text and no spectra, without it spectra and no text. The compressibility bytes start at
  // 12 and the scan type belongs to 14. Without spare values, header versions from 3 hold 26 zero
  // bytes, which is 4 + 4 + 18.
  return std::string(kPythonHelpers) + "spare = " + (spare ? "True" : "False") +
         "\nversion, hv, v9text = " + std::to_string(version) + ", " + std::to_string(headerVersion) + ", " +
         (v9Text ? "True" : "False") + "\ncomp = bytes.fromhex('" + compressibility + "')\n" + R"(
def date(s, mi, h, d, mo, y, wd, yd):
    return struct.pack('<9h', s, mi, h, d, mo, y, wd, yd, 0)
start = date(59, 59, 23, 31, 11, 99, 5, 364)
end = date(3, 2, 1, 1, 0, 100, 6, 0)
def narrow(s):
    return struct.pack('<Ii', 0x5765768, len(s)) + s + b'\0'
def fixed(s, n):
    return s + bytes(n - len(s))
def header(hv):
    if hv == 1:
        return struct.pack('<BH', 3, 2) + fixed(b'SN-1', 24) + struct.pack('<H', 1) + start + end
    h = struct.pack('<BHBHH', 0xE0, hv, 3, 2, 4) + cstr('K618') + cstr('Aldrane') + cstr('SN-1')
    if hv >= 4: h += cstr('ana')
    h += struct.pack('<H', 1) + start + end
    if hv >= 3: h += struct.pack('<II', 7, 8) + start if spare else bytes(26)
    if hv >= 5: h += cstr('RH' if spare else '')
    return h
def potable(points):
    return struct.pack('<HHdH', len(points), 0, 0.0, 0) + b''.join(struct.pack('<dH', p, m) for p, m in points)
def po_part():
    return (bytes([7]) + struct.pack('<3d', 750.0, 760.0, 77.35) + potable([(750.0, 1)]) + potable([]) * 3 +
            struct.pack('<4Hd', 1, 0, 0, 0, 295.1499938964844) + bytes([2]) + struct.pack('<I', 0) + potable([]))
def tube_record():
    system = bytes([2]) + struct.pack('<d', 100.0)
    for i in range(3):
        system += struct.pack('<4d', 101.0 + 10 * i, 102.0 + 10 * i, 103.0 + 10 * i, 104.0 + 10 * i)
    return (bytes([5]) + cstr('Run tube') + struct.pack('<HdHHH', 1, 1.25, 0, 1, 1) + system +
            struct.pack('<H3dH', 2, 20.5, 60.25, 7.5e-05, 1))
def quasi_table():
    return bytes([1]) + struct.pack('<HH', 1, 0) + struct.pack('<ddH', 0.0, 760.0, 0) + struct.pack('<ddH', 0.5, 700.0, 3)
def fs_part():
    return (bytes([8]) + struct.pack('<5d', 10.5, 20.5, 6.2e-05, 10.25, 20.25) + tube_record() + quasi_table() +
            struct.pack('<7H', 2, 1, 1, 8, 7, 1, 0) + struct.pack('<dd', 1.5, 0.0) + struct.pack('<H', 1) +
            struct.pack('<d', 0.0))
pts = bytes([3]) + table([point([10.0, 0, 1.5, 10.0], 2), point([20.0, 0, 2.5, 20.0], 4)]) + struct.pack('<HH', 2, 0)
out += bytes([version]) + header(hv) + pts + po_part() + fs_part()
if version <= 12:
    out += fixed(b'BODYMODEL', 62) if version <= 10 else cstr('BODYMODEL')
    out += struct.pack('<H', 9)
if version >= 4: out += struct.pack('<d', 0.004)
if version >= 8: out += struct.pack('<d', 0.25)
if 6 <= version <= 12: out += cstr('BodyApp')
spectra = version >= 10 or (version == 9 and not v9text)
if version >= 10: out += cstr('Z-table')
elif version == 9 and v9text: out += narrow(b'Z-table')
if spectra: out += struct.pack('<II4d', 2, 2, 1.0, 2.0, 3.0, 4.0) + struct.pack('<I2d', 2, 28.0, 32.0)
if version >= 12: out += comp
if version == 14: out += bytes([1]) + struct.pack('<H', 361)
)";
}

// Supplies the values and the compressibility bytes that the record tests share. The free-space
// profile lives outside the data objects, so it is reset both before and after each test.
class CollectedDataRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record holds broken-down dates while the data are set from seconds, so the time zone has
    // to be fixed for both to agree. The tzset call makes the new value take effect.
    setenv("TZ", "UTC", 1);
    tzset();
    ResetFreeSpaceProfile();
  }
  void TearDown() override { ResetFreeSpaceProfile(); }

  // The collected data of the fixtures: the values every version holds, in the current layout.
  static void Fill(CGasAdsCollectedData& data) {
    data.SetModelLetterCode(3);
    data.SetUnitNumber(2);
    data.SetPortNumber(4);
    data.SetModelId(CStr(u"K618"));
    data.SetApplicationName(CStr(u"Aldrane"));
    data.SetSerialNumber(CStr(u"SN-1"));
    data.SetAnalyst(CStr(u"ana"));
    data.SetNoticeFlag(1);
    data.SetStart(kStart);
    data.SetEnd(kEnd);
    // The last number before the flag is the point's mark in the script, where these are
    // point([10.0, 0, 1.5, 10.0], 2) and its neighbour with 4.
    data.SetPoint(0, 10.0, 1.5, 2, true);
    data.SetPoint(1, 20.0, 2.5, 4, true);
    data.GetPoAndT().SetPoOption(kPoMeasured);
    data.GetPoAndT().SetEnteredPo(750.0);
    data.GetPoAndT().SetBathTemperature(77.35);
    data.GetPoAndT().GetTableA().SetPoint(0, 750.0, 1);
    CGasCollFreespace& space = data.GetFreeSpace();
    space.SetMethodCode(2);
    space.SetVolumes(10.5, 20.5);
    // The volumes are stored cold first, 10.25 then 20.25, but the whole numbers given with them
    // are stored warm first, 8 then 7. Distinct values make a swap visible.
    space.SetMeasuredColdFreeSpace(10.25, 7);
    space.SetMeasuredWarmFreeSpace(20.25, 8);
    space.SetNonIdealityFactor(6.2e-05);
    *space.UseEnteredNonIdealityMember() = 1;
    space.SetCorrection(1.5);
    space.SetUseOwnTubeData(true);
    space.GetQuasiTable().Resize(1);
    // The script's table has a count of 1 but two entries. This call sets the second; the one
    // ahead of it, (0.0, 760.0, 0), is written without being set here.
    space.GetQuasiTable().SetAt(0, CQuasiPellionPoint(0.5, 700.0, 3));
    CSampleTubeData& tube = data.GetOwnTube().GetData();
    tube.description = CStr(u"Run tube");
    tube.stemSize = 1;
    tube.tubeVolume = DSampleTubeVolume(1.25);
    tube.optionFlag1 = 0;
    tube.optionFlag2 = 1;
    tube.hasSystemData = 1;
    tube.systemData.ambientVolume = DSampleTubeVolume(100.0);
    // Gives each stem size its own ten: 101 to 104, 111 to 114, 121 to 124. The script uses the
    // same sums, so a mixed-up index or member changes the bytes.
    for (size_t i = 0; i < kStemSizeCount; ++i) {
      const double base = 100.0 + 10.0 * static_cast<double>(i);
      tube.systemData.ambientStemVolume[i] = DSampleTubeVolume(base + 1.0);
      tube.systemData.coldStemVolume[i] = DSampleTubeVolume(base + 2.0);
      tube.systemData.ambientExtraVolume[i] = DSampleTubeVolume(base + 3.0);
      tube.systemData.coldExtraVolume[i] = DSampleTubeVolume(base + 4.0);
    }
    tube.tubeType = CSampleTubeData::kTypeK614;
    tube.warmFreeSpace = DFreespaceVolume(20.5);
    tube.coldFreeSpace = DFreespaceVolume(60.25);
    tube.nonIdeality = DNonIdeality(7.5e-05);
    tube.sealType = CSampleTubeData::kSealFrit;
    data.SetFreeSpaceFactor(0.004);
    data.SetNonIdealityCorrection(0.25);
    data.SetCompressibilityText(CStr(u"Z-table"));
    data.GetMassSpectra().Resize(2, 2);
    data.GetMassSpectra().SetAt(0, 0, 1.0);
    data.GetMassSpectra().SetAt(0, 1, 2.0);
    data.GetMassSpectra().SetAt(1, 0, 3.0);
    data.GetMassSpectra().SetAt(1, 1, 4.0);
    data.GetMassList() = CDoubleArray{28.0, 32.0};
    data.ScanData().SetSubsetType(361);
  }
  // Takes the bytes of a default container from the program itself. The comparison with the script
  // thus proves where these bytes stand in the record, not how they are laid out inside.
  std::string Compressibility() {
    CCompressibilityDataContainer container;
    std::ostringstream out;
    container.Write(out);
    return Hex(out.str());
  }
};

TEST_F(CollectedDataRecord, CurrentRecordEqualsItsLayout) {
  // The spare values have no setter in Fill, so the expected record is built without them. An
  // empty result would mean that the script failed, hence the check that follows.
  const std::string expected = PythonBytes(RecordScript(14, 5, false, Compressibility(), false));
  ASSERT_FALSE(expected.empty()) << "python3 did not run";
  // The cast chooses the constructor that takes a subset pointer; with null the object is bound to
  // no file and works on streams alone.
  CGasAdsCollectedData data(static_cast<CCoordSubset*>(nullptr));
  Fill(data);
  std::ostringstream out;
  ASSERT_TRUE(data.Write(out));
  EXPECT_EQ(Hex(out.str()), Hex(expected));

  // The spare values and the report-header text travel with the record.
  const std::string full = PythonBytes(RecordScript(14, 5, false, Compressibility()));
  CGasAdsCollectedData read(static_cast<CCoordSubset*>(nullptr));
  std::istringstream in(full);
  ASSERT_TRUE(read.Read(in));
  std::ostringstream again;
  // Reading and writing again must give back the same bytes, including the spare values that the
  // first half of the test could not set.
  read.Write(again);
  EXPECT_EQ(again.str(), full);
  EXPECT_EQ(read.GetStartText().IsEmpty(), false);
  EXPECT_EQ(read.GetReportHeaderText(), CStr(u"RH"));
}

// What one body version must yield after reading. The row count serves for the mass list too,
// since the script writes two rows and two masses together or neither.
struct SVersionCase {
  int version;
  bool v9Text;
  const char16_t* modelId;
  uint16_t port;
  double factor;
  double nonIdeality;
  const char16_t* application;
  const char16_t* compressibilityText;
  uint32_t spectraRows;
};

// Joins the record fixture with the parameter interface, so that the parameterised test can still
// call Compressibility.
class CollectedDataVersions : public CollectedDataRecord, public ::testing::WithParamInterface<SVersionCase> {};

TEST_P(CollectedDataVersions, ReadsAsSpecified) {
  const SVersionCase& c = GetParam();
  // The header stays at version 5 for each case, so a difference in the results comes from the
  // body alone.
  const std::string bytes = PythonBytes(RecordScript(c.version, 5, c.v9Text, Compressibility()));
  ASSERT_FALSE(bytes.empty());
  CGasAdsCollectedData data(static_cast<CCoordSubset*>(nullptr));
  std::istringstream in(bytes);
  ASSERT_TRUE(data.Read(in)) << c.version;
  // A field read too short would leave bytes behind without making Read fail, so the end of the
  // stream is checked as well.
  EXPECT_EQ(in.peek(), std::char_traits<char>::eof()) << "every byte read";
  EXPECT_EQ(data.GetModelId(), CStr(c.modelId));
  EXPECT_EQ(data.GetPortNumber(), c.port);
  EXPECT_DOUBLE_EQ(data.GetFreeSpaceFactor(), c.factor);
  EXPECT_DOUBLE_EQ(data.GetNonIdealityCorrection(), c.nonIdeality);
  EXPECT_EQ(data.GetApplicationName(), CStr(c.application));
  EXPECT_EQ(data.GetCompressibilityText(), CStr(c.compressibilityText));
  EXPECT_EQ(data.GetMassSpectra().GetRowCount(), c.spectraRows);
  EXPECT_EQ(data.GetMassList().GetCount(), c.spectraRows);
  EXPECT_EQ(data.GetPointCount(), 2u);
  EXPECT_EQ(data.GetFreeSpace().GetVolume(1), 20.5);
  EXPECT_EQ(data.GetScanData().GetSubsetType(), c.version == 14 ? 361 : 0);
}

// Up to version 12 the body's BODYMODEL and 9 replace the header's K618 and 4. Fields that a
// version lacks show their defaults: version 3 has no factor and gives 0.003, and version 7 has no
// correction and gives 0.0. Version 5 has no application in the body, and the header's Aldrane
// does not stand in for it. The tests are named by index because version 9 occurs twice and test
// names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Versions, CollectedDataVersions,
    ::testing::Values(SVersionCase{13, false, u"K618", 4, 0.004, 0.25, u"Aldrane", u"Z-table", 2},
                      SVersionCase{12, false, u"BODYMODEL", 9, 0.004, 0.25, u"BodyApp", u"Z-table", 2},
                      SVersionCase{11, false, u"BODYMODEL", 9, 0.004, 0.25, u"BodyApp", u"Z-table", 2},
                      SVersionCase{10, false, u"BODYMODEL", 9, 0.004, 0.25, u"BodyApp", u"Z-table", 2},
                      SVersionCase{9, true, u"BODYMODEL", 9, 0.004, 0.25, u"BodyApp", u"Z-table", 0},
                      SVersionCase{9, false, u"BODYMODEL", 9, 0.004, 0.25, u"BodyApp", u"", 2},
                      SVersionCase{8, false, u"BODYMODEL", 9, 0.004, 0.25, u"BodyApp", u"", 0},
                      SVersionCase{7, false, u"BODYMODEL", 9, 0.004, 0.0, u"BodyApp", u"", 0},
                      SVersionCase{5, false, u"BODYMODEL", 9, 0.004, 0.0, u"", u"", 0},
                      SVersionCase{3, false, u"BODYMODEL", 9, 0.003, 0.0, u"", u"", 0}),
    [](const ::testing::TestParamInfo<SVersionCase>& param) { return std::to_string(param.index); });

TEST_F(CollectedDataRecord, OlderHeadersLeaveTheirMissingFieldsEmpty) {
  struct SCase {
    int headerVersion;
    uint16_t port;
    const char16_t* analyst;
    const char16_t* reportHeader;
    bool spare;
  };
  // Body version 13 has no model or port of its own, so the results show the header alone. Header
  // 1 stores neither port nor model, the analyst comes with 4, and the report-header text with 5,
  // which is why it is empty in all four cases.
  for (const SCase& c : {SCase{1, 0, u"", u"", false}, SCase{2, 4, u"", u"", false}, SCase{3, 4, u"", u"", true},
                         SCase{4, 4, u"ana", u"", true}}) {
    const std::string bytes = PythonBytes(RecordScript(13, c.headerVersion, false, Compressibility()));
    CGasAdsCollectedData data(static_cast<CCoordSubset*>(nullptr));
    std::istringstream in(bytes);
    ASSERT_TRUE(data.Read(in)) << c.headerVersion;
    EXPECT_EQ(data.GetSerialNumber(), CStr(u"SN-1"));
    // Letter code 3 counted from A gives D.
    EXPECT_EQ(data.GetModelLetter(), u'D');
    EXPECT_EQ(data.GetPortNumber(), c.port);
    EXPECT_EQ(data.GetAnalyst(), CStr(c.analyst));
    EXPECT_EQ(data.GetReportHeaderText(), CStr(c.reportHeader));
    EXPECT_EQ(data.GetModelId().IsEmpty(), c.headerVersion == 1);
    EXPECT_EQ(data.GetEndText().IsEmpty(), false);
  }
}

TEST_F(CollectedDataRecord, LegacyRecordsDeriveTheAdsorptionCount) {
  // Version 1: the first pressures rise, fall and rise to the same maximum again.
  const std::string script = std::string(kPythonHelpers) + R"(
def date(s):
    return struct.pack('<9h', s, 0, 12, 1, 0, 95, 0, 0, 0)
def body(version, count=None):
    b = bytes([version]) + struct.pack('<HHdd', 0, 1, 10.5, 20.5) + struct.pack('<BH', 5, 3) + b'LEGACY' + bytes(18)
    b += struct.pack('<H', 1) + date(1) + date(2)
    b += bytes([1]) + struct.pack('<HHdH', 0, 0, 0.0, 0)
    b += table([point([p]) for p in (10.0, 50.0, 30.0, 50.0, 20.0)])
    if count is not None: b += struct.pack('<H', count)
    return b
out += body(1) if mode == 1 else body(2, 2)
)";
  // Both modes hold the pressures 10, 50, 30, 50, 20. Version 1 stores no count, so it is derived:
  // the maximum 50 is reached last at the fourth point, giving 4, where stopping at its first
  // occurrence would give 2. Version 2 stores the count 2, and that is taken as it stands.
  for (int mode : {1, 2}) {
    const std::string bytes = PythonBytes("mode = " + std::to_string(mode) + "\n" + script);
    CGasAdsCollectedData data(static_cast<CCoordSubset*>(nullptr));
    // Set before reading, so that the check of the option at the end sees a change made by Read
    // and not the initial state.
    data.GetPoAndT().SetPoOption(kPoMeasured);
    std::istringstream in(bytes);
    ASSERT_TRUE(data.Read(in)) << mode;
    EXPECT_EQ(data.GetAdsorptionCount(), mode == 1 ? 4 : 2);
    EXPECT_EQ(data.GetSerialNumber(), CStr(u"LEGACY"));
    EXPECT_EQ(data.GetModelLetterCode(), 5);
    // The legacy layout carries no port number; 1 is the default, which the refused record in the
    // next test also falls back to.
    EXPECT_EQ(data.GetPortNumber(), 1);
    EXPECT_DOUBLE_EQ(data.GetFreeSpaceFactor(), 0.003);
    EXPECT_EQ(data.GetFreeSpace().GetVolume(0), 20.5);  // the stored volumes change places
    EXPECT_EQ(data.GetFreeSpace().GetOptionWord(1), 1);
    EXPECT_EQ(data.GetPoAndT().GetPoOption(), kPoEntered);  // an empty Po table turns option 1 to 0
  }
}

TEST_F(CollectedDataRecord, OversizedSpectraAndUnknownVersionsAreRefused) {
  std::string bytes = PythonBytes(RecordScript(14, 5, false, Compressibility()));
  CGasAdsCollectedData data(static_cast<CCoordSubset*>(nullptr));
  {
    std::string newer = bytes;
    // The first byte is the body version, and 15 is one above the current 14.
    newer[0] = 15;
    std::istringstream in(newer);
    EXPECT_FALSE(data.Read(in));
  }
  // A matrix row count above the stored limit fails the record; the defaults come back.
  const std::string marker = PythonBytes("out += struct.pack('<II4d', 2, 2, 1.0, 2.0, 3.0, 4.0)");
  // The search uses the counts together with the four values, because the two counts alone could
  // match elsewhere. The replacement covers just the four bytes of the row count, so the rest of
  // the record keeps its place.
  const size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 4, PythonBytes("out += struct.pack('<I', 357913942)"));
  std::istringstream in(bytes);
  EXPECT_FALSE(data.Read(in));
  // The points stand ahead of the spectra and were valid, so a count of 0 shows that a failed read
  // does not leave half a record behind.
  EXPECT_EQ(data.GetPointCount(), 0u);
  EXPECT_EQ(data.GetPortNumber(), 1);
}

TEST(CollectedDataHeader, ModelLetters) {
  CGasAdsCollectedData data(static_cast<CCoordSubset*>(nullptr));
  // Small codes count from A: 3 gives D and 7 gives H. Codes 32 and 80 are taken as the characters
  // themselves, space and P, and 200 gives Z.
  for (const auto& [code, letter] : {std::pair{3, u'D'}, {80, u'P'}, {200, u'Z'}, {32, u' '}, {7, u'H'}}) {
    data.SetModelLetterCode(static_cast<uint8_t>(code));
    EXPECT_EQ(data.GetModelLetter(), letter) << code;
  }
}

// Counts its calls, so that a test can tell one combined notification from several.
struct SCountingListener : CCollectedDataListener {
  int count = 0;
  void OnCollectedDataChanged(CGasAdsCollectedData&) override { ++count; }
};

// Outside an update a change is reported at once. Between BeginUpdate and the matching EndUpdate
// changes are held back, and the outermost EndUpdate reports them as one.
TEST(CollectedDataListeners, FivePlacesAndNestedUpdates) {
  CGasAdsCollectedData data(static_cast<CCoordSubset*>(nullptr));
  SCountingListener listeners[6];
  for (auto& l : listeners) data.AddListener(&l);
  data.SetPoint(0, 1.0, 1.0, 0, true);
  EXPECT_EQ(listeners[4].count, 1);
  EXPECT_EQ(listeners[5].count, 0);  // a sixth is ignored
  data.RemoveListener(&listeners[1]);
  // The removal has freed a place, so the listener that was turned away before now gets in.
  data.AddListener(&listeners[5]);
  data.BeginUpdate();
  data.BeginUpdate();
  data.NotifyListeners();
  data.SetFreeSpaceValues(1.0, 2.0);
  data.EndUpdate();
  // Two updates are open and one has ended, so the count is still the 1 from SetPoint.
  EXPECT_EQ(listeners[0].count, 1);
  data.EndUpdate();
  data.EndUpdate();  // nothing at 0
  // Two changes were made during the update but add one call: 1 becomes 2. The surplus EndUpdate
  // adds nothing.
  EXPECT_EQ(listeners[0].count, 2);
  EXPECT_EQ(listeners[1].count, 1);
  EXPECT_EQ(listeners[5].count, 1);
}

}  // namespace

namespace {

TEST(CollectedDataHeader, DescribesAsThirteenUnnamedNodes) {
  CGasAdsCollectedData data(static_cast<CCoordSubset*>(nullptr));
  data.SetModelLetterCode(3);
  data.SetUnitNumber(2);
  data.SetSerialNumber(CStr(u"SN-1"));
  // A reference to the base part, described under the base's own type, gives the header's nodes
  // without those of the derived class.
  const CollectedDataBase& header = data;
  NMeta::STypeValue node;
  NMeta::DescribeInto(typeid(CollectedDataBase), &header, {}, node);
  ASSERT_EQ(node.members.size(), 13u);
  for (const auto& member : node.members) EXPECT_TRUE(member.label.IsEmpty());
  EXPECT_EQ(node.members[0].value, CStr(u"3"));
  EXPECT_EQ(node.members[1].value, CStr(u"2"));
  EXPECT_EQ(node.members[6].value, CStr(u"SN-1"));
}

}  // namespace

namespace {

TEST(CollectedDataDescription, MembersWithTheirLabelsAndTheMatrixForm) {
  // The labels are set here, so the expected texts do not depend on a loaded resource folder.
  platform::resources::SetString(3523, u"Spectra");
  platform::resources::SetString(3476, u"m/z");
  platform::resources::SetString(8764, u"Free-space factor");
  CGasAdsCollectedData data(static_cast<CCoordSubset*>(nullptr));
  data.GetMassSpectra().Resize(2, 2);
  data.GetMassSpectra().SetAt(0, 0, 1.5);
  data.GetMassSpectra().SetAt(1, 1, 4.0);
  data.SetFreeSpaceFactor(0.0075);
  const NMeta::STypeValue node = NMeta::DescribeObject(&data);
  ASSERT_EQ(node.bases.size(), 1u);
  EXPECT_EQ(node.bases[0].members.size(), 13u);
  ASSERT_EQ(node.members.size(), 10u);
  EXPECT_EQ(node.members[3].label, CStr(u"Free-space factor"));
  EXPECT_EQ(node.members[3].value, CStr(u"0.0075"));
  // Rows are numbered from 1 and each value is followed by a comma. The two cells that were not
  // set appear as 0: row one is 1.5 and 0, row two 0 and 4.
  EXPECT_EQ(node.members[6].value.ToUtf8(), "Spectra, m/z rows=2 cols=2\n1:1.5,0,\n2:0,4,");
  // The kept adsorptive, down to its property record.
  data.GetPsatAdsorptive().GetProperties().gasName = CStr(u"Argon");
  // Copied by value, because the tree returned by DescribeObject is a temporary that ends with
  // this statement.
  const NMeta::STypeValue kept = NMeta::DescribeObject(&data).members[9];
  EXPECT_EQ(kept.label, CStr::CStrFromId(8684));
  ASSERT_EQ(kept.bases.size(), 1u);
  ASSERT_EQ(kept.bases[0].bases.size(), 1u);
  ASSERT_EQ(kept.bases[0].bases[0].members.size(), 1u);
  EXPECT_EQ(kept.bases[0].bases[0].members[0].members[0].value.ToUtf8(), "Argon");
}

}  // namespace

namespace {

// A sample file holding a stored record of collected data and, when given, the older compressibility
// subsets: 1600 (version 6, the axes and curves) and its nine segments, the last holding a 2 x 3 matrix.
class CollectedDataStoredFile : public CollectedDataRecord {
 protected:
  void SetUp() override {
    CollectedDataRecord::SetUp();
    ResetUserMessagesForTest();
    InstallFakeLog(m_log);
    CreateFileManager(u"Aldrane K618");
  }
  void TearDown() override {
    DestroyFileManager();
    ResetUserMessagesForTest();
    CollectedDataRecord::TearDown();
  }
  // Writes a raw record of the wanted version as subset 303 and returns the path. The version is
  // part of the file name, so one test can store several files side by side. A failed creation is
  // reported and the path returned all the same.
  CFileSpec Store(int version, bool compressibility) {
    const CFileSpec path(CStr::FromUtf8((m_dir.Path() / ("v" + std::to_string(version) + ".SMP")).string()));
    auto file = GetFileManager()->OpenFile(nullptr, path, kHVIEditing, false, CSubsetFile::kModeCreate);
    if (!file) {
      ADD_FAILURE() << "no file";
      return path;
    }
    sampletest::CRawRecord record(303, PythonBytes(RecordScript(version, 5, false, Compressibility())));
    EXPECT_TRUE(file->WriteSubset(record));
    if (compressibility) {
      // One line of hex per subset: 1600, then the segments 1601 to 1609, each with its version byte.
      const auto made = testsupport::RunProgram({testsupport::kSystemPython, "-c", R"(
import struct
def cstr(s):
    b = s.encode('utf-16-le') + b'\0\0'
    return b'\xe0' + struct.pack('<HI', 1, len(b)) + b
def darray(v):
    return struct.pack('<I', len(v)) + b''.join(struct.pack('<d', x) for x in v)
main = bytes([6]) + cstr('old table') + darray([0.0, 760.0]) + darray([70.0, 77.0, 80.0])
main += darray([300.0, 760.0, 1100.0]) + darray([10.0, 9.0, 8.0]) + darray([33.0, 34.5, 35.0]) + struct.pack('<H', 1)
print(main.hex())
for k in range(9):
    seg = bytes([1]) + (struct.pack('<HH', 2, 3) if k == 0 else b'')
    rows = [[1.0, 1.0, 1.0], [0.95, 0.96, 0.97]] if k == 8 else []
    seg += struct.pack('<HH', len(rows), 0) + b''.join(darray(r) for r in rows)
    print(seg.hex())
)"});
      EXPECT_EQ(made.exitCode, 0);
      std::istringstream lines(made.output);
      std::string hex;
      // The subset type advances with each line of output: the main table gets 1600, and the nine
      // segments get 1601 to 1609. The script must therefore print them in that order.
      for (uint16_t type = 1600; lines >> hex; ++type) {
        std::string bytes;
        // Turns each pair of digits into one byte, so "2f" gives 0x2F. The bound i + 1 keeps a
        // single digit at the end from being read as a pair.
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
          bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        sampletest::CRawRecord subset(type, bytes);
        EXPECT_TRUE(file->WriteSubset(subset));
      }
    }
    // The file is closed here so that the test can open it again through its own data object.
    GetFileManager()->CloseFile(nullptr, file);
    return path;
  }

  testsupport::TempFolder m_dir{"colldata-", "/tmp"};
  std::shared_ptr<SFakeLogRecord> m_log;
};

TEST_F(CollectedDataStoredFile, RecordsOfVersions9To11TakeTheCompressibilitySubset) {
  CGasAdsCollectedData data(Store(11, true), kHVIEditing);
  ASSERT_TRUE(data.ReadFromFile(data.GetSubsetFile()));
  const CGasCompressibilityTable& table = data.GetCompressibilityContainer().GetTable();
  ASSERT_EQ(table.GetZMatrix().GetRowCount(), 2u);
  // The last value of the second row, which the script put into the last segment, 1609. Reading it
  // back shows that the segments were followed to the end.
  EXPECT_EQ(table.GetZMatrix().GetAt(1, 2), 0.97);
  EXPECT_EQ(table.GetSaturationPressures().GetAt(1), 760.0);
  EXPECT_TRUE(data.GetCompressibilityContainer().IsCorrectFreeSpaceSet());

  // Version 10 relies on the separate subset, so a file without it makes the whole read fail.
  CGasAdsCollectedData missing(Store(10, false), kHVIEditing);
  EXPECT_FALSE(missing.ReadFromFile(missing.GetSubsetFile()));

  // Before version 9 the container takes its defaults, even when the file holds the subset.
  CGasAdsCollectedData older(Store(8, true), kHVIEditing);
  // Switched on beforehand, so that the check after reading proves a reset to the default.
  older.GetCompressibilityContainer().SetCorrectFreeSpace(1);
  EXPECT_TRUE(older.ReadFromFile(older.GetSubsetFile()));
  EXPECT_FALSE(older.GetCompressibilityContainer().IsCorrectFreeSpaceSet());
  EXPECT_EQ(older.GetCompressibilityContainer().GetTable().GetZMatrix().GetRowCount(), 0u);
}

// The adsorptive kept with the data is stored as subset 337 in a sample file, but as 320 when
// written to a file of its own. The two numbers must not mix, so each file is checked for both.
TEST_F(CollectedDataStoredFile, KeptAdsorptiveTravelsWithTheDataAndAsAnAdsorptiveFile) {
  const CFileSpec path(CStr::FromUtf8((m_dir.Path() / "kept.SMP").string()));
  {
    CGasAdsCollectedData data(path, kHVIEditing);
    EXPECT_EQ(data.GetPsatAdsorptive().GetSubsetType(), 337);
    data.GetPsatAdsorptive().SetMnemonic(CStr(u"Ar"));
    ASSERT_TRUE(data.SaveAsFile(CFileSpec()));
    EXPECT_TRUE(data.GetSubsetFile()->HasSubset(337));
    EXPECT_FALSE(data.GetSubsetFile()->HasSubset(320));
  }
  CGasAdsCollectedData reread(path, kHVIEditing);
  ASSERT_TRUE(reread.ReadFromFile(reread.GetSubsetFile()));
  // The mnemonic set before saving comes back as the gas name.
  EXPECT_EQ(reread.GetPsatAdsorptive().GetGasName(), CStr(u"Ar"));

  const CFileSpec adp(CStr::FromUtf8((m_dir.Path() / "kept.adp").string()));
  auto file = GetFileManager()->OpenFile(nullptr, adp, kHVIEditing, false, CSubsetFile::kModeCreate);
  ASSERT_TRUE(file);
  ASSERT_TRUE(reread.GetPsatAdsorptive().WriteToFile(file.get()));
  EXPECT_TRUE(file->HasSubset(320));
  EXPECT_FALSE(file->HasSubset(337));
  // Writing under the other number is limited to that one call: the object still has 337 and can
  // go on being saved with its data.
  EXPECT_EQ(reread.GetPsatAdsorptive().GetSubsetType(), 337);
  GetFileManager()->CloseFile(nullptr, file);
}

}  // namespace

namespace {

// The calls go through the base class reference. A type that the file does not hold gives null, a
// stored one gives a segment with content, and an object bound to no file gives null even for a
// type that the stored file has.
TEST_F(CollectedDataStoredFile, ScanSubsetsOpenThroughTheConditionsFace) {
  const CFileSpec path = Store(14, true);
  CGasAdsCollectedData data(path, kHVIEditing);
  CGasAdsCollectedDataFace& face = data;
  EXPECT_EQ(face.OpenScanSegment(1700), nullptr);
  const auto segment = face.OpenScanSegment(1600);
  ASSERT_NE(segment, nullptr);
  EXPECT_GT(segment->GetPayloadLength(), 0u);
  CGasAdsCollectedData unbound{static_cast<CCoordSubset*>(nullptr)};
  EXPECT_EQ(static_cast<CGasAdsCollectedDataFace&>(unbound).OpenScanSegment(1600), nullptr);
}

}  // namespace
