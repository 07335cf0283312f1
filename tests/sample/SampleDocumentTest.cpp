/*
 * Exercises the shared sample document through a small sample class that is made of an information
 * part, a tube and a log. Most tests first store a finished sample with MakeSample, then open one
 * or more copies in different modes and look at the status, the parts and the file attributes. The
 * file manager is shared between the copies and passes notices and questions among them, so local
 * listeners join it and leave it again. Blocks in braces close a copy before the file is opened
 * again.
 */
#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/TempFolder.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/FileTestEnvironment.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/log/SampleLog.h"
#include "sample/RecordFixtures.h"
#include "sample/SampleDocument.h"
#include "sample/tube/SampleTube.h"

namespace {

// A sample made of the shared parts: information, tube and log, written in that order.
class CPartsSample : public CSampleDocument {
 public:
  // Sets up the file side first, then the parts. The information part is given plain pointers to
  // the log and the tube, so both must exist before they are connected.
  CPartsSample(const CFileSpec& path, int hubMode) : CSampleDocument(path, hubMode, false) {
    InitFromFile();
    m_info = std::make_unique<CGasAdsSmpInfo>(this);
    m_tube = std::make_unique<CSampleTube>(this);
    CreateSampleLog();
    m_info->SetSampleLog(GetSampleLog());
    m_info->SetSampleTube(m_tube.get());
  }
  // The parts were given a pointer to this sample, so they are destroyed while the sample is still
  // whole, before the base class goes.
  ~CPartsSample() override {
    m_tube.reset();
    m_info.reset();
  }
  // Must equal the number registered in SetUp and used when listeners join, or the document and
  // its listeners would not meet.
  uint16_t GetSubsetType() const override { return 300; }
  CSampleInformationBase* GetSampleInfo() override { return m_info.get(); }
  const CSampleInformationBase* GetSampleInfo() const override { return m_info.get(); }
  CGasAdsSmpInfo& Info() { return *m_info; }
  CSampleTube& Tube() { return *m_tube; }

  void AskCreate() { AskHubOnCreate(); }
  // Makes WriteParts fail between the information part and the tube, to imitate a save that breaks
  // off halfway.
  bool failTube = false;

 protected:
  // The && chain fixes the order in the file and stops at the first failure. With failTube set the
  // information has already been written, while the tube and the log have not.
  bool WriteParts(CSubsetFile* file) override {
    return CSampleBase::WriteToFile(file) && m_info->WriteToFile(file) && !failTube && m_tube->WriteToFile(file) &&
           GetSampleLog()->WriteToFile(file);
  }

 private:
  std::unique_ptr<CGasAdsSmpInfo> m_info;
  std::unique_ptr<CSampleTube> m_tube;
};

using sampletest::CRawRecord;

// Records each written sample as a pair of full paths. Creating the object is enough to be told;
// the tests make no further call to register it.
struct CWrittenListener : CSampleWrittenNotify {
  std::vector<std::pair<CStr, CStr>> told;
  void OnSampleWritten(const CFileSpec& file, const CFileSpec& target) override {
    told.emplace_back(file.GetFullPath(), target.GetFullPath());
  }
};

class SampleDocumentTest : public sampletest::CFileTestEnvironment {
 protected:
  void SetUp() override {
    CFileTestEnvironment::SetUp();
    // Lets OpenSubsetFile create a CPartsSample when it meets a file of type 300.
    RegisterSubsetType(
        300, [](const CFileSpec& path, EHVIState mode) { return std::make_unique<CPartsSample>(path, mode); }, 3);
  }
  void TearDown() override { CFileTestEnvironment::TearDown(); }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }
  static CStr Attribute(const CFileSpec& path, uint16_t id) { return GetFileManager()->GetAttributeText(path, id); }

  // Stores a complete sample with one log entry as the starting point of the other tests. The
  // sample is closed on return, so a test can open the file in whatever mode it needs.
  void MakeSample(const CFileSpec& path) {
    CPartsSample sample(path, kHVIEditing);
    sample.Info().SetLineText(1, u"S-42");
    sample.Info().SetMethodDescription(u"BET method");
    sample.Tube().GetData().description = u"Tube 9";
    sample.SetStatus(kSampleComplete);
    ASSERT_TRUE(sample.AddLogEntry(1700000000, u"made"));
    // An empty file spec saves under the sample's own path.
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }

  testsupport::TempFolder m_tmp{"sample-", "/tmp"};
};

