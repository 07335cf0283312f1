// Degas conditions (subset 725): how a sample is evacuated, heated, held and backfilled before the
// analysis. A part of every sample and method, and the only subset of a degas-conditions file "*.DEG".
// Which values apply follows the product capabilities of the document.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "conditions/parts/DegasTable.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "persistence/subsets/CoordSubset.h"

class CExportOptions;
class CReportDataItemBase;
class CReportPageData;

class CDegasCond : public CCoordSubset {
 public:
  static constexpr uint16_t kSubsetType = 725;
  static constexpr uint8_t kVersion = 8;

  // The main subset of a degas-conditions file: binds and reads it.
  CDegasCond(const CFileSpec& path, int hubMode);
  // A part of a sample document; another subset type stores it beside others of its kind in one file.
  explicit CDegasCond(CCoordSubset* owner, uint16_t subsetType = kSubsetType);
  ~CDegasCond() override;

  uint16_t GetSubsetType() const override { return m_subsetType; }
  uint8_t GetVersion() const override { return kVersion; }
  void SetDefaults() override;
  bool ReadRecord(std::istream& in) override;
  bool WriteRecord(std::ostream& out) override;
  // The record; as the record of its own file also the file's attributes, saved.
  bool WriteToFile(CSubsetFile* file) override;
  CStr GetDescription() const override { return description; }
  void SetDescription(const CStr& text) override { description = text; }

  // Copies every member of the other record, its ramp-rate kind and its table included.
  void CopyValues(const CDegasCond& other);
  // Step i of the table; outside the table the values of a default step.
  double GetRowSoakTemp(uint16_t index) const;
  uint16_t GetRowSoakTime(uint16_t index) const;
  double GetRowRampRate(uint16_t index) const;
  uint32_t GetBackfillTextId() const;
  // 0 without capability 3072; 1 with 3072 and 3073; 2 with 3072 only; 3 with 3072 only for the K610 family.
  int GetLayout() const;
  bool IsK610Family() const;
  uint16_t GetRampRateKind() const { return m_rampRateKind; }
  // The step table, of the ramp-rate kind.
  CDegasTable& GetDegasTable() { return m_table; }
  const CDegasTable& GetDegasTable() const { return m_table; }
  // The tables of a sample's options report below the previous item; answers the last one.
  CReportDataItemBase* AddToOptionsReport(CReportPageData& page, const CExportOptions& options,
                                          CReportDataItemBase* previous) const;
  // The editor template the capabilities choose.
  uint32_t GetEditorTemplateId() const;

  CStr description;
  TFormattedNumeric<double> evacRampRate;
  TFormattedNumeric<double> evacTargetTemp;
  TFormattedNumeric<double> evacRate;
  TFormattedNumeric<double> unrestrictedEvacFrom;
  TFormattedNumeric<double> vacuumSetPoint;
  TFormattedNumeric<double> evacTime;
  DPrepRampRate heatRampRate;
  TFormattedNumeric<double> heatTargetTemp;
  TFormattedNumeric<unsigned short> soakTime;
  TFormattedNumeric<double> holdPressure;
  uint16_t backfill = 1;
  uint16_t backfillType = 0;

 private:
  void Build();
  bool HasCapability(uint32_t id) const;
  void ResetValues();
  void AddStepWhenEmpty();

  void SetRampRateKind(uint16_t kind);

  uint16_t m_subsetType = kSubsetType;
  uint16_t m_rampRateKind = 0;
  CDegasTable m_table;
};
