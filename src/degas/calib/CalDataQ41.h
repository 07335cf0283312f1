// CCalDataQ41: the program's copy of a degas unit's calibration (the first 64 bytes of the record the unit
// exchanges), subset 3 of the unit's calibration file. It is merged with the unit's record item by item by
// date, fills the calibration fields of the unit information dialog and writes the four sections of the
// calibration printout. Dates are unsigned calendar seconds; 0 and 0xFFFFFFFF mean never calibrated.
#pragma once

#include <cstdint>
#include <memory>

#include "degas/KTRLayouts.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "instrument/model/InstConfigBase.h"
#include "persistence/subsets/CoordSubset.h"

using DKVCalVac = DQVCalVac;

class CCalDataQ41 : public CCoordSubset, public CInstConfigData {
 public:
  static constexpr uint16_t kSubsetType = 3;
  static constexpr uint32_t kRecordSize = 64;
  static constexpr uint32_t kTextCannotRead = 2275;
  static constexpr uint32_t kTextCannotWrite = 2276;
  static constexpr uint32_t kNever = 0xFFFFFFFFu;
  struct SMerge {
    bool hostNewer = false;
    bool unitNewer = false;
    bool stamped = false;
  };

  // Bound to the calibration file; the defaults stay when it holds no record. It keeps the configuration.
  CCalDataQ41(const CFileSpec& file, std::shared_ptr<CInstConfigBase> config);
  ~CCalDataQ41() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  uint8_t GetVersion() const override { return 1; }
  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  // The unit's record (its first 64 bytes are used); with replace it is taken whole. Then saved.
  SMerge Merge(const SKTRCalRecord& unit, bool replace);
  // Writes the record to the calibration file (message 2276 when that fails).
  bool Save();
  // The dates of the offset, scale, vacuum gauge and both servo points all set.
  bool IsComplete() const;
  const SKTRCalRecord& GetRecord() const { return m_record; }
  void SetRecord(const SKTRCalRecord& record) { m_record = record; }

  static bool IsValidDate(uint32_t date) { return date != 0 && date != kNever; }
  // The later of two dates, a date that was never set being earlier than any other.
  static uint32_t LaterDate(uint32_t a, uint32_t b);

  // The calibration fields 164 to 169 of the unit information dialog, and the text of each.
  void AddToInfoDialog(CMessageFormDlg& dialog) override;
  CStr GetInfoText(int controlId) const;
  // The printout sections, in the order of the calibration report; CR LF line ends.
  void WriteVacuumGauge(CStr& out) const;
  void WritePressureOffset(CStr& out) const;
  void WritePressureScale(CStr& out) const;
  void WriteServoValve(CStr& out) const;

 private:
  CStr OffsetDeviation() const;
  CStr ScalePercent(const char* format) const;

  SKTRCalRecord m_record{};
};
