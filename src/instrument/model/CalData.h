// CCalData: the analyzer's calibration record (61 little-endian words, 244 bytes) as subset 1472 of the
// unit's calibration file "cal<serial>.dat"; version 2, version-1 records (224 bytes) are read too.
#pragma once

#include <array>
#include <cstdint>

#include "instrument/link/AnalyzerLayouts.h"
#include "persistence/subsets/CoordSubset.h"

class CCalData : public CCoordSubset {
 public:
  static constexpr uint16_t kSubsetType = 1472;
  static constexpr int kItemCount = 18;
  static constexpr uint32_t kVersion1Size = 224;
  // Calibration items: indexes of the date words 21 to 38.
  static constexpr int kItemServo = 0;
  static constexpr int kItemOne = 1;
  static constexpr int kItemPortVolumes = 2;
  static constexpr int kItemVolumes = 3;
  static constexpr int kItemScale = 4;    // 4 to 9: transducers 1 to 6
  static constexpr int kItemOffset = 10;  // 10 to 15
  static constexpr int kItemTemperature = 16;
  static constexpr int kItemSeventeen = 17;
  // Words of the record.
  static constexpr int kWordLowPressureOffset = 5;
  static constexpr int kWordScale = 6;
  static constexpr int kWordTemperature = 12;
  static constexpr int kWordServoLow = 16;
  static constexpr int kWordServoHigh = 17;
  static constexpr int kWordManVolume = 18;
  static constexpr int kWordManKrVolume = 19;
  static constexpr int kWordReferenceVolume = 20;
  static constexpr int kWordDate = 21;
  static constexpr int kWordValue = 39;
  static constexpr int kWordLowPressureFlag = 57;
  static constexpr int kWordPortVolume = 58;

  // Bound for reading and writing; a file without a record gets the defaults written into it.
  explicit CCalData(const CFileSpec& file);
  // Bound with the hub mode; the record is read only when the file exists.
  CCalData(const CFileSpec& file, int hubMode);

  uint16_t GetSubsetType() const override { return kSubsetType; }
  uint8_t GetVersion() const override { return 2; }
  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  void GetRecord(uint8_t* buffer) const;
  const uint8_t* GetRecordData() const { return m_record.data(); }
  void SetRecord(const uint8_t* record);
  uint32_t GetWord(int word) const { return NAnalyzer::Get32(m_record.data() + 4 * word); }
  float GetFloat(int word) const { return NAnalyzer::GetF32(m_record.data() + 4 * word); }
  uint32_t GetDate(int item) const { return GetWord(kWordDate + item); }
  bool HasLowPressureTransducer() const { return GetWord(kWordLowPressureFlag) != 0; }
  // Every item dated but 17; items 9 and 15 (transducer 6) only with the low-pressure transducer.
  bool IsComplete() const;

 private:
  std::array<uint8_t, NAnalyzer::kCalibrationSize> m_record{};
};
