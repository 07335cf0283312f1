// The summary report type (id 100, subset 306): one page of the headline values of the sample's other
// report types and of the single-point values it computes itself, with up to four pass/fail tests; its
// row switches and pressures, their record in every version, the legacy conversion and the operations
// through which the rest of the program switches its rows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/framework/types/ReportType.h"
#include "reports/isotherm/summary/SummaryPassFail.h"
#include "reports/spc/SPCValueSource.h"

class CReportLabelValueTable;
class CReportTableData;

class CSummaryReportType : public CReportType, public CSPCValueSource {
 public:
  static constexpr int kReportTypeId = 100;
  static constexpr uint16_t kSubsetType = 306;
  static constexpr uint8_t kCurrentVersion = 11;
  static constexpr uint32_t kOptionsTemplateId = 5260;
  static constexpr int kPassFailCount = 4;
  // The row switches in stored order (the three pressures and the pass/fail entries stand between them).
  enum EFlag : int {
    kShowSummaryPart,
    kShowSinglePointArea,
    kShowBETArea,
    kShowLangmuirArea,
    kShowTPlotMicroporeArea,
    kShowTPlotExternalArea,
    kShowBJHAdsArea,
    kShowBJHDesArea,
    kShowSinglePointAdsPoreVolume,
    kShowSinglePointDesPoreVolume,
    kShowTPlotMicroporeVolume,
    kShowBJHAdsPoreVolume,
    kShowBJHDesPoreVolume,
    kShowAveragePoreWidth,
    kShowBJHAdsAveragePoreWidth,
    kShowBJHDesAveragePoreWidth,
    kShowFreundlich,
    kShowTemkin,
    kShowAlphaS,
    kShowDFTPoreSize,
    kShowDFTSurfaceEnergy,
    kShowNanoparticleSize,
    kShowHKPoreVolume,
    kShowHKPoreWidth,
    kShowDRArea,
    kShowDRVolume,
    kShowDAArea,
    kShowDAVolume,
    kShowMPArea,
    kShowMPVolume,
    kShowMPPoreWidth,
    kShowDHAdsArea,
    kShowDHDesArea,
    kShowDHAdsPoreVolume,
    kShowDHDesPoreVolume,
    kShowDHAdsAveragePoreWidth,
    kShowDHDesAveragePoreWidth,
    kShowDFTDualModel,
    kShowPorosity,
    kFlagCount
  };

