/*
 * Checks how NewSampleIDControl turns a counter and a template into sample identifications and
 * file names, how it counts on, and what it takes from current and older records. In an
 * identification template each ~ is one digit of the counter; in a file name template each $ is
 * the whole identification. Later tests go the other way, from typed text to counter and template,
 * and look at the folder chosen. A fake log collects the notices.
 */
#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "foundation/messages/UserMessage.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/RecordFixtures.h"

namespace {

using sampletest::ReadRecord;
using sampletest::Record;
using sampletest::WriteRecord;

class SampleIdControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    m_log = InstallFakeLog(m_record);
  }
  void TearDown() override { ResetUserMessagesForTest(); }
  bool Logged(const CStr& text) const {
    for (const auto* list : {&m_record->added, &m_record->boxes})
      for (const auto& item : *list)
        if (item.text == text) return true;
    return false;
  }

  NewSampleIDControl control;
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
};

TEST_F(SampleIdControlTest, CurrentRecordEqualsTheLayout) {
  control.SetCounter(4127);
  control.SetFileNameTemplate(u"Run $");
  control.SetOwnNumbering(true);
  control.SetUseOwnDirectory(true);
  control.SetDirectory(u"/data/samples");
  EXPECT_EQ(WriteRecord(control), Record("id_v4"));
  NewSampleIDControl read;
  ASSERT_TRUE(ReadRecord(read, Record("id_v4")));
  EXPECT_EQ(read.GetCounter(), 4127u);
  // The test set no identification template, so the default is in the record: 4127 fills its six
  // places from the right as 004-127, and the file name puts that in place of $.
  EXPECT_EQ(read.MakeSampleId(), CStr(u"004-127"));
  EXPECT_EQ(read.MakeFileName(), CStr(u"Run 004-127"));
}

TEST_F(SampleIdControlTest, OlderVersionsTakeTheDefaultTemplateAndFolder) {
  struct SCase {
    const char* record;
    uint32_t counter;
    const char16_t* idTemplate;
  };
  for (const SCase& c : {SCase{"id_v1", 42, u"AB~~~"}, SCase{"id_v2", 7, u"~~~~"}, SCase{"id_v3", 8, u"X~~~"}}) {
    SCOPED_TRACE(c.record);
    NewSampleIDControl read;
    // Values that differ from the defaults, so that the checks below show the older record
    // replacing them rather than leaving them.
    read.SetFileNameTemplate(u"other");
    read.SetUseOwnDirectory(true);
    read.SetDirectory(u"/elsewhere");
    ASSERT_TRUE(ReadRecord(read, Record(c.record)));
    EXPECT_EQ(read.GetCounter(), c.counter);
    EXPECT_EQ(read.GetIdTemplate(), CStr(c.idTemplate));
    EXPECT_EQ(read.GetFileNameTemplate(), CStr(u"$"));
    EXPECT_FALSE(read.IsUseOwnDirectory());
    EXPECT_EQ(read.GetDirectory(), NewSampleIDControl::GetSampleFolder());
  }
}

