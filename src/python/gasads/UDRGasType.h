// The user-defined report type of the gas-adsorption samples (report type 124, subset 339): five parts,
// each running a script of the report's own library.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "python/parts/UDRState.h"
#include "python/UDRType.h"
#include "reports/framework/options/PressureRange.h"
#include "reports/framework/types/ReportType.h"

namespace NGasAds {

struct SUDRConfig : public SUDRConfigBase, public CDataContainer {
  SUDRConfig() { SUDRConfig::SetDefaults(); }

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // The points handed to the script; relative 0 to 1 by default.
  CPressureRange pressureRange;
};

using SUDRState = TUDRState<SUDRConfig>;

// The built-in report results a run computes for its scripts: {report-type id, key}.
using TUDRReportRequests = std::vector<std::pair<uint16_t, CStr>>;

class CUDRType : public CUserDefReportType, public CReportType, public CUDRTypeFace {
 public:
  static constexpr int kReportTypeId = 124;
  static constexpr uint16_t kSubsetType = 339;
  static constexpr uint8_t kCurrentVersion = 2;
  static constexpr uint32_t kOptionsTemplateId = 5550;
  static constexpr uint32_t kPartTemplateId = 5551;

  CUDRType(CCoordSubset* owner, int32_t optionKey = 0);
  CUDRType(const CFileSpec& path, int hubMode);

  SUDRState& GetGasState() const { return static_cast<SUDRState&>(*GetState()); }
  const std::shared_ptr<SUDRConfig>& GetConfig(int part) const;

  // The data container.
  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // The report type.
  CStr GetTypeKey() const override { return u"GasLibUserDefReportType"; }
  CStr GetDisplayName() const override;
  CStr GetReportTitle() const;
  int GetReportTypeId() const override { return kReportTypeId; }
  int GetOptionsTemplateId() const override { return static_cast<int>(kOptionsTemplateId); }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CUDRType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;
  // The options dialog of a part (its interactive window's argument): the part dialog under the main window.
  bool EditOptionsModal(CWnd* parent, int32_t part = 0) override;
  uint16_t GetInstanceCount(const GADList& /*list*/) const override { return 1; }
  uint16_t GetPartCount() const override;
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  // The options page on template 5550 (owned by its window); none, after message 1771, when the template
  // cannot be made.
  CHVEditor* MakeOptionsEditor(platform::win::Hwnd parent) override;
  bool CreateOptionsEditor(CWnd* parent) override;
  // The interactive windows: one for each part with a script of the library, in part order, named after the
  // part; the part of an entry (-1 for none).
  int GetInteractiveEntryCount() const override;
  CStr GetInteractiveEntryName(int entry) const override;
  int GetInteractivePart(int entry) const;
  // The modal dialog of one part (template 5551); true on OK.
  bool EditPart(platform::win::Hwnd parent, int part);
  // The options' pressure range reaches every part.
  void SetReportPressureRange(const SReportPressureRange& range) override;

  // The title of part index (0-4); and the parts the report holds.
  CStr GetPartTitle(int index) const { return ::GetPartTitle(*GetState(), index); }
  static constexpr int GetPartCapacity() { return kUDRPartCount; }

  void SetAllPartPressureRanges(const CPressureRange& range);
  // The data sets the part's script is handed: 0 without a script or data, all with overlays, else 1.
  uint32_t GetPartDataSetCount(const GADList& list, int part) const;
  // Rebuilds the requests from the scripts' keys and computes each requested built-in type over the list.
  void PrepareReportData(const GADList& list);
  const TUDRReportRequests& GetReportRequests() const { return m_requests; }

 private:
  void MakeState();

  TUDRReportRequests m_requests;
};

// Registers the type's factory (row 124 of the report list) and the member descriptions.
void InstallUDRType();
bool RegisterUDRTypeDescriptions();

}  // namespace NGasAds
