// A log database in a fresh folder, with the boxes it shows recorded and busy waits counted.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/TempFolder.h"
#include "security/log/LogUI.h"

// A connection of another client of the database (another process, the command-line shell).
class CClientDb {
 public:
  explicit CClientDb(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &m_db); }
  ~CClientDb() { sqlite3_close(m_db); }
  CClientDb(const CClientDb&) = delete;
  CClientDb& operator=(const CClientDb&) = delete;
  int Exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr); }
  // The first column of the first row as text.
  std::string Value(const std::string& sql) {
    std::string value;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(st, 0);
      if (text) value = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(st);
    return value;
  }
  int64_t Count(const std::string& table = "HvlAppLog") { return std::stoll(Value("SELECT COUNT(*) FROM " + table)); }

 private:
  sqlite3* m_db = nullptr;
};

class CLogFixture : public ::testing::Test {
 protected:
  // In memory where the system has such a folder: every row is a commit that syncs the file.
  CLogFixture()
      : m_folder("applog",
                 std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path()) {
    WriteSettings("");
    CLogUI::SetBoxPresenter([this](const CLogUI::SBox& box) {
      boxes.push_back(box);
      return boxReply;
    });
    CLogUI::SetBusyWait({100, 500, [this](int ms) {
                           sleptMs += ms;
                           if (onSleep) onSleep();
                         }});
  }
  ~CLogFixture() override {
    CLogUI::SetBoxPresenter(nullptr);
    CLogUI::SetBusyWait({});
  }

  std::filesystem::path Folder() const { return m_folder.Path(); }
  std::filesystem::path Settings() const { return Folder() / "Aldrane.INI"; }
  std::filesystem::path Database() const { return Folder() / "Aldrane.DB3"; }
  std::filesystem::path Archive(int n) const { return Folder() / ("Aldrane-" + std::to_string(n) + ".DB3"); }
  CFileSpec SettingsSpec() const { return CFileSpec(CStr::FromUtf8(Settings().string())); }

  void WriteSettings(const std::string& publicKeys) {
    std::ofstream(Settings(), std::ios::binary) << "[public]\n" << publicKeys;
  }
  // A log that has been initialised and opened, as the start-up leaves it.
  std::unique_ptr<CLogUI> OpenLog() {
    auto log = std::make_unique<CLogUI>(SettingsSpec());
    EXPECT_TRUE(log->Init());
    EXPECT_TRUE(log->Open());
    return log;
  }
  // Rows written by another client in one transaction: severity i % 5, stamp 1000 + i.
  void InsertClientRows(int count) {
    CClientDb client(Database());
    ASSERT_EQ(client.Exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
                          std::to_string(count) +
                          ") INSERT INTO HvlAppLog (TimeStamp, UserName, AccountType, Severity, Message) "
                          "SELECT 1000 + i, 'client', '', i % 5, 'row ' || i FROM n"),
              SQLITE_OK);
  }

  std::vector<CLogUI::SBox> boxes;
  int32_t boxReply = 0;
  int sleptMs = 0;
  std::function<void()> onSleep;

 private:
  testsupport::TempFolder m_folder;
};
