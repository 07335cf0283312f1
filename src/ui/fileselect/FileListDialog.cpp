/*
 * Runs the file selector's own list dialog: it builds the template and fields for a mode, fills
 * the list and turns user input into calls on the session. The session and selector hold the real
 * choice; the dialog's members are copies bound to its fields, refreshed by ShowName, ShowFolder
 * and FillList after a change. While the dialog writes to its own controls, m_filling makes the
 * change handlers return early. OK first hands over whatever is typed but not taken, then leaves
 * the decision to the session.
 */
#include "ui/fileselect/FileListDialog.h"

#include <cstdlib>

#include "foundation/runtime/DateTime.h"
#include "persistence/files/AttrCacheDb.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/StaticControl.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/StaticField.h"
#include "ui/fileselect/DirSelectEditField.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/FileSelectSession.h"
#include "ui/fileselect/LibraryFile.h"
#include "ui/fileselect/ShellFileDialog.h"
#include "ui/lists/ListCtrlField.h"

using namespace platform::win;

namespace {

constexpr int kNameLabelId = 1092;

bool Has(const SFileSelectMode& mode, int option) { return mode.Option(option); }

}  // namespace

// The template holds the controls of all modes, with positions in dialog units; AttachFields later
// hides those the mode does not use.
DialogTemplate MakeFileListTemplate(const SFileSelectMode& mode) {
  DialogTemplate t;
  t.caption = mode.caption.Text();
  t.rect = DluRect{20, 20, 375, 200};
  uint32_t listStyle = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
  // The list allows several selected rows unless this style is set, so it is added when the mode
  // lacks kMultiple.
  if (!Has(mode, SFileSelectMode::kMultiple)) listStyle |= LVS_SINGLESEL;
  const uint32_t edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  const uint32_t combo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  t.items = {
      {kNameLabelId, kStaticClass, WS_VISIBLE | SS_LEFT, 0, {5, 6, 45, 9}, CStr::CStrFromId(1647).Text()},
      {kListNameId, kEditClass, edit, 0, {55, 4, 150, 12}, {}},
      {kListStatusId, kComboBoxClass, combo, 0, {210, 4, 100, 60}, {}},
      {kListExtraLabelId, kStaticClass, WS_VISIBLE | SS_LEFT, 0, {5, 22, 45, 9}, {}},
      {kListExtraId, kComboBoxClass, combo, 0, {55, 20, 150, 60}, {}},
      {kListSecondLabelId, kStaticClass, WS_VISIBLE | SS_LEFT, 0, {5, 38, 45, 9}, {}},
      {kListSecondId, kEditClass, edit, 0, {55, 36, 150, 12}, {}},
      {kListFolderId, kEditClass, edit, 0, {55, 52, 255, 12}, {}},
      {kListFilesId, kListViewClass, listStyle, 0, {5, 68, 305, 125}, {}},
      {kListOkId, kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {315, 4, 55, 14}, u"OK"},
      {IDCANCEL,
       kButtonClass,
       WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
       0,
       {315, 20, 55, 14},
       CStr::CStrFromId(1649).Text()},
  };
  return t;
}

namespace {

// Adapts an action without arguments to the event server's handler form. The action is copied into
// the binding, but an object it captures by pointer must live as long as the binding.
template <typename F>
void OnEvent(CEventServer& server, void* listener, int code, F action) {
  server.AddBinding(listener, code, 0, 0, [action](zEvent*) {
    action();
    return 0;
  });
}

}  // namespace

// The size of the key picks the field and its sign the direction: 3 sorts by time with the oldest
// first, -3 with the newest first. An unknown key makes all rows equal.
int CompareFileRows(const SFileListEntry& a, const SFileListEntry& b, int key) {
  int result = 0;
  switch (std::abs(key)) {
    case 1: result = a.fileName.Compare(b.fileName); break;
    case 2: result = a.description.Compare(b.description); break;
    case 3: result = a.lastWriteTime < b.lastWriteTime ? -1 : a.lastWriteTime > b.lastWriteTime ? 1 : 0; break;
    case 4: result = a.recordVersion < b.recordVersion ? -1 : a.recordVersion > b.recordVersion ? 1 : 0; break;
    case 5: result = a.attribute0.Compare(b.attribute0); break;
    case 6: result = a.attribute9.Compare(b.attribute9); break;
    default: return 0;
  }
  return key < 0 ? -result : result;
}

