// The variables dialogs of the gas-adsorption SPC options (templates 5000 and 5004) and the editor of
// the options (template 1384).
#pragma once

#include <array>
#include <cstdint>

#include "reports/framework/rpo/ROBaseEditor.h"
#include "reports/spc/GasLibSPCVariable.h"
#include "reports/spc/SPCReportOpt.h"
#include "ui/dialogs/MessageFormDlg.h"

class CGasLibSPCOpt;

// One flag per catalogue id in the dialog order (100 to 133, 135, 134, 136 to 157).
using TSPCVariableFlags = std::array<uint16_t, NGasLibSPC::kVariableCount>;

// Check box 1800 + i of the dialogs edits flag i.
inline constexpr int kFirstSPCVariableBox = 1800;
inline constexpr uint32_t kSPCVariablesTemplateId = 5000;
inline constexpr uint32_t kSPCMoreVariablesTemplateId = 5004;

// The further variables: the boxes of its template edit the caller's flags directly; Cancel puts back
// the flags as they were when it opened.
class CGLSPCMoreOptionsEditor : public CMessageFormDlg {
 public:
  CGLSPCMoreOptionsEditor(platform::win::Hwnd parent, TSPCVariableFlags& flags, CStr title);

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  TSPCVariableFlags& m_flags;
  TSPCVariableFlags m_opened;
  CStr m_title;
};

// The variables of a variable list: a box per catalogue id; the user parameters not in use (or all
// three without a default sample) are hidden, the others show their names; button 1899 opens the
// further variables. OK replaces the list's variables by those checked.
class CGLSPCOptionsEditor : public CMessageFormDlg {
 public:
  static constexpr int kMoreButton = 1899;

  CGLSPCOptionsEditor(platform::win::Hwnd parent, CGasLibSPCVarList& list);

  const TSPCVariableFlags& GetFlags() const { return m_flags; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  bool OnMore(zEvent* e);
  void Apply();

  CGasLibSPCVarList& m_list;
  TSPCVariableFlags m_flags{};
  CStr m_title;
};

// The SPC options editor base: the report-options editor with the options' own dialog (1218), the choice
// (1238) and processing (1343) of the sample files and the two flags (1241, 1219), each made only when
// the template has its control; refreshing it refreshes the SPC file list.
class CSPCReportOptEditor : public CROBaseEditor {
 public:
  static constexpr int kEditButton = 1218, kChooseSamples = 1238, kProcessSamples = 1343;
  static constexpr int kRecollect = 1241, kLabelPoints = 1219;
  static constexpr uint32_t kChooseTitle = 2286;

  CSPCReportOptEditor(uint32_t templateId, CSPCReportOpt* options, platform::win::Hwnd parent);

  virtual void Refresh() { RefreshSpcFileList(); }
  void RefreshSpcFileList() { RefreshFields(); }
  // Button 1218: the application's editor runs the options' own dialog.
  virtual bool OnEditButton(zEvent* e) = 0;
  // Button 1238: the sample files chosen in a file selector replace the list.
  bool OnChooseSamples(zEvent* e);
  // The files as the choice gives them; an empty choice changes nothing. Button 1343 follows the list.
  void TakeSampleFiles(const std::vector<CFileSpec>& files);
  // Button 1343: the SPC report of the sample files in its window.
  bool OnProcessSamples(zEvent* e);

 protected:
  CSPCReportOpt* GetSPCOptions() const { return m_spcOptions; }
  // Button 1343 is enabled while the options list sample files.
  void UpdateProcessButton();

 private:
  CSPCReportOpt* m_spcOptions;
  CHVButtonField* m_process = nullptr;
};

class CGasLibSPCOptEditor : public CSPCReportOptEditor {
 public:
  static constexpr int kVariablesButton = 1389;

  CGasLibSPCOptEditor(uint32_t templateId, CGasLibSPCOpt* options, platform::win::Hwnd parent);

  // The chart sets follow the report list again, then the file list is refreshed.
  void Refresh() override;
  // The variables dialog; when confirmed, the fields again and the editor modified.
  bool OnEditButton(zEvent* e) override { return OnVariables(e); }

 private:
  bool OnVariables(zEvent* e);
};
