// The destination dialogs: the report destination dialog (two destinations, or one with its switch or
// with the name of its file) and the export destination dialog. Cancel restores the destinations as
// they were; OK of the report destination dialog remembers a changed kind and file type in the profile.
#pragma once

#include <cstdint>

#include "persistence/subsets/ReportDest.h"
#include "ui/dialogs/FormDialog.h"

class CReportDestSubEditor;
class CExportDestSubEditor;
class CHVComboBoxField;

inline constexpr uint32_t kTwoDestTemplateId = 1253;
inline constexpr uint32_t kDestWithSwitchTemplateId = 1262;
inline constexpr uint32_t kDestWithNameTemplateId = 1264;
inline constexpr uint32_t kExportDestTemplateId = 1266;

class CReportDestDlg : public CHVFormDialog {
 public:
  // The report destination and a second destination, each completed with its switch.
  CReportDestDlg(platform::win::Hwnd parent, CReportDest& report, CReportDest& second);
  // One destination, completed with its switch, or else with the file name in the given mode.
  CReportDestDlg(platform::win::Hwnd parent, CReportDest& dest, bool withSwitch, bool severalFiles);

  bool ConfirmOk() override;
  // The second sub-editor's choice list (two-destination form only), for the caller's first entry.
  CHVComboBoxField* GetChoiceField() const;
  CReportDestSubEditor* GetFirstSubEditor() const { return m_first; }
  CExportDestSubEditor* GetSecondSubEditor() const { return m_second; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  CReportDest& m_edited;
  CReportDest m_reference;
  CReportDestSubEditor* m_first = nullptr;
  CExportDestSubEditor* m_second = nullptr;
};

class CExportDestDlg : public CHVFormDialog {
 public:
  CExportDestDlg(platform::win::Hwnd parent, CReportDest& dest, bool severalFiles);

  CHVComboBoxField* GetChoiceField() const;
  CExportDestSubEditor* GetSubEditor() const { return m_sub; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  CExportDestSubEditor* m_sub = nullptr;
};

// The file selector's destination step: the export dialog, or the report destination dialog with the
// file name; false when cancelled.
bool EditDestinationInDialog(CReportDest& working, bool exportDialog, bool severalFiles);
