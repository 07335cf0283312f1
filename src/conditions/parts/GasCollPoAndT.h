// The Po and temperature record of collected data: the Po and temperature options chosen for the
// sample, the entered values, the Po readings of the run in five time-stamped tables, the adsorptive's
// saturation-pressure table, and the Po source the calculations take from them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "conditions/pressure/PoTable.h"
#include "conditions/RecordBlock.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "gas/po/PoAndT.h"
#include "gas/po/PsatVsTDC.h"
#include "persistence/containers/DataContainer.h"

class CAdsorptiveDataSubset;
class CContainer;
class CFileSpec;
class CGasAdsCollectedDataFace;
class CPoAndTDC;
class CPsatVsT;
class CReportDataItemBase;
class CReportPageData;

class CGasCollPoAndT : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 7;
  // Po values a legacy record holds before its minutes begin.
  static constexpr int16_t kMaxLegacyPoCount = 20;
  // The ambient temperature without the stored one.
  static constexpr double kFixedAmbientTemperature = 298.0;

  CGasCollPoAndT();
  CGasCollPoAndT(const CGasCollPoAndT&) = default;
  CGasCollPoAndT& operator=(const CGasCollPoAndT&) = default;
  ~CGasCollPoAndT() override = default;

  // The collected data whose product capabilities and compressibility source the record uses, and the
  // adsorptive kept with it; neither is owned.
  void SetOwner(CGasAdsCollectedDataFace* owner, CAdsorptiveDataSubset* adsorptive) {
    m_owner = owner;
    m_adsorptive = adsorptive;
  }
  CGasAdsCollectedDataFace* GetOwner() const { return m_owner; }
  CAdsorptiveDataSubset* GetAdsorptive() const { return m_adsorptive; }
  // A saturation-pressure table of the analysis gas for temperature mode 2 (not owned; none by default).
  void SetReferencePsatTable(const CPsatVsT* table) { m_referencePsat = table; }

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool ReadRecord(std::istream& in) override;
  bool WriteRecord(std::ostream& out) override;

  uint16_t GetPoOption() const { return m_poOption; }
  void SetPoOption(uint16_t option) { m_poOption = option; }
  uint16_t GetTemperatureOption() const { return m_temperatureOption; }
  void SetTemperatureOption(uint16_t option) { m_temperatureOption = option; }
  const DPoPress& GetEnteredPo() const { return m_enteredPo; }
  void SetEnteredPo(double value) { m_enteredPo = DPoPress(value); }
  const DBathTemp& GetBathTemperature() const { return m_bathTemperature; }
  void SetBathTemperature(double value) { m_bathTemperature = DBathTemp(value); }
  const DAmbientTemperature& GetStoredAmbientTemperature() const { return m_ambientTemperature; }
  void SetAmbientTemperature(double value) { m_ambientTemperature = DAmbientTemperature(value); }
  // The stored one with the reference model id or capability 1050, else 298 K.
  double GetAmbientTemperature() const;
  // The typed values the editors bind.
  DPoPress& EnteredPoMember() { return m_enteredPo; }
  DBathTemp& BathTemperatureMember() { return m_bathTemperature; }
  DAmbientTemperature& AmbientTemperatureMember() { return m_ambientTemperature; }
  DPoPress& PoAtTimeMember() { return m_poAtTime; }
  uint16_t& TemperatureOptionMember() { return m_temperatureOption; }
  bool HasPoAtTime() const { return m_poAtTimeFlag != 0; }
  const DPoPress& GetPoAtTime() const { return m_poAtTime; }
  uint16_t GetPoAtTimeMinutes() const { return m_poAtTimeMinutes; }
  // Stores the reading and sets the Po-at-time flag.
  void SetPoAtTime(double po, uint16_t minutes);
  void SetTableCPoint(uint16_t index, double po, uint16_t minutes) { m_tableC.SetPoint(index, po, minutes); }
  void SetTableDPoint(uint16_t index, double po, uint16_t minutes) { m_tableD.SetPoint(index, po, minutes); }
  CPoTable& GetTableA() { return m_tableA; }
  CPoTable& GetTableB() { return m_tableB; }
  CPoTable& GetTableC() { return m_tableC; }
  CPoTable& GetTableD() { return m_tableD; }
  CPoTable& GetTableE() { return m_tableE; }
  const CPoTable& GetTableA() const { return m_tableA; }
  const CPoTable& GetTableB() const { return m_tableB; }
  const CPoTable& GetTableC() const { return m_tableC; }
  const CPoTable& GetTableD() const { return m_tableD; }
  const CPoTable& GetTableE() const { return m_tableE; }
  CPsatVsTDC& GetPsatTable() { return m_psatTable; }
  const CPsatVsTDC& GetPsatTable() const { return m_psatTable; }

  // The Po option, entered Po, temperature option, bath and ambient temperatures.
  void CopySettingsFrom(const CGasCollPoAndT& other);
  // Tables A to E with their default elements, the Po-at-time flag and the Po at time.
  void CopyMeasurementsFrom(const CGasCollPoAndT& other);
  // The choices of the analysis conditions at the start of an analysis.
  void InitFromConditions(const CPoAndTDC& conditions);

  // Imports of foreign and older data files.
  // Tables A, B and C emptied, the Po-at-time flag cleared, Po option 0.
  void ClearMeasuredPo();
  // Tables A, B and C emptied, the Po-at-time flag cleared, the three values taken, both options 0.
  void SetFromImportedTemperatures(double ambientTemperature, double bathTemperature, double po);
  // Record kind 4 (entered data): table A emptied, Po option 0; else table A takes the record's Po
  // list and Po option 1. The packed layout keeps the list 9 bytes earlier.
  void SetMeasuredPoFromRecord(const CRecordBlock& record, bool packedLayout);
  // Table A takes the record's Po list (Po option 1) when the record averaged its Po readings.
  void SetMeasuredPoFromRecordIfMeasured(const CRecordBlock& record);
  // A record of versions 1 and 2 of collected data keeps one Po table: table D when Po option 2 goes
  // with temperature option 1, else table A; an empty table A with Po option 1 turns the option to 0.
  bool ReadLegacyPoTable(std::istream& in);

  // 0 entered bath temperature, 1 from the compressibility source, 2 from the reference Psat table.
  int GetTemperatureMode() const;
  // The table the Po option reads; null for the options without one.
  const CPoTable* GetSelectedPoTable() const;
  // Po values and times (ms) of the option's table; the number of entries, 0 without a table.
  size_t GetPoTimeSeries(std::vector<double>& values, std::vector<uint32_t>& times) const;
  // The Po source of the current options, or none.
  std::shared_ptr<CPoAndT> MakePoSource() const;
  // The time series with each value replaced by the source's Po at its time.
  size_t GetPoAtTimes(std::vector<double>& values, std::vector<uint32_t>& times) const;
  // Whether the data behind a combined choice (EPoSel) is present.
  bool HasDataForSelection(uint16_t selection) const;
  // The Po and temperature summary, then the option's Po table; answers the last item added.
  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* previous, bool showTitle) const;

  // The dialog template of the collected Po and temperature editor.
  int GetEditorTemplateId() const;
  // Shows the frame's page of the template, else opens the collected Po and temperature editor on it
  // as a page of the frame (the separate one with capability 1043); false when the template is
  // missing. The sample's conditions (may be none) take the separate editor's entered values.
  bool OpenEditor(int templateId, CContainer* frame, const CFileSpec& file, bool entryOnly, CPoAndTDC* conditions);

  // Takes the stored copy's values; answers how many members differed.
  int MergeStored(const CGasCollPoAndT& stored);
  bool operator==(const CGasCollPoAndT& other) const;

 private:
  bool HasCapability(uint32_t id) const;
  void FillTableA(const CRecordBlock& record, size_t countAt, size_t valuesAt, size_t minutesAt);

  CGasAdsCollectedDataFace* m_owner = nullptr;
  const CPsatVsT* m_referencePsat = nullptr;
  CPsatVsTDC m_psatTable;
  uint16_t m_poOption = 0;
  DPoPress m_enteredPo;
  CPoTable m_tableA;
  CPoTable m_tableB;
  CPoTable m_tableC;
  uint16_t m_poAtTimeFlag = 0;
  DPoPress m_poAtTime;
  uint16_t m_poAtTimeMinutes = 0;
  uint16_t m_temperatureOption = 0;
  DBathTemp m_bathTemperature;
  CPoTable m_tableD;
  CPoTable m_tableE;
  DAmbientTemperature m_ambientTemperature;
  CAdsorptiveDataSubset* m_adsorptive = nullptr;
};
