// The analysis conditions (subset 302): how the instrument runs one analysis. A part of every sample
// and method, and the main subset of an analysis-conditions file "*.ANC". The record holds the parts
// (preparation, free space, equilibration, backfill, target pressure table, pressure and dose options,
// Po and temperature) and is stored with four adsorptive children (320, 334, 335, 336).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/win/WindowTypes.h"

class CAnalysisCondAdsorptiveData;
class CPrepBackfillAdsorptiveData;
class CPsatAdsorptiveData;
class CTermBackfillAdsorptiveData;
class CGasAdsPressureOpt;
class CGasAdsDoseOpt;
class CGasAdsAnalysisPrep;
class CGasAdsFreespace;
class CGasAdsAnalysisEquil;
class CGasAdsAnalysisBackf;
class CPressureTable;
class CPoAndTDC;
class CExportOptions;
class CHVEditorBase;
class CRecordBlock;
class CReportDataItemBase;
class CReportPageData;

class CGasAdsAnalysisCond : public CCoordSubset {
 public:
  static constexpr uint16_t kSubsetType = 302;
  static constexpr uint8_t kVersion = 11;

  enum EIsoCollectType : uint16_t { kCollectToTable = 0, kCollectByDosing = 1 };

  // The main subset of an analysis-conditions file: binds and reads it.
  CGasAdsAnalysisCond(const CFileSpec& path, int hubMode);
  // A part of a sample or method document.
  explicit CGasAdsAnalysisCond(CCoordSubset* owner);
  ~CGasAdsAnalysisCond() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  uint8_t GetVersion() const override { return kVersion; }
  void SetDefaults() override;
  bool ReadRecord(std::istream& in) override;
  bool WriteRecord(std::ostream& out) override;
  // The record, then (from version 10 on) the four adsorptive children.
  bool ReadFromFile(CSubsetFile* file) override;
  // The record and the four children; as the record of its own file also the file's attributes.
  bool WriteToFile(CSubsetFile* file) override;
  CStr GetDescription() const override { return m_description; }
  void SetDescription(const CStr& text) override { m_description = text; }

  // Opens the record's editor in the parent window on the template the product chooses: with
  // capability 1028 the collect-type form, else the pressure-table form. False when the template
  // cannot be created.
  bool CreateEditor(platform::win::Hwnd parent);
  // The record as a document of its own: its editor is the container's page.
  int CreateEditPages(CContainer* container) override;
  // The choice of a conditions file inside a simple sample editor, on the control.
  void AddConditionsChoice(CHVEditorBase* editor, int controlId);
  static uint32_t EditorTemplateId(const CGasAdsAnalysisCond& conditions);

  // The conditions block of a report below the previous item: the record's own rows (the full form, or
  // one heading row), then the parts the options and capabilities list. Answers the last item added.
  CReportDataItemBase* AddReportItems(CReportPageData* page, const CExportOptions& options,
                                      CReportDataItemBase* previous, bool full = true) const;
  // The report header's values: the equilibration interval, or with capability 1046 the range of the
  // target points' intervals; the dose the pressure options or the first target point give.
  void GetEquilibrationIntervalRange(uint16_t& minimum, uint16_t& maximum) const;
  double GetHeaderDoseAmount() const;
  bool HasCapability(uint32_t id) const;
  // Conditions from a file of an older product family (K603, K601) cannot go to the product of the
  // program's default document (K614, K607): message 1400 is shown and the answer is true.
  static bool IsSourceFamilyIncompatible(const CGasAdsAnalysisCond& conditions);
  // Display text id of a collect type: 8706, 8707, else 3433.
  static uint32_t CollectTypeText(uint16_t type);

  // Conversions from imported records. Each writes into the record (only the KVX one takes the
  // defaults first) and answers false, with a line of the message text and the target table kept, when
  // the record cannot give the conditions (too short, a pressure count it cannot hold, a Po of 0).
  static constexpr size_t kKvxRecordSize = 19604;
  bool SetFromKvxRecord(CStr& message, const CRecordBlock& record);
  // What a ".HIsh" isotherm gives the conditions.
  struct SHishConditions {
    double warmFreeSpace = 0.0;
    double coldFreeSpace = 0.0;
    double saturationPressure = 0.0;
    double temperature = 0.0;
  };
  void SetFromHishRecord(const SHishConditions& import);
  // Gas-data records; a pressure mode of 1 lists relative pressures, any other absolute ones.
  bool SetFromOthRecord(CStr& message, uint16_t pressureMode, const CRecordBlock& record, double po);
  bool SetFromGasdatmRecord(CStr& message, uint16_t pressureMode, const CRecordBlock& record, double po);
  bool SetFromGasdatRecord(CStr& message, uint16_t pressureMode, const CRecordBlock& record, double po,
                           uint16_t typeCode, bool flag);