CStr FormatRowTime(int64_t time) {
  // A row without a time gets an empty cell instead of a date at the start of the epoch.
  if (time <= 0) return CStr();
  CDateTime when(time);
  return when.FormatLocal();
}

CFileListDialog::CFileListDialog(CFileSelector& selector, CFileSelectSession& session, Hwnd parent)
    : CHVFormDialog(parent, selector.GetMode().templateId), m_selector(selector), m_session(session) {
  const SFileSelectMode& mode = selector.GetMode();
  SetDialogTemplate(MakeFileListTemplate(mode));
  // The texts are filled in before the fields are made, because the fields take pointers to these
  // members and the folder field reads its text in its constructor.
  m_name = selector.GetFileName();
  m_secondText = selector.GetSecondText();
  m_folderText = selector.GetCurrentFolder();
  m_statusValue = selector.GetStatusValue();

  m_okField = Add(std::make_unique<CHVButtonField>(kListOkId));
  // The button field takes its click itself: the dialog gets its OK command after the click's handler.
  m_okField->ClickedEvents().AddBinding(this, kEventClicked, 0, 0, [this](zEvent*) {
    if (Hwnd h = GetEditorWindow(); h != kNoWindow)
      System().PostMessage(h, WM_COMMAND, MakeWParam(kListOkId, BN_CLICKED), 0);
    return 0;
  });
  // Fields the mode lacks are not created; their pointers stay null and later code uses that as
  // the test for the feature.
  if (Has(mode, SFileSelectMode::kNameField)) {
    m_nameField = Add(std::make_unique<CHVTextEditField>(kListNameId, &m_name, 0, 0x10200u, 0, 0));
    OnEvent(m_nameField->ChangedEvents(), this, kEventValueChanged, [this] { OnFileNameChanged(); });
  }
  if (Has(mode, SFileSelectMode::kExtraChoice)) {
    m_extraField = Add(std::make_unique<CHVComboBoxTypedField<int>>(kListExtraId, &m_extraChoice));
    Add(std::make_unique<CHVStaticField>(kListExtraLabelId));
  }
  if (Has(mode, SFileSelectMode::kStatus)) {
    m_statusField = Add(std::make_unique<CHVComboBoxTypedField<int>>(kListStatusId, &m_statusValue));
    // Mask 0 offers the whole status list. Otherwise a status needs a bit in common with the mask:
    // mask 3 keeps 1 and 2 and drops 4.
    uint32_t mask = selector.GetStatusMask();
    for (const SStatusEntry& e : GetStatusList())
      if (mask == 0 || (static_cast<uint32_t>(e.status) & mask) != 0)
        m_statusField->AddItem(e.description, e.status, false);
    OnEvent(m_statusField->SelChangedEvents(), this, kEventSelChanged, [this] { OnStatusChanged(); });
  }
  if (Has(mode, SFileSelectMode::kSecondText)) {
    m_secondField = Add(std::make_unique<CHVTextEditField>(kListSecondId, &m_secondText, 51, 0x10020u, 0, 0));
    Add(std::make_unique<CHVStaticField>(kListSecondLabelId));
  }
  if (Has(mode, SFileSelectMode::kFolderField)) {
    m_folderField = Add(std::make_unique<CHVDirSelectEditField>(kListFolderId, &m_folderText));
    OnEvent(m_folderField->ChangedEvents(), this, kEventValueChanged, [this] { OnFolderFieldChanged(); });
  }
  m_list = Add(std::make_unique<CHVListCtrlField>(
      kListFilesId, Has(mode, SFileSelectMode::kMultiple), [this](LParam a, LParam b, LParam sortParam) {
        // sortParam is the column number counted from 1, negative for descending. With columns
        // keyed 1, 2, 3 and 5, a -4 picks index 3 and compares by key -5. A 0 wraps round to a
        // huge index, which the next test rejects.
        size_t column = static_cast<size_t>(std::abs(static_cast<long>(sortParam))) - 1;
        if (column >= m_columnKeys.size() || static_cast<size_t>(a) >= m_shown.size() ||
            static_cast<size_t>(b) >= m_shown.size())
          return 0;
        int key = m_columnKeys[column];
        return CompareFileRows(*m_shown[static_cast<size_t>(a)], *m_shown[static_cast<size_t>(b)],
                               sortParam < 0 ? -key : key);
      }));
  OnEvent(m_list->SelChangedEvents(), this, kEventSelChanged, [this] { OnListSelectionChanged(); });
  OnEvent(m_list->ClickedEvents(), this, kEventDoubleClicked, [this] { OnListDoubleClick(); });
}