  explicit CSummaryReportType(CCoordSubset* owner);
  CSummaryReportType(const CFileSpec& path, int hubMode);
  ~CSummaryReportType() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"SummaryReportType"; }
  CStr GetDisplayName() const override;
  CStr GetReportTitle() const;
  void GetTypeName(CStr& name) const override { name = GetDisplayName(); }
  int GetReportTypeId() const override { return kReportTypeId; }
  int GetOptionsTemplateId() const override { return kOptionsTemplateId; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CSummaryReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;
  void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const override;
  // The rows of the report types selected in an old report list whose own records include them.
  void ApplyLegacySelection() override;
  // The adsorptive changed: the single-point area goes back to its automatic pressure.
  void ClearGasDependentSettings() override { ResetSinglePointAreaPressure(); }
  // The collected-pressure table's last adsorption (0) and desorption (1) pressures.
  void SetReportValue(int index, double value) override;

  // Run: the page computes its values while it is emitted; the run computes only the summary's own
  // single-point values, for the SPC collection. Never fails.
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  // SPC variables 107 (single-point area), 114, 115 (single-point pore volumes), 153, 154 (4V/A widths).
  bool GetSPCValue(uint16_t variableId, double& value) const override;
  uint16_t GetPartCount() const override { return m_flags[kShowSummaryPart] != 0 ? 1 : 0; }
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;

  // Row switching.
  void EnableSummaryRowsForReportType(int reportTypeId);
  void SetAllSummaryRows(bool on);
  void SetSinglePointRowFlag(int index, bool on);
  void SetSinglePointPressure(int index, double relativePressure);
  void ResetSinglePointAreaPressure();

  // Single-point and derived values over data set 0 (internal units).
  bool ComputeSinglePointArea(const GAD& set);
  // With a BJH adsorption type, also the size of the largest pores filled at each branch's pressure.
  bool ComputeSinglePointPoreVolumes(const GADList& list, const CReportType* bjhAdsorption = nullptr);
  bool ComputeAveragePoreWidths(const GADList& list, const class CBETReportType* bet,
                                const class CLangmuirReportType* langmuir, const CReportType* bjhAdsorption = nullptr);
  // The pore-size limits of the single-point pore volumes; 0 when not determined.
  DPoreSize GetAdsPoreSizeLimit() const { return DPoreSize(m_poreSizeLimit[0]); }
  DPoreSize GetDesPoreSizeLimit() const { return DPoreSize(m_poreSizeLimit[1]); }
  double GetSinglePointPressureUsed(int index) const;
  double GetSinglePointAreaValue() const { return m_singlePointAreaValue; }
  bool IsSinglePointAreaValid() const { return m_singlePointAreaValid != 0; }
  double GetSinglePointPoreVolume(int branch) const { return m_poreVolume[static_cast<size_t>(branch & 1)]; }
  bool IsSinglePointPoreVolumeValid(int branch) const {
    return m_poreVolumeValid[static_cast<size_t>(branch & 1)] != 0;
  }
  double GetAveragePoreWidth(int branch) const { return m_averageWidth[static_cast<size_t>(branch & 1)]; }
  bool IsAveragePoreWidthValid(int branch) const { return m_averageWidthValid[static_cast<size_t>(branch & 1)] != 0; }
  const CStr& GetAreaBasisText() const { return m_areaBasisText; }

  uint16_t GetFlag(int flag) const { return flag >= 0 && flag < kFlagCount ? m_flags[static_cast<size_t>(flag)] : 0; }
  void SetFlag(int flag, uint16_t value) {
    if (flag >= 0 && flag < kFlagCount) m_flags[static_cast<size_t>(flag)] = value;
  }
  // The flag's member (editors bind to it); null out of range.
  uint16_t* FlagData(int flag) {
    return flag >= 0 && flag < kFlagCount ? &m_flags[static_cast<size_t>(flag)] : nullptr;
  }
  CSummaryPassFail& PassFail(int i) { return m_passFail[static_cast<size_t>(i) % kPassFailCount]; }
  const CSummaryPassFail& PassFail(int i) const { return m_passFail[static_cast<size_t>(i) % kPassFailCount]; }

  // Options beside the flags.
  double m_singlePointAreaPressure = 0.0;
  double m_adsPoreVolumePressure = 0.95;
  double m_desPoreVolumePressure = 0.95;

 private:
  std::array<uint16_t, kFlagCount> m_flags{};
  std::array<CSummaryPassFail, kPassFailCount> m_passFail;

  // Working values of a run.
  CStr m_areaBasisText;
  double m_singlePointAreaPressureUsed = 0.0;
  double m_adsPressureUsed = 0.95;
  double m_desPressureUsed = 0.95;
  uint8_t m_singlePointAreaValid = 0;
  double m_singlePointAreaValue = 0.0;
  std::array<uint8_t, 2> m_poreVolumeValid{};
  std::array<double, 2> m_poreVolume{};
  std::array<double, 2> m_poreSizeLimit{};
  std::array<uint8_t, 2> m_averageWidthValid{};
  std::array<double, 2> m_averageWidth{};
};

// The first-generation legacy block: the surface-area, t-plot, BJH and single-point rows; the rows the
// block has no counterpart for are switched off when the converter is made.
class COldSummaryReportConverter : public COldReportConverter {
 public:
  explicit COldSummaryReportConverter(CSummaryReportType& type);
  void ConvertKvxRecord(const CStr& first, const CRecordBlock& record) override;
  void ConvertExtendedRecord(const CStr&, const CRecordBlock&, const CStr&) override {}
  void ConvertBasicRecord(const CStr&, const CRecordBlock&, const CStr&) override {}

 private:
  CSummaryReportType& m_type;
};

void InstallSummaryReportType();
bool RegisterSummaryReportDescription();
