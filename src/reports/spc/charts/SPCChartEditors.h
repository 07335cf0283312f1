// The editors of the SPC report types: the variable choice of a chart set, the chart set's options page
// (template 1140), the control-settings dialog of one charted variable (1142) and the tabular report's
// options page (1141).
#pragma once

#include <cstdint>

#include "reports/spc/SPCControlData.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/editors/Editor.h"

class CBaseSPCVarList;
class CHVCheckListBoxField;
class CHVRadioField;
class CSPCGraphSet;
class CSPCTabularReport;

class CSPCGraphSetEditor : public CHVEditor {
 public:
  static constexpr int kRegression = 1242, kControl = 1243, kXVariable = 1272;
  static constexpr int kXMinimum = 1344, kXMaximum = 1345, kXLabel = 1341, kXAuto = 1346;
  static constexpr int kYVariables[3] = {1273, 1274, 1275};
  static constexpr int kYAxes[3][3] = {{1324, 1325, 1326}, {1337, 1338, 1339}, {1347, 1348, 1352}};
  static constexpr int kLimitButtons[3] = {1271, 1285, 1301};
  static constexpr int kFirstXKind = 1332, kLastXKind = 1336;
  static constexpr int kXKindLabel = 1276, kXVariableLabel = 1277;

  CSPCGraphSetEditor(CSPCGraphSet& set, platform::win::Hwnd parent);

  // Enables the fields of the chart kind, then the name refresh.
  void Update();
  // Numbers the options' chart sets again, refreshes the container and titles the window.
  void RefreshName();
  // The control-settings dialog of y variable i (0 to 2); true when confirmed.
  bool EditControlSettings(size_t i);

 private:
  bool OnKindChanged(zEvent* e);
  bool OnVariableChanged(zEvent* e);
  bool OnLimits(zEvent* e);

  CSPCGraphSet& m_set;
  CHVRadioField* m_xKinds = nullptr;
  CHVField* m_xVariable = nullptr;
  CHVField* m_xAuto = nullptr;
  CHVField* m_xMinimum = nullptr;
  CHVField* m_xMaximum = nullptr;
};

// Edits the settings in place; Cancel puts back the settings as they were when it opened.
class CSPCControlDataEdit : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 1142;
  static constexpr uint32_t kTitleId = 2285;

  CSPCControlDataEdit(platform::win::Hwnd parent, CSPCControlData& settings, int number);

  // Runs the dialog; true when confirmed.
  bool Edit();

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  CSPCControlData& m_settings;
  CSPCControlData m_opened;
  int m_number;
};

class CSPCTabularEditor : public CHVEditor {
 public:
  static constexpr int kVariables = 1244, kByDate = 1332, kByName = 1333;

  CSPCTabularEditor(CSPCTabularReport& report, platform::win::Hwnd parent);

 private:
  bool OnVariableChecked(zEvent* e);

  CSPCTabularReport& m_report;
  CHVCheckListBoxField* m_list = nullptr;
};
