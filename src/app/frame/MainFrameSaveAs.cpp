// Save As: the user picks a file and a type; the document, or its part of that type, is written there,
// stamped with the family's model text, and its window replaced when the type changed.
#include <algorithm>
#include <set>

#include "app/FileTypeTable.h"
#include "app/MainFrame.h"
#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "sample/document/AlphaSReference.h"
#include "sample/document/GasAdsSample.h"
#include "sample/document/SampleDictionary.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "security/UserSecurity.h"
#include "ui/container/Container.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kTextFieldError = 1711;
constexpr uint32_t kTextWriteFailed = 1405;
constexpr uint32_t kTextTypeNotRegistered = 1406;
constexpr uint32_t kTextApplicationFile = 1772;
constexpr uint32_t kTextMayNotEdit = 3661;
constexpr int kShortPath = 54;
constexpr uint16_t kModelAttribute = 0;
constexpr uint16_t kReplacedNotice = 6;
constexpr int32_t kSampleDirectory = 1;
constexpr int32_t kServiceTestDirectory = 3;
constexpr int32_t kSpcDirectory = 21;
constexpr int32_t kOpenMode = 3;

// The pattern is read as a file name of its own, so only the extensions are compared, without
// regard to case: "Run.als" matches u"*.ALS".
bool HasExtensionOf(const CFileSpec& file, const char16_t* pattern) {
  return file.GetExtension().CompareNoCase(CFileSpec(pattern).GetExtension()) == 0;
}

// Callers treat kind 0 as no kind and take it out of the sets they build.
int32_t KindOfPattern(const CStr& pattern) { return FindFileKindByText(pattern).kind; }

// Gives an empty text when there is no file manager yet, so callers need no check of their own.
CStr FamilyNameOf(uint16_t type) {
  CFileManager* manager = CFileManager::GetFileManager();
  return manager ? manager->GetFamilyName(type) : CStr();
}

// The adsorption points of a sample as its dictionary hands them over.
class CIsothermCollector : public CSampleDictionary {
 public:
  void SetText(const char*, const std::string&) override {}
  void SetFloat(const char*, double) override {}
  void SetInt(const char*, int64_t) override {}
  // Keeps the two lists that make up the isotherm and lets the rest of the export fall through the
  // empty overrides above. A list sent again under the same key replaces the earlier one.
  void SetFloatList(const char* key, const std::vector<double>& values) override {
    if (std::string(key) == "relative pressure") m_relative = values;
    if (std::string(key) == "quantity adsorbed") m_adsorbed = values;
  }
  // Pairs the two lists by index and stops at the shorter one, so 5 relative pressures with 4
  // quantities give 4 points. If either list never arrived, the result is empty.
  SIsothermPoints Points() const {
    SIsothermPoints points;
    for (size_t i = 0; i < std::min(m_relative.size(), m_adsorbed.size()); ++i)
      points.emplace_back(m_relative[i], m_adsorbed[i]);
    return points;
  }

 private:
  std::vector<double> m_relative;
  std::vector<double> m_adsorbed;
};

// The tables a document can write into files of their own kind, by file kind.
std::set<int32_t> AssociatedKindsOf(const CCoordSubset& document) {
  std::set<int32_t> kinds;
  for (const auto& entry : document.GetAssociatedKinds()) kinds.insert(entry.first);
  // A gas-adsorption sample writes its alpha-s reference.
  if (dynamic_cast<const CGasAdsSample*>(&document)) kinds.insert(KindOfPattern(CStr(u"*.ALS")));
  // SaveContainerAsResult looks up the kind of the chosen name in this set; were 0 left in, a name
  // whose kind is 0 would pass for an associated table.
  kinds.erase(0);
  return kinds;
}

