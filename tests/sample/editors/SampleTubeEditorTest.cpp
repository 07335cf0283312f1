/*
 * Builds tube documents of chosen types and capabilities, opens the tube editor page on them and
 * checks which template, fields and controls come up, then loads tube files and free spaces into
 * the open document. Open sets the capabilities and the type before it creates the page, because
 * the page's template is asked from the tube at that moment. The page works on the tube through a
 * raw pointer, so its window is destroyed before the tube is released or replaced.
 */
#include <gtest/gtest.h>

#include "common/TestDefaults.h"
#include "sample/editors/SampleTubeEditor.h"
#include "sample/tube/SampleTube.h"
#include "SampleEditorFixture.h"
#include "ui/fields/RadioField.h"

namespace sampleeditortest {
namespace {

namespace win = platform::win;
using D = CSampleTubeDataEditor;

// Settings that answer the service mode the test sets.
class CServiceDefaults : public testsupport::CTestDefaults {
 public:
  CServiceDefaults(const std::filesystem::path& ini, bool service) : CTestDefaults(ini), m_service(service) {}
  bool IsServiceMode() const override { return m_service; }

 private:
  bool m_service;
};

// A tube file of the layout and product the test chooses, on the template the tube names.
class SampleTubeEditorTest : public SampleEditorTest {
 protected:
  // The page goes first, then the tube it edits, and only then the file manager and window layer
  // that the base class takes down.
  void TearDown() override {
    Close();
    tube.reset();
    SampleEditorTest::TearDown();
  }
  void Open(uint16_t type, std::initializer_list<uint32_t> caps, bool systemData = false) {
    // A second Open in one test must drop the old page here, since the next line frees the tube
    // that page works on.
    Close();
    tube = std::make_unique<CSampleTube>(Path("t" + std::to_string(++count) + ".STB"), kHVIEditing);
    UseCapabilities(*tube, caps);
    tube->GetData().tubeType = type;
    tube->GetData().hasSystemData = systemData ? 1 : 0;
    page = new CSampleTubeEditor(tube->GetEditorTemplateId(), tube.get(), nullptr, main);
  }
  void Close() {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    page = nullptr;
  }
  // Reads the control's own style bit, which does not depend on whether the windows around it are
  // shown.
  bool Visible(int id) const { return (s.GetStyle(s.GetDlgItem(page->GetSafeHwnd(), id)) & win::WS_VISIBLE) != 0; }

  std::unique_ptr<CSampleTube> tube;
  CSampleTubeEditor* page = nullptr;  // deleted with its window
  int count = 0;
};

TEST_F(SampleTubeEditorTest, SystemVolumesShowOnlyWithTheirDataInServiceMode) {
  const struct {
    bool systemData;
    bool service;
    bool shown;
  } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.systemData << c.service);
    // Not handed to anything, so it has to exist before Open builds the page and until Close below
    // ends it.
    CServiceDefaults defaults(tmp.Path() / "aldrane.ini", c.service);
    Open(CSampleTubeData::kTypeK610, {0x40b}, c.systemData);
    EXPECT_EQ(page->GetTemplateId(), D::kVolumesTemplateId);
    EXPECT_EQ(page->FindFieldById(201) != nullptr, c.shown);
    EXPECT_EQ(Visible(201), c.shown);
    EXPECT_EQ(Visible(200), c.shown);
    EXPECT_NE(page->FindFieldById(105), nullptr);
    Close();
  }
}

TEST_F(SampleTubeEditorTest, SealChoicesAndNonIdealityFollowTheProduct) {
  Open(CSampleTubeData::kTypeK603, {0x400});
  EXPECT_EQ(page->GetTemplateId(), D::kOpenTemplateId);
  EXPECT_FALSE(Visible(D::kThirdSealId));
  EXPECT_TRUE(Visible(114));
  EXPECT_NE(page->FindFieldById(D::kNonIdealityId), nullptr);
  // The type stays the same while the capability changes: 0x400 hides the third seal choice, 0x40D
  // shows it, and 0x2010 switches to the sealed template, which has no non-ideality field.
  Open(CSampleTubeData::kTypeK603, {0x40D});
  EXPECT_TRUE(Visible(D::kThirdSealId));
  Open(CSampleTubeData::kTypeK603, {0x2010});
  EXPECT_EQ(page->GetTemplateId(), D::kSealedTemplateId);
  EXPECT_EQ(page->FindFieldById(D::kNonIdealityId), nullptr);
  Open(CSampleTubeData::kTypeK614, {0x400});
  EXPECT_EQ(page->GetTemplateId(), D::kCalibratedTemplateId);
  EXPECT_FALSE(Visible(D::kNonIdealityId));
  Open(CSampleTubeData::kTypeK614, {0x2011, 0x40E});
  EXPECT_TRUE(Visible(D::kNonIdealityId));
  EXPECT_EQ(CStr(s.GetWindowText(s.GetDlgItem(page->GetSafeHwnd(), 114))), CStr::CStrFromId(7606));
}

TEST_F(SampleTubeEditorTest, AChosenTubeFileIsReadAndASampleGivesItsFreeSpaces) {
  {
    // The block ends this document before the page reads its file. SaveAsFile with an empty path
    // writes to the path given at construction, other.STB.
    CSampleTube other(Path("other.STB"), kHVIEditing);
    other.GetData().description = u"Tube 9";
    other.GetData().warmFreeSpace.SetValue(12.5);
    ASSERT_TRUE(other.SaveAsFile(CFileSpec()));
  }
  Open(CSampleTubeData::kTypeK614, {0x400});
  EXPECT_TRUE(page->LoadTubeFile(Path("other.STB")));
  EXPECT_EQ(tube->GetData().description, CStr(u"Tube 9"));
  EXPECT_DOUBLE_EQ(tube->GetData().warmFreeSpace.GetValue(), 12.5);
  EXPECT_TRUE(page->IsModified());
  const size_t messages = logRecord->added.size();
  EXPECT_FALSE(page->LoadTubeFile(Path("none.STB")));
  EXPECT_GT(logRecord->added.size(), messages);
  // A file that is no sample changes nothing; a sample gives its collected data's free spaces.
  EXPECT_FALSE(page->GetDataEditor()->ImportFreeSpaceFrom(Path("other.STB")));
  EXPECT_DOUBLE_EQ(tube->GetData().warmFreeSpace.GetValue(), 12.5);
  double warm = 0, cold = 0;
  {
    CGasAdsSample sample(Path("s.SMP"), kHVIEditing);
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
    // The expected values are taken from the sample itself, before the block closes it.
    sample.GetCollectedData()->GetFreeSpaceValues(false, warm, cold);
  }
  EXPECT_TRUE(page->GetDataEditor()->ImportFreeSpaceFrom(Path("s.SMP")));
  EXPECT_DOUBLE_EQ(tube->GetData().warmFreeSpace.GetValue(), warm);
  EXPECT_DOUBLE_EQ(tube->GetData().coldFreeSpace.GetValue(), cold);
}

}  // namespace
}  // namespace sampleeditortest
