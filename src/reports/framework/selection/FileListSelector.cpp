/*
 * Lets the user build an ordered list of files from the rows of a folder. The selector, its dialog
 * and the chosen-files control all work on one vector that the caller owns, so Add and Remove
 * change that vector first and then refill both lists from it. RunSelection keeps a copy from
 * before the dialog and puts it back on Cancel. ChooseOverlayFiles adds a second layer: it hands
 * over a working copy and passes the result to the overlay list only after confirmation.
 */
#include "reports/framework/selection/FileListSelector.h"

#include <algorithm>
#include <initializer_list>

#include "app/settings/Defaults.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "platform/win/controls/StaticControl.h"
#include "reports/framework/run/OverlayList.h"
#include "reports/framework/selection/ChosenFileList.h"
#include "reports/framework/selection/SelectedFilesCtrl.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/FileSelectSession.h"
#include "ui/lists/ListCtrlField.h"

using namespace platform::win;

namespace {

constexpr int kMaximumOverlays = 25;
constexpr int kChosenHeadingId = 1459;
constexpr uint16_t kSampleDefaultType = 300;

// The list dialog's template with the chosen-files pane to the right of OK and Cancel: the heading,
// the chosen list, Add and Remove beside the folder's rows, and the switch above them.
DialogTemplate MakeChooserTemplate(const SFileSelectMode& mode) {
  DialogTemplate t = MakeFileListTemplate(mode);
  // Makes room for the pane added below, whose right-hand column runs from x = 378 to 528.
  t.rect.cx += 160;
  const uint32_t button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  // LBS_EXTENDEDSEL allows several selected rows, which Add and Remove rely on.
  // LBS_WANTKEYBOARDINPUT passes key presses to the owner, and LBS_HASSTRINGS makes the
  // owner-drawn list keep its row texts.
  const uint32_t chosen = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                          LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT | LBS_EXTENDEDSEL;
  t.items.push_back({kChooserAddId, kButtonClass, button, 0, {315, 100, 55, 14}, u"&Add >>"});
  t.items.push_back({kChooserRemoveId, kButtonClass, button, 0, {315, 118, 55, 14}, u"<< &Remove"});
  t.items.push_back({kChooserSwitchId,
                     kButtonClass,
                     WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                     0,
                     {378, 40, 150, 10},
                     u"All &files"});
  t.items.push_back({kChosenHeadingId, kStaticClass, WS_VISIBLE | SS_LEFT, 0, {378, 56, 150, 9}, mode.caption.Text()});
  t.items.push_back({kSelectedFilesId, kListBoxClass, chosen, 0, {378, 68, 150, 125}, {}});
  return t;
}

// Both adding a file and hiding its folder row build the path here, so a file just added compares
// equal to its row.
CStr PathInFolder(const CStr& folder, const CStr& name) {
  CFileSpec spec;
  spec.SetFolder(folder);
  spec.SetFileName(name);
  return spec.GetFullPath();
}

}  // namespace

// ---- selector ----

CFileListSelector::CFileListSelector(const SFileSelectMode& mode, std::vector<CStr>& chosen, int16_t* switchFlag,
                                     uint32_t selectorFlags, const CFileSpec& startPath, CFileSelectorInfo* info,
                                     int maximum, CWnd* parent)
    : CFileSelector(mode, startPath, info, selectorFlags, CStr(), parent),
      m_chosen(chosen),
      m_switchFlag(switchFlag),
      m_maximum(maximum) {}

bool CFileListSelector::IsRowShown(const SFileListEntry& row) const {
  if (!CFileSelector::IsRowShown(row)) return false;
  // The temporary list only wraps the shared vector, so the answer follows the choice as it is
  // now. A row already shown is not withdrawn by itself, which is why Add and Remove call
  // FillList.
  return !CChosenFileList(m_chosen, m_maximum)
              .HidesFromBrowse(CFileSpec(PathInFolder(GetCurrentFolder(), row.fileName)));
}

