/*
 * Takes the gas adsorption analysis conditions, subset 302, through construction, saving, loading
 * and the comparison of product families. The fixture prepares the process-wide state these steps
 * read: the file manager with its family name, the maker registered for type 302 and an empty set
 * of product capabilities. Files under test are written by the program, put together from raw
 * bytes, or made and read by a separate Python script, so that writer and reader are also checked
 * apart from each other. Tests that install a default-object subsystem or a fake log take it out
 * again, because both outlive a single test.
 */
#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FileSubsystem.h"
#include "common/DefaultObjectFileSubsystem.h"
#include "common/FakeLogUI.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/ConditionsFixtures.h"
#include "conditions/parts/BackfillAdsorptiveData.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "conditions/pressure/PressureTable.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/framework/rpo/ReportOptionsFace.h"

namespace {

// A conditions record stored as given bytes, without children.
class CRawConditions : public CCoordSubset {
 public:
  explicit CRawConditions(std::string bytes) : m_bytes(std::move(bytes)) {}
  // This is the type number of the real record, so CGasAdsAnalysisCond finds these bytes as its
  // own when it opens the file.
  uint16_t GetSubsetType() const override { return 302; }
  void SetDefaults() override {}
  // The bytes go out unchanged, version byte included, so a test can store a record older than the
  // one the program writes.
  bool Write(std::ostream& out) override { return static_cast<bool>(out.write(m_bytes.data(), m_bytes.size())); }

 private:
  std::string m_bytes;
};

// The report options part (304) of a default sample, over a list of report types.
class CStubReportOptions : public CCoordSubset, public CReportOptionsFace {
 public:
  // The sample becomes the parent of this part. The list is held by reference and must outlive the
  // object.
  CStubReportOptions(CCoordSubset* sample, CReportListFace& list) : CCoordSubset(sample), m_list(list) {}
  uint16_t GetSubsetType() const override { return 304; }
  void SetDefaults() override {}
  // The list is the answer the tests depend on; the other overrides return neutral values to
  // satisfy the interface.
  CReportListFace& GetReportListFace() override { return m_list; }
  bool IsReportSelected(int) const override { return false; }
  uint16_t SelectReport(int) override { return 0; }
  uint16_t DeselectReport(int) override { return 0; }
  int CountSelectedReports() const override { return 0; }
  double GetOptionalValue() const override { return 0.0; }
  uint16_t GetOptionalValueOn() const override { return 0; }
  bool EditReportOptions(CWnd*) override { return false; }

 private:
  CReportListFace& m_list;
};

// A bare parent of type 300 for the report options part, handed to the default-object subsystem as
// the default sample.
class CStubSample : public CCoordSubset {
 public:
  uint16_t GetSubsetType() const override { return 300; }
  void SetDefaults() override {}
};

class GasAdsAnalysisCondTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The family name given here reappears as attribute 0 of the files saved by the tests.
    CreateFileManager(u"Aldrane K618");
    // Registry and capabilities are shared by the whole process, so entries left by earlier tests
    // are dropped before type 302 is added.
    ClearSubsetTypeRegistry();
    // OpenSubsetFile needs this entry to build the right class from a stored 302 record; the cast
    // in the reopening test rests on it.
    RegisterSubsetType(302, MakeGasAdsAnalysisCond, 4);
    ClearProductCaps();
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    ClearProductCaps();
    DestroyFileManager();
  }
  // Places a name in this test's own folder, so two tests that both use tables.ANC do not meet.
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }

  // As a member, the folder exists before SetUp and lasts until after TearDown, so the file
  // manager is destroyed while its files are still there.
  testsupport::TempFolder m_tmp{"anc-", "/tmp"};
};

// With a null parent and no file, the values seen here are those the constructor sets. The table
// starts with one point instead of being empty.
TEST_F(GasAdsAnalysisCondTest, NewRecordHasOneTargetAtTheLowestPressure) {
  CGasAdsAnalysisCond cond(nullptr);
  ASSERT_EQ(cond.GetPressureTable().GetCount(), 1u);
  EXPECT_EQ(cond.GetPressureTable().GetPoint(0).GetValue(1), 1e-9);
  EXPECT_EQ(cond.GetPressureTable().GetPoint(0).GetValue(3), 1e-5);
  EXPECT_EQ(cond.GetPressureTable().GetTableWord(), 0);
  EXPECT_EQ(cond.GetCollectType(), 0);
  EXPECT_FALSE(cond.IsAbsolutePressure());
  EXPECT_EQ(cond.GetSubsetType(), 302);
}