TEST_F(SampleIdControlTest, IdentificationAndCounterWrap) {
  struct SCase {
    const char16_t* idTemplate;
    uint32_t counter;
    const char16_t* id;
    uint32_t next;
    bool wrapped;
  };
  const SCase cases[] = {
      {u"~~~-~~~", 4128, u"004-128", 4129, false},
      {u"~~~-~~~", 999999, u"999-999", 0, true},
      {u"ABC", 0, u"ABC", 0, true},
      {u"~~", 123, u"23", 0, true},
      {u"~~~~~~~~~~~~", 4294967295u, u"004294967295", 0, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(CStr(c.idTemplate).ToUtf8());
    // Logged searches everything collected, so the notice of an earlier row would be found again.
    m_record->added.clear();
    m_record->boxes.clear();
    control.SetIdTemplateText(c.idTemplate);
    control.SetCounter(c.counter);
    EXPECT_EQ(control.MakeSampleId(), CStr(c.id));
    // The counter goes back to 0 with notice 1812 when the next number no longer fits: 999999 + 1
    // needs seven places and there are six, "ABC" has none, and 4294967295 + 1 exceeds 32 bits
    // although twelve places would hold it.
    EXPECT_EQ(control.IncrementCounter(), c.next);
    EXPECT_EQ(Logged(CStr::CStrFromId(1812)), c.wrapped);
  }
  control.SetIdTemplateText(u"~~~-~~~");
  control.SetCounter(129);
  EXPECT_EQ(control.MakeSampleId(), CStr(u"000-129"));
  control.SetCounter(4129);
  EXPECT_EQ(control.MakeSampleId(), CStr(u"004-129"));
}

TEST_F(SampleIdControlTest, FileNamesFromTemplates) {
  control.SetCounter(5);
  control.SetIdTemplateText(u"~~~");
  EXPECT_EQ(control.MakeFileName(u"Run"), CStr(u"Run 005"));
  EXPECT_EQ(control.MakeFileName(u"$-$"), CStr(u"005-005"));
  EXPECT_EQ(control.MakeFileName(), CStr(u"005"));
  control.SetIdTemplateText(u"a/~\\~\t~");
  // The identification is a/0\0, a tab and 5. Slash, backslash and tab each become an underscore,
  // giving a_0_0_5, and so does the slash of the file name template.
  EXPECT_EQ(control.MakeFileName(u"../$"), CStr(u".._a_0_0_5"));
}

TEST_F(SampleIdControlTest, CountersOfOtherFilesAreKept) {
  const CFileSpec other(CStr(u"/tmp/other.SMP"));
  EXPECT_FALSE(control.HasCounterForFile(other));
  EXPECT_EQ(control.SetCounterForFile(other, 12), 12u);
  // The first counter kept for a file stays: 30 is ignored and 12 comes back.
  EXPECT_EQ(control.SetCounterForFile(other, 30), 12u);
  EXPECT_TRUE(control.HasCounterForFile(other));
  EXPECT_EQ(control.GetCounter(), 12u);
}

TEST_F(SampleIdControlTest, TypedIdentifications) {
  struct SCase {
    const char16_t* text;
    bool ok;
    uint32_t counter;
    const char16_t* idTemplate;
  };
  const SCase cases[] = {
      {u"ABC-0042", true, 42, u"ABC-~~~~"},
      {u"a1b2c3", true, 123, u"a~b~c~"},
      {u"A-12", false, 0, u""},
      {u"1234567890", false, 0, u""},
      {u"123456789", true, 123456789, u"~~~~~~~~~"},
  };
  for (const SCase& c : cases) {
    uint32_t counter = 0;
    CStr idTemplate;
    // Digits turn into ~ and are read together as one number, wherever they stand: a1b2c3 gives
    // 123 and a~b~c~. Two digits are too few and ten too many, while three and nine pass.
    EXPECT_EQ(ParseSampleIdText(c.text, counter, idTemplate), c.ok) << CStr(c.text).ToUtf8();
    if (!c.ok) continue;
    EXPECT_EQ(counter, c.counter);
    EXPECT_EQ(idTemplate, CStr(c.idTemplate));
  }
}

TEST_F(SampleIdControlTest, MissingOwnFolderFallsBackWithNotice) {
  control.SetUseOwnDirectory(true);
  control.SetDirectory(u"/nonexistent/folder/for/samples");
  EXPECT_EQ(control.GetTargetDirectory(), NewSampleIDControl::GetSampleFolder());
  // Either list will do, as the notice may be a line or a box.
  EXPECT_FALSE(m_record->added.empty() && m_record->boxes.empty());
  control.SetUseOwnDirectory(false);
  EXPECT_EQ(control.GetTargetDirectory(), NewSampleIDControl::GetSampleFolder());
}

}  // namespace
