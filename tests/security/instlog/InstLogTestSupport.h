// A unit with an instrument log file in a fresh folder, its settings in memory, at a fixed time in UTC.
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/os/Clock.h"
#include "security/instlog/InstLogFile.h"
#include "security/instlog/InstLogRecord.h"

// Plays both the log and its unit's configuration, so one object supplies the store with its
// folder, serial number and settings. The store has to be set after construction, because it needs
// a pointer to the finished unit.
class CTestUnit : public NInstLog::CInstLogBase, public NInstLog::CUnitConfig {
 public:
  explicit CTestUnit(std::filesystem::path folder) : m_folder(std::move(folder)) {}

  CUnitConfig& GetUnitConfig() override { return *this; }
  void WriteEntry(const NInstLog::SInstLogEntry& entry, bool copy) override {
    if (store) store->Write(entry, copy);
  }
  std::unique_ptr<NInstLog::CIteratorImpl> Iterate(int32_t maxCount, const NInstLog::SInstLogFilter& f) override {
    // Unlike WriteEntry, this needs the store to be set.
    return store->Iterate(maxCount, f);
  }
  void AddObserver(NInstLog::CObserver*) override {}
  void RemoveObserver(NInstLog::CObserver*) override {}

  int32_t GetUnitNumber() const override { return 3; }
  CStr GetSerialNumber() const override { return CStr(u"1234"); }
  // The slash at the end is part of the value, so a file name can be appended directly.
  CStr GetDataFolder() const override { return CStr::FromUtf8(m_folder.string() + "/"); }
  CStr GetUnitSetting(const CStr& key, const CStr& defaultValue) const override {
    auto it = settings.find(key.ToUtf8());
    // A setting that is present but empty counts as missing and gives the default.
    return it == settings.end() || it->second.empty() ? defaultValue : CStr::FromUtf8(it->second);
  }
  void SetUnitSetting(const CStr& key, const CStr& value) override { settings[key.ToUtf8()] = value.ToUtf8(); }

  std::map<std::string, std::string> settings;
  // The unit owns the store, while the store is built from a weak pointer to the unit, so the two
  // don't keep each other alive.
  std::unique_ptr<CInstLogFile> store;

 private:
  std::filesystem::path m_folder;
};

class CInstLogFixture : public ::testing::Test {
 protected:
  static constexpr int64_t kNow = 1773000000;  // 2026-03-08 20:00 UTC
  static constexpr int64_t kDay = 86400;

  CInstLogFixture() : m_folder("instlog"), clock(0, kNow) {
    const char* tz = std::getenv("TZ");
    // The value is copied before setenv, which may invalidate the pointer from getenv.
    if (tz) m_oldTz = tz;
    m_hadTz = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
    // Categories have to be registered before a test looks up descriptions such as
    // FindEventDesc(2, -1).
    NInstLog::RegisterCategoryDescs();
    unit = std::make_shared<CTestUnit>(m_folder.Path());
    unit->store = std::make_unique<CInstLogFile>(unit);
  }
  ~CInstLogFixture() override {
    if (m_hadTz)
      setenv("TZ", m_oldTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  // The name is the unit's serial number, so it must change together with GetSerialNumber.
  std::filesystem::path LogPath() const { return m_folder.Path() / "1234.log"; }
  CInstLogFile& Store() { return *unit->store; }

  struct SRec {
    uint16_t code;
    std::u16string text;
    int64_t time;
  };
  // Replaces the file by default; with std::ios::app the records go behind those already there.
  // Codes and times are written as given, with no filter or rewrite.
  void WriteRecords(const std::vector<SRec>& records, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream out(LogPath(), std::ios::binary | mode);
    for (const SRec& r : records) NInstLog::WriteInstLogRecord(out, r.code, CStr(r.text), CDateTime(r.time));
  }
  std::string Bytes() const {
    std::ifstream in(LogPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every entry of the iterator, in its order.
  static std::vector<NInstLog::SInstLogEntry> Drain(NInstLog::CIteratorImpl& it) {
    std::vector<NInstLog::SInstLogEntry> out;
    for (; !it.AtEnd(); it.Next()) out.push_back(it.Current());
    return out;
  }
  // Reads through the store with all categories admitted. A maximum of 0 reads everything, and by
  // default the oldest entry comes first.
  std::vector<NInstLog::SInstLogEntry> ReadAll(bool newestFirst = false, int32_t maxCount = 0) {
    NInstLog::SInstLogFilter f;
    f.AdmitAllCategories();
    f.newestFirst = newestFirst;
    return Drain(*Store().Iterate(maxCount, f));
  }

  // The folder is declared before the unit, so it is removed only after the unit and its store are
  // gone.
  testsupport::TempFolder m_folder;
  platform::clock::FakeClock clock;
  std::shared_ptr<CTestUnit> unit;

 private:
  std::string m_oldTz;
  // Tells a TZ that was set to an empty text from one that was not set, since the destructor has
  // to restore either state.
  bool m_hadTz = false;
};
