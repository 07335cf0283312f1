// The pressure-related dosing options of the analysis conditions: two alternative low-pressure dosing
// switches with their doses, a volume increment limit, the pressure tolerances, a pressure range with a
// decant limit and the high-pressure equilibration delay.
#pragma once

#include <cstdint>

#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/CoordSubset.h"

class CReportDataItemBase;
class CReportPageData;

class CGasAdsPressureOpt : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr uint8_t kVersion = 5;
  static constexpr double kDefaultDose = 0.01;
  static constexpr double kDefaultDecants = 6.0;
  static constexpr double kDefaultDelay = 600.0;
  static constexpr uint32_t kCapHighPressure = 1034;
  static constexpr uint32_t kCapNoLowPressureDose = 1046;

  explicit CGasAdsPressureOpt(CCoordSubset* owner = nullptr) : CLinkSubsetOptions(owner) {}

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  // The options table of the conditions listing, placed after the previous item; answers it.
  CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* previous, bool absolute,
                                      bool showTitle) const;
  // "5.0% or 5.00 mmHg": the relative tolerance with one decimal, then the absolute one with its unit.
  CStr ToleranceText() const;

  uint16_t m_lowPressureDoseSwitch = 0;
  double m_lowPressureDose = kDefaultDose;
  uint16_t m_volumeIncrementSwitch = 0;
  double m_maxVolumeIncrement = 25.0;
  double m_absoluteTolerance = 5.0;
  double m_relativeTolerance = 5.0;
  uint16_t m_secondDoseSwitch = 0;
  double m_secondDose = kDefaultDose;
  double m_rangeStart = 0.0;
  double m_rangeEnd = 999.0;
  double m_maxDecants = kDefaultDecants;
  double m_highPressureDelay = kDefaultDelay;
};
