// The gas-adsorption documents: the sample "*.SMP" (300), the method "*.MTH" (338) and the default
// sample that holds the program's default settings of every part. Each owns a fixed set of parts,
// creates them in a fixed order, and reads and writes them as one unit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "persistence/subsets/SubsetRegistry.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/document/OptionsReport.h"
#include "sample/SampleDocument.h"

class CDegasCond;
class CSampleDictionary;
struct SIsothermLists;
class CGasAdsSmpInfo;
class CSampleTube;

class CGasAdsSample : public CSampleDocument {
 public:
  static constexpr uint16_t kSubsetType = 300;
  static constexpr uint16_t kAnalysisConditionsType = 302;
  static constexpr uint16_t kReportOptionsType = 304;

  CGasAdsSample(const CFileSpec& path, int hubMode);
  ~CGasAdsSample() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  // A usable document with every part whose file is on disk: the report run reads the file.
  bool CanShowReport() const override;
  void SetDefaults() override;
  // The sample record and its parts in order; a stored part that cannot be read makes the sample
  // unusable (message 2060), so that no save writes its defaults over the file.
  bool ReadFromFile(CSubsetFile* file) override;
  bool SaveAsFile(const CFileSpec& path) override;
  bool WriteCollectedData(CSubsetFile* file) override;
  // The window's page: the simple editor of the sample, method or default sample.
  int CreateEditPages(CContainer* container) override;
  // The named views: the interactive windows of the report options' selected types.
  int GetViewCount() const override;
  CStr GetViewName(int index) const override;
  int CreateViewPages(CContainer* container, int index) override;
  CSampleInformationBase* GetSampleInfo() override;
  const CSampleInformationBase* GetSampleInfo() const override;

  CGasAdsSmpInfo* GetGasAdsSmpInfo() const { return m_info.get(); }
  CSampleTube* GetSampleTube() const { return m_tube.get(); }
  CDegasCond* GetDegasConditions() const { return m_degas.get(); }
  CCoordSubset* GetAnalysisConditions() const { return m_analysisConditions.get(); }
  CCoordSubset* GetReportOptions() const { return m_reportOptions.get(); }
  CGasAdsCollectedData* GetCollectedData() const { return m_collectedData.get(); }
  // Files of the older product names whose data came from the newer instruments take those names:
  // "K601" with data of an Aldrane instrument becomes "K610" (tube layout 0), "K601" or "K603" with
  // data of a Pellion instrument becomes "Pellion".
  void ConvertModelAttributes();
  // Fills the dictionary of user-defined reports: the scalar keys in order, then the three point lists
  // when the isotherm can be made.
  void ExportToPython(CSampleDictionary& dictionary) const;
  // The options report; each answers the last item added.
  CReportDataItemBase* AddOptionsReport(CReportPageData& page, const CExportOptions& options,
                                        CReportDataItemBase* previous);
  CReportDataItemBase* AddDefaultOptionsReport(CReportPageData& page);
  // The parts with their titles (the tube whatever the product) and, with capability 0x2014, the report
  // options' optional value; the options are its own fixed set, not the given ones.
  CReportDataItemBase* AddPartsOptionsReport(CReportPageData& page, const CExportOptions& options,
                                             CReportDataItemBase* previous);
  using IsothermSource = std::function<bool(const CGasAdsSample& sample, SIsothermLists& lists)>;
  static void SetIsothermSource(IsothermSource source);
  // Whether every part and the log were made.
  bool HasAllParts() const { return m_complete; }
  // Notices of the sample's parts: 2, the analysis adsorptive changed, hands it to the report options.
  static constexpr int kNoticeAdsorptiveChanged = 2;
  void Notify(int notice);

  // Copies a method's or another sample's parts into this sample (only while the status is 8 or 64
  // unless forced); whether all six parts were read.
  bool CopyPartsFromFile(const CFileSpec& path, bool forced) override;
  // A method with its own numbering and folder numbers its samples itself (its counter is saved in
  // the method file); otherwise the numbers come from the default sample.
  std::unique_ptr<NewSampleIDControl> MakeSampleIdControl(const CFileSpec& target, const CFileSpec& source) override;

 protected:
  // Tag for the derived documents: they make the parts after their own set-up.
  struct SDeferred {};
  CGasAdsSample(const CFileSpec& path, int hubMode, SDeferred);
  void CreateParts();
  bool WriteParts(CSubsetFile* file) override;
  // The sample record and the first five parts.
  bool WriteSettingParts(CSubsetFile* file);
  bool ReadSampleParts(CSubsetFile* file);
  bool WriteIdControl(CSubsetFile* file);
  bool ReadIdControl(CSubsetFile* file);
  // The isotherm's adsorption points: the installed source's, else the collected data's isotherm record;
  // false when it cannot be made.
  bool FillIsothermLists(SIsothermLists& lists) const;
  // A part's record: false when it is missing; a stored record that fails marks the sample unusable.
  bool ReadPart(CCoordSubset* part, CSubsetFile* file);
  // Whether the sample information's collected-data type is 0 (collected, not entered).
  bool HasCollectedDataType() const;
  // The title when titles are on, then the section; answers the last item added.
  CReportDataItemBase* AddTitledPart(uint32_t titleId, bool titles, CReportPageData& page,
                                     CReportDataItemBase* previous,
                                     const std::function<CReportDataItemBase*(CReportDataItemBase*)>& section) const;
  // Information, tube (by capability 0x40b or always), degas conditions, analysis conditions, adsorptive.
  CReportDataItemBase* AddPartSections(CReportPageData& page, bool titles, bool tubeByCapability,
                                       CReportDataItemBase* previous) const;

 private:
  class CMassSource;
  void UpgradeStoredData();

  std::unique_ptr<CGasAdsSmpInfo> m_info;
  std::unique_ptr<CSampleTube> m_tube;
  std::unique_ptr<CDegasCond> m_degas;
  std::unique_ptr<CCoordSubset> m_analysisConditions;
  std::unique_ptr<CGasAdsCollectedData> m_collectedData;
  std::unique_ptr<CCoordSubset> m_reportOptions;
  std::unique_ptr<CMassSource> m_massSource;
  bool m_complete = false;
};

class CGasAdsMethod : public CGasAdsSample {
 public:
  static constexpr uint16_t kSubsetType = 338;

  CGasAdsMethod(const CFileSpec& path, int hubMode);
  uint16_t GetSubsetType() const override { return kSubsetType; }
  bool ReadFromFile(CSubsetFile* file) override;

 protected:
  // The identification control, the sample record and its settings, then the default sample's
  // collected data and log in place of its own.
  bool WriteParts(CSubsetFile* file) override;
};

class CGasAdsDefaultSample : public CGasAdsSample {
 public:
  CGasAdsDefaultSample(const CFileSpec& path, int hubMode);
  bool ReadFromFile(CSubsetFile* file) override;

 protected:
  bool WriteParts(CSubsetFile* file) override;
};

std::unique_ptr<CCoordSubset> NewGasAdsSample(const CFileSpec& path, EHVIState hubMode);
std::unique_ptr<CCoordSubset> NewGasAdsMethod(const CFileSpec& path, EHVIState hubMode);
// Registers the documents and their parts with the subset-type registry, and the analysis conditions
// (302) as a sample's part; the adsorptive (320) comes from the caller's factory, else the gas
// subsystem's.
void RegisterGasAdsSubsetTypes(SubsetFactory adsorptiveFactory = SubsetFactory());
