// The common base of the report types that run over the data sets of a sample: instance count,
// initialisation, part names and pages, the report's pressure range and the point flags stored at the
// end of its record.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reports/framework/options/PressureRange.h"
#include "reports/framework/types/ReportTypeBase.h"
#include "sample/PointRangeReport.h"

class CDataArchive;
class CGasAdsSample;
class CHVEditorBase;
class CGasCollPressTable;
class COldReportConverter;
class CReportDataItemBase;
class CReportGraphData;
class CReportLabelValueTable;
class CReportPageData;
class CTableColumnInfo;
class CPressureTable;
class GAD;
struct SInteractiveEditorArgs;
struct SReportCurve;
struct SUnitAwareText;
class GADList;

class CReportType : public CReportTypeBase, public CPointRangeReport {
 public:
  CReportType(const CFileSpec& path, int hubMode, int32_t optionKey);
  CReportType(CCoordSubset* owner, int32_t optionKey);

  // Fills the page with the part; after is the item below which the first new item goes (none: free).
  virtual CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                        CReportDataItemBase* after);
  virtual uint16_t GetInstanceCount(const GADList& list) const;
  virtual bool IsPerDataSet() const { return false; }
  virtual void GetPartName(CStr& name, int partIndex) const;
  virtual void SetInteractivePerDataSet(bool on) { m_perDataSetInteractive = on ? 1 : 0; }
  virtual void SetInteractiveExtras(bool on) { m_interactiveExtras = on ? 1 : 0; }
  virtual CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList& list,
                                                  CReportDataItemBase* after);
  virtual bool IsPointSelectable() const { return false; }
  virtual bool FailsValidation(const GADList& /*list*/) const { return false; }
  virtual void MarkOldOptions(bool /*old*/) {}
  virtual void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const;
  // Options of a sample made from an imported isotherm; relative says whether it has relative pressures.
  virtual void SetDefaultsForImportedData(bool /*relative*/) {}
  // The imported high-pressure isotherm's pressure bounds a type's absolute range from 0.
  virtual void SetImportPressureRange(double /*pressure*/) {}
  // The sample's adsorptive became the gas of that name: a type that keeps parameters per gas adds
  // the gas and makes it current.
  virtual void TakeAdsorptiveGasName(const CStr& /*gasName*/) {}
  // The settings that depend on the sample's gas are cleared when its adsorptive changes.
  virtual void ClearGasDependentSettings() {}
  // An old report list selected its types: the summary takes the rows of those that include them.
  virtual void ApplyLegacySelection() {}
  // The editor faces installed for the type's id (ReportTypeFaces.h): no page, false without them.
  CHVEditor* MakeOptionsEditor(platform::win::Hwnd parent) override;
  bool EditOptionsModal(CWnd* parent, int32_t argument = 0) override;
  virtual bool CreateInteractiveEditor(const SInteractiveEditorArgs& args);
  // The interactive windows the type offers (their entry index goes to CreateInteractiveEditor) and the
  // name of each; an empty name leaves the window named after the type.
  virtual int GetInteractiveEntryCount() const { return 1; }
  virtual CStr GetInteractiveEntryName(int /*entry*/) const { return CStr(); }
  // Validates the data sets and runs the calculation; false with the reasons in the error list.
  virtual bool DoInitReport(const GADList& list, uint16_t instanceCount) = 0;

  // A volume needs the data set's density conversion factor: while that is not above 0, the volume's row
  // (label) tells so in place of a value; true when it did.
  static bool AddMissingDensityFactorRow(CReportLabelValueTable& table, uint32_t label, double densityFactor);
  static bool AddMissingDensityFactorRow(CReportLabelValueTable& table, const CStr& label, double densityFactor);
  static CStr MissingDensityFactorText();

  // "<name> not generated." below after when the type cannot initialise over the list.
  CReportDataItemBase* AddNotGeneratedNote(const GADList& list, CReportPageData& page, CReportDataItemBase* after);
  // Text 8054 below after when the validation report checks this type and one of its checks fails.
  CReportDataItemBase* AddValidationWarning(const GADList& list, CReportPageData& page, CReportDataItemBase* after);
  // Data set 0's report options hold this type, and select it and a validation report that checks it.
  bool IsValidated(const GADList& list) const;
  // The validation report type answers which report-type ids it checks; the others check none.
  virtual bool ChecksReportType(int /*reportTypeId*/) const { return false; }

  // A curve of series i on the axes with new empty columns, coloured and marked by i (interactive
  // reports: by the twin mode and altIndex); zeroLine adds the line y = 0, a twin mode other than 0 a
  // twin curve on the same axes.
  SReportCurve* AddCurve(CReportGraphData& graph, const SUnitAwareText& name, int xAxis, int yAxis, int i, int twinMode,
                         bool zeroLine, int altIndex) const;

  // The record with the point flags of the own sample after it (every read and write).
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) override;
  void SerializeRecord(CDataArchive& archive);

  // A data set of the sample whose report options hold the type (the sample's points then list the type);
  // none outside a sample.
  std::unique_ptr<GAD> MakeOwnDataSet() const;
  // The sample whose report options hold the type.
  CGasAdsSample* GetOwnSample() const;
  // The exclusion flags of a report-type id over every collected point.
  static std::vector<uint16_t> GetPointExclusions(const CGasCollPressTable& table, int id);
  static void SetPointExclusions(CGasCollPressTable& table, int id, const std::vector<uint16_t>& flags);

  // The report-pressures dialog over the range (and with a second range over both and the value); when
  // it is confirmed the own data set's exclusions go back into the sample and the editor is modified,
  // when dismissed the value is restored. False when the editor has no window or the dialog was dismissed.
  bool EditReportPressures(CHVEditorBase& editor, CPressureRange& range, CPressureRange* secondRange = nullptr,
                           double* secondValue = nullptr);
  bool EditReportPressures(CHVEditorBase& editor) { return EditReportPressures(editor, m_pressureRange); }
  // The dialog with the report pressure list and its use flag (template 5173) over the type's own range;
  // a dismissed dialog puts the flag back. Without a list, the plain dialog.
  bool EditReportPressures(CHVEditorBase& editor, CPressureTable* list, uint16_t* useList);

  CPressureRange& GetPressureRange() { return m_pressureRange; }
  const CPressureRange& GetPressureRange() const { return m_pressureRange; }
  void SetPressureRange(const CPressureRange& range) { m_pressureRange.CopyFrom(range); }
  bool IsInteractivePerDataSet() const { return m_perDataSetInteractive != 0; }
  bool HasInteractiveExtras() const { return m_interactiveExtras != 0; }
  double GetReportValue(int index) const { return m_reportValues[index & 1]; }

  // Faces of the lower subsystems.
  bool HasPressureRange() const override { return true; }
  SReportPressureRange GetReportPressureRange() const override { return m_pressureRange.ToValue(); }
  void SetReportPressureRange(const SReportPressureRange& range) override;
  void SetReportValue(int index, double value) override { m_reportValues[index & 1] = value; }
  bool IsRelative() const override { return m_pressureRange.IsRelative(); }
  void SetRange(double lower, double upper, bool relative) override;

 private:
  void InstallSerializer();

  CPressureRange m_pressureRange;
  uint8_t m_perDataSetInteractive = 1;
  uint8_t m_interactiveExtras = 1;
  double m_reportValues[2] = {0.0, 0.0};
};

// A column's number description: kind 0 the default unit list with option n, 1 n decimals in style 1,
// 2 n decimals in style 2 with the bounds and the alternate decimals; other kinds change nothing.
struct SColumnVariant {
  int kind = 0;
  int32_t n = 0;
  double upperBound = 0.0;
  double lowerBound = 0.0;
  int32_t alternateDecimals = 0;
};
void AddTableColumnVariant(CTableColumnInfo& column, const SColumnVariant& variant);
