// The main frame's road from file names to document windows: the choice of the application for a file,
// new documents, OpenFiles and the File-Open, New and default-object commands.
#include <algorithm>

#include "app/FileTypeTable.h"
#include "app/frame/ApplicationTypeChoice.h"
#include "app/MainFrame.h"
#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/WindowSystem.h"
#include "sample/SampleDocument.h"
#include "ui/container/Container.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace {

constexpr uint32_t kTextNotCreated = 1397;
constexpr uint32_t kTextOlderModel = 1400;
constexpr uint32_t kTextTypeNotCurrent = 1406;
constexpr uint32_t kTextCannotOpen = 2719;
constexpr uint32_t kTextSpcTitle = 1386;
constexpr uint32_t kTextChooserTitle = 2928;
constexpr uint32_t kTextOpenTitle = 1613;
constexpr uint32_t kTextSampleFilter = 1330;
constexpr int kShortPath = 54;
constexpr uint16_t kStatusAttribute = 3;
constexpr uint16_t kModelAttribute = 0;
constexpr uint16_t kStatusNoData = 8;
constexpr uint16_t kNotebookType = 252;
constexpr uint16_t kExcludedApplication = 907;
constexpr int32_t kSpcFeatureFlag = 13;
constexpr int32_t kSampleDirectory = 1;
constexpr int32_t kNoFilterKind = 13;
constexpr int32_t kOpenMode = 3;
// Lists the applications that can take an .SPC file. Its order is the order in which the
// registered ones are offered, and each id also serves as the document type.
constexpr uint16_t kSpcApplications[] = {580, 581, 597, 596, 598};

// Null when the file subsystem is missing or is of another class, so callers test the result
// before using it.
CFileTypeTable* FileTable() { return dynamic_cast<CFileTypeTable*>(GetFileSubsystem()); }

// The pattern is parsed as a file name and only its extension counts, so "*.SMP" matches "a.smp".
// The folder and the base name play no part.
bool HasExtensionOf(const CFileSpec& file, const char16_t* pattern) {
  return file.GetExtension().CompareNoCase(CFileSpec(pattern).GetExtension()) == 0;
}

// The number a status text starts with (blanks first); 0 for a text without one.
long LeadingNumber(const CStr& text) {
  // "  12ab" gives 12, while "ab12" and a blank text give 0. The value is held at 100000 after
  // each digit, so a long row of digits cannot overflow: the largest intermediate value is
  // 1000009.
  long value = 0;
  const std::u16string_view view(text.c_str());
  size_t i = view.find_first_not_of(u" \t");
  for (; i != std::u16string_view::npos && i < view.size() && view[i] >= u'0' && view[i] <= u'9'; ++i)
    value = std::min(value * 10 + (view[i] - u'0'), 100000L);
  return value;
}

// A part or method file whose status reads as 0 (also empty) becomes "no data" (8); sample files keep theirs,
// and a damaged file is left as it is.
void MarkNoDataStatus(CCoordSubset& document) {
  CSubsetFile* file = document.GetSubsetFile();
  // A document that refuses saving must not have its file changed merely by being opened, and this
  // function writes to the file at its end.
  if (!file || document.RefusesSaving() || HasExtensionOf(document.GetFileName(), u"*.SMP")) return;
  if (LeadingNumber(file->GetAttribute(kStatusAttribute)) != 0) return;
  if (auto* sample = dynamic_cast<CSampleDocument*>(&document))
    sample->SetStatus(kStatusNoData);  // the document keeps its status with the file's
  else
    file->SetAttribute(kStatusAttribute, FormatStr(CStr(u"%1%"), static_cast<int>(kStatusNoData)));
  file->SaveAttributes();
}

// An empty text is returned as soon as any link is missing. CheckModel then finds no running model
// to compare with and gives no warning.
CStr ModelTextOfDefaultSample() {
  CFileTypeTable* files = FileTable();
  CCoordSubset* defaultSample = files ? files->GetDefaultObjectForType(0) : nullptr;
  CSubsetFile* defaultFile = defaultSample ? defaultSample->GetSubsetFile() : nullptr;
  return defaultFile ? defaultFile->GetAttribute(kModelAttribute) : CStr();
}

