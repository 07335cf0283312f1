/*
 * Edits a list of imported pore data sets directly: importing and deleting change the list at
 * once, and Refresh then rebuilds the list box and its buttons from it. The installer at the end
 * registers the dialog with the list class and the interactive report, so neither has to know this
 * class.
 */
#include "reports/editors/common/ImportedDataDialog.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "foundation/messages/UserMessage.h"
#include "reports/editors/common/InteractiveReport.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "ui/editors/Editor.h"
#include "ui/fields/ButtonField.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/lists/ListBoxField.h"

namespace {

constexpr uint32_t kChooserTitle = 1613;
constexpr int32_t kSampleFileKind = 1;
constexpr int kOpenMode = 1;

}  // namespace

CImportedDataDialog::CImportedDataDialog(platform::win::Hwnd parent, CImportedPoreDataSetList& list)
    : CHVFormDialog(parent, kTemplateId), m_list(list) {
  m_listField = Add(std::make_unique<CHVListBoxField>(kListId));
  Add(std::make_unique<CHVButtonField>(kImportId, this, &CImportedDataDialog::OnImport));
  Add(std::make_unique<CHVButtonField>(kDeleteId, this, &CImportedDataDialog::OnDelete));
}

bool CImportedDataDialog::AttachFields() {
  const bool attached = CHVFormDialog::AttachFields();
  Refresh();
  return attached;
}

// Items are added in list order, so a position in the box is also the index in the list, which
// OnDelete relies on. Import is disabled once the list holds kMaxDataSets sets, Delete while
// nothing is selected.
void CImportedDataDialog::Refresh() {
  m_listField->ClearItems();
  for (uint32_t i = 0; i < m_list.GetCount(); ++i)
    m_listField->AddItem(m_list.GetAt(i)->GetName(), static_cast<int32_t>(i), false);
  if (m_list.GetCount() > 0) m_listField->SetSelection(0, true);
  m_listField->RestoreSelection();
  EnableFieldById(kImportId, m_list.GetCount() < CImportedPoreDataSetList::kMaxDataSets);
  EnableFieldById(kDeleteId, m_listField->GetSelection() >= 0);
}

void CImportedDataDialog::ImportFile(const CFileSpec& file) {
  std::ifstream in(file.GetFullPath().ToUtf8(), std::ios::binary);
  CStr errors;
  m_list.ImportText(in, file.GetFullPath(), errors);
  // The import collects its errors in one text, shown in a single message after the whole file has
  // been handled.
  if (!errors.IsEmpty()) ShowMessageBox(errors, nullptr, kSeverityNormal);
}

bool CImportedDataDialog::OnImport(zEvent*) {
  CFileSpec start;
  start.SetFolder(GetDirectoryInfoOfKind(kSampleFileKind).GetFolder());
  start.SetFileName(CStr(u"*.TXT"));
  SFileSelectMode mode = GetFileSelectMode(kOpenMode);
  mode.SetTitleId(kChooserTitle);
  mode.SetFilterText(CStr(u"*.TXT"));
  mode.SetOptionFlag(true);
  mode.SetListFlag(false);
  CFileSelector selector(mode, start, nullptr, 0, CStr::CStrFromId(kChooserTitle), nullptr);
  // A cancelled or empty choice imports nothing; the refresh below runs in either case.
  if (selector.RunSelection() && !selector.GetSelectedFile().IsEmpty())
    ImportFile(CFileSpec(selector.GetSelectedFile()));
  Refresh();
  return true;
}

bool CImportedDataDialog::OnDelete(zEvent*) {
  std::vector<int> selected = m_listField->GetSelectedItems();
  // Sorting the reversed range puts the highest index first, so a removal does not shift those
  // still to come. With 1 and 3 selected, 3 goes first; the other way round, removing 1 would move
  // the old item 4 to index 3.
  std::sort(selected.rbegin(), selected.rend());
  for (int index : selected)
    if (index >= 0) m_list.RemoveAt(static_cast<uint32_t>(index));
  Refresh();
  return true;
}

bool RunImportedDataDialog(CImportedPoreDataSetList& list, platform::win::Hwnd parent) {
  CImportedDataDialog dialog(parent, list);
  dialog.AddDataContainer(list);
  return dialog.RunModal();
}

void InstallImportedDataDialog() {
  CImportedPoreDataSetList::SetImportDialogRunner(RunImportedDataDialog);
  // The pore windows' context command runs it under their page.
  CInteractiveReport::SetImportedDataDialog([](CImportedPoreDataSetList& list, CHVEditor* owner) {
    // Without an owner the dialog is run with no parent window.
    return list.RunImportDialog(owner ? owner->GetSafeHwnd() : platform::win::kNoWindow);
  });
}