CFileListDialog::~CFileListDialog() = default;

bool CFileListDialog::AttachFields() {
  // The base class attaches the fields first, since the columns and rows below need the list's
  // window.
  bool answer = CHVFormDialog::AttachFields();
  const SFileSelectMode& mode = m_selector.GetMode();
  WindowSystem& s = System();
  Hwnd window = GetEditorWindow();
  if (!mode.actionText.IsEmpty()) m_okField->SetText(mode.actionText);

  m_columnKeys.clear();
  // Inserts a column at the next position and records its sort key there, so m_columnKeys stays
  // parallel to the visible columns even if optional ones are left out.
  auto column = [&](uint32_t heading, int width, int key) {
    m_list->InsertColumnChars(static_cast<int>(m_columnKeys.size()), CStr::CStrFromId(heading), width);
    m_columnKeys.push_back(key);
  };
  column(1636, 13, 1);
  column(1637, 25, 2);
  column(1638, 15, 3);
  if (m_statusField) {
    CFileSelectorInfo* info = m_selector.GetInfo();
    int match = -1, lastZero = -1;
    for (int i = 0; i < m_statusField->GetItemCount(); ++i) {
      int value = m_statusField->GetItemValue(i);
      // The first item equal to the stored status filter is restored as the selection.
      if (info && match < 0 && value == info->GetStatusFilter()) match = i;
      if (value == 0) lastZero = i;
    }
    if (match >= 0) {
      m_statusField->SelectItemRaw(match, true);
      m_statusValue = m_statusField->GetItemValue(match);
    } else {
      m_statusField->SelectItemRaw(lastZero >= 0 ? lastZero : 0, true);
      m_statusValue = 0;
    }
    // The selector gets the status before RefreshFileRows below asks it for the rows.
    m_selector.SetStatusValue(m_statusValue);
    column(1639, 8, 4);
  }
  // The optional columns are added in the order status, A, B; InsertFileRow counts its cells in
  // the same order.
  if (Has(mode, SFileSelectMode::kColumnA)) column(1640, 10, 5);
  if (Has(mode, SFileSelectMode::kColumnB)) column(1641, 25, 6);
  CFileSelectorInfo* info = m_selector.GetInfo();
  m_list->SetSortColumn(info ? info->GetSortColumn() : 0);
  m_list->SetSortAscending(info ? info->GetSortAscending() != 0 : true);

  // Controls of fields this mode does not have take no part.
  const std::pair<int, bool> optional[] = {
      {kListNameId, m_nameField != nullptr},          {kNameLabelId, m_nameField != nullptr},
      {kListStatusId, m_statusField != nullptr},      {kListExtraId, m_extraField != nullptr},
      {kListExtraLabelId, m_extraField != nullptr},   {kListSecondId, m_secondField != nullptr},
      {kListSecondLabelId, m_secondField != nullptr}, {kListFolderId, m_folderField != nullptr},
  };
  for (const auto& [id, present] : optional)
    if (!present) s.ShowWindow(s.GetDlgItem(window, id), SW_HIDE);
  // In modes 3 and 4 the second text is merely hidden. Its field still exists, so CanOk still
  // passes the text on.
  if (m_secondField && (mode.mode == 3 || mode.mode == 4)) {
    s.ShowWindow(s.GetDlgItem(window, kListSecondId), SW_HIDE);
    s.ShowWindow(s.GetDlgItem(window, kListSecondLabelId), SW_HIDE);
  }
  if (!m_extraField) s.ShowWindow(s.GetDlgItem(window, kListNameLabelId), SW_HIDE);

  RefreshFileRows();
  // FillList ignores selection events, so the row it preselected is handed to the session here. A
  // start spec with wildcards is a filter and names no file to take.
  if (!m_selector.GetInitialSpec().HasWildcards()) OnListSelectionChanged();
  if (m_statusField && m_statusField->GetSelection() > 0) OnStatusChanged();
  if (m_nameField) SetCurrentField(m_nameField);
  // The list gets the focus when no field is current, so the keyboard works from the start.
  if (!GetCurrentField()) m_list->SetFocus();
  return answer;
}

