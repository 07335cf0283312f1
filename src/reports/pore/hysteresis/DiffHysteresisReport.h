// The differential hysteresis report (id 128, subset 345): every scanning curve of a sample fitted with
// one DFT model, the pore volume each scan adds over the one before spread over pore width and the
// scan's limiting width, shown as a filled-contour graph, a density map, a volume map and the scan
// distributions, with the results and options tables and an error part.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "calc/pores/DFTCalc.h"
#include "calc/pores/DFTReverberiCalc.h"
#include "reports/framework/options/DFTModelSpec.h"
#include "reports/framework/options/DFTRegularization.h"
#include "reports/framework/types/ReportType.h"

class CReportGraphData;

class CDiffHysteresisReport : public CReportType {
 public:
  static constexpr int kReportTypeId = 128;
  static constexpr uint16_t kSubsetType = 345;
  static constexpr uint8_t kCurrentVersion = 2;
  static constexpr int kEditorId = 5103;
  static constexpr int kInteractiveId = 5104;
  static constexpr uint32_t kTitleId = 8876;
  static constexpr uint32_t kCaptionId = 8875;

  // Part kinds, in page order after the error part.
  enum EPart : int { kResults = 0, kContour = 1, kDensityMap = 2, kVolumeMap = 3, kScanDistributions = 4, kErrors = 5 };
  // The five switches in stored order.
  enum ESwitch : int { kResultsSwitch, kContourSwitch, kDensitySwitch, kVolumeSwitch, kScansSwitch, kSwitchCount };

  explicit CDiffHysteresisReport(CCoordSubset* owner);
  CDiffHysteresisReport(const CFileSpec& path, int hubMode);
  ~CDiffHysteresisReport() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  // The five switches (version 1: four, the contour switch set), then the regularization and the
  // model choice as nested records.
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"CDiffHysteresisReport"; }
  CStr GetDisplayName() const override;
  void GetTypeName(CStr& name) const override;
  int GetReportTypeId() const override { return kReportTypeId; }
  int GetOptionsTemplateId() const override { return kEditorId; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CDiffHysteresisReport(owner); }
  // The options table: geometry, model, regularization.
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;

  // Run: only data set 0 is analysed.
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  // The DFT input of scan i (0 the desorption branch) of the data set, with the options of this type
  // in the data set's own sample.
  SDFTInput BuildScanInput(const GAD& set, uint32_t i) const;
  // The steps of a run after the scans' input: results emptied, then each scan's result in turn (a scan
  // that ends at the same width as the one before replaces it), then the differential result.
  void ResetResults();
  void AddScanResult(std::shared_ptr<CDFTCalc> result, uint32_t i);
  bool FinishScans();

  const std::vector<std::shared_ptr<CDFTCalc>>& GetScanResults() const { return m_scans; }
  const CDFTReverberiCalc& GetDifferential() const { return *m_differential; }
  bool WasScanReplaced() const { return m_scanReplaced != 0; }
  // At least 2 scan results, at most 1 of them failed.
  bool IsUsable() const;
  // The differential result is computed.
  bool IsValid() const { return m_differential && m_differential->m_status == CDFTReverberiCalc::kComputed; }
  // The text of the differential result's failure; empty when it has none.
  CStr GetDifferentialErrorText() const;

  // Pages.
  uint16_t GetPartCount() const override;
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  // The part kind of a page.
  int GetPartKind(int page) const;
  // The map graph of kind 1, 2 or 3 (steps without the contours when contours is false).
  CReportDataItemBase* EmitMapPart(int kind, CReportPageData& page, CReportDataItemBase* anchor, bool contours = true);
  void FillMap(CReportGraphData& graph, int kind, bool contours);
  // The scan distributions with scan s (-1: all, none marked).
  void FillScanDistributions(CReportGraphData& graph, int selected) const;

  // Options.
  bool GetSwitch(int i) const { return i >= 0 && i < kSwitchCount && m_switches[static_cast<size_t>(i)] != 0; }
  void SetSwitch(int i, bool on) {
    if (i >= 0 && i < kSwitchCount) m_switches[static_cast<size_t>(i)] = on ? 1 : 0;
  }
  CDFTRegularization& GetRegularization() { return m_regularization; }
  const CDFTRegularization& GetRegularization() const { return m_regularization; }
  CDFTModelSpec& GetModelSpec() { return m_model; }
  const CDFTModelSpec& GetModelSpec() const { return m_model; }

 private:
  std::vector<int> ShownParts() const;
  CReportDataItemBase* EmitResultsPart(CReportPageData& page, CReportDataItemBase* anchor) const;
  CReportDataItemBase* EmitScanDistributionsPart(CReportPageData& page, CReportDataItemBase* anchor) const;
  // The limiting width of scan n as the curves name it.
  double ScanLimit(size_t n) const;

  // The contour bands of a report run, computed once by DoInitReport so that a failure is on the error
  // page; interactive windows compute them with each map.
  void ComputeRunContours();

  std::vector<std::shared_ptr<CDFTCalc>> m_scans;
  std::vector<std::pair<double, std::vector<double>>> m_runContours;
  bool m_runContoursReady = false;
  std::shared_ptr<CDFTReverberiCalc> m_differential;
  uint8_t m_scanReplaced = 0;
  CDFTRegularization m_regularization;
  CDFTModelSpec m_model;
  std::array<uint8_t, kSwitchCount> m_switches{1, 1, 1, 1, 1};
};

// Installs the type's factory and its option description.
void InstallDiffHysteresisReportType();
bool RegisterDiffHysteresisDescription();