TEST_F(GasAdsAnalysisCondTest, TargetsAreAssignedToTheDefaultSamplesReportTypes) {
  using conditionstest::CTestReportType;
  // The second type is made with false and must be left out, so type 103 ends up at index 1 of the
  // table, not at index 2.
  CTestReportType summary(100, true), options(1, false), bet(103, true);
  conditionstest::CTestReportList list({&summary, &options, &bet});
  CStubSample sample;
  CStubReportOptions reportOptions(&sample, list);
  // Has to exist before the conditions are built, because their constructor takes the report types
  // from the default sample.
  CDefaultObjectFileSubsystem files(&sample);
  CGasAdsAnalysisCond cond(nullptr);
  // Removing the subsystem before the checks shows that the types were taken over at construction:
  // cond still has them, while a record built afterwards gets none.
  CFileSubsystem::Install(nullptr);
  EXPECT_EQ(cond.GetPressureTable().GetReportTypes(), (std::vector<uint16_t>{100, 103}));
  EXPECT_EQ(cond.GetPressureTable().FindReportEntry(103), 1);
  EXPECT_TRUE(CGasAdsAnalysisCond(nullptr).GetPressureTable().GetReportTypes().empty());
}

TEST_F(GasAdsAnalysisCondTest, AncFileKeepsRecordChildrenAndAttributes) {
  {
    // The block ends this object's life before the file is opened again, so the later checks see
    // what was stored and not what is still in memory.
    CGasAdsAnalysisCond cond(Path("a.ANC"), kHVIEditing);
    ASSERT_TRUE(cond.IsLoaded());
    cond.SetDescription(CStr(u"Micro run"));
    cond.SetCollectType(1);
    cond.SetAbsolutePressure(true);
    cond.SetExtraOption(true);
    cond.GetPressureOptions().m_relativeTolerance = 2.5;
    // Two different gases are used so that an exchange of the analysis child and the backfill
    // child would be noticed.
    cond.GetAnalysisAdsorptive().SetMnemonic(CStr(u"Ar"));
    cond.GetTermBackfillAdsorptive().SetMnemonic(CStr(u"He"));
    // A default file spec saves to the file the record was opened with, which is why a.ANC can be
    // reopened below.
    ASSERT_TRUE(cond.SaveAsFile(CFileSpec()));
  }
  // Here the class is chosen from the stored type through the registry, not by the caller. The
  // result owns the object; the cast pointer on the next line only borrows it.
  std::unique_ptr<CCoordSubset> reopened = OpenSubsetFile(Path("a.ANC"), kHVIReading, false);
  auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(reopened.get());
  ASSERT_NE(cond, nullptr);
  EXPECT_EQ(cond->GetDescription(), CStr(u"Micro run"));
  // Version 11 is what Write produces; the version test further down derives its older records
  // from it.
  EXPECT_EQ(cond->GetStoredVersion(), 11);
  EXPECT_EQ(cond->GetCollectType(), 1);
  EXPECT_TRUE(cond->IsAbsolutePressure());
  EXPECT_TRUE(cond->IsExtraOption());
  EXPECT_EQ(cond->GetPressureOptions().m_relativeTolerance, 2.5);
  EXPECT_EQ(cond->GetAnalysisAdsorptive().GetGasName(), CStr(u"Ar"));
  EXPECT_EQ(cond->GetTermBackfillAdsorptive().GetGasName(), CStr(u"He"));
  CSubsetFile* file = cond->GetSubsetFile();
  ASSERT_NE(file, nullptr);
  // Type 302 is the record itself, the other four are its adsorptive children.
  for (uint16_t type : {302, 320, 334, 335, 336}) EXPECT_TRUE(file->HasSubset(type)) << type;
  EXPECT_EQ(file->GetAttribute(0), CStr(u"Aldrane K618"));
  EXPECT_EQ(file->GetAttribute(1), CStr(u"V01.00"));
  EXPECT_EQ(file->GetAttribute(2), CStr(u"AnlCond"));
  // Attribute 4 repeats the record's description, so it can be read without loading the record.
  EXPECT_EQ(file->GetAttribute(4), CStr(u"Micro run"));
}