void CFileListDialog::RefreshFileRows() {
  m_selector.RefreshFileRows();
  if (m_list && m_list->HasWindow()) FillList();
}

// Returns 0 only if the session refuses the folder. An empty folder counts as done and leaves the
// current one in place.
int CFileListDialog::SetCurrentFolder(const CFileSpec& spec) {
  if (spec.GetFolder().IsEmpty()) return 1;
  if (!m_session.ChangeFolder(spec)) return 0;
  ShowFolder();
  FillList();
  return 1;
}

void CFileListDialog::ShowFolder() {
  // The folder field writes through its pointer to m_folderText, so the member is set directly
  // only while there is no control.
  if (m_folderField && m_folderField->HasWindow()) {
    // The old flag is put back instead of false, so an outer section that is still filling is not
    // ended early.
    bool filling = m_filling;
    m_filling = true;
    m_folderField->SetFolderText(m_selector.GetCurrentFolder());
    m_filling = filling;
  } else {
    m_folderText = m_selector.GetCurrentFolder();
  }
}

void CFileListDialog::ShowName() {
  // Updates the member that the name field is bound to, even when the field or its window does not
  // exist.
  m_name = m_selector.GetFileName();
  if (m_nameField && m_nameField->HasWindow()) {
    bool filling = m_filling;
    m_filling = true;
    m_nameField->SetText(m_name);
    m_filling = filling;
  }
}

std::vector<CStr> CFileListDialog::SelectedNames() const {
  std::vector<CStr> names;
  if (!m_list || !m_list->HasWindow()) return names;
  Hwnd list = m_list->GetSafeHwnd();
  for (int i = listview::GetNextItem(list, -1, listview::LVNI_SELECTED); i >= 0;
       i = listview::GetNextItem(list, i, listview::LVNI_SELECTED)) {
    // The item data is an index into m_shown and moves with its item when the list is sorted,
    // whereas the item's position i does not identify the row.
    size_t row = static_cast<size_t>(listview::GetItemData(list, i));
    if (row < m_shown.size()) names.push_back(m_shown[row]->fileName);
  }
  return names;
}

void CFileListDialog::FillList() {
  if (!m_list || !m_list->HasWindow()) return;
  Hwnd list = m_list->GetSafeHwnd();
  // Deleting and selecting rows raises selection events that would overwrite the session's choice.
  // The flag is cleared outright at the end, so FillList must not be called inside another filling
  // section.
  m_filling = true;
  {
    CRedrawLock lock(list, true);
    listview::DeleteAllItems(list);
    // m_shown holds pointers and no copies, so it has to be fetched again after the selector
    // reloads its rows, as RefreshFileRows does.
    m_shown = m_selector.GetShownRows();
    for (size_t i = 0; i < m_shown.size(); ++i) InsertFileRow(*m_shown[i], i);
    // Sorting comes after the insertions because its comparison reads m_shown and the item data of
    // the rows.
    m_list->ApplySort();
  }
  m_filling = false;
  UpdateOkButton();
}

