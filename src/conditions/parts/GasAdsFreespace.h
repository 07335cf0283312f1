// How the free space of an analysis is found: the free-space type, the evacuation and outgas settings
// of a measured free space and the warm and cold volumes of an entered one (a second set for type 1).
#pragma once

#include <cstdint>

#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/CoordSubset.h"

class CReportDataItemBase;
class CReportPageData;

class CGasAdsFreespace : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr uint8_t kVersion = 5;
  static constexpr double kDefaultEvacuation = 0.1;
  static constexpr double kDefaultOutgas = 180.0;
  static constexpr double kDefaultWarm = 16.0;
  static constexpr double kDefaultCold = 45.0;
  static constexpr uint32_t kCapColdOnly = 1031;
  static constexpr uint32_t kCapVolumeLabels = 8208;

  explicit CGasAdsFreespace(CCoordSubset* owner = nullptr) : CLinkSubsetOptions(owner) {}

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  // The free-space table of the conditions listing (rows by type), placed after the previous item.
  CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* previous, bool showTitle) const;

  // The second volumes for type 1, else the first.
  double GetWarmVolume() const { return m_type == 1 ? m_secondWarm : m_warm; }
  double GetColdVolume() const { return m_type == 1 ? m_secondCold : m_cold; }

  uint16_t m_type = 0;
  uint16_t m_evacuateSwitch = 1;
  double m_evacuationTime = kDefaultEvacuation;  // hours
  uint16_t m_outgasSwitch = 0;
  double m_outgasDuration = kDefaultOutgas;  // seconds
  double m_warm = kDefaultWarm;
  double m_cold = kDefaultCold;
  double m_secondEvacuationTime = kDefaultEvacuation;
  double m_secondWarm = kDefaultWarm;
  double m_secondCold = kDefaultCold;
};