  // The members the editors' fields are bound to.
  uint16_t* CollectTypeMember() { return &m_collectType; }
  uint16_t* AbsolutePressureMember() { return &m_absolutePressure; }
  uint16_t* ExtraOptionMember() { return &m_extraOption; }
  CStr* DescriptionMember() { return &m_description; }

  uint16_t GetCollectType() const { return m_collectType; }
  void SetCollectType(uint16_t type) { m_collectType = type; }
  bool IsAbsolutePressure() const { return m_absolutePressure != 0; }
  void SetAbsolutePressure(bool on) { m_absolutePressure = on ? 1 : 0; }
  bool IsExtraOption() const { return m_extraOption != 0; }
  void SetExtraOption(bool on) { m_extraOption = on ? 1 : 0; }

  CAnalysisCondAdsorptiveData& GetAnalysisAdsorptive() const { return *m_analysisGas; }
  CPrepBackfillAdsorptiveData& GetPrepBackfillAdsorptive() const { return *m_prepBackfillGas; }
  CPsatAdsorptiveData& GetPsatAdsorptive() const { return *m_psatGas; }
  CTermBackfillAdsorptiveData& GetTermBackfillAdsorptive() const { return *m_termBackfillGas; }
  CGasAdsPressureOpt& GetPressureOptions() const { return *m_pressureOptions; }
  CGasAdsDoseOpt& GetDoseOptions() const { return *m_doseOptions; }
  CGasAdsAnalysisPrep& GetPreparation() const { return *m_preparation; }
  CGasAdsFreespace& GetFreeSpace() const { return *m_freeSpace; }
  CGasAdsAnalysisEquil& GetEquilibration() const { return *m_equilibration; }
  CGasAdsAnalysisBackf& GetBackfill() const { return *m_backfill; }
  CPressureTable& GetPressureTable() const { return *m_pressureTable; }
  CPoAndTDC& GetPoAndT() const { return *m_poAndT; }

 private:
  void Build();
  void CheckStoredGases();
  struct SGasDataLayout;
  // The fields the gas-data records share, and the targets of their pressure list.
  bool ReadGasDataRecord(CStr& message, uint16_t pressureMode, const CRecordBlock& record, double po,
                         const SGasDataLayout& layout, std::vector<double>& targets);
  // The shared fields, then each record's own, then the targets with their report assignments.
  bool SetFromGasData(CStr& message, uint16_t pressureMode, const CRecordBlock& record, double po,
                      const SGasDataLayout& layout, uint16_t typeCode, bool flag);
  // Empties the target table and appends one point per relative pressure; table word 0.
  void SetTargets(const std::vector<double>& relative);

  // Members in the order they are built (and destroyed in reverse).
  std::unique_ptr<CAnalysisCondAdsorptiveData> m_analysisGas;
  std::unique_ptr<CPrepBackfillAdsorptiveData> m_prepBackfillGas;
  std::unique_ptr<CPsatAdsorptiveData> m_psatGas;
  std::unique_ptr<CTermBackfillAdsorptiveData> m_termBackfillGas;
  CStr m_description;
  uint16_t m_collectType = kCollectToTable;
  std::unique_ptr<CGasAdsPressureOpt> m_pressureOptions;
  std::unique_ptr<CGasAdsDoseOpt> m_doseOptions;
  std::unique_ptr<CGasAdsAnalysisPrep> m_preparation;
  std::unique_ptr<CGasAdsFreespace> m_freeSpace;
  std::unique_ptr<CGasAdsAnalysisEquil> m_equilibration;
  std::unique_ptr<CGasAdsAnalysisBackf> m_backfill;
  std::unique_ptr<CPressureTable> m_pressureTable;
  std::unique_ptr<CPoAndTDC> m_poAndT;
  uint16_t m_absolutePressure = 0;
  uint16_t m_extraOption = 0;
};

// The factories of subset type 302: the document of an "*.ANC" file (subset-type registry) and the
// part of a sample or method (sample part factory).
std::unique_ptr<CCoordSubset> MakeGasAdsAnalysisCond(const CFileSpec& path, EHVIState hubMode);
std::unique_ptr<CCoordSubset> MakeGasAdsAnalysisCondPart(CCoordSubset* owner);
