/*
 * Maintains a combo's browse entry and bound text, decides by attribute filters whether a file is
 * accepted, and detects changes in the folders behind the list. The constructor records the
 * folders and whether they form a library; HasFolderChanged later compares their write times with
 * the stored ones and updates the store as it goes, so asking uses up the change. Edited text
 * flows from the control into the bound string through OnEditTextChanged.
 */
#include "ui/lists/ComboAddBrowseCtrl.h"

#include <filesystem>
#include <system_error>

#include "persistence/files/FileManager.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace fs = std::filesystem;
using namespace platform::win;

namespace {

// The folder's last-write time in the file system's own resolution; 0 when it cannot be read.
int64_t FolderWriteTime(const CStr& folder) {
  // The error code overload keeps a missing folder from throwing. Its 0 equals the starting time,
  // so a recorded folder that has never been readable does not count as changed.
  std::error_code ec;
  auto time = fs::last_write_time(fs::path(folder.ToUtf8()), ec);
  return ec ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
}

// The folders of a location: every folder of a library, else its one resolved folder.
std::vector<CStr> LocationFolders(const CFileSelectorInfo& info, bool* library) {
  std::vector<CStr> out;
  const CFileSpec& location = info.GetLocation();
  bool isLibrary = IsLibraryFileSpec(location);
  if (library) *library = isLibrary;
  if (isLibrary) {
    std::vector<CFileSpec> folders;
    CollectLibraryFolders(location, folders);
    for (const CFileSpec& f : folders) out.push_back(f.GetFolder());
  } else {
    CStr folder = ResolveLinkedFileSpec(info);
    // An empty resolved folder is left out, so a location that is not a library may give an empty
    // list.
    if (!folder.IsEmpty()) out.push_back(folder);
  }
  return out;
}

}  // namespace

// The bound text and the selector info are kept as plain pointers and must outlive the control;
// both may be null. Without info the fallback directory is used. LocationFolders also fills
// m_library, which picks the branch HasFolderChanged takes.
CComboAddBrowseCtrl::CComboAddBrowseCtrl(int controlId, CStr* boundText, CFileSelectorInfo* info, const CStr& filter)
    : CHVComboBoxField(controlId),
      m_boundText(boundText),
      m_browseCaption(CStr::CStrFromId(2840)),
      m_filter(filter),
      m_info(info),
      m_creator(std::make_shared<CComboBrowseCreate>()) {
  // Every folder starts at time 0, so that the first test reports a change.
  for (const CStr& folder : LocationFolders(info ? *info : GetFallbackDirectoryInfo(), &m_library))
    m_folderTimes[folder.Text()] = 0;
}

bool CComboAddBrowseCtrl::AttachToEditor(CHVEditorBase* editor) {
  bool attached = CHVComboBoxField::AttachToEditor(editor);
  // Read after attaching, because GetSelection answers -1 while there is no window.
  m_previousSelection = GetSelection();
  return attached;
}

CStr CComboAddBrowseCtrl::GetItemText(int index) const {
  CStr text = CHVComboBoxField::GetItemText(index);
  // Both characters must match: "• Report" becomes "Report", while "•Report" stays whole. The
  // length test comes first to guard the read of the second character.
  if (text.GetLength() >= 2 && text.Text()[0] == kBullet && text.Text()[1] == u' ') text = text.Mid(2);
  return text;
}

void CComboAddBrowseCtrl::OnEditTextChanged() {
  if (m_boundText) *m_boundText = GetCurrentEntryText();
}

void CComboAddBrowseCtrl::FillList() { AddBrowseEntry(); }

void CComboAddBrowseCtrl::AddBrowseEntry() {
  if (!m_browseEntry) return;
  AddItem(GetBrowseEntryText(), -1, false);
  if (HasWindow()) m_previousSelection = GetSelection();
}

CStr CComboAddBrowseCtrl::GetBrowseEntryText() const {
  return CStr(std::u16string(1, kBullet) + u" ") + m_browseCaption;
}

bool CComboAddBrowseCtrl::IsBrowseEntryText(const CStr& text) const {
  // Both forms count, since GetItemText strips the bullet that the control's own text has.
  return text.IsEqual(GetBrowseEntryText()) || text.IsEqual(m_browseCaption);
}

CStr CComboAddBrowseCtrl::GetCurrentEntryText() const {
  if (!HasWindow() || !combobox::HasEditPart(GetSafeHwnd())) return CStr();
  return CStr(System().GetWindowText(GetSafeHwnd()));
}

void CComboAddBrowseCtrl::AddAttributeFilter(uint16_t attributeId, const CStr& text, bool mustEqual) {
  // This id empties the filter list; the text and mustEqual are then ignored.
  if (attributeId == kClearFilters) {
    m_filters.clear();
    return;
  }
  m_filters.push_back({mustEqual, text, attributeId});
}

void CComboAddBrowseCtrl::AddAttributeFilterNumber(uint16_t attributeId, int number) {
  AddAttributeFilter(attributeId, CStr::FromUtf8(std::to_string(number)), true);
}

CStr CComboAddBrowseCtrl::ReadAttributeText(const CFileSpec& file, uint16_t attributeId) {
  // When there is a file manager its answer is final, even if empty; the file is read directly
  // only without one.
  if (CFileManager* manager = GetFileManager()) return manager->GetAttributeText(file, attributeId);
  CFAttrGroup group;
  if (!ReadFileAttributeGroup(file, group)) return CStr();
  return group.GetText(attributeId);
}

bool CComboAddBrowseCtrl::MatchesAttributeFilters(const CFileSpec& file) const {
  for (const SAttributeFilter& f : m_filters) {
    CStr text = ReadAttributeText(file, f.attributeId);
    // An empty attribute passes. With the value "5" and mustEqual true, "5" passes and "7" fails;
    // with mustEqual false it is the reverse. One failing filter rejects the file.
    if (!text.IsEmpty() && text.IsEqual(f.value) != f.mustEqual) return false;
  }
  return true;
}

void CComboAddBrowseCtrl::SetChosenText(const CStr& text) {
  if (m_boundText) *m_boundText = text;
}

bool CComboAddBrowseCtrl::HasFolderChanged() {
  bool changed = false;
  if (m_library) {
    // A library is collected anew on each call so that added folders are noticed. A new readable
    // folder reports a change twice: first when entered with 0, then when its real time replaces
    // the 0.
    for (const CStr& folder : LocationFolders(m_info ? *m_info : GetFallbackDirectoryInfo(), nullptr)) {
      auto it = m_folderTimes.find(folder.Text());
      if (it == m_folderTimes.end()) {
        // Entered with time 0: its real time is stored by the next test.
        m_folderTimes[folder.Text()] = 0;
        changed = true;
        continue;
      }
      int64_t time = FolderWriteTime(folder);
      if (time != it->second) {
        it->second = time;
        changed = true;
      }
    }
    return changed;
  }
  // The loop does not stop at the first difference, so one call takes in the changes of every
  // folder and the next reports only later ones.
  for (auto& [folder, stored] : m_folderTimes) {
    int64_t time = FolderWriteTime(CStr(folder));
    if (time != stored) {
      stored = time;
      changed = true;
    }
  }
  return changed;
}