// The document's export of the associated table of the file's kind; whether it was written.
bool WriteAssociatedTable(CCoordSubset& document, const CFileSpec& file) {
  const auto* sample = dynamic_cast<const CGasAdsSample*>(&document);
  if (!sample || !HasExtensionOf(file, u"*.ALS")) return false;
  CIsothermCollector collector;
  // The export is the one made for Python; the collector stands in as its dictionary, so the
  // points are read without a Python object.
  sample->ExportToPython(collector);
  return WriteAlphaSReference(collector.Points(), file);
}

// The saved subset, now held for editing under the new file, gives up its hold (it only reads it from now
// on) so that the document made for its replacement window may join the file for editing; that document
// reads the file just written, not a copy handed over by the subset.
void HandOverToReplacement(CCoordSubset& saved) {
  saved.OnHubStateNotice(saved.GetIdentity(), kReplacedNotice);
  CHVIHub* hub = CHVIHub::GetHub();
  const CSubsetFile* file = saved.GetSubsetFile();
  if (!hub || !file) return;
  // The hub knows the root subset as the participant, so the hold is looked up and changed for the
  // root even when only a part of it was saved.
  CCoordSubset* root = saved.GetRootSubset();
  // Samples, methods and report options (of samples and of SPC files) only: a notebook's replacement opens
  // differently and must not find the file released.
  if (!dynamic_cast<CSampleDocument*>(root) && !dynamic_cast<CReportOptionsBase*>(root)) return;
  // Only an editing hold is lowered to reading; a root in another state keeps it.
  if (hub->GetParticipantState(root, file->GetIdentity()) == kHVIEditing)
    hub->SetParticipantState(root, file->GetIdentity(), kHVIReading);
}

}  // namespace

// Once set, this question takes the place of the OK/Cancel box in the write loop of
// SaveContainerAsResult; an empty function brings the box back.
void CMainFrame::SetWriteRetryQuestion(WriteRetryQuestion question) { m_writeRetryQuestion = std::move(question); }

// Reduces the detailed result to whether the document itself was saved: kTableWritten counts as
// false, because then only an associated table went to disk. A nonzero flag asks for the window to
// be replaced.
bool CMainFrame::SaveContainerAs(CContainer& container, int flag) {
  const CCoordSubset* subset = container.GetSubset();
  if (!subset || m_fileTypes.count(subset->GetSubsetType()) == 0) return false;
  const int result = SaveContainerAsResult(container, flag != 0);
  return result == kSavedInPlace || result == kSavedElsewhere;
}

// Collects the kinds the file selector may filter by: a pattern counts when the document is of its
// type or holds a child of that type. Going through a set leaves the kinds sorted and free of
// duplicates, even when several patterns lead to the same kind.
std::vector<int32_t> CMainFrame::GetOfferedFileKinds(const CCoordSubset& document) const {
  std::set<int32_t> kinds;
  const uint16_t own = document.GetSubsetType();
  const auto ownEntry = m_fileTypes.find(own);
  const bool ownIsDocument = ownEntry != m_fileTypes.end() && ownEntry->second.documentFlag != 0;
  const bool documentFile = IsDocumentFile(document.GetFileName());
  for (const auto& [application, patterns] : m_applications) {
    // When the document's own type is flagged as a document, only the patterns of its own
    // application count; otherwise the patterns of the other applications are considered too.
    if (application != own && ownIsDocument) continue;
    for (const auto& [pattern, type] : patterns) {
      const CCoordSubset* part = document.FindChildOfType(type);
      if (!document.IsOfType(type) && !part) continue;
      kinds.insert(KindOfPattern(pattern));
      // The document's own tables are offered only along with the pattern of its own type, and
      // only while its present file is a document file. The tables of a part, below, come with the
      // part alone.
      if (type == own && documentFile)
        for (int32_t kind : AssociatedKindsOf(document)) kinds.insert(kind);
      if (part)
        for (int32_t kind : AssociatedKindsOf(*part)) kinds.insert(kind);
    }
  }
  kinds.erase(0);
  return {kinds.begin(), kinds.end()};
}