bool CFileListSelector::RunSelection() {
  // The dialog edits the caller's vector and flag directly, so Cancel needs their values from
  // before it was built. Restoring assigns into the same vector object, and references to it stay
  // valid.
  const std::vector<CStr> started = m_chosen;
  const int16_t startedSwitch = m_switchFlag ? *m_switchFlag : 0;
  CFileSelectSession session(*this);
  CFileListSelectorDlg dialog(*this, session, kNoWindow);
  const bool confirmed = dialog.RunModal();
  if (!confirmed) {
    m_chosen = started;
    if (m_switchFlag) *m_switchFlag = startedSwitch;
  }
  SetCancelled(!confirmed);
  return confirmed;
}

// ---- dialog ----

CFileListSelectorDlg::CFileListSelectorDlg(CFileListSelector& selector, CFileSelectSession& session, Hwnd parent)
    : CFileListDialog(selector, session, parent), m_selector(selector) {
  SetDialogTemplate(MakeChooserTemplate(selector.GetMode()));
  m_chosenCtrl = new CSelectedFilesCtrl(this, selector.GetChosen(), selector.GetMaximum());  // owned by this editor
  m_add = AddButtonField(kChooserAddId);
  m_remove = AddButtonField(kChooserRemoveId);
  // The check field needs storage even when the caller gives no flag; the dialog's own member then
  // serves and its value ends with the dialog.
  m_switchField = AddCheckField(selector.GetSwitchFlag() ? selector.GetSwitchFlag() : &m_ownSwitch, kChooserSwitchId);
  m_add->ClickedEvents().Bind(this, kEventClicked, &CFileListSelectorDlg::OnAddEvent);
  m_remove->ClickedEvents().Bind(this, kEventClicked, &CFileListSelectorDlg::OnRemoveEvent);
  m_switchField->ClickedEvents().Bind(this, kEventClicked, &CFileListSelectorDlg::OnSwitchEvent);
}

bool CFileListSelectorDlg::AttachFields() {
  // The base class attaches the fields first, since the calls after it show, enable and read them.
  // A maximum of 0 or more hides the switch, and UpdateButtons then disregards its state.
  const bool answer = CFileListDialog::AttachFields();
  if (m_selector.GetMaximum() >= 0) m_switchField->Show(false);
  UpdateButtons();
  EnableOk();
  return answer;
}

bool CFileListSelectorDlg::CanOk() {
  // The choice is the chosen list: no row of the folder needs to be selected.
  if (CFileSelectorInfo* info = m_selector.GetInfo()) {
    // Only the folder is set, so no file name goes into what is remembered.
    CFileSpec folder;
    folder.SetFolder(m_selector.GetCurrentFolder());
    info->Remember(folder);
  }
  return true;
}

// A double click adds the selected rows and leaves the dialog open for further picks.
void CFileListSelectorDlg::OnListDoubleClick() { Add(); }

// Deliberately does nothing: OK does not depend on the selection in the folder's rows, and a call
// from the base class must not undo what EnableOk has set.
void CFileListSelectorDlg::UpdateOkButton() {}

void CFileListSelectorDlg::EnableOk() {
  if (m_okField && m_okField->HasWindow()) m_okField->Enable(true);
}

bool CFileListSelectorDlg::OnAddEvent(zEvent*) {
  Add();
  return true;
}

bool CFileListSelectorDlg::OnRemoveEvent(zEvent*) {
  Remove();
  return true;
}

bool CFileListSelectorDlg::OnSwitchEvent(zEvent*) {
  UpdateButtons();
  EnableOk();
  return true;
}

