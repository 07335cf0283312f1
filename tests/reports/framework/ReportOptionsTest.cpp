// The report options record (subset 304), its selection rules, and the group of records it reads and
// writes with its report types.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/TempFolder.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "sample/RecordFixtures.h"

namespace {

using frameworktest::CommonStandIns;
using frameworktest::CStandInReportType;
using frameworktest::MakeStandInList;
using frameworktest::ReadFixture;

class ReportOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_keys.SetFlag(0, 1);
    m_keys.SetFlag(1, 1);
    m_source = MakeStandInList(CommonStandIns());
  }
  // The cast gives the null argument the CCoordSubset pointer type, which selects the constructor
  // for options without a file; the file tests use the one that takes a path and a mode.
  std::unique_ptr<CGasAdsReportOpt> MakeOptions() {
    return std::make_unique<CGasAdsReportOpt>(*m_source, static_cast<CCoordSubset*>(nullptr));
  }
  static bool ReadBytes(CReportOptionsBase& options, const std::string& bytes) {
    std::istringstream in(bytes);
    return options.Read(in);
  }
  // Copies only the first GetSelectedCount() ids, in stored order. The id array itself is longer
  // and padded with zeros, so comparing it whole would drag the padding in.
  static std::vector<uint16_t> Selection(const CReportOptionsBase& options) {
    return std::vector<uint16_t>(options.GetSelectedIds().begin(),
                                 options.GetSelectedIds().begin() + options.GetSelectedCount());
  }

  COptionKeyTable m_keys;
  std::unique_ptr<CReportListBase> m_source;
};

// One stored record and what the options must answer after reading it; firstOverlay is the overlay
// name at index 0, empty when none is expected.
struct SStoredCase {
  const char* file;
  std::vector<uint16_t> selection;
  const char16_t* name;
  uint16_t smoothing;
  double diameter;
  uint32_t importedSets;
  const char16_t* firstOverlay;
};

TEST_F(ReportOptionsTest, StoredRecordsOfEveryVersionRead) {
  // Imported data sets are read from version 4 only: the others keep what the options held (none).
  const SStoredCase cases[] = {
      {"options_v4.bin", {102, 103}, u"Mine", 1, 7.5, 1, u"/data/O1.SMP"},
      {"options_v4_count40.bin", {102}, u"Many", 1, 7.5, 1, u""},
      {"options_v3_sub0.bin", {102}, u"sub0", 1, 7.5, 0, u"S.SMP"},
      {"options_v3_sub1.bin", {102}, u"sub1", 1, 7.5, 0, u"S.SMP"},
      {"options_v3_sub2.bin", {102}, u"sub2", 1, 7.5, 0, u"S.SMP"},
      {"options_v3_sub3.bin", {102}, u"sub3", 1, 7.5, 0, u"S.SMP"},
      {"options_v2.bin", {103}, u"abc", 1, 7.5, 0, u"V2.SMP"},
      {"options_v1.bin", {103, 102}, u"one", 0, 6.0, 0, u"OLD1.SMP"},
  };
  // Each record gets fresh options, because fields a version does not carry keep their earlier
  // value and would otherwise show what the previous case left there.
  for (const SStoredCase& c : cases) {
    SCOPED_TRACE(c.file);
    auto options = MakeOptions();
    ASSERT_TRUE(ReadBytes(*options, ReadFixture(c.file)));
    EXPECT_EQ(Selection(*options), c.selection);
    EXPECT_EQ(options->GetName(), CStr(c.name));
    EXPECT_EQ(options->IsSmoothingOn(), c.smoothing != 0);
    EXPECT_EQ(options->GetTubeDiameter(), c.diameter);
    EXPECT_EQ(options->GetTranspirationSwitch(), 1);
    EXPECT_EQ(options->GetImportedDataSets()->GetCount(), c.importedSets);
    EXPECT_EQ(options->GetOverlayFileName(0), CStr(c.firstOverlay));
  }
}

// The output is compared byte for byte with a fixture of its own, not with the input, so a change
// in the order or width of a written field fails here.
TEST_F(ReportOptionsTest, WrittenRecordIsTheVersionFourLayout) {
  auto options = MakeOptions();
  ASSERT_TRUE(ReadBytes(*options, ReadFixture("options_v4.bin")));
  std::ostringstream out;
  ASSERT_TRUE(options->Write(out));
  EXPECT_EQ(out.str(), ReadFixture("options_v4_written.bin"));
}