void CFileListDialog::InsertFileRow(const SFileListEntry& row, size_t index) {
  Hwnd list = m_list->GetSafeHwnd();
  // Appends the row at the end and stores its index in m_shown, which SelectedNames and the sort
  // comparison use to find it again.
  int item = listview::InsertItem(list, listview::GetItemCount(list), row.fileName.Text(), static_cast<LParam>(index));
  listview::SetItemText(list, item, 1, row.description.Text());
  // Keeps the chosen file selected when the list is rebuilt.
  if (row.fileName.IsEqual(m_selector.GetFileName()))
    listview::SetItemState(list, item, listview::LVIS_SELECTED, listview::LVIS_SELECTED);
  listview::SetItemText(list, item, 2, FormatRowTime(row.lastWriteTime).Text());
  // Columns 0 to 2 are fixed. The rest close up: with column A but no status field, attribute0
  // lands in column 3, otherwise in column 4.
  int column = 3;
  const SFileSelectMode& mode = m_selector.GetMode();
  if (m_statusField) listview::SetItemText(list, item, column++, row.text.Text());
  if (Has(mode, SFileSelectMode::kColumnA)) listview::SetItemText(list, item, column++, row.attribute0.Text());
  if (Has(mode, SFileSelectMode::kColumnB)) listview::SetItemText(list, item, column++, row.attribute9.Text());
}

void CFileListDialog::OnFileNameChanged() {
  if (m_filling) return;
  // The folder and pattern are copied before TypeName, because typing a path or a wildcard can
  // change them in the selector; comparing afterwards shows how much must be redrawn.
  CStr folder = m_selector.GetCurrentFolder();
  CStr pattern = m_selector.GetFilterPattern();
  m_session.TypeName(m_name);
  ShowName();
  if (!folder.IsEqual(m_selector.GetCurrentFolder())) {
    // A typed full path: the folder field shows its folder and the list its files.
    ShowFolder();
    FillList();
  } else if (!pattern.IsEqual(m_selector.GetFilterPattern())) {
    FillList();
  } else {
    // A typed name that is not in the list clears the selection, so that no highlighted row
    // contradicts it. The flag keeps this from coming back as a user selection.
    bool listed = false;
    for (const SFileListEntry* row : m_shown) listed = listed || row->fileName.IsEqual(m_name);
    if (!listed && m_list->HasWindow()) {
      m_filling = true;
      m_list->Deselect(-1);
      m_filling = false;
    }
  }
  UpdateOkButton();
}

void CFileListDialog::OnFolderFieldChanged() {
  if (m_filling) return;
  // If the session refuses the folder, the field is set back to the current one.
  if (SetCurrentFolder(LocationSpec(m_folderText)) == 0) ShowFolder();
}

void CFileListDialog::OnListSelectionChanged() {
  if (m_filling) return;
  std::vector<CStr> names = SelectedNames();
  // The session gets the complete selection each time, including an empty one, so it need not
  // track single changes.
  m_session.SelectFiles(names);
  ShowName();
  UpdateOkButton();
}

void CFileListDialog::OnListDoubleClick() {
  // A double click that leaves no row selected does not close the dialog and is handled as a
  // selection change.
  if (!SelectedNames().empty())
    OnOK();
  else
    OnListSelectionChanged();
}

void CFileListDialog::OnStatusChanged() {
  m_selector.SetStatusValue(m_statusValue);
  // The rows are not loaded again; the selector is just asked which of them it shows under the new
  // status.
  FillList();
}

