// The free-space part of collected data: the method, the entered and the measured free spaces with
// their flags and words, the non-ideality factor, the port volume, the correction value, the run's own
// sample-tube record and the quasi-equilibrium table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "conditions/pressure/QuasiPellionTable.h"
#include "conditions/RecordBlock.h"
#include "gas/models/FreeSpace.h"
#include "persistence/containers/DataContainer.h"

class CGasAdsCollectedDataFace;
class CReportDataItemBase;
class CReportPageData;
class CSampleTubeFace;
class CTemperatureInfo;

class CGasCollFreespace : public CDataContainer {
 public:
  // EnumFreeSpaceType: how the free space of the analysis is known.
  enum EFreeSpaceType : uint16_t {
    kMeasured = 0,
    kMeasuredFromConditions = 1,
    kEntered = 2,
    kQuasiEquilibrium = 3,
    kCalculatedFromTube = 4,
    kCalculatedFromCorrection = 5,
    kMeasuredOther = 6,
  };

  static constexpr uint8_t kVersion = 8;

  CGasCollFreespace() { CGasCollFreespace::SetDefaults(); }

  uint8_t GetVersion() const override { return kVersion; }
  void SetDefaults() override;
  // Needs the own sample-tube record (SetOwnTubeData): without it reading and writing fail.
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t GetMethodCode() const { return m_method; }
  void SetMethodCode(uint16_t code) { m_method = code; }
  uint16_t GetOptionWord(int index) const { return index == 0 ? m_option1 : m_option2; }
  void SetOptionWords(uint16_t first, uint16_t second) {
    m_option1 = first;
    m_option2 = second;
  }
  // The calculator of the free spaces: the warm and the cold free space of the method (measured
  // ones for the measured methods, else the entered ones), with the given free-space factor.
  std::shared_ptr<CFreeSpace> MakeFreeSpaceCalculator(double factor) const;
  // The cold (0) and warm (1) free-space volumes of the method (cm³ STP).
  double GetVolume(int index) const { return index == 0 ? GetColdFreeSpace() : GetWarmFreeSpace(); }
  // The two setters of the analysis run and the older sample records: both the entered and the
  // measured free spaces take the values.
  void SetVolumes(double cold, double warm) {
    m_enteredCold = m_measuredCold = cold;
    m_enteredWarm = m_measuredWarm = warm;
  }
  double GetNonIdealityFactor() const { return m_nonIdeality; }
  void SetNonIdealityFactor(double value) { m_nonIdeality = value; }
  double GetPortVolume() const { return m_portVolume; }
  void SetPortVolume(double value) { m_portVolume = value; }
  double GetListedValue() const { return m_listedValue; }
  double GetReferenceVolume() const { return m_referenceVolume; }
  bool GetTemperatureCorrectionSwitch() const { return m_correctionSwitch != 0; }
  void SetTemperatureCorrectionSwitch(bool on) { m_correctionSwitch = on ? 1 : 0; }

  // The collected data that holds the record (not owned): the product capabilities come from it.
  void SetOwner(const CGasAdsCollectedDataFace* owner) { m_owner = owner; }
  bool HasCapability(uint32_t id) const;

  // Values of the analysis conditions handed over at an analysis start. Products with capability
  // 0x2012 take the port volume less 2.77 (0 for a volume not above 0); others keep theirs.
  void SetFromConditions(uint16_t method, double first, double second, bool correction, double nonIdeality,
                         double portVolume);
  void InitFromConditions(uint16_t method, double cold, double warm, bool useEnteredNonIdeality, double nonIdeality,
                          double portVolume) {
    SetFromConditions(method, cold, warm, useEnteredNonIdeality, nonIdeality, portVolume);
  }