// An older model's file in a program of the newer models is announced; the model text K628 reads K626.
void CheckModel(CCoordSubset& document) {
  CSubsetFile* file = document.GetSubsetFile();
  if (!file) return;
  const CStr model = file->GetAttribute(kModelAttribute);
  // The new text is written back to the file, so the change lasts beyond this session; a document
  // that refuses saving keeps K628.
  if (model == CStr(u"K628") && !document.RefusesSaving()) {
    file->SetAttribute(kModelAttribute, CStr(u"K626"));
    file->SaveAttributes();
  }
  const CStr running = ModelTextOfDefaultSample();
  // The warning needs both sides: a default sample of model K614 or K607 and a file of model K603
  // or K601. The message names the running model, not the file's.
  if ((running == CStr(u"K614") || running == CStr(u"K607")) && (model == CStr(u"K603") || model == CStr(u"K601")))
    ShowMessageBox(FormatId(kTextOlderModel, running), nullptr, kSeverityNormal);
}

}  // namespace

// A chooser set here takes the place of the dialog. Passing an empty function brings the dialog
// back.
void CMainFrame::SetApplicationChooser(ApplicationChooser chooser) { m_applicationChooser = std::move(chooser); }

// 0 means that nothing was chosen, and callers treat it as a cancelled command. A chooser set from
// outside has to keep to the same rule.
uint16_t CMainFrame::RunApplicationChooser(const std::vector<uint16_t>& candidates, const CStr& title) {
  if (m_applicationChooser) return m_applicationChooser(candidates, title);
  CApplicationTypeChoice dialog(candidates, title);
  if (!dialog.RunModal()) return 0;
  return dialog.GetChosen();
}

// Switches the program to an application and confirms the switch through handled. If either id is
// 0 nothing is switched and handled keeps its value, so the caller must have set it to false
// beforehand. This is how a cancelled choice, which arrives as 0, passes through harmlessly.
uint16_t CMainFrame::MakeApplicationCurrent(uint16_t applicationId, uint16_t documentType, bool& handled) {
  if (applicationId == 0 || documentType == 0) return 0;
  CFileManager* manager = CFileManager::GetFileManager();
  if (manager) {
    manager->ReopenApplicationFile(applicationId);
    SelectCurrentProductCaps(manager->GetFamilyName(documentType));
  }
  handled = true;
  return documentType;
}

uint16_t CMainFrame::ChooseTypeForFile(const CFileSpec& file, uint8_t mode, bool& handled) {
  handled = false;
  CFileManager* manager = CFileManager::GetFileManager();
  if (!manager) return 0;
  if (HasExtensionOf(file, u"*.SPC")) {
    // Without the option key .SPC files have no application here, and the user is not asked.
    if (COptionKeyNotify::GetOptionKey(kSpcFeatureFlag) == 0) return 0;
    std::vector<uint16_t> candidates;
    for (uint16_t id : kSpcApplications)
      if (m_applications.count(id) != 0) candidates.push_back(id);
    if (candidates.empty()) return 0;
    // With one registered application there is nothing to ask. With several the chooser may return
    // 0, which the call below turns into a result that is not handled.
    uint16_t chosen = candidates.front();
    if (candidates.size() > 1) chosen = RunApplicationChooser(candidates, CStr::CStrFromId(kTextSpcTitle));
    return MakeApplicationCurrent(chosen, chosen, handled);
  }
  // Notebook files bypass the registered applications altogether, so they open even if none of
  // them lists the extension.
  if (HasExtensionOf(file, u"*.NBK")) {
    manager->ReopenApplicationFile(kNotebookType);
    SelectCurrentProductCaps(manager->GetFamilyName(kNotebookType));
    handled = true;
    return kNotebookType;
  }
  std::vector<uint16_t> candidates;
  // An application qualifies if one of its patterns has the file's extension. The excluded one is
  // left out here, yet it can still be taken below when it is the sole registered application.
  for (const auto& [id, patterns] : m_applications) {
    if (id == kExcludedApplication) continue;
    const bool opens = std::any_of(patterns.begin(), patterns.end(), [&](const auto& p) {
      return CFileSpec(p.first).GetExtension().CompareNoCase(file.GetExtension()) == 0;
    });
    if (opens) candidates.push_back(id);
  }
  uint16_t chosen = 0;
  // A sole application is taken without looking at the candidates. If it has no pattern for the
  // extension, the loop at the end finds nothing and the result is 0.
  if (m_applications.size() == 1) {
    chosen = m_applications.begin()->first;
  } else if (candidates.size() == 1) {
    // For .ADP and .DEG files that several applications can open, the next case prefers 300 when
    // it is among them, which spares the user the question.
    chosen = candidates.front();
  } else if ((HasExtensionOf(file, u"*.ADP") || HasExtensionOf(file, u"*.DEG")) &&
             std::find(candidates.begin(), candidates.end(), 300) != candidates.end()) {
    chosen = 300;
  } else {
    // Reached with several candidates or with none. Mode 1 affects nothing but the title of the
    // question.
    chosen = RunApplicationChooser(candidates, mode == 1 ? CStr::CStrFromId(kTextChooserTitle) : CStr());
  }
  // A nonzero id must be a registered one from here on: the lookup with square brackets below
  // would add an empty entry for an unknown id and so change the count tested above.
  if (chosen == 0) return 0;
  // The pattern of the file's extension, letter case ignored ("a.smp" is a sample file).
  for (const auto& [text, type] : m_applications[chosen])
    if (CFileSpec(text).GetExtension().CompareNoCase(file.GetExtension()) == 0)
      return MakeApplicationCurrent(chosen, type, handled);
  return 0;
}

