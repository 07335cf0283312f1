// One pass/fail test of the summary report: the quantity tested, an optional lower and upper limit in
// that quantity's typed number, the message of each failure, and the pressures shown with the
// single-point pore volumes.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/text/Format.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/DataContainer.h"

// The quantities a summary shows and tests, in stored order.
enum class EPassFailType : uint16_t {
  SinglePointArea,
  BETArea,
  LangmuirArea,
  TPlotMicroporeArea,
  TPlotExternalArea,
  BJHAdsArea,
  BJHDesArea,
  SinglePointAdsPoreVolume,
  SinglePointDesPoreVolume,
  TPlotMicroporeVolume,
  BJHAdsPoreVolume,
  BJHDesPoreVolume,
  AveragePoreWidth,
  BJHAdsAveragePoreWidth,
  BJHDesAveragePoreWidth,
  NanoparticleSize,
  DAArea,
  DAVolume,
  DRArea,
  DRVolume,
  MPArea,
  MPVolume,
  MPPoreWidth,
  HKPoreVolume,
  HKPoreWidth,
  DHAdsArea,
  DHDesArea,
  DHAdsPoreVolume,
  DHDesPoreVolume,
  DHAdsAveragePoreWidth,
  DHDesAveragePoreWidth,
};
inline constexpr int kPassFailKindCount = 31;

// The record inside the summary record: its own version byte (2; version 1 holds the messages as
// 80-byte narrow fields), four words, the two pressures, the lower and upper values, then the upper
// and the lower message.
class CSummaryPassFail : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;
  static constexpr int kOldMessageLength = 80;

  CSummaryPassFail();

  // Off, kind 0, no limits, both pressures 0.3, no messages; the limits keep their values.
  void SetDefaults() override;
  uint8_t GetVersion() const override { return 1; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  EPassFailType GetKind() const { return static_cast<EPassFailType>(m_kind); }

  uint16_t m_enabled = 0;
  uint16_t m_kind = 0;
  uint16_t m_lowerLimitOn = 0;
  uint16_t m_upperLimitOn = 0;
  double m_adsPoreVolumePressure = 0.3;
  double m_desPoreVolumePressure = 0.3;
  TFormattedNumeric<double> m_upperLimit;
  TFormattedNumeric<double> m_lowerLimit;
  CStr m_lowerFailMessage;
  CStr m_upperFailMessage;

 private:
  // The four words and the two pressures.
  void TransferHead(CDataArchive& archive);
};

// The limit typed number of a kind (DGeneric above 30) at its default value.
TFormattedNumeric<double> GetLimitValueForKind(int kind);
inline TFormattedNumeric<double> GetLimitValueForKind(const CSummaryPassFail& entry) {
  return GetLimitValueForKind(entry.m_kind);
}
// The label of a kind (text 3433 above 30).
TextFunction GetPassFailKindLabel(int kind);
CStr GetPassFailKindText(int kind);
// The kind's name prefix directly followed by text 6091 + kind.
CStr GetPassFailKindName(const CSummaryPassFail& entry);

// Registers the entry's description once; answers true.
bool RegisterSummaryPassFailDescription();
