// A log front end for tests: records what it is given and answers boxes from a script.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/messages/UserMessage.h"
#include "security/LogUIInterface.h"

struct SFakeLogRecord {
  std::vector<SMessageItem> added;
  std::vector<SMessageItem> boxes;
  struct SQuery {
    CStr file;
    int64_t start = 0, end = 0;
    std::vector<int32_t> severities;
  };
  std::vector<SQuery> queries;
  int initCalls = 0, openCalls = 0;
  bool deleted = false;
};

class CFakeLogUI : public CLogUIInterface {
 public:
  // The record outlives the fake, so a test can look at it after the log was deleted.
  explicit CFakeLogUI(std::shared_ptr<SFakeLogRecord> record = std::make_shared<SFakeLogRecord>())
      : m_record(std::move(record)) {}
  ~CFakeLogUI() override { m_record->deleted = true; }

  bool Init() override {
    ++m_record->initCalls;
    return initResult;
  }
  bool Open() override {
    ++m_record->openCalls;
    return openResult;
  }
  std::vector<SMessageItem> Query(const CStr& file, int64_t start, int64_t end,
                                  const std::vector<int32_t>& severities) override {
    m_record->queries.push_back({file, start, end, severities});
    return queryResult;
  }
  bool LastSessionUnclosed() override { return unclosed; }
  bool Add(const SMessageItem& item) override {
    m_record->added.push_back(item);
    return true;
  }
  int32_t ShowBox(const SMessageItem& item, CWnd*) override {
    m_record->boxes.push_back(item);
    if (onShowBox) onShowBox(item);
    if (replies.empty()) return 0;
    int32_t reply = replies.front();
    replies.pop_front();
    return reply;
  }
  int32_t Reserved() override { return 2; }

  const std::shared_ptr<SFakeLogRecord>& Record() const { return m_record; }

  bool initResult = true;
  bool openResult = true;
  bool unclosed = false;
  std::deque<int32_t> replies;
  std::vector<SMessageItem> queryResult;
  std::function<void(const SMessageItem&)> onShowBox;  // runs while the box is "open"

 private:
  std::shared_ptr<SFakeLogRecord> m_record;
};

// Installs a fresh fake front end as the application log; answers it (the log owns it) and hands out
// its record.
inline CFakeLogUI* InstallFakeLog(std::shared_ptr<SFakeLogRecord>& record) {
  auto log = std::make_unique<CFakeLogUI>();
  CFakeLogUI* fake = log.get();
  record = log->Record();
  InstallApplicationLog(std::move(log));
  return fake;
}
