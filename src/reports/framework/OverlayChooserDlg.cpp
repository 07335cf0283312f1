/*
 * Edits the caller's vector of chosen paths directly, with a copy taken at the start for Cancel.
 * Add and Remove take the same path: change the list, refill the chosen control, rebuild the
 * folder rows so that files vanish from or return to them, then set the buttons. A selected folder
 * row is an index into m_browsePaths, so FillBrowse rebuilds the rows and the paths together.
 * ChooseOverlayFiles runs all this on a working copy and touches the overlay list only after
 * confirmation.
 */
#include "reports/framework/OverlayChooserDlg.h"

#include <algorithm>

#include "platform/os/FolderListing.h"
#include "reports/framework/OverlayList.h"
#include "reports/framework/SelectedFilesCtrl.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/lists/ListBoxField.h"

using namespace platform::win;

namespace {

constexpr int kMaximumOverlays = 25;

CStr PathInFolder(const CStr& folder, const CStr& name) {
  CFileSpec spec;
  spec.SetFolder(folder);
  spec.SetFileName(name);
  return spec.GetFullPath();
}

}  // namespace

COverlayChooserDlg::COverlayChooserDlg(Hwnd parent, std::vector<CStr>& chosen, const CStr& folder, int maximum)
    : CHVFormDialog(parent, kOverlayChooserTemplateId), m_chosen(chosen), m_started(chosen), m_folder(folder) {
  m_browse = CHVEditorBase::Add(std::make_unique<CHVListBoxField>(kChooserBrowseId));
  m_chosenCtrl = new CSelectedFilesCtrl(this, chosen, maximum);  // owned by this editor
  m_add = AddButtonField(kChooserAddId);
  m_remove = AddButtonField(kChooserRemoveId);
  m_switchField = AddCheckField(&m_switch, kChooserSwitchId);
  m_add->ClickedEvents().Bind(this, kEventClicked, &COverlayChooserDlg::OnAddEvent);
  m_remove->ClickedEvents().Bind(this, kEventClicked, &COverlayChooserDlg::OnRemoveEvent);
  // This comes last because FillBrowse asks the chosen control which files to hide and fills the
  // browse field, so both must exist.
  FillBrowse();
}

bool COverlayChooserDlg::OnInitDialog(const MessageCall& call) {
  const bool answer = CHVFormDialog::OnInitDialog(call);
  m_switchField->Show(false);  // a chooser with a maximum has no switch
  UpdateButtons();
  // OK is enabled whatever the list holds, so an empty choice can be confirmed too.
  if (m_okField) m_okField->Enable(true);
  return answer;
}

void COverlayChooserDlg::OnCancel() {
  // The vector is shared with the caller, so its contents are put back rather than a copy dropped.
  m_chosen = m_started;
  CHVFormDialog::OnCancel();
}

bool COverlayChooserDlg::OnAddEvent(zEvent*) {
  Add();
  return true;
}

bool COverlayChooserDlg::OnRemoveEvent(zEvent*) {
  Remove();
  return true;
}

void COverlayChooserDlg::Add() {
  const std::vector<int> rows = m_browse->GetSelectedItems();
  if (rows.empty()) return;
  // The rows are turned into paths before anything changes, since FillBrowse renumbers them below.
  std::vector<CStr> paths;
  for (int row : rows)
    if (row >= 0 && row < static_cast<int>(m_browsePaths.size()))
      paths.push_back(m_browsePaths[static_cast<size_t>(row)]);
  const std::vector<int> chosenRows = m_chosenCtrl->GetListField()->GetSelectedItems();
  // With chosen rows 2 and 4 selected the files go in before row 2. The bound keeps the position
  // within the list, at its end at the latest.
  const int before = chosenRows.empty() ? 0 : std::min(chosenRows.front(), static_cast<int>(m_chosen.size()));
  const int added = m_chosenCtrl->GetList().Add(paths, before);
  m_chosenCtrl->Fill(added > 0 ? before : -1);
  // Fill was given the first new row, so the loop starts with the second: three files added at row
  // 2 leave rows 3 and 4 to select here.
  for (int i = 1; i < added; ++i) m_chosenCtrl->GetListField()->SelectItemRaw(before + i, true);
  FillBrowse();
  UpdateButtons();
  if (m_okField) m_okField->Enable(true);
}

void COverlayChooserDlg::Remove() {
  const std::vector<int> rows = m_chosenCtrl->GetListField()->GetSelectedItems();
  if (rows.empty()) return;
  m_chosenCtrl->GetList().Remove(rows);
  m_chosenCtrl->Fill(m_chosen.empty() ? -1 : 0);
  // The removed files are no longer hidden, so the folder rows have to be built again to offer
  // them.
  FillBrowse();
  UpdateButtons();
  if (m_okField) m_okField->Enable(true);
}

void COverlayChooserDlg::FillBrowse() {
  std::vector<std::string> names;
  platform::ListFolder(m_folder.ToUtf8(), names);
  std::sort(names.begin(), names.end());
  m_browsePaths.clear();
  m_browse->ClearItems();
  for (const std::string& name : names) {
    const CFileSpec file(PathInFolder(m_folder, CStr::FromUtf8(name)));
    // The extension is compared without regard to case, so "a.smp" is listed as well as "A.SMP".
    if (file.GetExtension().CompareNoCase(CStr(u".SMP")) != 0 || m_chosenCtrl->GetList().HidesFromBrowse(file))
      continue;
    // The size before the push is the index its path is about to get, which ties the item to its
    // entry.
    m_browse->AddItem(file.GetFileName(), static_cast<int32_t>(m_browsePaths.size()), false);
    m_browsePaths.push_back(file.GetFullPath());
  }
}

void COverlayChooserDlg::UpdateButtons() {
  m_add->Enable(m_chosenCtrl->GetList().CanAdd());
  m_remove->Enable(m_chosenCtrl->GetList().CanRemove());
}

bool ChooseOverlayFiles(OverlayList& list, const CStr& folder) {
  std::vector<CStr> working = list.GetChosenNames();
  COverlayChooserDlg dialog(kNoWindow, working, folder, kMaximumOverlays);
  if (!dialog.RunModal()) return false;
  // The defaults come first so that the chosen paths are the last thing written to the list.
  list.SetDefaults();
  list.Assign(working);
  return true;
}
