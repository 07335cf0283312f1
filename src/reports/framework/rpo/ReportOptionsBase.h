// The persistent report options of a sample or a report-options file: the selected report types, a
// name, the smoothing switch, the overlay files and the options of every report type of its own list.
// Reading and writing the options always reads and writes the whole group.
#pragma once

#include <array>
#include <cstdint>

#include "conditions/RecordBlock.h"
#include "persistence/subsets/CoordSubset.h"
#include "reports/framework/rpo/ReportOptionsFace.h"
#include "reports/framework/run/OverlayList.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/render/viewer/ReportSelectOptions.h"

class CExportOptions;
class CReportDataItemBase;
class CReportLabelValueTable;
class CReportPageData;
class CReportTypeBase;

class CReportOptionsBase : public CCoordSubset, public CReportOptionsFace, public CReportSelectOptions {
 public:
  static constexpr uint16_t kMaxSelected = 30;

  CReportOptionsBase(const CFileSpec& path, int hubMode);
  explicit CReportOptionsBase(CCoordSubset* owner);

  // The own record, then each type's record in list order. A type whose record is missing gets its
  // defaults; one whose record is present but unreadable fails the read.
  bool ReadFromFile(CSubsetFile* file) override;
  bool WriteToFile(CSubsetFile* file) override;
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  virtual CReportListBase* GetReportList() { return &m_reportList; }
  virtual CReportTypeBase* GetSelectedReportAt(int n) const;
  virtual void OnOldLayout() {}
  virtual bool LoadOptionsFromFile(const CFileSpec& file) { return LoadFromFile(file, 2); }
  virtual CStr GetTypeName() const { return CStr::CStrFromId(1894); }
  virtual CStr GetName() const { return m_name; }
  virtual void SetName(const CStr& name) { m_name = name; }

  // The document export: a table of the name, class rows and overlays placed after the item, then
  // one line per type of the list, each selected type followed by its own options. Answers the last
  // item added.
  virtual CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                              CReportDataItemBase* after);
  virtual void AddOptionRows(CReportLabelValueTable& /*table*/) {}

  // The selection asked for by an imported foreign or older instrument record, each type of the list
  // then taking its own settings through its old-options converter (the two texts reach the
  // converters unchanged). Each refuses a record shorter than its fields and then changes nothing.
  bool ImportSelectionFromKvx(const CRecordBlock& record);
  virtual bool ImportSelectionFromExtendedRecord(const CStr& text, const CRecordBlock& record, const CStr& secondText);
  virtual bool ImportSelectionFromBasicRecord(const CStr& text, const CRecordBlock& record, const CStr& secondText);
  // An imported high-pressure isotherm: isotherm, then BET with relative pressures (else the
  // user-defined type's range over the absolute pressures), then Langmuir; the isotherm takes its
  // imported-data settings and the Langmuir type its range up to the import's pressure.
  void ImportSelectionFromHish(bool hasRelativePressures, double importPressure);

  // Selection.
  uint16_t SelectReport(int id) override;
  uint16_t DeselectReport(int id) override;
  void ClearSelection();
  bool IsSelected(int id) const;
  bool IsSelectedAt(int position) const;
  uint16_t CountEnabledSelected() const;
  uint16_t GetSelectedCount() const { return m_selectedCount; }
  const std::array<uint16_t, kMaxSelected>& GetSelectedIds() const { return m_selectedIds; }

  OverlayList* GetOverlayList() { return &m_overlays; }
  const OverlayList& GetOverlays() const { return m_overlays; }
  const CReportListBase& GetTypes() const { return m_reportList; }
  CStr GetOverlayFileName(int index) const { return m_overlays.GetName(index); }
  bool IsSmoothingOn() const { return m_smoothing != 0; }
  void SetSmoothing(uint16_t on) { m_smoothing = on; }
  void FillReportList(const CReportListBase& source, CCoordSubset* owner) { m_reportList.FillFrom(source, owner); }

  // Face of the lower subsystems.
  CReportListFace& GetReportListFace() override { return m_reportList; }
  bool IsReportSelected(int index) const override { return IsSelectedAt(index); }
  int CountSelectedReports() const override { return CountEnabledSelected(); }
  double GetOptionalValue() const override { return 0.0; }
  uint16_t GetOptionalValueOn() const override { return 0; }
  bool EditReportOptions(CWnd* /*parent*/) override { return false; }

  // Face of the report selection dialog.
  int32_t GetReportCount() const override { return m_reportList.GetCount(); }
  CStr GetReportName(int32_t index) const override;
  uint16_t GetReportTypeId(int32_t index) const override;
  bool IsReportFeatureEnabled(int32_t index) const override;
  void SelectReport(uint16_t reportTypeId) override { SelectReport(static_cast<int>(reportTypeId)); }
  void DeselectReport(uint16_t reportTypeId) override { DeselectReport(static_cast<int>(reportTypeId)); }

 protected:
  // The fields from the sub-version to the overlay list; V the container version.
  void ReadBaseBody(CDataArchive& archive, uint8_t version);
  void WriteBaseBody(CDataArchive& archive);
  // Reads and drops the list block of older records.
  static void SkipLegacyListBlock(CDataArchive& archive);
  void DropUnknownSelections();
  // Reads each report type's record, defaults for one the file does not hold; false at the first type whose
  // stored record cannot be read (the later types are not read), that type in failed.
  bool ReadTypes(CSubsetFile* file, CReportTypeBase** failed = nullptr);
  // Reads the types after the options were bound to a file on disk: in an options file of their own, a type
  // that the file holds but cannot give makes the file damaged, named by the type, as the own record does.
  void BindTypes();
  // The name from the record's leading narrow text of at most nameBytes; false when the record is
  // shorter than size.
  bool TakeImportedName(const CRecordBlock& record, size_t nameBytes, size_t size);
  enum class EOldRecordKind { Kvx, Extended, Basic };
  void ConvertTypesFromRecord(EOldRecordKind kind, const CStr& first, const CRecordBlock& record, const CStr& third);
  bool ImportSelectionFromOlderRecord(EOldRecordKind kind, const CStr& text, const CRecordBlock& record,
                                      const CStr& secondText);

  uint16_t m_selectedCount = 0;
  std::array<uint16_t, kMaxSelected> m_selectedIds{};
  CStr m_name;
  uint16_t m_smoothing = 0;
  OverlayList m_overlays;
  CReportListBase m_reportList;
};
