// The validation report type (id 122, subset 330): which calculation types of the sample are
// validated, and a page listing whether each chosen type's checks fail, with the details after it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/win/WindowTypes.h"
#include "reports/framework/types/ReportType.h"

class CHVEditor;

class CValidationReportType : public CReportType {
 public:
  static constexpr int kReportTypeId = 122;
  static constexpr uint16_t kSubsetType = 330;
  static constexpr uint8_t kCurrentVersion = 3;
  static constexpr int kFirstId = 100;
  static constexpr int kFlagCount = 22;
  // Index i stands for report-type id 100 + i.
  enum ESel : int32_t { kFirst = 0, kLast = kFlagCount - 1 };
  // The text of an index: string 3400 + i, 3433 outside 0 to 21.
  static CStr SelLabel(int32_t value);
  // The ids the report validates, in the order of the options table.
  static const std::array<int, 16>& ValidatedIds();
  // The row label of a validated id; 0 for another id.
  static uint32_t RowLabelId(int id);

  explicit CValidationReportType(CCoordSubset* owner);
  CValidationReportType(const CFileSpec& path, int hubMode);

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"CValidationReportType"; }
  CStr GetDisplayName() const override;
  int GetReportTypeId() const override { return kReportTypeId; }
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return 5356; }
  uint16_t HasOptionsPage() const override { return 1; }
  uint16_t GetPartCount() const override { return 1; }
  uint16_t GetPlotCount() const override { return 0; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CValidationReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  bool ChecksReportType(int reportTypeId) const override { return IsTypeSelected(reportTypeId); }

  // The flag of one of the validated ids; false for every other id.
  bool IsTypeSelected(int id) const;
  uint16_t GetFlag(int index) const;
  void SetFlag(int index, uint16_t value);
  const std::array<uint16_t, kFlagCount>& GetFlags() const { return m_flags; }
  // The flag the options page binds to its check box; index outside 0 to 21 none.
  uint16_t* FlagData(int index);

  // The options page (template 5356) under the parent; none when the template cannot be made.
  CHVEditor* MakeOptionsEditor(platform::win::Hwnd parent) override;
  bool CreateOptionsEditor(CWnd* parent) override;

 private:
  std::array<uint16_t, kFlagCount> m_flags{};
};

// Installs the validation report type's factory of the default report list.
void InstallValidationReportType();