// Builds a suggestion from the present file name and the extension registered for the type, then
// runs the selector. An empty result means the user cancelled, which SaveContainerAsResult takes
// as not saved.
CFileSpec CMainFrame::ChooseSaveAsFile(CCoordSubset& document) {
  CFileSpec suggestion = document.GetFileName();
  const auto entry = m_fileTypes.find(document.GetSubsetType());
  const CStr pattern = entry != m_fileTypes.end() ? entry->second.pattern : CStr(u"*.*");
  suggestion.SetExtension(CFileSpec(pattern).GetExtensionWithoutDot());
  int32_t mode = 15;
  int32_t directory = kSampleDirectory;
  if (IsDocumentFile(suggestion)) {
    CContainer* active = GetActiveContainer(0, false);
    auto* sample = dynamic_cast<CSampleDocument*>(&document);
    // Only a sample in an untitled active container gets a name from its id control; one that
    // already has a file keeps that name as the suggestion.
    if (active && active->IsUntitled() && sample && sample->GetIdControl()) {
      const NewSampleIDControl& control = *sample->GetIdControl();
      CFileSpec folder;
      folder.SetFolder(control.GetTargetDirectory());
      // A target directory that is empty or no longer exists is passed over, and the folder of the
      // present file name stays in the suggestion.
      if (!control.GetTargetDirectory().IsEmpty() && folder.FolderExists()) suggestion.SetFolder(folder.GetFolder());
      suggestion.SetFileName(control.MakeFileName() + CStr(u".*"));
    }
    mode = 14;
  } else if (HasExtensionOf(suggestion, u"*.SVT") || HasExtensionOf(suggestion, u"*.SVT-Q41")) {
    directory = kServiceTestDirectory;
  } else if (HasExtensionOf(suggestion, u"*.SPC")) {
    directory = kSpcDirectory;
  } else {
    // For the remaining types the suggested folder comes from the directory entry of the file
    // kind, not from where the document lies now.
    const int32_t kind = KindOfPattern(pattern);
    directory = GetDirectoryNumberOfKind(kind);
    suggestion.SetFolder(ResolveLinkedFileSpec(GetDirectoryInfoOfKind(kind)));
    if (HasExtensionOf(suggestion, u"*.MTH")) mode = 14;
  }
  SFileSelectMode selectMode = GetFileSelectMode(mode);
  selectMode.SetShowColumnA(true);
  selectMode.SetShowColumnB(true);
  CFileSelector selector(selectMode, suggestion, &GetDirectoryInfo(directory), 0, CStr(), nullptr);
  // The filters decide which types can be picked, and so whether the whole document, a part or a
  // table is written afterwards.
  for (int32_t kind : GetOfferedFileKinds(document)) selector.AddFileKindFilter(kind);
  if (!selector.RunSelection()) return {};
  return CFileSpec(selector.GetSelectedFile());
}

