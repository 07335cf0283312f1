// The state of a user-defined report: the five parts' results of their last runs and the script library;
// the base of the user report types, and the names under which the parts' result entries are listed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/files/BaseDataContainer.h"
#include "foundation/text/Str.h"
#include "python/library/UDRScripts.h"
#include "python/parts/UDRConfig.h"
#include "python/results/UDRResults.h"

class CUDRSubReport : public NMeta::IsDataContainer {
 public:
  void ClearResultEntries() { m_entries.clear(); }
  size_t CountResultEntries() const { return m_entries.size(); }
  // A copy of entry i; an empty entry outside the list.
  SUDRResultEntry GetResultEntry(size_t i) const { return i < m_entries.size() ? m_entries[i] : SUDRResultEntry(); }
  size_t CountGraphEntries() const;
  // The n-th entry (from 0) whose graph or summary is set; null when there are fewer.
  std::shared_ptr<SUDRGraph> GetNthGraph(size_t n) const;
  std::shared_ptr<SUDRSummary> GetNthSummary(size_t n) const;

  TUDRResultList& Entries() { return m_entries; }
  const TUDRResultList& Entries() const { return m_entries; }

 private:
  TUDRResultList m_entries;
};

struct SUDRStateBase : public NMeta::IsDataContainer {
  explicit SUDRStateBase(uint32_t maxScripts = CUDRScripts::kDefaultMaxCount);
  virtual ~SUDRStateBase() = default;
  SUDRStateBase(const SUDRStateBase&) = delete;
  SUDRStateBase& operator=(const SUDRStateBase&) = delete;

  // The five part configurations of the derived state, in part order.
  virtual UDRPartConfigs GetPartConfigs() const = 0;

  std::array<std::shared_ptr<CUDRSubReport>, kUDRPartCount> results;
  std::shared_ptr<CUDRScripts> library;
};

// The state of a user report type whose five parts have configurations of one type, each made at its
// defaults.
template <typename Config>
struct TUDRState : public SUDRStateBase {
  TUDRState() : SUDRStateBase(CUDRScripts::kDefaultMaxCount) {
    for (std::shared_ptr<Config>& config : configs) config = std::make_shared<Config>();
  }

  UDRPartConfigs GetPartConfigs() const override {
    UDRPartConfigs parts;
    for (size_t i = 0; i < parts.size(); ++i) parts[i] = configs[i];
    return parts;
  }

  std::array<std::shared_ptr<Config>, kUDRPartCount> configs;
};

class CPyScriptBase;
class CReport;

class CUserDefReportType : public NMeta::IsDataContainer {
 public:
  // Makes the jobs of one run: the job of a part, and the data the scripts may ask for, prepared once first.
  struct SCreateScript {
    virtual ~SCreateScript() = default;
    virtual std::shared_ptr<CPyScriptBase> CreateScript(const std::shared_ptr<CUDRSubReport>& results,
                                                        const std::shared_ptr<CUDRScripts>& library, int part) = 0;
    virtual void PrepareData() = 0;
  };

  // Gives each of the state's five result slots a new, empty list.
  explicit CUserDefReportType(std::shared_ptr<SUDRStateBase> state);
  virtual ~CUserDefReportType() = default;

  const std::shared_ptr<SUDRStateBase>& GetState() const { return m_state; }

 private:
  std::shared_ptr<SUDRStateBase> m_state;
};

// Runs the five parts (with interactiveOnly, the parts an interactive window shows): each part's results
// emptied, its script's job run on the worker; every part's error text goes to the report's error list and
// into one window. False when the Python home lacks SciPy or NumPy.
bool RunUserReportParts(CUserDefReportType& type, CReport& report, bool interactiveOnly,
                        const std::shared_ptr<CUserDefReportType::SCreateScript>& factory);

// The title of part index (0-4); the default title for any other index.
CStr GetPartTitle(const SUDRStateBase& state, int index);
size_t CountAllResultEntries(const SUDRStateBase& state);
// The entry at the index counted over the five parts in order; an empty entry past the last.
SUDRResultEntry GetResultEntryAt(const SUDRStateBase& state, size_t index);
// The entry's title, with its kind (and its rank among entries of that name and kind) where the name alone is
// not unique.
CStr GetResultDisplayName(const SUDRStateBase& state, size_t index);
