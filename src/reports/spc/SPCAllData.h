// The SPC records of every collected sample of an options record, kept in two orders: by sample file
// name and by analysis time. Record version 1: u16 count, then each record of the by-name order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reports/spc/SPCVariableBase.h"

class CSPCAllData : public CDataContainer {
 public:
  enum EOrder : int { kByDate = 0, kByName = 1 };

  uint8_t GetVersion() const override { return 1; }
  // Empties both orders and both times.
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // Inserts the record after every record of the same or an earlier name.
  void Insert(std::shared_ptr<CSPCData> record);
  // Rebuilds the by-date order from the by-name order; equal times keep their by-name order. The two
  // times are those of the first and last record when there are at least two, else 0.
  void SortByTime();

  uint16_t GetCount() const { return static_cast<uint16_t>(m_byName.size()); }
  // Order 1 is by name, any other by date; an index beyond the records gives the shared empty record.
  const CSPCData& GetEntry(size_t index, int order) const;
  int64_t GetFirstTime() const { return m_firstTime; }
  int64_t GetLastTime() const { return m_lastTime; }

 private:
  std::vector<std::shared_ptr<CSPCData>> m_byDate;
  std::vector<std::shared_ptr<CSPCData>> m_byName;
  int64_t m_firstTime = 0;
  int64_t m_lastTime = 0;
};