TEST_F(SampleDocumentTest, SaveAndReopenKeepsPartsAndAttributes) {
  const CFileSpec path = Path("a.SMP");
  CWrittenListener listener;
  MakeSample(path);
  // One save must give one notice, with the sample's own path as the target.
  ASSERT_EQ(listener.told.size(), 1u);
  EXPECT_EQ(listener.told[0].second, path.GetFullPath());

  EXPECT_EQ(Attribute(path, kAttrRecordVersion), CStr(u"1"));
  EXPECT_EQ(Attribute(path, kAttrDescription), CStr(u"S-42"));
  EXPECT_EQ(Attribute(path, kAttrFormatVersion), CStr(u"V01.00"));
  EXPECT_EQ(Attribute(path, kAttrKind), CStr(u"Sample"));
  EXPECT_EQ(Attribute(path, kAttrListingText), CStr(u"BET method"));

  // Goes through the type registry and not the constructor, so this also checks that the
  // registered factory gives the right class.
  auto opened = OpenSubsetFile(path, kHVIReading, false);
  auto* sample = dynamic_cast<CPartsSample*>(opened.get());
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->GetStatus(), kSampleComplete);
  EXPECT_EQ(sample->GetDescription(), CStr(u"S-42"));
  EXPECT_EQ(sample->Tube().GetData().description, CStr(u"Tube 9"));
  ASSERT_EQ(sample->GetLogEntries().size(), 1u);
  EXPECT_EQ(sample->GetLogEntries()[0].time, 1700000000);
  EXPECT_EQ(sample->GetLogEntries()[0].text, CStr(u"made"));
  EXPECT_EQ(sample->GetIdControl()->GetIdTemplate(), CStr(u"~~~-~~~"));
}

// Empty text, text without a number and zero all give status 8. Other numbers are taken as they
// are, with no check against the known states, as 65 shows.
TEST_F(SampleDocumentTest, StatusFromAttributeThree) {
  struct SCase {
    const char16_t* text;
    uint16_t status;
  };
  for (const SCase& c : {SCase{u"", 8}, SCase{u"0", 8}, SCase{u"abc", 8}, SCase{u"4", 4}, SCase{u"65", 65}})
    EXPECT_EQ(CSampleDocument::ParseStatusText(c.text), c.status) << CStr(c.text).ToUtf8();
}

// A status change reaches the open file's attribute at once, first "2" and then "4", while the
// saved status stays as it was. Closing without a save must leave "1" in the stored file.
TEST_F(SampleDocumentTest, StatusChangesClosedUnsavedLeaveAttributeThree) {
  const CFileSpec path = Path("b.SMP");
  MakeSample(path);
  {
    CPartsSample sample(path, kHVIEditing);
    sample.SetStatus(kSampleAnalysing);
    EXPECT_EQ(sample.GetSubsetFile()->GetAttribute(kAttrRecordVersion), CStr(u"2"));
    sample.SetStatus(kSampleDataEntered);
    EXPECT_EQ(sample.GetSubsetFile()->GetAttribute(kAttrRecordVersion), CStr(u"4"));
    EXPECT_EQ(sample.GetSavedStatus(), kSampleComplete);
  }
  CPartsSample reopened(path, kHVIReading);
  EXPECT_EQ(reopened.GetStatus(), kSampleComplete);
  EXPECT_EQ(Attribute(path, kAttrRecordVersion), CStr(u"1"));
}

// A second participant on the same file must hear of a status change exactly once and with the new
// value.
TEST_F(SampleDocumentTest, StateNoticeGoesToTheOtherCopy) {
  const CFileSpec path = Path("c.SMP");
  MakeSample(path);
  struct CListener : CBaseHVI {
    std::vector<uint16_t> heard;
    void OnHubStateNotice(const SHVIIdentity&, uint16_t status) override { heard.push_back(status); }
  } listener;
  CPartsSample sample(path, kHVIEditing);
  GetFileManager()->JoinSubset(&listener, 300, path, kHVIReading);
  sample.SetStatus(kSampleDegassed);
  EXPECT_EQ(listener.heard, std::vector<uint16_t>{kSampleDegassed});
  // The listener is a local object, so it has to leave the file manager before it goes out of
  // scope.
  GetFileManager()->RemoveParticipant(&listener);
}

TEST_F(SampleDocumentTest, RefusedChangeInStateFourKeepsAttributeThree) {
  const CFileSpec path = Path("r.SMP");
  MakeSample(path);
  // Answers no both to a change of state and to the creation of a sample. The two halves of the
  // test use one answer each.
  struct CRefuser : CBaseHVI {
    EHVIResponse AskOnSampleChange(const SHVIIdentity&, uint16_t) override { return kHVIRefused; }
    EHVIResponse AskOnSampleCreate(const SHVIIdentity&) override { return kHVIRefused; }
  } refuser;
  // Joins before the sample is opened, so that it is already there to be asked when the status
  // changes.
  GetFileManager()->JoinSubset(&refuser, 300, path, kHVIReading);
  CPartsSample sample(path, kHVIExclusive4);
  ASSERT_EQ(sample.GetHubState(), kHVIExclusive4);
  sample.SetStatus(kSampleAnalysing);
  // The refusal does not undo the change in memory. The document shows the new status while the
  // file's attribute keeps "1".
  EXPECT_EQ(sample.GetStatus(), kSampleAnalysing);
  EXPECT_EQ(sample.GetSubsetFile()->GetAttribute(kAttrRecordVersion), CStr(u"1"));

  // A new file the hub refuses stays unusable and cannot be saved.
  const CFileSpec fresh = Path("refused.SMP");
  GetFileManager()->JoinSubset(&refuser, 300, fresh, kHVIReading);
  CPartsSample refused(fresh, kHVIEditing);
  refused.AskCreate();
  EXPECT_EQ(refused.GetLoadStatus(), CSampleDocument::kLoadRefusedByHub);
  EXPECT_TRUE(refused.IsUnusable());
  EXPECT_FALSE(refused.SaveAsFile(CFileSpec()));
  GetFileManager()->RemoveParticipant(&refuser);
}