uint16_t CMainFrame::ChooseSampleType(bool& handled) { return ChooseTypeForFile(CFileSpec(u"*.SMP"), 0, handled); }

uint16_t CMainFrame::ChooseSampleTypeTitled(bool& handled) {
  return ChooseTypeForFile(CFileSpec(u"*.SMP"), 1, handled);
}

// The result tells whether an application was made current. On false OpenFiles leaves this file
// out and goes on with the next.
bool CMainFrame::QueryTypeForMissingFile(uint16_t& type, const CFileSpec& file) {
  bool handled = false;
  type = ChooseTypeForFile(file, 0, handled);
  if (handled) return true;
  if (type != 0) ShowMessageBox(FormatId(kTextTypeNotCurrent, file.GetFileName()), nullptr, kSeverityNormal);
  return false;
}

// Hands out a loaded document or null, so a half-made document does not reach the caller. The
// attributes are noted here because the file itself may not exist yet and could not be asked for
// them.
std::unique_ptr<CCoordSubset> CMainFrame::CreateDocumentOfType(uint16_t type, const CFileSpec& file) {
  std::unique_ptr<CCoordSubset> document = CreateSubsetByType(type, file, kOpenMode, true);
  if (!document || !document->IsLoaded()) return nullptr;
  if (CSubsetFile* subsetFile = document->GetSubsetFile())
    RememberNewFileAttributes(document->GetFileName().GetFullPath(), subsetFile->GetAttributeGroup());
  return document;
}

// The file kind behind the pattern determines the folder, so patterns of different kinds can start
// in different folders. The name part stays a wildcard.
CFileSpec CMainFrame::StartSpecOfPattern(const CFileSpec& pattern) const {
  const SFileKindInfo& kind = FindFileKindByText(pattern.GetFileName());
  CFileSpec start;
  start.SetFolder(ResolveLinkedFileSpec(GetDirectoryInfoOfKind(kind.kind)));
  start.SetFileName(pattern.GetFileName());
  return start;
}

std::unique_ptr<CCoordSubset> CMainFrame::NewDocumentOfType(uint16_t type) {
  CFileSpec path;
  path.SetFolder(ResolveLinkedFileSpec(GetDirectoryInfo(kSampleDirectory)));
  path.SetFileName(CStr(u"*.SMP"));
  // The type may call for other defaults than "*.SMP" in the sample folder, so the path is
  // adjusted before anything is created with it.
  CSampleDocument::SetFileSpecDefaultsForType(path, type);
  CFileTypeTable* files = FileTable();
  CCoordSubset* defaultObject = files ? files->GetDefaultObjectForType(type) : nullptr;
  if (defaultObject) defaultObject->LoadFromFile(CFileSpec(), kOpenMode);
  std::unique_ptr<CCoordSubset> document = CreateSubsetByType(type, path, kOpenMode, true);
  auto* sample = dynamic_cast<CSampleDocument*>(document.get());
  if (sample && sample->IsLoaded()) {
    // The number is advanced on the default sample, which holds the running counter, before the
    // new sample's identification is set below.
    if (auto* counter = dynamic_cast<CSampleDocument*>(defaultObject)) counter->NextSampleId(true, CStr());
    sample->UseDefaultMethod();
    sample->SetSampleId(CStr());
  }
  // Covers a null result. A document that exists but did not load is returned as it is, and
  // ShowDocument reports that one, so each failure gets one message.
  if (!document) ShowMessageBox(FormatId(kTextNotCreated, path.GetFileName()), nullptr, kSeverityNormal);
  return document;
}