// The selection made first must be gone at the end: a refused read does not leave the old contents
// standing but falls back to an empty selection and the name from string 1898.
TEST_F(ReportOptionsTest, RefusedVersionsLeaveTheDefaults) {
  auto options = MakeOptions();
  options->SelectReport(102);
  std::string newer = ReadFixture("options_v4.bin");
  // Only the first byte changes and the rest stays a valid version 4 record, so the refusal can
  // come from nothing but the version. Zero, tried next, is refused as well.
  newer[0] = 5;
  EXPECT_FALSE(ReadBytes(*options, newer));
  EXPECT_FALSE(ReadBytes(*options, std::string(1, '\0')));
  // The version is accepted here, but the record stops after 40 bytes, so the read has to fail
  // partway through.
  EXPECT_FALSE(ReadBytes(*options, ReadFixture("options_v4.bin").substr(0, 40)));
  EXPECT_EQ(options->GetSelectedCount(), 0);
  EXPECT_EQ(options->GetName(), CStr::CStrFromId(1898));
}

// Ids are selected in the given order, then deselected. selection is the expected stored order,
// firstInListOrder the id that GetSelectedReportAt(0) must give.
struct SSelectCase {
  std::vector<int> select;
  std::vector<int> deselect;
  std::vector<uint16_t> selection;
  int firstInListOrder;
};

// Ids without a type in the list and repeated ids are dropped, and a deselected id leaves no gap.
// In the third case 100 is unknown, so 101, 102, 103 are stored, and removing 102 leaves 101, 103.
TEST_F(ReportOptionsTest, SelectionRules) {
  const SSelectCase cases[] = {
      {{102, 123, 103}, {}, {102, 103}, 102},
      {{102, 102}, {}, {102}, 102},
      {{100, 101, 102, 103}, {102}, {101, 103}, 101},
      {{103, 101}, {}, {103, 101}, 101},  // list order, not selection order
      {{104, 103}, {104}, {103}, 103},
  };
  for (const SSelectCase& c : cases) {
    auto options = MakeOptions();
    for (int id : c.select) options->SelectReport(id);
    for (int id : c.deselect) EXPECT_EQ(options->DeselectReport(id), 0);
    EXPECT_EQ(Selection(*options), c.selection);
    // The slots behind the last id must read zero up to index 29, so moving ids down after a
    // deselect may not leave a stale copy at the end.
    for (size_t i = c.selection.size(); i < 30; ++i) EXPECT_EQ(options->GetSelectedIds()[i], 0);
    // Asserted rather than expected, since the next line dereferences the result.
    ASSERT_TRUE(options->GetSelectedReportAt(0));
    EXPECT_EQ(options->GetSelectedReportAt(0)->GetReportTypeId(), c.firstInListOrder);
  }
  auto options = MakeOptions();
  EXPECT_EQ(options->SelectReport(123), 4);  // no such type: the list's count
  EXPECT_EQ(options->SelectReport(102), 1);
  EXPECT_EQ(options->SelectReport(102), 0);  // already selected: its position
  // 103 was not selected, so the answer is 1, against the 0 returned above for an id that was
  // really removed.
  EXPECT_EQ(options->DeselectReport(103), 1);
  // The index counts positions in the report list, not in the selection: 102 is the only selected
  // id, but sits second in the list. Index 4 is one past the last type and answers false.
  EXPECT_TRUE(options->IsSelectedAt(1));
  EXPECT_FALSE(options->IsSelectedAt(4));
  EXPECT_TRUE(options->GetOverlayFileName(25).IsEmpty());
}

// Keys are looked up at the time of counting, not when a type is selected. Clearing key 1 takes
// one of the three selected types out of both counts, and no selection call is involved.
TEST_F(ReportOptionsTest, CountEnabledSelectedFollowsTheOptionKeys) {
  auto options = MakeOptions();
  for (int id : {101, 102, 104}) options->SelectReport(id);
  EXPECT_EQ(options->CountEnabledSelected(), 3);
  m_keys.SetFlag(1, 0);
  EXPECT_EQ(options->CountEnabledSelected(), 2);
  EXPECT_EQ(options->CountSelectedReports(), 2);
}

// Key -1 is on without a flag of its own and key 0 is on through SetUp. Key 16 is cleared
// explicitly, while 17 and -2 are off although nothing sets them.
TEST_F(ReportOptionsTest, OptionKeyOutsideTheTable) {
  const std::pair<int32_t, bool> cases[] = {{-1, true}, {0, true}, {16, false}, {17, false}, {-2, false}};
  m_keys.SetFlag(16, 0);
  for (const auto& [key, on] : cases) {
    CStandInReportType type(nullptr, {102, 313, key, 1, true, u"k"});
    EXPECT_EQ(type.IsOptionKeyOn(), on) << key;
  }
}

