/*
 * Runs the modal dialogs that edit report destinations through sub-editors. Each constructor
 * registers the destination as a data container, creates a sub-editor on it and completes that
 * with either a switch or a file name. Once the window is initialised, OK is enabled and the
 * sub-editors refresh their controls. The edits go straight into the caller's destination objects,
 * which must therefore outlive the dialog.
 */
#include "reports/framework/destinations/ReportDestDlg.h"

#include "reports/framework/destinations/ReportDestSubEditor.h"
#include "ui/fields/ButtonField.h"
#include "ui/lists/ComboBoxField.h"

using namespace platform::win;

namespace {

// Opens the OK button and re-applies the sub-editors' state once the fields are attached.
void EnableOkAndRefresh(CHVButtonField* ok, std::initializer_list<CSubEditor*> subEditors) {
  // Null entries are allowed because the one-destination form has no second sub-editor.
  if (ok) ok->Enable(true);
  for (CSubEditor* sub : subEditors)
    if (sub) sub->Refresh();
}

}  // namespace

CReportDestDlg::CReportDestDlg(Hwnd parent, CReportDest& report, CReportDest& second)
    : CHVFormDialog(parent, kTwoDestTemplateId), m_edited(report), m_reference(second) {
  // Both destinations are registered before their sub-editors exist, since creating a sub-editor
  // can already fill in an empty folder.
  AddDataContainer(report);
  AddDataContainer(second);
  m_first = AddReportDestSubEditor(report, *this);
  m_first->CompleteWithSwitch();
  m_second = CreateDestSubEditor(second, *this);
  m_second->CompleteWithExportSwitch();
}

// The flag picks the template and the completion together, so the two choices have to change
// together. severalFiles matters only without the switch.
CReportDestDlg::CReportDestDlg(Hwnd parent, CReportDest& dest, bool withSwitch, bool severalFiles)
    : CHVFormDialog(parent, withSwitch ? kDestWithSwitchTemplateId : kDestWithNameTemplateId), m_edited(dest) {
  AddDataContainer(dest);
  m_first = AddReportDestSubEditor(dest, *this);
  if (withSwitch)
    m_first->CompleteWithSwitch();
  else
    m_first->CompleteWithFileName(severalFiles);
}

bool CReportDestDlg::OnInitDialog(const MessageCall& call) {
  const bool answer = CHVFormDialog::OnInitDialog(call);
  EnableOkAndRefresh(m_okField, {m_first, m_second});
  return answer;
}

// Kind and file type are remembered as a pair when either differs from m_reference, which keeps
// its constructor value. The answer is true in both cases, so this step does not hold the dialog
// open.
bool CReportDestDlg::ConfirmOk() {
  if (m_edited.GetKind() != m_reference.GetKind() || m_edited.GetFileType() != m_reference.GetFileType())
    CReportDest::RememberInProfile(m_edited.GetKind(), m_edited.GetFileType());
  return true;
}

CHVComboBoxField* CReportDestDlg::GetChoiceField() const { return m_second ? m_second->GetChoiceField() : nullptr; }

CExportDestDlg::CExportDestDlg(Hwnd parent, CReportDest& dest, bool severalFiles)
    : CHVFormDialog(parent, kExportDestTemplateId) {
  AddDataContainer(dest);
  m_sub = CreateDestSubEditor(dest, *this);
  m_sub->CompleteWithFileName(severalFiles);
}

bool CExportDestDlg::OnInitDialog(const MessageCall& call) {
  const bool answer = CHVFormDialog::OnInitDialog(call);
  EnableOkAndRefresh(m_okField, {m_sub});
  return answer;
}

CHVComboBoxField* CExportDestDlg::GetChoiceField() const { return m_sub->GetChoiceField(); }

// The caller's working object is edited directly. The report branch passes false for the switch
// and so gets the file-name form.
bool EditDestinationInDialog(CReportDest& working, bool exportDialog, bool severalFiles) {
  if (exportDialog) {
    CExportDestDlg dialog(kNoWindow, working, severalFiles);
    return dialog.RunModal();
  }
  CReportDestDlg dialog(kNoWindow, working, false, severalFiles);
  return dialog.RunModal();
}