// Takes over the document. On success it belongs to the window's container, and on failure it is
// destroyed here. Null is accepted without a message, because NewDocumentOfType has already given
// one.
CContainer* CMainFrame::ShowDocument(std::unique_ptr<CCoordSubset> document) {
  if (!document) return nullptr;
  // Copied now because the message at the end is shown after the document has been destroyed.
  const CStr name = document->GetFileName().GetFileName();
  if (document->IsLoaded()) {
    if (CSubsetFile* file = document->GetSubsetFile())
      RememberNewFileAttributes(document->GetFileName().GetFullPath(), file->GetAttributeGroup());
    if (CContainer* container = document->OpenWindow()) {
      document.release();  // the container owns it now
      container->SetUntitled(true);
      return container;
    }
  }
  document.reset();
  ShowMessageBox(FormatId(kTextNotCreated, name), nullptr, kSeverityNormal);
  return nullptr;
}

CContainer* CMainFrame::NewAndShowDocument(uint16_t type) { return ShowDocument(NewDocumentOfType(type)); }

// Brings each path to a window by one of four roads: a window already open is activated, a default
// object is shown from the table, an existing file is read, and a missing file becomes a new
// document. The first file that cannot be read or created ends the loop; windows opened before it
// stay open.
void CMainFrame::OpenFiles(const std::vector<CFileSpec>& files) {
  if (files.empty()) return;
  // True when the one path given is the sample wildcard in its own start folder, which is what the
  // selector returns if the user accepts the proposal unchanged. It is a request for a new sample
  // rather than for a named file.
  const bool newSample = files.size() == 1 && files.front().IsSamePath(StartSpecOfPattern(CFileSpec(u"*.SMP")));
  for (const CFileSpec& path : files) {
    if (CContainer* open = FindChildByFile(path)) {
      ActivateContainer(open);
      continue;
    }
    std::unique_ptr<CCoordSubset> document;
    if (path.FileExists()) {
      CFileTypeTable* table = FileTable();
      // A file that belongs to a default object is shown through the object in the table. Opening
      // it as a second document would give two objects for one file. The table keeps the object,
      // so no ownership passes here.
      if (const uint16_t type = table ? table->FindDefaultObjectType(path) : 0; type != 0) {
        CCoordSubset* object = table->GetDefaultObjectForType(type);
        if (object->IsLoaded())
          if (CContainer* container = object->OpenWindow()) container->SetHoldFlag(0);
        continue;
      }
      document = OpenSubsetFile(path, kOpenMode, true);
      if (document && document->IsLoaded()) {
        MarkNoDataStatus(*document);
      } else {
        // One message: the file's own error when the file was read and refused, else the path's.
        CFileManager* manager = CFileManager::GetFileManager();
        const int error = manager ? manager->GetLastError() : 0;
        if (!document && error != 0)
          PopupErrnoMessage(error, path.GetFullPath(), kSeverityNormal);
        else
          ShowMessageBox(FormatId(kTextCannotOpen, path.GetCompactPath(kShortPath)), nullptr, kSeverityNormal);
        return;
      }
    } else {
      uint16_t type = 0;
      // Failing to find an application, or a cancelled choice, costs only this file, whereas a
      // failed creation below ends the whole loop.
      if (!QueryTypeForMissingFile(type, path)) continue;
      document = CreateDocumentOfType(type, path);
    }
    auto* sample = dynamic_cast<CSampleDocument*>(document.get());
    if (!document || !document->IsLoaded()) {
      if (sample && (sample->GetLoadStatus() & 0x0F) >= 3)
        ShowMessageBox(FormatId(kTextNotCreated, path.GetFileName()), nullptr, kSeverityNormal);
      return;  // a failing file stops the rest
    }
    // A damaged document is shown with its load message; it is never saved over the user's file.
    if ((sample && sample->IsUnusable()) || document->IsDamaged()) document->ReportLoadError();
    if (sample) {
      CFileTypeTable* table = FileTable();
      CCoordSubset* defaultSample = table ? table->GetDefaultObjectForType(0) : nullptr;
      // The counter moves only for a new sample of the same type as the default one; opening
      // existing files uses up no numbers.
      if (newSample && defaultSample && defaultSample->GetSubsetType() == sample->GetSubsetType()) {
        if (auto* counter = dynamic_cast<CSampleDocument*>(defaultSample)) counter->NextSampleId(true, CStr());
        sample->UseDefaultMethod();
      }
      if (!HasMethodExtension(sample->GetSubsetType())) sample->SetSampleId(CStr());
    }
    // Kept as a plain pointer because release() empties the owning one, and CheckModel still needs
    // the document afterwards.
    CCoordSubset* shown = document.get();
    CContainer* container = shown->OpenWindow();
    if (!container) continue;  // the document stays with us and goes
    document.release();        // the container owns it now
    CheckModel(*shown);
  }
}