  // The free spaces of the method; the option words are the warm and cold measured flags.
  double GetColdFreeSpace() const { return UsesMeasured() ? m_measuredCold : m_enteredCold; }
  double GetWarmFreeSpace() const { return UsesMeasured() ? m_measuredWarm : m_enteredWarm; }
  double GetEnteredColdFreeSpace() const { return m_enteredCold; }
  double GetEnteredWarmFreeSpace() const { return m_enteredWarm; }
  double GetMeasuredColdFreeSpace() const { return m_measuredCold; }
  double GetMeasuredWarmFreeSpace() const { return m_measuredWarm; }
  void SetEnteredFreeSpace(double cold, double warm) {
    m_enteredCold = cold;
    m_enteredWarm = warm;
  }
  bool IsWarmMeasured() const { return m_option1 != 0; }
  bool IsColdMeasured() const { return m_option2 != 0; }
  // The instrument's value includes the port volume; the stored one does not.
  void SetMeasuredColdFreeSpace(double value, uint16_t word);
  void SetMeasuredWarmFreeSpace(double value, uint16_t word);
  uint16_t GetColdMeasurementWord() const { return m_coldWord; }
  uint16_t GetWarmMeasurementWord() const { return m_warmWord; }
  // The measured method without either measured value.
  bool IsMeasurementMissing() const;
  double GetCorrection() const { return m_listedValue; }
  void SetCorrection(double value) { m_listedValue = value; }
  double GetAdditionalFreeSpace() const { return m_referenceVolume; }
  // The report text id of the method; 0 for none.
  uint32_t GetTypeTextId() const;
  // The form of the free-space editor for the product's capabilities.
  static uint32_t GetEditorTemplateId(bool reducedForm, bool portVolumeForm);
  uint32_t GetEditorTemplateId() const { return GetEditorTemplateId(HasCapability(0x407), HasCapability(0x2012)); }
  // The quasi-equilibrium table section, then the sample tube's; answers the last item.
  CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* previous, bool showTitle) const;

  // The sample's tube while it has one (not owned), and the tube data of this run's own record.
  void SetSampleTube(const CSampleTubeFace* tube) { m_sampleTube = tube; }
  const CSampleTubeFace* GetSampleTube() const { return m_sampleTube; }
  // The record of the own tube is read and written inside this record (not owned).
  void SetOwnTubeData(CSampleTubeFace* tube) { m_ownTube = tube; }
  CSampleTubeFace* GetOwnTubeData() const { return m_ownTube; }
  void SetUseOwnTubeData(bool on) { m_useOwnTube = on ? 1 : 0; }
  bool GetUseOwnTubeData() const { return m_useOwnTube != 0; }
  uint16_t GetReservedWord() const { return m_furtherWord; }
  // The calibrated tube's factor where the tube method uses one, else the record's.
  double GetNonIdeality() const;

  // True when the last hand-over from the conditions set the measured-from-conditions method.
  bool IsFromConditions() const { return m_fromConditions; }
  // The members the free-space editor binds its fields to.
  uint16_t* MethodMember() { return &m_method; }
  double* ColdFreeSpaceMember() { return &m_enteredCold; }
  double* WarmFreeSpaceMember() { return &m_enteredWarm; }
  uint16_t* UseEnteredNonIdealityMember() { return &m_correctionSwitch; }
  double* NonIdealityMember() { return &m_nonIdeality; }
  double* CorrectionMember() { return &m_listedValue; }

  CQuasiPellionTable& GetQuasiTable() { return m_quasiTable; }
  const CQuasiPellionTable& GetQuasiTable() const { return m_quasiTable; }

  // The free-space source of a method; the quasi-equilibrium method stands for the fallback one.
  std::shared_ptr<CFreeSpace> MakeFreeSpaceSource(uint16_t method, double mass, double density, double factor,
                                                  const CTemperatureInfo& temperatures,
                                                  uint16_t fallback = kEntered) const;
  std::shared_ptr<CFreeSpace> MakeFreeSpaceSource(double mass, double density, double factor,
                                                  const CTemperatureInfo& temperatures) const {
    return MakeFreeSpaceSource(m_method, mass, density, factor, temperatures);
  }
  // From the sample tube, the correction value or, without a tube, the entered free spaces. An
  // analysis temperature of 0 (a failed Po model) also gives the entered free spaces where the tube's
  // volumes would be divided by it.
  std::shared_ptr<CFreeSpace> MakeCalculatedFreeSpace(double mass, double density, double factor,
                                                      const CTemperatureInfo& temperatures, bool useOwnTube) const;
  // Quantities per gram corrected by the quasi-equilibrium reference; empty unless the method is the
  // quasi-equilibrium one with a table and the mass is positive. Elapsed times in ms.
  void ApplyQuasiEquilibrium(std::vector<double>& results, const std::vector<double>& quantities,
                             const std::vector<double>& pressures, const std::vector<uint32_t>& elapsedMs, double mass,
                             double density, double factor, const CTemperatureInfo& temperatures, double nonIdeality,
                             double factor2) const;

  // Fillers from foreign and legacy records; each resets the further word and the port volume.
  void FillFromKvxRecord(const CRecordBlock& record);
  void FillFromHighPressure(double firstHeliumVolume, double secondHeliumVolume, double referenceVolume);
  void FillFromK601K605Record(const CRecordBlock& record);
  void FillFromK606Record(const CRecordBlock& record);
  void FillFromK609Record(const CRecordBlock& record);

  // Takes the stored copy's values; answers how many of them differed.
  int MergeStored(const CGasCollFreespace& stored);
  // How the free space is known: method, entered values, non-ideality, own tube data and port volume.
  void CopySetup(const CGasCollFreespace& other);
  // What the run measured: flags, measured values and words, quasi-equilibrium table, reserved word
  // and correction.
  void CopyMeasurements(const CGasCollFreespace& other);
  void CopyOptionWordsFrom(const CGasCollFreespace& other) { SetOptionWords(other.m_option1, other.m_option2); }
  bool operator==(const CGasCollFreespace& other) const;

 private:
  bool UsesMeasured() const {
    return m_method == kMeasured || m_method == kMeasuredFromConditions || m_method == kMeasuredOther;
  }
  void TransferMembers(CDataArchive& archive, uint8_t version);
  // After reading a record older than the current one.
  void ConvertOlderRecord(uint8_t version);
  void ResetLegacyValues();
  // The own tube record takes the values of the other's.
  void CopyOwnTubeRecord(const CGasCollFreespace& other);
  // The K601/K605 and K606 layouts: the cold free space of a measured record; entered data keep the volumes.
  void FillMeasuredColdFreeSpace(const CRecordBlock& record, bool measured);

  uint16_t m_method = kEntered;
  double m_enteredCold = 1.0;
  double m_enteredWarm = 1.0;
  uint16_t m_correctionSwitch = 0;
  double m_nonIdeality = 0.0;
  uint16_t m_option1 = 0;
  uint16_t m_option2 = 0;
  double m_measuredCold = 1.0;
  double m_measuredWarm = 1.0;
  uint16_t m_warmWord = 0;
  uint16_t m_coldWord = 0;
  uint16_t m_useOwnTube = 0;
  uint16_t m_furtherWord = 0;
  double m_listedValue = 0.0;
  double m_referenceVolume = 0.0;
  double m_portVolume = 0.0;
  // Not stored.
  bool m_fromConditions = false;
  CQuasiPellionTable m_quasiTable;
  const CSampleTubeFace* m_sampleTube = nullptr;
  CSampleTubeFace* m_ownTube = nullptr;
  const CGasAdsCollectedDataFace* m_owner = nullptr;
};