TEST_F(ReportOptionsTest, ListLookupsAndFill) {
  CReportListBase* list = m_source.get();
  // An index equal to the count gives null, and an unknown id gives -1 or null, so callers must
  // test the result before using it.
  EXPECT_EQ(list->GetAt(list->GetCount()), nullptr);
  EXPECT_EQ(list->IndexOfReportTypeId(103), 2);
  EXPECT_EQ(list->IndexOfReportTypeId(123), -1);
  EXPECT_EQ(list->FindByReportTypeId(123), nullptr);
  {
    // The shallow clone shares its types with the list. Removing, clearing and, at the end of the
    // block, destroying it must not delete them; the checks after the block would otherwise touch
    // freed objects.
    auto shallow = list->CloneShallow();
    EXPECT_FALSE(shallow->OwnsTypes());
    shallow->RemoveAt(0);
    shallow->Clear();
  }
  EXPECT_EQ(list->GetCount(), 4);
  EXPECT_EQ(list->GetTypeAt(0)->GetReportTypeId(), 101);
  auto options = MakeOptions();
  CReportListBase* own = options->GetReportList();
  ASSERT_EQ(own->GetCount(), 4);
  EXPECT_TRUE(own->OwnsTypes());
  // The options hold different type objects from the source list, and each one they hold at this
  // index names the options as its owner.
  EXPECT_NE(own->GetTypeAt(1), list->GetTypeAt(1));
  EXPECT_EQ(own->GetTypeAt(1)->GetOwner(), options.get());
}

class ReportOptionsFileTest : public ReportOptionsTest {
 protected:
  // The base SetUp comes first because it sets the keys and the source list. The registry is
  // emptied before the factories are installed, and the default list is the one that options made
  // by opening a file get their types from.
  void SetUp() override {
    ReportOptionsTest::SetUp();
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    SetDefaultReportList(MakeStandInList(CommonStandIns()));
    InstallReportOptionsFactories();
  }
  // Registry, default list and file manager are global, so they are undone here to keep one test's
  // types and files out of the next.
  void TearDown() override {
    ClearSubsetTypeRegistry();
    SetDefaultReportList(nullptr);
    DestroyFileManager();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }
  static CStandInReportType* TypeOf(CReportOptionsBase& options, int id) {
    return dynamic_cast<CStandInReportType*>(options.GetReportList()->FindTypeById(id));
  }

  testsupport::TempFolder m_tmp{"reportopts-", "/tmp"};
};

TEST_F(ReportOptionsFileTest, ReportOptionsFileStampsItsAttributesAndReadsEveryType) {
  const CFileSpec path = Path("a.RPO");
  {
    auto made = CreateGasAdsReportOpt(path, kHVIEditing);
    auto* options = dynamic_cast<CGasAdsReportOpt*>(made.get());
    ASSERT_TRUE(options);
    options->SetName(u"Kept");
    options->SelectReport(103);
    TypeOf(*options, 103)->m_value = 42;
    // An empty file spec saves to the path the options were created with. The block then destroys
    // them, so the later open reads from disk and not from live objects.
    ASSERT_TRUE(options->SaveAsFile(CFileSpec()));
  }
  CFileManager* manager = GetFileManager();
  EXPECT_EQ(manager->GetAttributeText(path, kAttrProduct), manager->GetFamilyName(304));
  EXPECT_EQ(manager->GetAttributeText(path, kAttrFormatVersion), CStr(u"V01.00"));
  EXPECT_EQ(manager->GetAttributeText(path, kAttrKind), CStr(u"ROpts"));
  EXPECT_EQ(manager->GetAttributeText(path, kAttrDescription), CStr(u"Kept"));

  auto opened = OpenSubsetFile(path, kHVIReading, false);
  auto* options = dynamic_cast<CGasAdsReportOpt*>(opened.get());
  ASSERT_TRUE(options);
  EXPECT_EQ(options->GetName(), CStr(u"Kept"));
  EXPECT_EQ(TypeOf(*options, 103)->m_value, 42);
  EXPECT_EQ(TypeOf(*options, 102)->m_value, 7);
}