// Runs every check before the first write, then writes, stamps the model text and, on request,
// swaps the window. The result tells the caller what to do with the container: kSavedInPlace keeps
// it, kSavedElsewhere means the content now lives in another file, and kTableWritten and kNotSaved
// leave it as it was.
int CMainFrame::SaveContainerAsResult(CContainer& container, bool replaceView) {
  container.BringUp();
  CCoordSubset* document = container.GetSubset();
  if (!document || m_fileTypes.count(document->GetSubsetType()) == 0) return kNotSaved;
  // A damaged document is never written anywhere: its load message says why.
  if (document->RefusesSaving()) {
    document->ReportLoadError();
    return kNotSaved;
  }
  const CFileSpec chosen = ChooseSaveAsFile(*document);
  if (chosen.IsEmpty()) return kNotSaved;
  uint16_t targetType = 0;
  if (IsSecuredMode()) {
    // The right to edit is judged by the type of the chosen name, not of the open document, since
    // saving a part creates a file of the part's type. The lookup is repeated below with the
    // document given.
    FindFileTypeForName(chosen.GetFileName(), nullptr, targetType);
    if (!CanEditSubsetType(targetType)) {
      ShowMessageBox(FormatId(kTextMayNotEdit, chosen.GetFileName(), FormatCurrentUserText()), nullptr,
                     kSeverityNormal);
      return kNotSaved;
    }
  }
  if (CFileManager* manager = CFileManager::GetFileManager(); manager && manager->IsApplicationFile(chosen)) {
    ShowMessageBox(FormatId(kTextApplicationFile, chosen.GetFileName()), nullptr, kSeverityNormal);
    return kNotSaved;
  }
  const int32_t chosenKind = KindOfPattern(chosen.GetFileName());
  // Comes before the type lookup because a table is an export: it is written and the method
  // returns, leaving the document's file name, modified mark and window untouched.
  if (AssociatedKindsOf(*document).count(chosenKind) != 0)
    return WriteAssociatedTable(*document, chosen) ? kTableWritten : kNotSaved;
  if (!FindFileTypeForName(chosen.GetFileName(), document, targetType) || targetType == 0) {
    ShowMessageBox(FormatId(kTextTypeNotRegistered, chosen.GetFileName()), nullptr, kSeverityNormal);
    return kNotSaved;
  }
  // When the chosen type is not the document's own, the child of that type is saved instead, and
  // only that child's content goes into the file.
  CCoordSubset* saved = document->IsOfType(targetType) ? document : document->FindChildOfType(targetType);
  if (!saved) return kNotSaved;
  // Taken before the write, since saving may give the document its new name and the comparison
  // with the chosen path below needs the old one.
  const CFileSpec former = document->GetFileName();
  // Tries the same path again for as long as the user agrees, for instance after freeing a locked
  // file. A refusal ends with kNotSaved before any stamp or window change.
  while (!saved->SaveAsFile(chosen)) {
    const bool retry = m_writeRetryQuestion ? m_writeRetryQuestion(chosen)
                                            : AskOkCancel(FormatId(kTextWriteFailed, chosen.GetCompactPath(kShortPath)),
                                                          nullptr, kSeverityNormal)
                                                  .IsYesOrOk();
    if (!retry) return kNotSaved;
  }
  ForgetNewFileAttributes(saved->GetFileName().GetFullPath());
  // Saving over the document's own file needs no new window: the container is marked unmodified
  // and redrawn, and the stamp and replacement below are skipped.
  if (chosen.IsSamePath(former)) {
    container.SetModified(false);
    container.Refresh();
    return kSavedInPlace;
  }
  const auto entry = m_fileTypes.find(targetType);
  if (entry != m_fileTypes.end() && entry->second.modelStampFlag != 0) {
    const CStr family = FamilyNameOf(saved->GetSubsetType());
    // The attributes are saved only when the stamp differs, which spares a second write to a file
    // that already carries the right family.
    if (CSubsetFile* file = saved->GetSubsetFile(); file && file->GetAttribute(kModelAttribute) != family) {
      file->SetAttribute(kModelAttribute, family);
      file->SaveAttributes();
    }
    // The manager's cached value is set even when the file already matched, so that lookups
    // through the cache agree with the file just written.
    if (CFileManager* manager = CFileManager::GetFileManager())
      manager->SetCachedAttribute(chosen, kModelAttribute, family);
  }
  if (replaceView) {
    CFileTypeTable* files = dynamic_cast<CFileTypeTable*>(GetFileSubsystem());
    CCoordSubset* defaultObject = files ? files->GetDefaultObjectForType(GetOwningApplication(targetType)) : nullptr;
    // If the saved subset, or its owner, is the default object of the owning application, it keeps
    // its hold on the file. Otherwise the hold must be given up before ReplaceContainerView
    // creates the new document, which opens the same file.
    if (!defaultObject || (defaultObject != saved && defaultObject != saved->GetOwner())) HandOverToReplacement(*saved);
    CCoordSubset* replacement = ReplaceContainerView(container, targetType, chosen);
    // After a change of type the replacement writes the file once more, so that its content comes
    // from the document now shown in the window.
    if (replacement && targetType != document->GetSubsetType()) replacement->SaveAsFile(chosen);
  }
  return kSavedElsewhere;
}

