// Saving a container: its checks, the question before a file of another program family is written
// as a new file, the secured-mode log of report-parameter changes, and what follows a save.
#include <ctime>
#include <utility>

#include "app/MainFrameBase.h"
#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/CoordSubset.h"
#include "reports/framework/types/UDRParameterBuilder.h"
#include "sample/SampleBase.h"
#include "security/UserSecurity.h"
#include "ui/container/Container.h"
#include "ui/container/ReportParameterChanges.h"
#include "ui/container/SaveAsMessageBox.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/ButtonField.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

namespace {

constexpr uint16_t kSvtFolderKind = 3;
constexpr uint16_t kSampleFolderKind = 1;

// The comparison ignores case, so "run.smp" and "RUN.SMP" are the same kind.
bool HasExtension(const CFileSpec& path, const char16_t* extension) {
  return path.GetExtension().CompareNoCase(CStr(extension)) == 0;
}

bool IsServiceTestFile(const CFileSpec& path) { return HasExtension(path, u".SVT") || HasExtension(path, u".SVT-Q41"); }

CStr FamilyNameOf(uint16_t type) {
  CFileManager* manager = GetFileManager();
  return manager ? manager->GetFamilyName(type) : CStr();
}

}  // namespace

// True only for a container that is not a child, whose file exists outside the default file and
// whose attribute 0 names another family than the subset's type. An empty attribute 0 raises no
// question. Without a file manager FamilyNameOf gives an empty text, so a non-empty attribute then
// counts as different.
bool CContainer::NeedsSaveAs() const {
  if (!m_subset || m_mode == kModeChild) return false;
  const CFileSpec file = m_subset->GetFileName();
  if (!file.FileExists() || m_subset->IsInDefaultFile()) return false;
  const CSubsetFile* f = m_subset->GetSubsetFile();
  if (!f) return false;
  const CStr writer = f->GetAttribute(0);
  return !writer.IsEmpty() && writer != FamilyNameOf(m_subset->GetSubsetType());
}

void CContainer::RememberFolder(const CFileSpec& path) {
  int32_t number = 0;
  if (IsServiceTestFile(path))
    number = kSvtFolderKind;
  else if (HasExtension(path, u".SMP"))
    number = kSampleFolderKind;
  // 0 stands for "no kind matched": the folder of a file with another extension is not remembered.
  if (number == 0) return;
  CFileSpec folder;
  folder.SetFolder(path.GetFolder());
  GetDirectoryInfo(number).Remember(folder);
}

// Secured mode: the user must be allowed to edit the type, and the report-parameter changes since the
// last recording go to the sample's log before the file is written.
bool CContainer::CheckWriteRights(const CFileSpec& path) {
  if (!IsSecuredMode() || !m_subset) return true;
  if (!CanEditSubsetType(m_subset->GetSubsetType())) {
    ShowMessageBox(FormatId(3662, path.GetFullPath(), FormatCurrentUserText()), nullptr, kSeverityNormal);
    return false;
  }
  if (!m_reportParameters) return true;
  auto* sample = dynamic_cast<CSampleBase*>(m_subset);
  if (!sample) return true;
  UDRParameterNode now = MakeUDRParameterNode(*sample);
  CStr changes = DescribeReportParameterChanges(*m_reportParameters, now);
  // Each difference line ends with a line break; the last one is cut off before the text goes into
  // the entry.
  changes.TrimRight();
  if (changes.IsEmpty()) return true;
  const CStr entry = FormatId(3669, FormatCurrentUserText()) + CStr(u"\r\n") + changes;
  // The remembered parameters are replaced only after the log has taken the entry. If it refuses,
  // the old ones stay, the save stops, and the next attempt finds the same differences again.
  if (!sample->AddLogEntry(static_cast<int64_t>(std::time(nullptr)), entry)) {
    ShowMessageBox(FormatId(3663, path.GetFullPath(), FormatCurrentUserText()), nullptr, kSeverityNormal);
    return false;
  }
  *m_reportParameters = std::move(now);
  return true;
}