TEST_F(ReportOptionsFileTest, MissingTypeRecordGetsDefaultsAndAnUnreadableOneFailsTheRead) {
  const CFileSpec path = Path("b.RPO");
  {
    // Written by options whose list has no BET type.
    std::vector<frameworktest::SStandIn> withoutBet = CommonStandIns();
    // Index 2 is type 103, so the saved file has records for 101, 102 and 104 only.
    withoutBet.erase(withoutBet.begin() + 2);
    auto source = MakeStandInList(withoutBet);
    CGasAdsReportOpt options(*source, path, kHVIEditing);
    // None of these types is selected, yet 104 comes back as 9 below: type records are written
    // whatever the selection is.
    for (int id : {101, 102, 104}) TypeOf(options, id)->m_value = 9;
    ASSERT_TRUE(options.SaveAsFile(CFileSpec()));
  }
  // Opening builds the options from the default list of four types. 103 finds no record and takes
  // its default 7, and the gap does not disturb 104 behind it.
  auto opened = OpenSubsetFile(path, kHVIEditing, false);
  auto* options = dynamic_cast<CGasAdsReportOpt*>(opened.get());
  ASSERT_TRUE(options);
  EXPECT_EQ(TypeOf(*options, 103)->m_value, 7);
  EXPECT_EQ(TypeOf(*options, 104)->m_value, 9);

  // The isotherm's record holds only its version byte: the read fails there and later types keep theirs.
  CSubsetFile* file = options->GetSubsetFile();
  ASSERT_TRUE(file);
  sampletest::CRawRecord damaged(313, std::string(1, '\x01'));
  ASSERT_TRUE(file->WriteSubset(damaged));
  // The file still holds 9 for this type. Had the read gone on past the damaged record, the 1
  // would have been overwritten.
  TypeOf(*options, 104)->m_value = 1;
  EXPECT_FALSE(options->ReadFromFile(file));
  EXPECT_EQ(TypeOf(*options, 104)->m_value, 1);
}

// One report type's record that its file holds but cannot give (its block header gives another length): the file
// is damaged, named by that type; no save writes it or a copy, and the document leaves every byte as it was.
TEST_F(ReportOptionsFileTest, UnreadableTypeRecordMakesTheFileDamaged) {
  const CFileSpec path = Path("c.RPO");
  {
    auto made = CreateGasAdsReportOpt(path, kHVIEditing);
    auto* options = dynamic_cast<CGasAdsReportOpt*>(made.get());
    ASSERT_TRUE(options);
    // Each type stores its own id, so a value read back shows which record it came from.
    for (int id : {101, 102, 103, 104}) TypeOf(*options, id)->m_value = static_cast<uint16_t>(id);
    ASSERT_TRUE(options->SaveAsFile(CFileSpec()));
  }
  uint32_t at = 0;
  {
    // The block closes this reader before the file is patched through plain streams. Entry 311 is
    // the BET record, whose offset locates the header byte to change.
    CSubsetFile file(path, SHVIIdentity(), CSubsetFile::kModeRead);
    ASSERT_TRUE(file.FindEntry(311));
    at = file.FindEntry(311)->offset;
  }
  const std::filesystem::path disk = m_tmp.Path() / "c.RPO";
  std::string bytes;
  {
    std::ifstream in(disk, std::ios::binary);
    // The empty braces build the end-of-stream iterator, so the whole file is read.
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  bytes[at + 14] = static_cast<char>(bytes[at + 14] - 5);
  {
    std::ofstream out(disk, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  const CFileSpec copy = Path("copy.RPO");
  {
    auto opened = OpenSubsetFile(path, kHVIEditing, false);
    auto* options = dynamic_cast<CGasAdsReportOpt*>(opened.get());
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->IsDamaged());
    EXPECT_EQ(options->GetDamagedPart(), CStr(u"BET"));
    EXPECT_EQ(TypeOf(*options, 102)->m_value, 102);  // read before the damaged type
    // The document now differs from the file, where this type holds 104, so both refused saves had
    // something to write.
    TypeOf(*options, 104)->m_value = 1;
    EXPECT_FALSE(options->SaveAsFile(CFileSpec()));
    EXPECT_FALSE(options->SaveAsFile(copy));
  }
  std::ifstream in(disk, std::ios::binary);
  // Checked after the block has destroyed the document, so a write on closing would show too.
  // Comparing inside EXPECT_TRUE keeps a failure from printing both binary strings.
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == bytes) << "the damaged file changed";
  EXPECT_FALSE(copy.FileExists());
}

}  // namespace