void CFileListSelectorDlg::Add() {
  // Read before the refill below, which rebuilds the rows that these names come from.
  const std::vector<CStr> names = SelectedNames();
  if (names.empty()) return;
  CHVListBoxField* chosenField = m_chosenCtrl->GetListField();
  {
    // The inner block ends both redraw locks before the buttons are updated.
    CRedrawLock browseLock(GetFileList()->GetSafeHwnd(), true);
    CRedrawLock chosenLock(chosenField->GetSafeHwnd(), true);
    std::vector<CStr> paths;
    // Without the list flag no path is collected; the list then inserts nothing and Fill(-1)
    // leaves no chosen row selected.
    if (m_selector.GetMode().GetListFlag())
      for (const CStr& name : names) paths.push_back(PathInFolder(m_selector.GetCurrentFolder(), name));
    const std::vector<int> chosenRows = chosenField->GetSelectedItems();
    // The position comes from the first selected chosen row. With rows 2 and 4 selected and three
    // new paths, they go in as rows 2, 3 and 4, and the old row 2 becomes row 5.
    const int before =
        chosenRows.empty() ? 0 : std::min(chosenRows.front(), static_cast<int>(m_selector.GetChosen().size()));
    const int added = m_chosenCtrl->GetList().Add(paths, before);
    m_chosenCtrl->Fill(added > 0 ? before : -1);
    // Fill has selected the first new row already, so the loop starts at 1. In the example above
    // it adds rows 3 and 4, and the whole new group ends up selected.
    for (int i = 1; i < added; ++i) chosenField->SelectItemRaw(before + i, true);
    FillList();
  }
  UpdateButtons();
  EnableOk();
}

void CFileListSelectorDlg::Remove() {
  CHVListBoxField* chosenField = m_chosenCtrl->GetListField();
  const std::vector<int> rows = chosenField->GetSelectedItems();
  if (rows.empty()) return;
  {
    CRedrawLock browseLock(GetFileList()->GetSafeHwnd(), true);
    CRedrawLock chosenLock(chosenField->GetSafeHwnd(), true);
    // Works on the vector that the selector also holds, so FillList below can bring the removed
    // files back into the folder's rows.
    m_chosenCtrl->GetList().Remove(rows);
    // The old row numbers no longer fit after the removal, so the first row is selected, or none
    // (-1) when the list has become empty.
    m_chosenCtrl->Fill(m_selector.GetChosen().empty() ? -1 : 0);
    FillList();
  }
  UpdateButtons();
  EnableOk();
}

void CFileListSelectorDlg::UpdateButtons() {
  // Without a maximum a checked switch takes the lists and both buttons out of play.
  const bool switched = m_selector.GetMaximum() < 0 && m_switchField->IsChecked();
  // With 25 of 25 chosen, Add is disabled and Remove stays enabled; with an empty list under that
  // maximum it is the other way round.
  m_add->Enable(!switched && m_chosenCtrl->GetList().CanAdd());
  m_remove->Enable(!switched && m_chosenCtrl->GetList().CanRemove());
  // The list fields only stop taking input; their windows are disabled too.
  for (CHVWindowField* list : std::initializer_list<CHVWindowField*>{m_chosenCtrl->GetListField(), GetFileList()}) {
    list->Enable(!switched);
    if (list->HasWindow()) System().EnableWindow(list->GetSafeHwnd(), !switched);
  }
}

// ---- overlays ----

bool ChooseOverlayFiles(OverlayList& list) {
  // A copy, so that the overlay list keeps its names unless the dialog is confirmed.
  std::vector<CStr> working = list.GetChosenNames();
  SFileSelectMode mode = GetFileSelectMode(11);
  mode.caption = list.GetLabel();
  mode.actionText.Empty();
  if (const CDefaults* defaults = GetDefaults())
    mode.SetFilterText(defaults->GetDefaultFileForType(kSampleDefaultType));
  mode.SetOptionFlag(false);
  // The same record gives the start folder here and receives the current folder in CanOk.
  CFileSelectorInfo& info = GetDirectoryInfoOfKind(1);
  CFileSpec start;
  start.SetFolder(info.GetFolder());
  start.SetFileName(u"*.SMP");
  int16_t switchFlag = 0;
  CFileListSelector selector(mode, working, &switchFlag, static_cast<uint32_t>(list.GetSelectorFlags()), start, &info,
                             kMaximumOverlays);
  for (const CStr& file : list.GetInitialFiles()) selector.AddInitialFile(file);
  for (int32_t kind : OverlayColumnKinds(list.GetColumnMode())) selector.AddAttributeColumnsOfKind(kind);
  if (!selector.RunSelection()) return false;
  // Must come before Assign, so that setting the defaults cannot replace the paths just chosen.
  list.SetDefaults();
  list.Assign(working);
  return true;
}
