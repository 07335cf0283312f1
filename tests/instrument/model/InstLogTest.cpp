#include <filesystem>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "instrument/model/InstLogConfig.h"
#include "security/instlog/InstLogFilter.h"

namespace {

class CRecorder : public NInstLog::CObserver {
 public:
  void OnNewEntry(const NInstLog::SInstLogEntry& entry, bool copy) override {
    texts.push_back(entry.text);
    copies.push_back(copy);
  }
  std::vector<CStr> texts;
  std::vector<bool> copies;
};

class InstLogTest : public ::testing::Test {
 protected:
  testsupport::TempFolder m_folder{"instlog"};
  testsupport::CTestDefaults m_defaults{m_folder.Path() / "aldrane.ini"};
  std::shared_ptr<CInstConfigBase> m_unit =
      std::make_shared<CInstConfigBase>(3, CStr(u"1234"), CFileSpec(CStr::FromUtf8(m_folder.Path().string())));
};

TEST_F(InstLogTest, EntriesGoToTheUnitsFileAndThenToTheObservers) {
  CInstLogConfig config(m_unit);
  const std::shared_ptr<CInstLog>& log = config.GetInstLog();
  CRecorder first;
  CRecorder second;
  log->AddObserver(&first);
  log->AddObserver(&second);
  log->AddObserver(&first);
  log->Write(1, CStr(u"calibrated"));
  log->RemoveObserver(&second);
  log->Write(2, CStr(u"comment"), true);
  EXPECT_EQ(first.texts, (std::vector<CStr>{CStr(u"calibrated"), CStr(u"comment")}));
  EXPECT_EQ(first.copies, (std::vector<bool>{false, true}));
  EXPECT_EQ(second.texts, std::vector<CStr>{CStr(u"calibrated")});
  EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "1234.log"));

  NInstLog::SInstLogFilter filter;
  filter.AdmitAllCategories();
  std::vector<CStr> stored;
  std::vector<int32_t> categories;
  for (auto it = log->Iterate(0, filter); !it->AtEnd(); it->Next()) {
    stored.push_back(it->Current().text);
    categories.push_back(it->Current().GetCode());
  }
  EXPECT_EQ(stored, (std::vector<CStr>{CStr(u"comment"), CStr(u"calibrated")}));
  EXPECT_EQ(categories, (std::vector<int32_t>{2, 1}));
}

TEST_F(InstLogTest, TheConfigurationOffersTheFirstThreeCategoriesAndDescribesAllSix) {
  CInstLogConfig config(m_unit);
  for (size_t box = 0; box < NInstLog::kViewBoxCount; ++box) EXPECT_EQ(config.GetViewFactory().IsOffered(box), box < 3);
  for (int32_t category = 0; category < NInstLog::kCategoryCount; ++category)
    EXPECT_EQ(CInstLogConfig::GetCategoryDesc(category)->nameId, NInstLog::kCategoryNameId + category);
  EXPECT_EQ(config.GetViewFactory().GetLog().get(), config.GetInstLog().get());
}

TEST_F(InstLogTest, UnitSettingsLiveInTheUnitsSectionOfTheSettingsFile) {
  EXPECT_EQ(m_unit->GetUnitSetting(CStr(u"LogSize"), CStr(u"200")), CStr(u"200"));
  m_unit->SetUnitSetting(CStr(u"LogSize"), CStr(u"30"));
  EXPECT_EQ(m_unit->GetUnitSetting(CStr(u"LogSize"), CStr(u"200")), CStr(u"30"));
  CStr stored;
  CFileSpec(CStr::FromUtf8((m_folder.Path() / "aldrane.ini").string()))
      .GetProfileString(CStr(u"Unit 3"), CStr(u"LogSize"), stored, 80, CStr());
  EXPECT_EQ(stored, CStr(u"30"));
  m_unit->SetUnitSetting(CStr(u"LogSize"), CStr());
  EXPECT_EQ(m_unit->GetUnitSetting(CStr(u"LogSize"), CStr(u"200")), CStr(u"200"));
  EXPECT_EQ(m_unit->GetDataFolder(), CStr::FromUtf8(m_folder.Path().string() + "/"));
}

}  // namespace
