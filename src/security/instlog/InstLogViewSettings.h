// The stored settings of the instrument log viewer (subset type 1020, record version 4): the report
// destination, the six box states (boxes 0 to 4 the categories, box 5 the event-number filter) and the
// event-number text. Older records: versions 0 and 1 carry three flags, 2 four, 3 five (the others read
// 0) and no text; only version 4 is written.
#pragma once

#include <array>
#include <cstdint>

#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/ReportDest.h"
#include "security/instlog/InstLogViewFilter.h"

class CInstLogViewSettings : public CDataContainer {
 public:
  static constexpr uint16_t kSubsetType = 1020;
  static constexpr uint8_t kVersion = 4;

  CInstLogViewSettings() { SetDefaults(); }

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  // Also takes a record of version 0, which the framework's rule refuses.
  bool Read(std::istream& in) override;

  // The box states as the viewer's filter reads them.
  NInstLog::TViewBoxes GetBoxes() const;

  CReportDest destination;
  std::array<uint16_t, NInstLog::kViewBoxCount> boxes{};
  CStr numberText;
};