// A pattern without a known kind gives kind 0 and adds no filter.
void CMainFrame::AddFileTypeFilters(CFileSelector& selector) const {
  for (const auto& [type, entry] : m_fileTypes) {
    const SFileKindInfo& kind = FindFileKindByText(entry.pattern);
    if (kind.kind != 0 && kind.infoKey != kNoFilterKind) selector.AddFileKindFilter(kind.kind);
  }
}

void CMainFrame::OnFileOpen() {
  CFileSpec start = StartSpecOfPattern(m_openPattern);
  CFileTypeTable* table = FileTable();
  CCoordSubset* defaultSample = table ? table->GetDefaultObjectForType(0) : nullptr;
  // Adjusts the proposed path to the type of the current default sample; without one the plain
  // pattern is used.
  if (defaultSample) CSampleDocument::SetFileSpecDefaultsForType(start, defaultSample->GetSubsetType());
  SFileSelectMode mode = GetFileSelectMode(3);
  mode.SetTitleId(kTextOpenTitle);
  mode.SetShowColumnA(true);
  mode.SetShowColumnB(true);
  CFileSelector selector(mode, start, &GetDirectoryInfo(kSampleDirectory), 0, CStr(), nullptr);
  AddFileTypeFilters(selector);
  // The sample filter and the entry for all files are added when the command opens samples;
  // another pattern leaves just the registered kinds.
  if (HasExtensionOf(m_openPattern, u"*.SMP")) {
    selector.AddFilterPattern(CStr::CStrFromId(kTextSampleFilter));
    selector.GetFilterList().AddAllFiles();
  }
  if (!selector.RunSelection()) return;
  OpenFiles(selector.GetSelectedFiles());
}

void CMainFrame::OnNewDocument() {
  bool handled = false;
  const uint16_t type = ChooseSampleType(handled);
  // Not handled means that the choice was cancelled or no application fits, and the command ends
  // quietly.
  if (!handled) return;
  if (std::unique_ptr<CCoordSubset> document = NewDocumentOfType(type)) ShowDocument(std::move(document));
}

void CMainFrame::OnOpenDefaultObject() {
  CFileTypeTable* table = FileTable();
  if (!table) return;
  // A default object already in a window is brought to the front without asking for an
  // application. If several are open, the first in the table's order wins.
  for (const auto& [type, object] : table->GetDefaultObjects()) {
    if (!object->IsLoaded()) continue;
    if (CContainer* container = FindChildByFile(object->GetFileName())) {
      ActivateContainer(container);
      return;
    }
  }
  bool handled = false;
  const uint16_t type = ChooseSampleTypeTitled(handled);
  if (!handled) return;
  // The table goes on owning this object, so unlike a new document it is not released to the
  // container.
  CCoordSubset* object = table->GetDefaultObjectForType(type);
  if (object && object->IsLoaded())
    if (CContainer* container = object->OpenWindow()) container->SetHoldFlag(0);
}

// Holds attributes for documents whose file is not on disk yet. A path already noted keeps its
// first group, so showing a document after creating it does not overwrite the entry.
void CMainFrame::RememberNewFileAttributes(const CStr& path, const CFAttrGroup& group) {
  if (CFileSpec(path).FileExists() || m_newFileAttributes.count(path) != 0) return;
  m_newFileAttributes.emplace(path, group);
}

void CMainFrame::ForgetNewFileAttributes(const CStr& path) { m_newFileAttributes.erase(path); }

// An unknown path gives an empty text, the same as a caller gets where there is nothing to tell.
CStr CMainFrame::GetNewFileAttributeText(const CStr& path, uint16_t id) const {
  const auto it = m_newFileAttributes.find(path);
  return it != m_newFileAttributes.end() ? it->second.GetText(id) : CStr();
}
