/*
 * Runs the log of an instrument unit on a real file in a temporary folder and checks what
 * observers hear while entries are written and what can be read back afterwards. A CInstConfigBase
 * supplies the unit number, the serial number that names the log file, and the data folder. The
 * tests get a log either from a CInstLogConfig built on that unit or from CreateInstrumentLog,
 * then write through it. Reading back goes through Iterate with a filter, or through a Python
 * script in a separate process, which tests the file format independently of the classes that
 * wrote it.
 */
#include <algorithm>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "instrument/model/InstLogConfig.h"
#include "security/instlog/InstLogFilter.h"
#include "security/instlog/InstLogView.h"

namespace {

// Keeps text and copy flag in two vectors that grow together, so index i in both belongs to the
// same entry.
class CRecorder : public NInstLog::CObserver {
 public:
  void OnNewEntry(const NInstLog::SInstLogEntry& entry, bool copy) override {
    texts.push_back(entry.text);
    copies.push_back(copy);
  }
  std::vector<CStr> texts;
  std::vector<bool> copies;
};

// The member order matters: the settings file and the unit both take their path from m_folder, so
// the folder has to be constructed first and, as members go in reverse order, is destroyed last.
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
  // Adding an observer twice must not double its deliveries: "calibrated" is expected once in
  // first.texts.
  log->AddObserver(&first);
  log->Write(1, CStr(u"calibrated"));
  log->RemoveObserver(&second);
  log->Write(2, CStr(u"comment"), true);
  EXPECT_EQ(first.texts, (std::vector<CStr>{CStr(u"calibrated"), CStr(u"comment")}));
  EXPECT_EQ(first.copies, (std::vector<bool>{false, true}));
  EXPECT_EQ(second.texts, std::vector<CStr>{CStr(u"calibrated")});
  // The file is named after the serial number given to the unit, not after its number 3.
  EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "1234.log"));

  NInstLog::SInstLogFilter filter;
  filter.AdmitAllCategories();
  std::vector<CStr> stored;
  std::vector<int32_t> categories;
  for (auto it = log->Iterate(0, filter); !it->AtEnd(); it->Next()) {
    stored.push_back(it->Current().text);
    categories.push_back(it->Current().GetCode());
  }
  // Iteration runs from the newest entry back, so categories written as 1, 2 are read as 2, 1.
  EXPECT_EQ(stored, (std::vector<CStr>{CStr(u"comment"), CStr(u"calibrated")}));
  EXPECT_EQ(categories, (std::vector<int32_t>{2, 1}));
}

TEST_F(InstLogTest, TheConfigurationOffersTheFirstThreeCategoriesAndDescribesAllSix) {
  CInstLogConfig config(m_unit);
  for (size_t box = 0; box < NInstLog::kViewBoxCount; ++box) EXPECT_EQ(config.GetViewFactory().IsOffered(box), box < 3);
  // The name ids are consecutive, so category 2 must carry kCategoryNameId + 2; an id inserted in
  // between would shift the names behind it.
  for (int32_t category = 0; category < NInstLog::kCategoryCount; ++category)
    EXPECT_EQ(CInstLogConfig::GetCategoryDesc(category)->nameId, NInstLog::kCategoryNameId + category);
  // The pointers are compared because the factory has to work on the very log that callers write
  // to, not on a second one for the same file.
  EXPECT_EQ(config.GetViewFactory().GetLog().get(), config.GetInstLog().get());
}

TEST_F(InstLogTest, UnitSettingsLiveInTheUnitsSectionOfTheSettingsFile) {
  // Nothing has stored the key yet, so the default passed in comes back.
  EXPECT_EQ(m_unit->GetUnitSetting(CStr(u"LogSize"), CStr(u"200")), CStr(u"200"));
  m_unit->SetUnitSetting(CStr(u"LogSize"), CStr(u"30"));
  EXPECT_EQ(m_unit->GetUnitSetting(CStr(u"LogSize"), CStr(u"200")), CStr(u"30"));
  CStr stored;
  // Reads the file directly instead of asking m_unit again. With an empty default, "30" can come
  // from nowhere but the section, whose name carries the unit number 3.
  CFileSpec(CStr::FromUtf8((m_folder.Path() / "aldrane.ini").string()))
      .GetProfileString(CStr(u"Unit 3"), CStr(u"LogSize"), stored, 80, CStr());
  EXPECT_EQ(stored, CStr(u"30"));
  // Storing an empty string makes the next read fall back to the caller's default, as if the key
  // were not there.
  m_unit->SetUnitSetting(CStr(u"LogSize"), CStr());
  EXPECT_EQ(m_unit->GetUnitSetting(CStr(u"LogSize"), CStr(u"200")), CStr(u"200"));
  EXPECT_EQ(m_unit->GetDataFolder(), CStr::FromUtf8(m_folder.Path().string() + "/"));
}

