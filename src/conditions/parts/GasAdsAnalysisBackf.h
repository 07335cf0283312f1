// The backfill options of the analysis conditions: whether the sample is backfilled, whether the
// analysis ends with a backfill, and the name of the backfill gas.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "conditions/ConditionsDescriptions.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/CoordSubset.h"

class CReportDataItemBase;
class CReportPageData;
class CTermBackfillAdsorptiveData;

class CGasAdsAnalysisBackf : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr uint8_t kVersion = 3;
  // Bytes of the version-2 narrow gas name.
  static constexpr int kNarrowNameBytes = 16;

  CGasAdsAnalysisBackf(CCoordSubset* owner, const CTermBackfillAdsorptiveData* terminationGas)
      : CLinkSubsetOptions(owner), m_terminationGas(terminationGas) {
    RegisterConditionsDescriptions();
  }

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  bool ReadRecord(std::istream& in) override { return ReadMembers(in); }
  bool WriteRecord(std::ostream& out) override { return WriteMembers(out); }

  CReportDataItemBase* AddReportSection(CReportPageData* page, CReportDataItemBase* previous, bool showTitle) const;
  CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* previous, bool showTitle) const {
    return AddReportSection(page, previous, showTitle);
  }
  const CTermBackfillAdsorptiveData* GetTerminationGas() const { return m_terminationGas; }

  int16_t m_backfillSample = 1;
  int16_t m_terminationBackfill = 1;
  CStr m_backfillGasName;

 private:
  const CTermBackfillAdsorptiveData* m_terminationGas;
};
