// The report options of a gas-adsorption sample (subset 304): the common options with the tube
// diameter and transpiration switch of the thermal-transpiration correction and the imported pore data
// sets. A sample holds them as a part; a report-options file "*.RPO" holds them on their own.
#pragma once

#include <cstdint>
#include <memory>

#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "sample/collected/GasAdsCollectedData.h"

class CReportOptionsSubset : public CReportOptionsBase, public CReductionOptions {
 public:
  static constexpr uint16_t kSubsetType = 304;
  static constexpr double kDefaultTubeDiameter = 9.53;

  // Options of their own file, or held inside the sample; both own a fresh instance of every type of
  // the source list and read the stored group.
  CReportOptionsSubset(const CReportListBase& source, const CFileSpec& path, int hubMode);
  CReportOptionsSubset(const CReportListBase& source, CCoordSubset* owner);

  uint16_t GetSubsetType() const override { return kSubsetType; }
  uint8_t GetVersion() const override { return 4; }
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  // Outside a sample the file also gets attributes 0 (family), 1 "V01.00", 2 "ROpts" and 4 (the name).
  bool WriteToFile(CSubsetFile* file) override;
  // The report-options editor as the container's page (template 5110); 0 pages without the template.
  int CreateEditPages(CContainer* container) override;
  // With capability 8212: the transpiration switch, and while it is on the tube diameter.
  void AddOptionRows(CReportLabelValueTable& table) override;
  // As the base, with the transpiration switch (and for the extended record the tube diameter).
  bool ImportSelectionFromExtendedRecord(const CStr& text, const CRecordBlock& record, const CStr& secondText) override;
  bool ImportSelectionFromBasicRecord(const CStr& text, const CRecordBlock& record, const CStr& secondText) override;
  // A new adsorptive of the sample: the Horvath-Kawazoe type takes its gas name, the summary clears
  // its gas settings, and for a gas without relative pressures the user-defined type's range runs
  // from 0 to the largest gas pressure (of the high-pressure scale with capability 8208).
  void ApplyAdsorptive(const CAdsorptiveDataSubset& adsorptive) override;
  // The selected types with an interactive window, in the list's order; a view is made over the data
  // sets of the owning sample and its overlays.
  int GetInteractiveViewCount() const override;
  CStr GetInteractiveViewName(int index) const override;
  int CreateInteractiveView(CContainer* container, int index) override;

  double GetTubeDiameter() const { return m_tubeDiameter; }
  // Values outside 1 to 12 are ignored.
  void SetTubeDiameter(double diameter);
  uint16_t GetTranspirationSwitch() const { return m_transpiration; }
  void SetTranspirationSwitch(uint16_t on) { m_transpiration = on; }
  // The members the editor's fields bind to.
  uint16_t* TranspirationData() { return &m_transpiration; }
  double* TubeDiameterData() { return &m_tubeDiameter; }
  CImportedPoreDataSetList* GetImportedDataSets() { return &m_imported; }
  const CImportedPoreDataSetList& GetImported() const { return m_imported; }

  // The values the reduction of the collected data takes.
  bool GetThermalTranspiration() const override { return m_transpiration != 0; }
  double GetTranspirationDiameter() const override { return m_tubeDiameter; }
  bool GetSmoothing() const override { return IsSmoothingOn(); }

 private:
  void ReadVersion1Body(CDataArchive& archive);
  void FinishConstruction();
  void StampAttributes(CSubsetFile& file, bool always);

  double m_tubeDiameter = kDefaultTubeDiameter;
  uint16_t m_transpiration = 0;
  CImportedPoreDataSetList m_imported;
};

class CGasAdsReportOpt : public CReportOptionsSubset {
 public:
  using CReportOptionsSubset::CReportOptionsSubset;
};

// The list every report options is filled from (built at start-up); none until set.
void SetDefaultReportList(std::unique_ptr<CReportListBase> list);
CReportListBase* GetDefaultReportList();

// The options of a report-options file opened on its own; none without a default report list.
std::unique_ptr<CCoordSubset> CreateGasAdsReportOpt(const CFileSpec& path, int hubMode);
// Makes the sample's report options and the report-options files through these options.
void InstallReportOptionsFactories();
// Lists the report options in a sample's options report and document export (their export, with
// headings).
void InstallReportOptionsExportSection();
