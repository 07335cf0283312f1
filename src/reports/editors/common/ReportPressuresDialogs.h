// The report pressures dialogs of the report types: the pressure range with the data set's collected
// points and this report's use-this-point column (template 5175), and the BET variant that adds the
// report pressure list, its use flag and the preset pressures (template 5173). They are installed as the
// report types' report-pressures hook.
#pragma once

#include <cstdint>
#include <memory>

#include "conditions/editors/tables/PTable.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/text/Str.h"
#include "ui/dialogs/MessageFormDlg.h"

class CPressureRange;
class GAD;
struct SReportPressuresRequest;

inline constexpr int kPointsGridId = 12920;
inline constexpr int kClearFlagsButton = 11432, kSetFlagsButton = 11433;
inline constexpr int kUseListCheck = 11434, kPresetButton = 11553;
inline constexpr uint32_t kPresetTemplateId = 5174;

// The collected points of the dialog's data set with the report's check column.
class CReportPressuresSubEdit : public CPTable {
 public:
  CReportPressuresSubEdit(CPressureTable& table, CHVEditorBase* owner, int reportTypeId, bool highPressure);

  int GetReportTypeId() const { return m_reportTypeId; }
  bool OnClearAll(zEvent*);
  bool OnSetAll(zEvent*);

 private:
  int m_reportTypeId;
};

// The report pressure list (kind 4 absolute, 5 relative) with its four buttons and the presets.
class CReportInterpTableSubEditor : public CPTable {
 public:
  CReportInterpTableSubEditor(CPressureTable& table, CHVEditorBase* owner, int kind);

  // Grid, buttons and (relative lists only) the preset button follow; the preset button shows only for
  // a relative list.
  void EnableList(bool on);
  bool OnPresets(zEvent*);

 private:
  CPressureTable& m_list;
};

class CReportPressuresDialog : public CMessageFormDlg {
 public:
  // The data set (none outside a sample) gives the points; its flags change only on OK.
  CReportPressuresDialog(platform::win::Hwnd parent, uint32_t templateId, GAD* dataSet, int reportTypeId,
                         const CStr& name, CPressureRange& range);
  ~CReportPressuresDialog() override;

  bool AttachFields() override;
  CReportPressuresSubEdit* GetPointsGrid() const { return m_points.get() ? m_pointsGrid : nullptr; }
  CPressureTable* GetPointTable() const { return m_points.get(); }

 protected:
  bool ConfirmOk() override;

 private:
  CPressureRange& m_range;
  GAD* m_dataSet;
  std::unique_ptr<CPressureTable> m_points;
  CReportPressuresSubEdit* m_pointsGrid = nullptr;
};

class CReportPressuresDialogBET : public CReportPressuresDialog {
 public:
  CReportPressuresDialogBET(platform::win::Hwnd parent, GAD* dataSet, int reportTypeId, const CStr& name,
                            CPressureRange& range, CPressureTable& list, uint16_t* useList);

  bool AttachFields() override;
  CReportInterpTableSubEditor* GetListGrid() const { return m_listGrid; }

 private:
  bool OnUseList(zEvent*);

  CPressureTable& m_list;
  uint16_t* m_useList;
  uint16_t m_ownFlag = 0;
  CReportInterpTableSubEditor* m_listGrid = nullptr;
};

// Merges the preset set of the choice (1 to 4; 0 none) into the list's leading rising run.
void AddPresetPressures(CPressureTable& list, int choice);
// Runs the dialog of the request modally: 0 when confirmed, 1 when dismissed.
uint16_t RunReportPressuresDialogs(const SReportPressuresRequest& request);
// Installs RunReportPressuresDialogs as the report types' report-pressures hook.
void InstallReportPressuresDialogs();