// Tries the cases in a fixed order: nothing modified, editor errors, child, file of another
// family, untitled, plain write. A refusal or failure returns 0 and leaves the modified flag set.
// The flag argument is passed on to SaveContainerAs and, in the other-family case, also decides
// whether FinishSave runs.
int16_t CContainer::Save(int flag) {
  win::WindowSystem& s = win::System();
  const Hwnd frame = GetSafeHwnd();
  if (!IsModified()) {
    if (m_mode == kModeChild) s.PostMessage(frame, win::WM_CLOSE);
    return 1;
  }
  if (HasEditorError()) {
    BringUp();
    ShowMessageBoxId(1711, nullptr, kSeverityNormal);
    return 0;
  }
  if (m_mode == kModeChild) {
    // A child whose parent is gone has nothing to save into: its edits stay.
    if (!m_parent) return 0;
    // A child writes no file: it hands its change to the parent by marking it modified, and the
    // parent's own save writes it. WM_CLOSE is posted, not sent, so FinishSave still runs before
    // the close is handled.
    m_parent->SetModified(true);
    SetModified(false);
    s.PostMessage(frame, win::WM_CLOSE);
    return FinishSave();
  }
  if (!m_subset) return 0;
  CMainFrameBase* main = CMainFrameBase::GetMainFrame();
  // Taken before any save under a new name, so the rights check and its messages name the present
  // file, not the one chosen later.
  const CFileSpec path = m_subset->GetFileName();

  if (NeedsSaveAs()) {
    BringUp();
    // The subset file needs no null check here, because NeedsSaveAs returns true only when there
    // is one.
    const CStr writer = m_subset->GetSubsetFile()->GetAttribute(0);
    CSaveAsMessageBox box(frame, FormatId(2391, writer), CStr(s.GetWindowText(frame)));
    if (!box.RunModal()) return 0;
    if (!CheckWriteRights(path)) return 0;
    if (!main || !main->SaveContainerAs(*this, flag)) return 0;
    SetModified(false);
    // With flag 0 the observers are told, but the focus stays where it is and m_closeAfterSave is
    // not acted on.
    if (flag) return FinishSave();
    Notify(&CObserver::OnContainerSaved);
    return 1;
  }

  // SaveContainerAs gets 1 here whatever flag was passed in. m_untitled is cleared only after it
  // succeeds, so a cancelled choice leaves the container untitled and the next save asks again.
  if (m_untitled) {
    if (!CheckWriteRights(path)) return 0;
    if (!main || !main->SaveContainerAs(*this, 1)) return 0;
    m_untitled = 0;
    SetModified(false);
    if (m_saveButton) m_saveButton->SetText(CStr::CStrFromId(1717));
    MakeReportButton();
    UpdateCaption(CStr());
    ShowLaidOut(false);
    return FinishSave();
  }

  if (!path.FolderExists()) {
    ShowMessageBox(FormatId(2646, path.GetFullPath()), nullptr, kSeverityNormal);
    return 0;
  }
  // A file that does not exist yet passes; whether it can be created shows only in the write
  // below.
  if (path.FileExists() && !path.CanWrite(false)) {
    ShowMessageBox(FormatId(2647, path.GetFullPath()), nullptr, kSeverityNormal);
    return 0;
  }
  if (!m_subset->IsInDefaultFile()) RememberFolder(path);
  if (!CheckWriteRights(path)) return 0;
  // Whatever the cause (a folder the user may not write, a full disk), a failed write is told.
  if (!m_subset->SaveAsFile(CFileSpec())) {
    ShowMessageBox(FormatId(2647, path.GetFullPath()), nullptr, kSeverityNormal);
    return 0;
  }
  if (main) main->RememberFile(path.GetFullPath());
  // Attribute 0 is what NeedsSaveAs compares, so storing the type's family here lets the next save
  // pass without the question. It has to be set before attribute 8, which copies it for service
  // test files.
  if (CSubsetFile* f = m_subset->GetSubsetFile()) {
    const CStr family = FamilyNameOf(m_subset->GetSubsetType());
    if (f->GetAttribute(0) != family) f->SetAttribute(0, family);
    if (IsServiceTestFile(path)) f->SetAttribute(8, f->GetAttribute(0));
    f->SaveAttributes();
  }
  SetModified(false);
  return FinishSave();
}

// Returns 1, or QueryClose's answer when m_closeAfterSave is set. A 0 from here therefore means
// that the container stays open, not that the save failed.
int16_t CContainer::FinishSave() {
  if (CHVEditorBase* page = GetCurrentPage()) page->SetInitialFocus();
  Notify(&CObserver::OnContainerSaved);
  if (!m_closeAfterSave) return 1;
  win::WindowSystem& s = win::System();
  const int16_t result = QueryClose();
  if (result != 0) s.PostMessage(GetSafeHwnd(), win::WM_CLOSE);
  if (Hwnd main = s.GetMainWindow(); main != kNoWindow) s.InvalidateRect(main, nullptr, true);
  return result;
}