TEST_F(InstLogTest, TheThreeWritersLandInTheUnitsLogFile) {
  auto unit = std::make_shared<CInstConfigBase>(1, CStr(u"123"), CFileSpec(CStr::FromUtf8(m_folder.Path().string())));
  std::shared_ptr<CInstLog> log = CreateInstrumentLog(unit);
  CRecorder viewer;
  log->AddObserver(&viewer);
  const CDateTime time(1773000000);
  log->LogAnalysisEvent(time, CStr(u"analysis started"), false);
  log->LogCalibrationEvent(time, CStr(u"calibrated \u00b0C"), true);
  log->LogSystemEvent(time, CStr(u"connection lost"), true);
  // The three named writers use the fixed categories 0, 1 and 2; LogEvent takes the category from
  // its caller, here 5.
  log->LogEvent(5, time, CStr(u"other"), false);
  log->RemoveObserver(&viewer);
  EXPECT_EQ(viewer.copies, (std::vector<bool>{false, true, true, false}));

  const std::tm fields = time.ToTm();
  // The stamp holds the tm fields as they are, from seconds up to years, so the month counts from
  // 0 and the year from 1900.
  const std::string stamp = std::to_string(fields.tm_sec) + " " + std::to_string(fields.tm_min) + " " +
                            std::to_string(fields.tm_hour) + " " + std::to_string(fields.tm_mday) + " " +
                            std::to_string(fields.tm_mon) + " " + std::to_string(fields.tm_year);
  const auto result = testsupport::RunProgram(
      {testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/instlog_read.py", (m_folder.Path() / "123.log").string()});
  ASSERT_EQ(result.exitCode, 0);
  std::vector<std::string> lines;
  std::istringstream in(result.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The degree sign checks that a character outside ASCII survives both the file and the script's
  // output.
  const std::vector<std::string> expected = {"0|analysis started|", "1|calibrated \u00b0C|", "2|connection lost|",
                                             "5|other|"};
  ASSERT_EQ(lines.size(), expected.size());
  // rfind with position 0 tests for a prefix, since more may follow the stamp on a line. The added
  // space ends the year field, so a longer number beginning with the same digits does not pass.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(expected[i] + stamp + " ", 0), 0u) << lines[i];
}

TEST_F(InstLogTest, KindsAreSharedAndFactoriesFoundByIndex) {
  auto first = CreateInstrumentLog(m_unit);
  auto second = CreateInstrumentLog(
      std::make_shared<CInstConfigBase>(4, CStr(u"99"), CFileSpec(CStr::FromUtf8(m_folder.Path().string()))));
  EXPECT_EQ(CInstLogConfig::FindEventDesc(5, -1)->variant, 1);
  // An unknown event code yields the shared empty descriptor, not a null pointer, so the result
  // can be compared by identity.
  EXPECT_EQ(CInstLogConfig::FindEventDesc(9, -1), NInstLog::EmptyEventDesc());
  std::vector<NInstLog::TEventDescPtr> kinds;
  CInstLogConfig::ListEventDescs(kinds);
  // Two logs have been created by now, yet the kind with code 2 is listed once: a second log
  // reuses the registered kinds.
  EXPECT_EQ(std::count_if(kinds.begin(), kinds.end(), [](const auto& kind) { return kind->eventCode == 2; }), 1);
  first->LogSystemEvent(CDateTime(), CStr(u"one"), false);
  second->LogSystemEvent(CDateTime(), CStr(u"two"), false);
  EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "1234.log"));
  EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "99.log"));

  auto config = first->GetLogConfig();
  ASSERT_NE(config, nullptr);
  // A negative index selects the default factory, whatever its value; an index past the registered
  // factories gives null.
  EXPECT_EQ(config->GetViewFactory(-3), &config->GetViewFactory());
  EXPECT_EQ(config->GetViewFactory(1), nullptr);
  EXPECT_EQ(config->FindKindOfCategory(5)->eventCode, 5);
  EXPECT_EQ(config->GetConfiguration().get(), m_unit.get());
  EXPECT_EQ(config->GetData(), first->GetStore());
  std::vector<NInstLog::TEventDescPtr> viaLog;
  first->GetKinds(viaLog);
  EXPECT_EQ(viaLog, kinds);
  EXPECT_EQ(CreateFactoryView(first, nullptr, 0, 0, 10, 10, 0), nullptr);
  // A log made without CreateInstrumentLog has no factories to make views with.
  CInstLogConfig plain(m_unit);
  EXPECT_EQ(plain.GetInstLog()->GetLogConfig(), nullptr);
}

}  // namespace
