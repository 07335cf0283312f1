#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/DefaultObjects.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/CoordSubset.h"
#include "sample/FakeReportOptions.h"

namespace {

class CObject : public CCoordSubset {
 public:
  // Calls InitFromFile from this constructor's body, not the base's, because by then m_type is set
  // and virtual calls reach the overrides below.
  CObject(uint16_t type, const CFileSpec& path, int hubMode) : CCoordSubset(path, hubMode, false), m_type(type) {
    InitFromFile();
  }
  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override { value = 0; }
  void SerializeMembers(CDataArchive& archive, uint8_t) override { archive.Transfer(value); }
  int32_t value = 0;

 private:
  uint16_t m_type;
};

using CList = sampletest::CEmptyReportList;

class DefaultObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    InstallFakeLog(m_record);
    CreateFileManager(u"Aldrane K618");
  }
  void TearDown() override {
    // Drops the objects while the file manager still exists; as a member, m_objects would
    // otherwise live on past TearDown.
    m_objects.reset();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  CFileSpec Path(const char* name) const { return CFileSpec(CStr::FromUtf8((m_folder.Path() / name).string())); }
  // Makes objects of the types in turn, each on its own file, then none.
  CDefaultObjects::ObjectMaker Maker(std::vector<uint16_t> types) {
    // Sharing the list lets copies of the lambda take from the same remaining types, where a
    // vector captured by value would start again in each copy.
    auto left = std::make_shared<std::vector<uint16_t>>(std::move(types));
    return [this, left](const CFileSpec&, int mode) -> std::unique_ptr<CCoordSubset> {
      if (left->empty()) return nullptr;
      const uint16_t type = left->front();
      left->erase(left->begin());
      return std::make_unique<CObject>(type, Path(type == 300 ? "aldrane.SMP" : "default.DEG"), mode);
    };
  }

  testsupport::TempFolder m_folder{"defaultobjects"};
  std::shared_ptr<SFakeLogRecord> m_record;
  std::unique_ptr<CDefaultObjects> m_objects = std::make_unique<CDefaultObjects>();
};

TEST_F(DefaultObjectsTest, TheFirstReportListOfATypeIsKept) {
  auto first = std::make_unique<CList>();
  // Taken before the move empties first, so that the list's identity can be compared later.
  CReportListFace* kept = first.get();
  EXPECT_TRUE(m_objects->AddDefaultReportList(300, std::move(first)));
  EXPECT_FALSE(m_objects->AddDefaultReportList(300, std::make_unique<CList>()));
  EXPECT_EQ(m_objects->GetDefaultReportList(300), kept);
  EXPECT_EQ(m_objects->GetDefaultReportList(338), nullptr);
}

TEST_F(DefaultObjectsTest, DefaultObjectsAreWrittenRegisteredAndAnswerForTheirTypes) {
  ASSERT_TRUE(m_objects->LoadDefaultObjects(Path("aldrane.SMP"), Maker({300}), Maker({725})));
  EXPECT_TRUE(Path("aldrane.SMP").FileExists());
  EXPECT_TRUE(Path("default.DEG").FileExists());
  CCoordSubset* sample = m_objects->GetDefaultSample();
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->GetSubsetType(), 300);
  EXPECT_EQ(m_objects->GetDefaultObjectForType(725)->GetSubsetType(), 725);
  // Type 0 and the unregistered type 1021 both fall back to the sample, whereas an unknown path
  // gives type 0 below.
  EXPECT_EQ(m_objects->GetDefaultObjectForType(0), sample);
  EXPECT_EQ(m_objects->GetDefaultObjectForType(1021), sample);
  EXPECT_EQ(m_objects->FindDefaultObjectType(Path("default.DEG")), 725);
  EXPECT_EQ(m_objects->FindDefaultObjectType(Path("other.DEG")), 0);
  EXPECT_TRUE(GetFileManager()->IsApplicationFile(Path("default.DEG")));

  std::vector<uint16_t> searched;
  const CFileSpec file = Path("new.SMP");
  // The callback renames the spec it is handed, and the last check shows that the caller's own
  // file keeps its path.
  m_objects->ApplyDefaultsForFile(file, [&searched](CFileSpec& spec, uint16_t type) {
    searched.push_back(type);
    spec.SetName(CStr(u"changed"));
  });
  EXPECT_EQ(searched, (std::vector<uint16_t>{300, 725}));
  EXPECT_TRUE(file.IsSamePath(Path("new.SMP")));
}

TEST_F(DefaultObjectsTest, WithoutADefaultSampleNothingIsLoaded) {
  // The empty maker returns null on its first call, so loading fails and type 725 stays
  // unregistered although its maker could supply it.
  EXPECT_FALSE(m_objects->LoadDefaultObjects(Path("aldrane.SMP"), Maker({}), Maker({725})));
  EXPECT_EQ(m_objects->GetDefaultSample(), nullptr);
  EXPECT_EQ(m_objects->GetDefaultObjectForType(725), nullptr);
}

}  // namespace
