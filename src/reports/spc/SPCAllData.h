// The SPC records of every collected sample of an options record, kept in two orders: by sample file
// name and by analysis time. Record version 1: u16 count, then each record of the by-name order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reports/spc/SPCVariableBase.h"

class CSPCReportOpt;

namespace NSPC {

// What control charts plot along x, and the order that numbers the samples.
enum ESort : uint16_t {
  kNumberByDate = 0,
  kNumberByName = 1,
  kDecimalYear = 2,
  kMinutesSinceFirst = 3,
  kDaysSinceFirst = 4,
};

}  // namespace NSPC

class CSPCAllData : public CDataContainer {
 public:
  enum EOrder : int { kByDate = 0, kByName = 1 };
  // The most records a file holds (its count is 16 bits).
  static constexpr size_t kMaxStoredRecords = 0xFFFF;

  explicit CSPCAllData(CSPCReportOpt* owner = nullptr) : m_owner(owner) {}

  uint8_t GetVersion() const override { return 1; }
  // Empties both orders and both times.
  void SetDefaults() override;
  // Writing fails with more records than the count holds.
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // Collects afresh from the owner's sample files, skipping files that do not exist; false without
  // an owner or while it is not loaded.
  bool Collect();
  // Inserts the record after every record of an earlier name, before those of the same name.
  void Insert(std::shared_ptr<CSPCData> record);
  // Rebuilds the by-date order from the by-name order; equal times keep their by-name order. The two
  // times are those of the first and last record (a single record's own time), 0 without records.
  void SortByTime();

  size_t GetCount() const { return m_byName.size(); }
  bool IsStorable() const { return m_byName.size() <= kMaxStoredRecords; }
  // Order 1 is by name, any other by date; an index beyond the records gives the shared empty record.
  const CSPCData& GetEntry(size_t index, int order) const;
  int64_t GetTime(size_t index, int order) const { return GetEntry(index, order).time; }
  const CStr& GetDescription(size_t index, int order) const { return GetEntry(index, order).text; }
  const CFileSpec& GetSampleFile(size_t index, int order) const { return GetEntry(index, order).file; }
  // A variable is given and the record has a value of its id.
  bool HasValue(size_t index, const CBaseSPCVariable* variable, int order) const;
  // The records with a value of the variable; 0 without one.
  size_t CountValues(const CBaseSPCVariable* variable) const;
  // The stored value in the variable's quantity (0 when the record has none); a plain 0 without a
  // variable.
  TFormattedNumeric<double> GetValue(size_t index, const CBaseSPCVariable* variable, int order) const;
  // The position in the other order of the record at the index; the index itself for equal orders,
  // 0 when not found or with fewer than two records.
  size_t MapIndex(size_t index, int order, int otherOrder) const;
  // The x value of the record at the index for an x kind (NSPC::ESort); 0 for other kinds.
  double GetXValue(size_t index, int xKind) const;
  int64_t GetFirstTime() const { return m_firstTime; }
  int64_t GetLastTime() const { return m_lastTime; }

 private:
  const std::vector<std::shared_ptr<CSPCData>>& Order(int order) const {
    return order == kByName ? m_byName : m_byDate;
  }

  std::vector<std::shared_ptr<CSPCData>> m_byDate;
  std::vector<std::shared_ptr<CSPCData>> m_byName;
  CSPCReportOpt* m_owner;
  int64_t m_firstTime = 0;
  int64_t m_lastTime = 0;
};