void CFileListDialog::UpdateOkButton() {
  if (!m_okField || !m_okField->HasWindow() || !m_list || !m_list->HasWindow()) return;
  Hwnd list = m_list->GetSafeHwnd();
  const int mode = m_selector.GetMode().mode;
  // OK is enabled by a selected row, by a filled list in take-all mode, or outright in modes 3 and
  // 4.
  bool enable = listview::GetSelectedCount(list) > 0 || (listview::GetItemCount(list) > 0 && m_selector.IsTakeAll()) ||
                mode == 3 || mode == 4;
  if (!enable) {
    // Otherwise the typed name must form a complete path with the current folder. A name without
    // an extension borrows that of the start spec: \"run1\" with \"*.SMP\" is tested as
    // \"run1.SMP\".
    CFileSpec spec;
    spec.SetFolder(PlainFolder(m_selector.GetCurrentFolder()));
    spec.SetFileName(m_selector.GetFileName());
    if (spec.GetExtension().IsEmpty()) spec.SetExtension(m_selector.GetInitialSpec().GetExtension());
    enable = spec.IsCompletePath();
  }
  m_okField->Enable(enable);
}

bool CFileListDialog::CanOk() {
  // The sort order is saved before the checks, so it is kept even if OK is refused.
  if (CFileSelectorInfo* info = m_selector.GetInfo())
    info->SetSort(m_list->GetSortColumn(), m_list->GetSortAscending() ? 1 : 0);
  if (m_folderField && m_folderField->HasError()) return false;
  // A folder or a name typed but not taken yet counts as typed.
  if (m_folderField && m_folderField->HasWindow()) {
    CStr typed = m_folderField->GetText();
    // Both folders go through LocationSpec so that they are compared in the same form.
    if (!LocationSpec(typed).GetFolder().IsEqual(LocationSpec(m_selector.GetCurrentFolder()).GetFolder())) {
      // The typed text is put into the member by hand, as the field may not have committed it yet.
      // The folder comes before the name because the name is taken against the current folder.
      m_folderText = typed;
      if (SetCurrentFolder(LocationSpec(typed)) == 0) {
        ShowFolder();
        return false;
      }
    }
  }
  if (m_nameField && m_nameField->HasWindow()) {
    CStr typed = m_nameField->GetText();
    if (!typed.IsEqual(m_selector.GetFileName())) {
      m_name = typed;
      // Called directly, so the name takes the same path as one committed by the field and may
      // also change the folder or the filter.
      OnFileNameChanged();
    }
  }
  if (m_secondField) {
    // The commit brings the edit's text into m_secondText, which is then handed to the selector;
    // the other order would pass on the old text.
    m_secondField->CommitChange();
    m_selector.SetSecondText(m_secondText);
  }
  // Every check of the choice is the session's.
  CFileSelectSession::EResult result = m_session.PressOk();
  // The session can keep the dialog open after changing the name or the rows, so both are shown
  // afresh.
  if (result == CFileSelectSession::kKeptOpen) {
    ShowName();
    FillList();
    return false;
  }
  if (result != CFileSelectSession::kAccepted) return false;
  // The list is emptied before m_shown, because its item data are indexes into that vector.
  if (m_list->HasWindow()) listview::DeleteAllItems(m_list->GetSafeHwnd());
  m_shown.clear();
  return true;
}

bool CFileListDialog::CanCancel() {
  if (m_list && m_list->HasWindow()) listview::DeleteAllItems(m_list->GetSafeHwnd());
  m_shown.clear();
  // Cancelling undoes changes made to the selector's destination while the dialog was open.
  m_selector.RestoreDestination();
  return true;
}

bool CFileListFace::Run(CFileSelectSession& session) {
  CFileListDialog dialog(m_selector, session, m_parent);
  // Both conditions are needed: the dialog must have ended with OK and the session must have
  // accepted the choice.
  return dialog.RunModal() && session.IsAccepted();
}

void InstallFileSelectFaces() {
  SetFileSelectFaceFactory([](CFileSelector& selector) -> std::unique_ptr<CFileSelectFace> {
    // The selector itself decides which face it gets; the factory makes a new one for each call,
    // owned by the caller.
    if (selector.UsesOwnDialog()) return std::make_unique<CFileListFace>(selector);
    return std::make_unique<CShellDialogFace>(selector);
  });
}