// The information part is written before the tube fails, so its changed description has already
// gone out when the save answers false. The reopened file must still show the old texts in both
// parts.
TEST_F(SampleDocumentTest, FailingPartAnswersFalseAndTheFileReopensAsBefore) {
  const CFileSpec path = Path("d.SMP");
  MakeSample(path);
  {
    CPartsSample sample(path, kHVIEditing);
    sample.failTube = true;
    sample.Info().SetLineText(1, u"changed");
    sample.Tube().GetData().description = u"changed";
    EXPECT_FALSE(sample.SaveAsFile(CFileSpec()));
  }
  CPartsSample reopened(path, kHVIReading);
  EXPECT_EQ(reopened.GetDescription(), CStr(u"S-42"));
  EXPECT_EQ(reopened.Tube().GetData().description, CStr(u"Tube 9"));
  EXPECT_EQ(Attribute(path, kAttrRecordVersion), CStr(u"1"));
}

// Overwrites the log of a finished sample with raw version 2 records, whose entries are kept in
// subsets numbered from 1100.
TEST_F(SampleDocumentTest, VersionTwoLogReadsItsSubsets) {
  const CFileSpec path = Path("v2.SMP");
  MakeSample(path);
  {
    auto file = GetFileManager()->OpenFile(nullptr, path, kHVIEditing, false, CSubsetFile::kModeReadWrite);
    ASSERT_TRUE(file);
    for (auto& [type, name] : {std::pair<uint16_t, const char*>{705, "log_v2"}, {1100, "log_subset0"}}) {
      CRawRecord raw(type, sampletest::Record(name));
      ASSERT_TRUE(file->WriteSubset(raw));
    }
    // The file is closed here so that the sample below opens it with the new records in place.
    GetFileManager()->CloseFile(nullptr, file);
  }
  // Subset 1101 is missing: the entries of subset 0 stay, and the read fails.
  CPartsSample sample(path, kHVIReading);
  ASSERT_EQ(sample.GetLogEntries().size(), 1u);
  EXPECT_EQ(sample.GetLogEntries()[0].text, CStr(u"First"));
  // The log record names two subsets although only one is stored. The count comes from the record,
  // not from what was found.
  EXPECT_EQ(sample.GetSampleLog()->GetLogSubsetCount(), 2);
  EXPECT_FALSE(sample.GetSampleLog()->ReadFromFile(sample.GetSubsetFile()));
}

// Two copies of one file are open at once. The log starts with the entry from MakeSample, so the
// viewer must show two entries after the analysis has written, without being reopened.
TEST_F(SampleDocumentTest, LogOfTwoCopies) {
  const CFileSpec path = Path("e.SMP");
  MakeSample(path);
  CPartsSample viewer(path, kHVIEditing);
  viewer.SetShownInWindow(true);
  CPartsSample analysis(path, kHVIExclusive4);
  ASSERT_TRUE(analysis.IsLoaded());
  ASSERT_TRUE(analysis.AddLogEntry(1700000100, u"second"));
  // The editing copy refuses the write; the analysis writes anyway and tells it, and it reads again.
  ASSERT_TRUE(analysis.GetSampleLog()->WriteToFile(analysis.GetSubsetFile()));
  ASSERT_EQ(viewer.GetLogEntries().size(), 2u);
  EXPECT_EQ(viewer.GetLogEntries()[1].text, CStr(u"second"));
}

// The entry must reach the application log as soon as it is added, since the sample is never saved
// here.
TEST_F(SampleDocumentTest, SecuredModeCopiesLogEntriesToTheApplicationLog) {
  COptionKeyTable table;
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode);
  const CFileSpec path = Path("f.SMP");
  CPartsSample sample(path, kHVIEditing);
  ASSERT_TRUE(sample.AddLogEntry(1700000000, u"secured entry"));
  bool found = false;
  // FindText answers a position, so 0 is also a hit and the test is for >= 0.
  for (const SMessageItem& item : m_record->added) found = found || item.text.FindText(u"secured entry") >= 0;
  EXPECT_TRUE(found);
}

// A family name that no program part knows must fail the check and give an error text.
TEST_F(SampleDocumentTest, FamilyCheckAndModelAttribute) {
  const CFileSpec path = Path("g.SMP");
  CPartsSample sample(path, kHVIEditing);
  sample.GetSubsetFile()->SetAttribute(kAttrFamily, u"Nobody");
  CStr errors;
  EXPECT_FALSE(sample.CheckFamily(errors));
  // A position above 0 means that there is text before the line break.
  EXPECT_TRUE(errors.FindText(u"\r\n") > 0);
  EXPECT_TRUE(sample.HasModelAttribute(u"Nobody"));
  // Attribute values are compared with case, so the lower-case name does not match.
  EXPECT_FALSE(sample.HasModelAttribute(u"nobody"));
}

}  // namespace
