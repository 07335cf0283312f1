// The log of a sample (subset 705): dated entries, oldest first, kept in the sample's file and shared
// by the sample and its sample information. Other open copies of the sample hear of a write through the
// interaction hub and read the log again.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "foundation/files/BaseDataContainer.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Str.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/win/WindowTypes.h"

// One entry: local date and time, and text.
class CSampleLogItem : public CBaseDataContainer {
 public:
  CSampleLogItem() { m_time.Clear(); }
  CSampleLogItem(const CDateTime& time, CStr text) : m_time(time), m_text(std::move(text)) {}

  void Clear() override;
  // The date-time form, then the text: the wide form, or a 16-bit length and narrow characters.
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;

  const CDateTime& GetTime() const { return m_time; }
  const CStr& GetText() const { return m_text; }

 private:
  CDateTime m_time;
  CStr m_text;
};

// Told of every entry added to a log.
class CSampleLogNotify {
 public:
  virtual ~CSampleLogNotify() = default;
  virtual void OnLogEntryAdded() = 0;
};

class CReportDataItemBase;
class CReportPageData;

class CSampleLog : public CCoordSubset {
 public:
  static constexpr uint16_t kSubsetType = 705;
  static constexpr uint16_t kFirstLogSubsetType = 1100;
  // Entries the report prints at most (the latest ones).
  static constexpr size_t kReportedEntries = 2000;

  // Joins the owner's file and reads the stored log (empty when none is stored).
  explicit CSampleLog(CCoordSubset* owner);
  ~CSampleLog() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  uint8_t GetVersion() const override { return 3; }
  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  // Defaults, the record, then for a record of version 2 its log subsets in order; the first
  // failure answers false.
  bool ReadFromFile(CSubsetFile* file) override;
  // Writes the record into the file as the hub allows (see the hub answers); false without a file
  // or when the record could not be written.
  bool WriteToFile(CSubsetFile* file) override;
  EHVIResponse AskOnDataWrite(const SHVIIdentity& id, int value) override;
  void OnCollectedData(const SHVIIdentity& id, int value) override;

  // Appends the entry (an empty text is ignored) and tells the listeners.
  void AddEntry(const CDateTime& time, const CStr& text);
  // Asks the user for a comment (template 1109, edit 1017) and adds it; whether an entry was added.
  bool AddComment(platform::win::Hwnd parent);
  void AddListener(CSampleLogNotify* listener);
  void RemoveListener(CSampleLogNotify* listener);

  const std::vector<CSampleLogItem>& GetEntries() const { return m_entries; }
  uint16_t GetLogSubsetCount() const { return m_logSubsetCount; }
  static uint32_t GetLogReportTitleId();
  // The rows of the report table (date, time, text), oldest first: at most the latest 2000 entries,
  // one empty row for an empty log.
  std::vector<std::vector<CStr>> MakeReportRows() const;
  // The log table (date, time, entry) below the previous item, from 75 to 775; answers the table.
  CReportDataItemBase* AddReportTable(CReportPageData& page, CReportDataItemBase* previous) const;

  // Entries of a log subset of a version-2 record.
  void AppendEntry(CSampleLogItem item) { m_entries.push_back(std::move(item)); }

 private:
  bool ReadEntries(std::istream& in, uint32_t count);
  // The entries of a version-2 record, subset by subset; false at the first that cannot be read.
  bool ReadLogSubsets(CSubsetFile& file);

  std::vector<CSampleLogItem> m_entries;
  uint16_t m_logSubsetCount = 0;
  uint16_t m_reserved = 0;
  std::vector<CSampleLogNotify*> m_listeners;
};

// The entries of a version-2 log that were kept in subsets 1100 + index; reads them into the log.
class CSampleLogSubset : public CCoordSubset {
 public:
  CSampleLogSubset(CSampleLog* log, uint16_t index) : CCoordSubset(log), m_log(log), m_index(index) {}

  uint16_t GetSubsetType() const override { return static_cast<uint16_t>(CSampleLog::kFirstLogSubsetType + m_index); }
  void SetDefaults() override {}
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream&) override { return true; }

 private:
  CSampleLog* m_log;
  uint16_t m_index;
};