// A reader written from the subset-file format tables alone finds the record, its children and the
// attributes in the file the program writes.
TEST_F(GasAdsAnalysisCondTest, AWrittenFileReadsByTheFormatTables) {
  {
    CGasAdsAnalysisCond cond(Path("tables.ANC"), kHVIEditing);
    ASSERT_TRUE(cond.IsLoaded());
    cond.SetDescription(CStr(u"Micro run"));
    ASSERT_TRUE(cond.SaveAsFile(CFileSpec()));
  }
  // The script runs as a separate process and shares no code with the program, so an error made
  // alike in Write and in the program's reader cannot hide.
  const auto result = testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/anc_file.py", "read",
                                               (m_tmp.Path() / "tables.ANC").string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::vector<std::string> lines;
  std::istringstream in(result.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Calling front on an empty vector is undefined, so the test must stop here if the script
  // printed nothing.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "version 02");
  std::set<std::string> subsets;
  std::vector<std::string> attributes;
  for (const std::string& line : lines) {
    // For "subset 302 version 11" the type starts at 7 and the next space is at 10, so 3
    // characters, "302", are taken. Without a second space the count becomes huge and substr
    // returns the rest of the line.
    if (line.rfind("subset ", 0) == 0) subsets.insert(line.substr(7, line.find(' ', 7) - 7));
    // Everything after the first 10 characters is kept, so a value with spaces such as "4=Micro
    // run" stays whole.
    if (line.rfind("attribute ", 0) == 0) attributes.push_back(line.substr(10));
  }
  // A set ignores the order in which subsets are stored. Type 100 appears in the file beside the
  // record and its children.
  EXPECT_EQ(subsets, (std::set<std::string>{"100", "302", "320", "334", "335", "336"}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "subset 302 version 11"), lines.end()) << result.output;
  // Unlike the subsets, the attributes are compared in order, and number 3 must be absent.
  EXPECT_EQ(attributes, (std::vector<std::string>{"0=Aldrane K618", "1=V01.00", "2=AnlCond", "4=Micro run"}))
      << result.output;
}

// The file and its version-9 record (without adsorptive children) are made by the format tables alone;
// each part of the record holds values of its own that land in the right member.
TEST_F(GasAdsAnalysisCondTest, AFileBuiltByTheFormatTablesIsRead) {
  // The second round asks the script for a mismatched file. It must still open and give its
  // attributes, but reading its record must fail.
  for (bool mismatch : {false, true}) {
    SCOPED_TRACE(mismatch);
    std::vector<std::string> command{testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/anc_file.py", "make",
                                     "Built by tables"};
    if (mismatch) command.emplace_back("mismatch");
    const auto made = testsupport::RunProgram(command);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string name = mismatch ? "mismatch.ANC" : "tables.ANC";
    {
      // The stream is closed at the end of this block, before the conditions open the same path.
      std::ofstream out(m_tmp.Path() / name, std::ios::binary);
      // The script prints the file as hexadecimal, two characters a byte: "1B" becomes 27. The
      // bound i + 1 < size leaves out a lone last character, so a closing newline is not
      // converted.
      for (size_t i = 0; i + 1 < made.output.size(); i += 2)
        out.put(static_cast<char>(std::stoi(made.output.substr(i, 2), nullptr, 16)));
    }
    CGasAdsAnalysisCond cond(Path(name), kHVIReading);
    ASSERT_NE(cond.GetSubsetFile(), nullptr);
    EXPECT_EQ(cond.GetSubsetFile()->GetAttribute(4), CStr(u"Built by tables"));
    // The record is read a second time, explicitly, because the constructor returns no result to
    // check.
    EXPECT_EQ(cond.ReadFromFile(cond.GetSubsetFile()), !mismatch);
    if (mismatch) continue;
    // The version found in the file is reported, not the current version 11.
    EXPECT_EQ(cond.GetStoredVersion(), 9);
    EXPECT_EQ(cond.GetDescription(), CStr(u"Tables run"));
    EXPECT_EQ(cond.GetCollectType(), 2);
    EXPECT_TRUE(cond.IsAbsolutePressure());
    // A version 9 record ends before this flag, so it keeps its unset state.
    EXPECT_FALSE(cond.IsExtraOption());
    EXPECT_EQ(cond.GetPreparation().m_evacuationTime, 2.5);
    EXPECT_EQ(cond.GetFreeSpace().m_type, 2);
    EXPECT_EQ(cond.GetFreeSpace().m_warm, 17.5);
    EXPECT_EQ(cond.GetFreeSpace().m_cold, 46.25);
    EXPECT_EQ(cond.GetEquilibration().GetInterval(0), 15);
    EXPECT_EQ(cond.GetBackfill().m_backfillGasName, CStr(u"He"));
    const CPressureTable& table = cond.GetPressureTable();
    ASSERT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(table.GetEntry(1).GetValue(1), 0.3);
    EXPECT_EQ(table.GetEntry(1).GetStepStart(), 0.05);
    EXPECT_EQ(cond.GetPressureOptions().m_lowPressureDoseSwitch, 1);
    EXPECT_EQ(cond.GetPressureOptions().m_relativeTolerance, 2.5);
    ASSERT_EQ(cond.GetDoseOptions().GetEntryCount(), 1);
    const CPoAndTDC& po = cond.GetPoAndT();
    EXPECT_EQ(po.m_bathTemperature.GetValue(), 87.3);
    EXPECT_EQ(po.m_gasName, CStr(u"Argon"));
    EXPECT_EQ(po.m_psatTable.GetLastPressure(), 760.0);
    EXPECT_EQ(po.m_maxManifoldPressure, 950.0);
  }
}

// Both files hold the record without any children. Version 9 promises none and reads successfully;
// version 10 expects them, so ReadFromFile fails although the record itself is understood.
TEST_F(GasAdsAnalysisCondTest, ChildrenAreReadFromVersionTenOn) {
  std::ostringstream current;
  CGasAdsAnalysisCond written(nullptr);
  written.SetDescription(CStr(u"Stored"));
  ASSERT_TRUE(written.Write(current));
  // Versions 9 and 10 lack the extra option flag at the end.
  std::string older = current.str().substr(0, current.str().size() - 2);
  for (uint8_t version : {9, 10}) {
    SCOPED_TRACE(static_cast<int>(version));
    // The record begins with its version, so changing the first byte turns 11 into 9 or 10. The
    // remaining bytes suit both.
    older[0] = static_cast<char>(version);
    const CFileSpec path = Path("v" + std::to_string(version) + ".ANC");
    {
      auto file = GetFileManager()->OpenFile(nullptr, path, kHVIEditing, false, CSubsetFile::kModeCreate);
      ASSERT_TRUE(file);
      CRawConditions raw(older);
      ASSERT_TRUE(file->WriteSubset(raw));
      // The file is given back before the conditions open the same path for reading.
      GetFileManager()->CloseFile(nullptr, file);
    }
    CGasAdsAnalysisCond cond(path, kHVIReading);
    // Holds for version 10 too: the record's own fields are filled in even when the children are
    // then not found.
    EXPECT_EQ(cond.GetDescription(), CStr(u"Stored"));
    EXPECT_EQ(cond.ReadFromFile(cond.GetSubsetFile()), version == 9);
    // The children keep the gas of their construction.
    const CStr constructed = written.GetAnalysisAdsorptive().GetGasName();
    // The element type is spelled out so that all four addresses are converted to the common base
    // pointer.
    for (CAdsorptiveDataSubset* gas :
         std::initializer_list<CAdsorptiveDataSubset*>{&cond.GetAnalysisAdsorptive(), &cond.GetPrepBackfillAdsorptive(),
                                                       &cond.GetPsatAdsorptive(), &cond.GetTermBackfillAdsorptive()})
      EXPECT_EQ(gas->GetGasName(), constructed);
  }
}

TEST_F(GasAdsAnalysisCondTest, ConditionsOfAnOlderFamilyAreRefusedByTheNewerOnes) {
  ResetUserMessagesForTest();
  std::shared_ptr<SFakeLogRecord> record;
  InstallFakeLog(record);
  CGasAdsAnalysisCond own(Path("own.ANC"), kHVIEditing);
  CGasAdsAnalysisCond source(Path("source.ANC"), kHVIEditing);
  // Makes own the default object; the static check below compares the source's family with the
  // family of this one.
  CDefaultObjectFileSubsystem files(&own);
  // A newer family does not refuse every older one: K614 refuses K603 and K607 refuses K601, but
  // K618 accepts K601.
  struct SCase {
    const char16_t* own;
    const char16_t* source;
    bool refused;
  } cases[] = {
      {u"K614", u"K603", true}, {u"K607", u"K601", true}, {u"K614", u"K614", false}, {u"K618", u"K601", false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(CStr(c.own).ToUtf8() + " " + CStr(c.source).ToUtf8());
    // The family is read from attribute 0, so rewriting it lets the same two files stand for each
    // pair.
    own.GetSubsetFile()->SetAttribute(0, CStr(c.own));
    source.GetSubsetFile()->SetAttribute(0, CStr(c.source));
    // Counting from here shows that a refusal adds exactly one message box and an accepted source
    // adds none.
    const size_t boxes = record->boxes.size();
    EXPECT_EQ(CGasAdsAnalysisCond::IsSourceFamilyIncompatible(source), c.refused);
    ASSERT_EQ(record->boxes.size(), boxes + (c.refused ? 1 : 0));
    if (c.refused) {
      EXPECT_NE(record->boxes.back().text.ToUtf8().find(CStr(c.own).ToUtf8()), std::string::npos);
      EXPECT_EQ(record->boxes.back().severity, 2);
    }
  }
  // The subsystem was given a pointer to own and is taken out before own goes out of scope. With
  // no default object the answer is false.
  CFileSubsystem::Install(nullptr);
  EXPECT_FALSE(CGasAdsAnalysisCond::IsSourceFamilyIncompatible(source));
  ResetUserMessagesForTest();
}

}  // namespace