// Opens the written file in a new container that takes over the old one's place and view. The old
// container is not closed here; OnSaveAs does that. Null means that the document or its window
// could not be made.
CCoordSubset* CMainFrame::ReplaceContainerView(CContainer& container, uint16_t type, const CFileSpec& path) {
  win::WindowSystem& s = win::System();
  const win::Hwnd old = container.GetSafeHwnd();
  win::Rect rect = s.GetWindowRect(old);
  // The old position is turned from screen into client coordinates, because a child window is
  // moved relative to its parent: the MDI client, or the frame when there is no client.
  const win::Point topLeft = s.ScreenToClient(m_client != win::kNoWindow ? m_client : m_hwnd, {rect.left, rect.top});
  // The content is already in the new file, so the old container must not count as modified when
  // it is closed later.
  container.SetModified(false);
  if (container.IsUntitled() || container.IsOtherModelFile()) container.SetCloseAfterSave();
  std::unique_ptr<CCoordSubset> document = CreateSubsetByType(type, path, kOpenMode, true);
  if (!document) return nullptr;
  CContainer* replacement = document->OpenWindow();
  // Until the window exists the unique_ptr still owns the document, so this early return deletes
  // it. The release has to stay below this check.
  if (!replacement) return nullptr;
  CCoordSubset* made = document.release();  // the new container owns it
  container.NotifyReplaced(replacement);
  const win::Hwnd next = replacement->GetSafeHwnd();
  const win::Rect own = s.GetWindowRect(next);
  // Only the top left corner is inherited; the size is the new window's own. An old corner at
  // 200,150 and a new window of 640 by 480 give the rectangle 200,150 to 840,630.
  s.MoveWindow(next, win::Rect{topLeft.x, topLeft.y, topLeft.x + own.Width(), topLeft.y + own.Height()}, false);
  int choice = container.GetViewChoice();
  if (HasMethodExtension(type)) {
    if (auto* sample = dynamic_cast<CSampleDocument*>(made)) sample->ResetIdDirectory();
    // For types with a method extension, view choices from 2 up fall back to 1, while 0 and 1 are
    // kept: choice 3 becomes 1.
    if (choice >= 2) choice = 1;
  }
  replacement->SelectView(choice);
  replacement->Refresh();
  return made;
}

// Checks the outer active container and then saves it, or the inner one if that has a subset of
// its own. What happens to the window depends on the result.
void CMainFrame::OnSaveAs() {
  CContainer* outer = GetActiveContainer(0, false);
  if (!outer) return;
  // Tested first, so that no file dialog opens while a field still holds an invalid entry.
  if (outer->HasEditorError()) {
    ShowMessageBoxId(kTextFieldError, nullptr, kSeverityNormal);
    return;
  }
  const CCoordSubset* subset = outer->GetSubset();
  uint16_t type = 0;
  // Only the success of the lookup matters here; SaveContainerAsResult works out the target type
  // afresh from the name the user chooses.
  if (!subset || !FindFileTypeForName(subset->GetFileName().GetFileName(), nullptr, type)) {
    ShowMessageBox(FormatId(kTextTypeNotRegistered, subset ? subset->GetFileName().GetFileName() : CStr()), nullptr,
                   kSeverityNormal);
    return;
  }
  CContainer* container = outer;
  if (CContainer* inner = GetActiveContainer(0, true); inner && inner->GetSubset()) container = inner;
  const int result = SaveContainerAsResult(*container, true);
  // A container saved in place stays open and merely stops being untitled. One saved elsewhere is
  // asked to close, since the new file is shown in a container of its own. The other results
  // change nothing.
  if (result == kSavedInPlace) {
    if (container->IsUntitled()) container->SetUntitled(false);
  } else if (result == kSavedElsewhere) {
    container->RequestClose(true);
    if (m_hwnd != win::kNoWindow) win::System().InvalidateRect(m_hwnd, nullptr, true);
  }
}
