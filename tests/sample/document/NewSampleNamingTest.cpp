/*
 * Checks how a new sample gets its file name and its identification text from a counter and a
 * template. The fixture saves a default sample whose counter stands at 4127 and enters it for file
 * type 300; the naming call for that type starts from this counter, steps over names already in
 * use and saves the advanced value. The method tests go through PrepareFromMethod, which takes its
 * number either from the method file or from the same default sample. The remaining tests cover
 * the identification put into the information lines and what a saved method takes over from the
 * default sample.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "app/FileTypeTable.h"
#include "app/MainFrame.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "sample/document/GasAdsSample.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

class NewSampleNamingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    m_log = InstallFakeLog(m_record);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    m_defaults = std::make_unique<CGasAdsDefaultSample>(Path("default.SMP"), kHVIEditing);
    // With the default template 4127 reads 004-127: padded to six digits, with a dash after the
    // third. The tests without a template of their own rely on this form.
    m_defaults->GetIdControl()->SetCounter(4127);
    ASSERT_TRUE(m_defaults->SaveAsFile(CFileSpec()));
    m_types.SetFileTypeInfo({300, m_defaults.get()});
  }
  void TearDown() override {
    // The table was given a plain pointer while m_defaults owns the sample, so the entry is
    // emptied before the sample is destroyed.
    m_types.SetFileTypeInfo({300, nullptr});
    m_defaults.reset();
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }
  void Touch(const std::string& name) const { std::ofstream(m_tmp.Path() / name) << "x"; }
  // The name x.SMP is replaced by the naming call. The folder matters: it is the one Touch writes
  // to, so existing files are found there.
  CFileSpec Target() const {
    CFileSpec spec = Path("x.SMP");
    return spec;
  }

  testsupport::TempFolder m_tmp{"naming-", "/tmp"};
  CFileTypeTable m_types;
  std::unique_ptr<CGasAdsDefaultSample> m_defaults;
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
};

TEST_F(NewSampleNamingTest, FreeNameSkipsNamesShownInAWindow) {
  struct CFrame : CMainFrame {
    CStr shown;
    bool IsFileOpen(const CFileSpec& file) const override { return file.GetFileName() == shown; }
  } frame;
  // The window blocks 4127 and the file on disk blocks 4128, so the first free number is 4129.
  frame.shown = CStr(u"004-127.SMP");
  CMainFrameBase::SetMainWindow(&frame);
  Touch("004-128.SMP");
  CFileSpec spec = Target();
  EXPECT_EQ(CSampleDocument::SetFileSpecDefaultsForType(spec, 300), 4129u);
  // The frame is a local object, so the main window is unset before the test leaves its scope.
  CMainFrameBase::SetMainWindow(nullptr);
  EXPECT_EQ(spec.GetFileName(), CStr(u"004-129.SMP"));
}

TEST_F(NewSampleNamingTest, FreeNameSkipsFilesThatExist) {
  Touch("004-127.SMP");
  Touch("004-128.SMP");
  CFileSpec spec = Target();
  EXPECT_EQ(CSampleDocument::SetFileSpecDefaultsForType(spec, 300), 4129u);
  EXPECT_EQ(spec.GetFileName(), CStr(u"004-129.SMP"));
  // Each advance saved the default sample.
  CGasAdsDefaultSample reread(Path("default.SMP"), kHVIReading);
  EXPECT_EQ(reread.GetIdControl()->GetCounter(), 4129u);
}

TEST_F(NewSampleNamingTest, DotsOfTheMadeNameStayAndTemplatesWithoutTokenStop) {
  // The identification takes the place of the $, and the dot before it is not mistaken for the
  // start of an extension.
  m_defaults->GetIdControl()->SetFileNameTemplate(u"run.$");
  CFileSpec spec = Target();
  CSampleDocument::SetFileSpecDefaultsForType(spec, 300);
  EXPECT_EQ(spec.GetFileName(), CStr(u"run.004-127.SMP"));

  // Without a $ the identification is appended after a space. The first call found 4127 free and
  // did not advance the counter, so this one starts at 4127 again, meets the touched file and
  // moves on to 4128.
  m_defaults->GetIdControl()->SetFileNameTemplate(u"fixed");
  Touch("fixed 004-127.SMP");
  spec = Target();
  EXPECT_EQ(CSampleDocument::SetFileSpecDefaultsForType(spec, 300), 4128u);
  EXPECT_EQ(spec.GetFileName(), CStr(u"fixed 004-128.SMP"));
}

TEST_F(NewSampleNamingTest, CounterWrapsAtTheTemplatesDigits) {
  // Two ~ signs leave room for two digits. As 99 is taken, the next number is 0 and not 100,
  // written as 00.
  m_defaults->GetIdControl()->SetIdTemplateText(u"~~");
  m_defaults->GetIdControl()->SetCounter(99);
  Touch("99.SMP");
  CFileSpec spec = Target();
  EXPECT_EQ(CSampleDocument::SetFileSpecDefaultsForType(spec, 300), 0u);
  EXPECT_EQ(spec.GetFileName(), CStr(u"00.SMP"));
}

TEST_F(NewSampleNamingTest, MethodWithOwnNumberingKeepsItsCounter) {
  const CFileSpec methodPath = Path("own.MTH");
  {
    CGasAdsMethod method(methodPath, kHVIEditing);
    NewSampleIDControl& control = *method.GetIdControl();
    control.SetCounter(41);
    control.SetIdTemplateText(u"M~~~");
    control.SetOwnNumbering(true);
    control.SetUseOwnDirectory(true);
    control.SetDirectory(CStr::FromUtf8(m_tmp.Path().string()));
    method.GetGasAdsSmpInfo()->SetLineText(1, u"Sample $");
    ASSERT_TRUE(method.SaveAsFile(CFileSpec()));
  }
  // Each preparation uses the stored number and leaves the next one in the method file: 41 gives
  // M041, 42 gives M042, and 43 remains for the reread below.
  for (uint32_t expected : {41u, 42u}) {
    CGasAdsSample sample(Path("new.SMP"), kHVIEditing);
    ASSERT_TRUE(sample.PrepareFromMethod(methodPath, true));
    EXPECT_EQ(sample.GetIdControl()->GetCounter(), expected);
    EXPECT_EQ(sample.GetDescription(), CStr(u"Sample M0") + CStr::FromUtf8(std::to_string(expected)));
  }
  CGasAdsMethod reread(methodPath, kHVIReading);
  EXPECT_EQ(reread.GetIdControl()->GetCounter(), 43u);
}

TEST_F(NewSampleNamingTest, MethodWithoutOwnNumberingTakesTheDefaultSamplesNumbers) {
  const CFileSpec methodPath = Path("plain.MTH");
  {
    CGasAdsMethod method(methodPath, kHVIEditing);
    // The 7 must not turn up in the sample: without own numbering the number comes from the
    // default sample, still at 4127.
    method.GetIdControl()->SetCounter(7);
    method.GetGasAdsSmpInfo()->SetLineText(1, u"$");
    ASSERT_TRUE(method.SaveAsFile(CFileSpec()));
  }
  CGasAdsSample sample(Path("new.SMP"), kHVIEditing);
  ASSERT_TRUE(sample.PrepareFromMethod(methodPath, true));
  EXPECT_EQ(sample.GetIdControl()->GetCounter(), 4127u);
  EXPECT_EQ(sample.GetDescription(), CStr(u"004-127"));
}

TEST_F(NewSampleNamingTest, SampleIdWithoutTokensChangesNothing) {
  CGasAdsSample sample(Path("plain.SMP"), kHVIEditing);
  sample.GetGasAdsSmpInfo()->SetLineText(1, u"fixed");
  sample.SetSampleId();
  EXPECT_EQ(sample.GetDescription(), CStr(u"fixed"));
  sample.SetInfoLine2(u"$-b");
  sample.SetSampleId(u"A1");
  EXPECT_EQ(sample.GetGasAdsSmpInfo()->GetTextField(2), CStr(u"A1-b"));
}

}  // namespace

namespace {

TEST_F(NewSampleNamingTest, MethodHoldsTheDefaultSamplesDataAndLog) {
  ASSERT_TRUE(m_defaults->AddLogEntry(1700000000, u"default entry"));
  const CFileSpec path = Path("held.MTH");
  {
    CGasAdsMethod method(path, kHVIEditing);
    // Saving replaces the method's log with that of the default sample, so this entry must be
    // missing from the file. The status set next is likewise back at no data after the save.
    ASSERT_TRUE(method.AddLogEntry(1700000001, u"own entry"));
    method.SetStatus(kSampleComplete);
    ASSERT_TRUE(method.SaveAsFile(CFileSpec()));
    EXPECT_EQ(method.GetStatus(), kSampleNoData);
  }
  CGasAdsMethod reread(path, kHVIReading);
  ASSERT_EQ(reread.GetLogEntries().size(), 1u);
  EXPECT_EQ(reread.GetLogEntries()[0].text, CStr(u"default entry"));
  EXPECT_EQ(GetFileManager()->GetAttributeText(path, kAttrKind), CStr(u"Method"));
}

}  // namespace
