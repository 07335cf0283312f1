/*
 * Checks how collected data are saved to a sample file and what happens when several objects hold
 * the same file. An object's open mode decides its part: the editing one owns the record and
 * refuses writes by others, a read-only one grants them. A writable copy that is refused merges
 * with the stored record instead of replacing it. The fixture's file manager has to exist before
 * any of these objects is made.
 */
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/FileManager.h"
#include "sample/collected/GasAdsCollectedData.h"

namespace {

class CollectedDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    InstallFakeLog(m_record);
    CreateFileManager(u"Aldrane K618");
  }
  void TearDown() override {
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  CFileSpec Path(const char* name) const { return CFileSpec(CStr::FromUtf8((m_dir.Path() / name).string())); }

  testsupport::TempFolder m_dir{"colldata-", "/tmp"};
  std::shared_ptr<SFakeLogRecord> m_record;
};

TEST_F(CollectedDataFile, SavedInPlaceAndReadBackByAReader) {
  const CFileSpec file = Path("a.SMP");
  {
    // The inner scope ends the writer's hold on the file before the reader opens it.
    CGasAdsCollectedData writer(file, kHVIEditing);
    EXPECT_FALSE(writer.IsForeignCopy());
    EXPECT_FALSE(writer.IsEditable());  // collected data are never edited
    writer.SetPoint(0, 12.5, 3.0, 1, true);
    writer.SetSerialNumber(CStr(u"SN-7"));
    ASSERT_TRUE(writer.SaveAsFile(CFileSpec()));
    // Without a file to write to, the call reports failure.
    EXPECT_FALSE(writer.WriteToFile(nullptr));
  }
  CGasAdsCollectedData reader(file, kHVISharingReadOnly);
  EXPECT_EQ(reader.GetSerialNumber(), CStr(u"SN-7"));
  ASSERT_EQ(reader.GetPointCount(), 1u);
  EXPECT_EQ(reader.GetPressureTable().GetPointTable().GetPoint(0).GetValue(0), 12.5);
  EXPECT_EQ(reader.GetStoredVersion(), CGasAdsCollectedData::kVersion);
}

TEST_F(CollectedDataFile, HubAnswersByState) {
  const CFileSpec file = Path("b.SMP");
  CGasAdsCollectedData editor(file, kHVIEditing);
  const SHVIIdentity own = editor.GetIdentity();
  ASSERT_FALSE(own.IsEmpty());
  EXPECT_EQ(editor.AskOnDataWrite(own, 0), kHVIRefused);
  // Same file but another subset type: the question is about a record this object does not hold,
  // so it neither grants nor refuses.
  EXPECT_EQ(editor.AskOnDataWrite(SHVIIdentity{302, file}, 0), kHVINotConcerned);
  CGasAdsCollectedData reader(file, kHVISharingReadOnly);
  EXPECT_EQ(reader.AskOnDataWrite(reader.GetIdentity(), 0), kHVIGranted);
}

}  // namespace

namespace {

TEST_F(CollectedDataFile, WriterMergesWhenAnotherParticipantOwnsTheRecord) {
  const CFileSpec file = Path("c.SMP");
  {
    CGasAdsCollectedData first(file, kHVIEditing);
    // Stores the pressures 10, 20 and 30.
    for (uint32_t i = 0; i < 3; ++i) first.SetPoint(i, 10.0 * (i + 1), 1.0, 0, true);
    first.SetSerialNumber(CStr(u"stored"));
    ASSERT_TRUE(first.SaveAsFile(CFileSpec()));
  }
  CGasAdsCollectedData owner(file, kHVIEditing);
  CGasAdsCollectedData live(file, kHVIWritable);
  ASSERT_EQ(live.GetHubState(), kHVIWritable);
  live.SetPoint(0, 99.0, 2.0, 0, true);  // the live copy has fewer points than the file
  live.SetSerialNumber(CStr(u"live"));
  // The owner refuses a plain write, so the live copy merges with the stored record.
  EXPECT_EQ(live.AskOnDataWrite(live.GetIdentity(), 0), kHVIRefused);
  // In the merge the stored record wins: the live point 99.0 gives way to 10.0, the count grows
  // from one to three, and the serial number goes back to the stored one.
  live.WriteToFile(live.GetSubsetFile());
  EXPECT_EQ(live.GetPointCount(), 3u);
  EXPECT_EQ(live.GetPressureTable().GetPointTable().GetPoint(0).GetValue(0), 10.0);
  EXPECT_EQ(live.GetSerialNumber(), CStr(u"stored"));
}

}  // namespace
