/*
 * Appends entries to the unit's log file, reads them back through an iterator, and thins the file
 * out once a day. The unit's log is held weakly and locked for each operation, so once it is gone,
 * writes do nothing and iterators are empty. Each successful append triggers the maintenance,
 * which returns early when the unit's settings already hold today's date.
 */
#include "security/instlog/InstLogFile.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/os/Clock.h"
#include "platform/os/files/ReplaceFile.h"
#include "security/instlog/FileIterator.h"
#include "security/instlog/InstLogRecord.h"

using NInstLog::SInstLogEntry;

namespace {

constexpr uint32_t kTextCopiedEntry = 3675;  // %1% unit number, %2% serial number, %3% entry text
constexpr int64_t kSecondsPerDay = 86400;
constexpr char16_t kLastUpdateKey[] = u"LogFileUpdate";

struct SRetention {
  const char16_t* key;
  const char16_t* defaultDays;
};
// By category 0 to 4.
constexpr std::array<SRetention, 5> kRetention{{{u"Analysis", u"60"},
                                                {u"Calibration", u"90"},
                                                {u"Message", u"60"},
                                                {u"Service", u"60"},
                                                {u"Conductivity", u"90"}}};

std::string ToPath(const CFileSpec& file) { return file.GetFullPath().ToUtf8(); }

}  // namespace

CInstLogFile::CInstLogFile(std::weak_ptr<NInstLog::CInstLogBase> log) : m_log(std::move(log)) {}

CFileSpec CInstLogFile::GetFile() const {
  auto log = m_log.lock();
  if (!log) return CFileSpec();
  const NInstLog::CUnitConfig& unit = log->GetUnitConfig();
  // The path is built anew on each call, so it follows a change of the unit's folder or serial
  // number.
  return CFileSpec(unit.GetDataFolder() + unit.GetFileSerial() + CStr(u".log"));
}

std::unique_ptr<NInstLog::CIteratorImpl> CInstLogFile::Iterate(int32_t maxCount,
                                                               const NInstLog::SInstLogFilter& filter) {
  if (m_log.expired()) return std::make_unique<CFileIterator>();
  std::ifstream in(ToPath(GetFile()), std::ios::binary);
  if (!in) return std::make_unique<CFileIterator>();
  return std::make_unique<CFileIterator>(in, maxCount, filter);
}

void CInstLogFile::Write(const SInstLogEntry& entry, bool copyToAppLog) {
  auto log = m_log.lock();
  if (!log) return;
  {
    // The block closes the stream before Maintain reads and replaces the same file. If the file
    // cannot be opened, the copy to the application log is skipped too.
    std::ofstream out(ToPath(GetFile()), std::ios::binary | std::ios::app);
    if (!out) return;
    NInstLog::WriteInstLogRecord(out, static_cast<uint16_t>(entry.GetCode()), entry.text, entry.time);
  }
  Maintain();
  if (copyToAppLog && IsSecuredMode()) {
    const NInstLog::CUnitConfig& unit = log->GetUnitConfig();
    LogMessage(FormatId(kTextCopiedEntry, unit.GetUnitNumber(), unit.GetSerialNumber(), entry.text), kSeverityNormal);
  }
}

bool CInstLogFile::Maintain() {
  auto log = m_log.lock();
  if (!log) return false;
  NInstLog::CUnitConfig& unit = log->GetUnitConfig();
  CDateTime now;
  const CStr today = now.GetDateText();
  // The date is stored only after a successful rewrite, so after a failure the next write tries
  // again.
  if (unit.GetUnitSetting(kLastUpdateKey, CStr()) == today) return true;

  const int64_t nowTime = platform::clock::WallTime();
  std::array<int64_t, kRetention.size()> cutOff{};
  for (size_t c = 0; c < kRetention.size(); ++c) {
    // Text that is no number counts as 0 days, which puts the cut-off at the present moment. The
    // default of 60 days puts it 5184000 seconds back.
    int64_t days = std::atoi(unit.GetUnitSetting(kRetention[c].key, kRetention[c].defaultDays).ToUtf8().c_str());
    cutOff[c] = nowTime - days * kSecondsPerDay;
  }

  const std::string path = ToPath(GetFile());
  std::vector<NInstLog::SInstLogRecord> records;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    NInstLog::SInstLogRecord record;
    NInstLog::EReadResult result;
    while ((result = NInstLog::ReadInstLogRecord(in, record)) == NInstLog::EReadResult::Record)
      records.push_back(record);
    // Records behind a bad one were never read, so rewriting now would delete them. The file is
    // left alone instead.
    if (result != NInstLog::EReadResult::End) return false;
  }

  // The new content is built whole in memory first, and records read in an older version come out
  // in the current one.
  std::ostringstream out(std::ios::binary);
  // With 10250 records this is 250, so only the first 250 are tested for age.
  const size_t firstKept = records.size() > kKeptRecords ? records.size() - kKeptRecords : 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const NInstLog::SInstLogRecord& r = records[i];
    // Categories without a retention, 5 and above, go as soon as they fall outside the newest
    // records. Testing the code first also keeps the index into cutOff in range.
    if (i < firstKept && (r.code >= kRetention.size() || r.time.ToTime64() < cutOff[r.code])) continue;
    NInstLog::WriteInstLogRecord(out, r.code, r.text, r.time);
  }
  if (!out || platform::WriteFileReplacing(path, out.str()) != 0) return false;
  unit.SetUnitSetting(kLastUpdateKey, today);
  return true;
}
