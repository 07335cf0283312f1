/*
 * Runs the sample rows of an editor, one row per port of a shared CAnalysisSamplesData, and keeps
 * rows, loaded samples and open sample windows in step. UpdateRowFromSample carries a sample into
 * its row, ApplyRowToSample carries the entries back, and Finish does the latter for each row
 * before the samples are saved. Windows opened from a row are observed: a document not yet stored
 * is remembered as pendingNew, and a file that replaces it waits as pendingSaved until a window
 * closes. If the dialog has the edit-method control, the rows also work with one common method
 * file, and an open sample window blocks the other rows.
 */
#include "sample/samples/AnalysisSamplesSubEditor.h"

#include <algorithm>
#include <array>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/editors/MassFieldsSubEditor.h"
#include "sample/info/SampleInformation.h"
#include "sample/SampleDocument.h"
#include "sample/samples/AnalysisSamplesData.h"
#include "sample/samples/SampleWindows.h"
#include "ui/editors/Editor.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EditField.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/lists/MethodCombo.h"

namespace win = platform::win;

namespace {

constexpr int kEditMode = 3;
constexpr int kMustExist = 1;
constexpr uint16_t kGrantedState = 2;
constexpr int32_t kSampleDirectory = 1;

// Extensions of the documents whose writing moves no pending entry.
constexpr std::array<const char16_t*, 8> kDocumentExtensions = {u".SMP", u".MTH",     u".SVT",     u".SAC",
                                                                u".SRO", u".SVT-Q41", u".SAC-Q41", u".SRO-Q41"};

// The comparison ignores case, so a file ending in ".smp" counts as well as one ending in ".SMP".
bool HasDocumentExtension(const CFileSpec& file) {
  return std::any_of(kDocumentExtensions.begin(), kDocumentExtensions.end(),
                     [&](const char16_t* ext) { return file.GetExtension().CompareNoCase(CStr(ext)) == 0; });
}

// The method document of the file, read in the mode; null when it is not bound to its file.
std::unique_ptr<CCoordSubset> OpenMethod(const CFileSpec& file, uint16_t type, int mode) {
  // With type 0 no document type is imposed and OpenSubsetFile has just the file to go by.
  std::unique_ptr<CCoordSubset> method =
      type != 0 ? CreateSubsetByType(type, file, mode, true) : OpenSubsetFile(file, mode, true);
  // A document that failed to load, or loaded without a subset file behind it, is dropped here, so
  // callers need no more than a null test before they save it.
  if (method && (!method->IsLoaded() || !method->GetSubsetFile())) method.reset();
  return method;
}

}  // namespace

CAnalysisSamplesSubEditor::CAnalysisSamplesSubEditor(CHVEditorBase* owner, std::shared_ptr<CAnalysisSamplesData> list,
                                                     bool massFields, uint16_t methodValue)
    : CSubEditor(owner), m_list(std::move(list)), m_methodLabel(CStr::CStrFromId(kMethodLabelId)) {
  const uint32_t ports = m_list ? m_list->GetPortCount() : 0;
  // BuildRow hands the fields pointers to texts inside the rows, so m_rows must have its final
  // size before the first row is built and must not be resized later.
  m_rows.resize(ports);
  for (uint32_t port = 0; port < ports; ++port) {
    BuildRow(port, massFields);
    m_list->LoadSample(port, m_list->GetSampleFile(port), kEditMode, kMustExist != 0, 0);
    if (CContainer* window = FindSampleWindow(m_list->GetSampleFile(port))) Watch(window);
    // Starting state: new and browse are on, the rest is off. Refresh below sets the real state,
    // but it skips a row without a file or description field, and such a row keeps this one.
    EnableRow(port, false, false);
  }
  // Sets m_methodMode, which the next test reads, and creates the selector that ShowMethodText
  // needs. Both have to come before the search for a method description.
  BuildMethodControls(methodValue);
  if (m_methodMode) {
    for (uint32_t port = 0; port < ports; ++port) {
      const CSampleDocument* sample = m_list->GetSamplePtr(port);
      if (const CSampleInformationBase* info = sample ? sample->GetSampleInfo() : nullptr) {
        ShowMethodText(info->GetMethodDescription());
        break;
      }
    }
  }
  Refresh();
}

CAnalysisSamplesSubEditor::~CAnalysisSamplesSubEditor() {
  // The window handle is stored beside the pointer so that it can be tested first; the pointer of
  // a window that no longer exists is then not used.
  for (const auto& [hwnd, window] : m_watched) {
    if (!win::System().IsWindow(hwnd)) continue;
    window->RemoveObserver(this);
    window->SetHoldFlag(1);
  }
  if (CHVIHub* hub = GetHub()) hub->RemoveParticipant(this);
}

// Decides which controls a row gets. Without an editor window the answer is false for any id, and
// the matching field pointers stay null, which is why the later code tests each one.
bool CAnalysisSamplesSubEditor::HasControl(int id) const {
  const CHVEditorBase* owner = GetOwner();
  const win::Hwnd window = owner ? owner->GetEditorWindow() : win::kNoWindow;
  return window != win::kNoWindow && win::System().GetDlgItem(window, id) != win::kNoWindow;
}

// Control ids are base plus port: the new button of port 2 has the id kNewButtonBase + 2.
// OnRowButton reverses this sum, so both must change together.
void CAnalysisSamplesSubEditor::BuildRow(uint32_t port, bool massFields) {
  SRow& row = m_rows[port];
  const int offset = static_cast<int>(port);
  auto button = [&](int base) -> CHVButtonField* {
    if (!HasControl(base + offset)) return nullptr;
    return static_cast<CHVButtonField*>(
        AddField(std::make_unique<CHVButtonField>(base + offset, this, &CAnalysisSamplesSubEditor::OnRowButton)));
  };
  row.newButton = button(kNewButtonBase);
  row.browseButton = button(kBrowseButtonBase);
  row.editButton = button(kEditButtonBase);
  row.clearButton = button(kClearButtonBase);
  if (HasControl(kFileFieldBase + offset)) {
    row.fileField = static_cast<CHVTextEditField*>(
        AddField(std::make_unique<CHVTextEditField>(kFileFieldBase + offset, &row.fileText, 260)));
    // The text is a path shortened to kShownPathChars. It is for display, and no step here turns
    // it back into a file name.
    row.fileField->SetCommitEnabled(false);
  }
  if (HasControl(kDescriptionFieldBase + offset))
    row.descriptionField = static_cast<CHVTextEditField*>(AddField(
        std::make_unique<CHVTextEditField>(kDescriptionFieldBase + offset, &row.description, kDescriptionLength)));
  if (massFields) row.massEditor = new CMassFieldsSubEditor(GetOwner(), *row.mass, offset);  // owned by the owner
}

void CAnalysisSamplesSubEditor::BuildMethodControls(uint16_t methodValue) {
  // The presence of this one control in the dialog switches method mode on for the life of the
  // editor.
  m_methodMode = HasControl(kEditMethodId);
  if (HasControl(kMethodSelectorId)) {
    m_methodText = m_methodLabel;
    auto selector =
        std::make_unique<CMethodCombo>(kMethodSelectorId, &m_methodText, methodValue, m_list->GetProductName());
    m_methodSelector = static_cast<CMethodCombo*>(AddField(std::move(selector)));
    m_methodSelector->SelChangedEvents().Bind(this, kEventSelChanged, &CAnalysisSamplesSubEditor::OnMethodChosen);
  }
  if (m_methodMode)
    m_editMethod = static_cast<CHVButtonField*>(AddField(
        std::make_unique<CHVButtonField>(kEditMethodId, this, &CAnalysisSamplesSubEditor::OnEditMethodClicked)));
  if (HasControl(kClearAllId))
    m_clearAll = static_cast<CHVButtonField*>(
        AddField(std::make_unique<CHVButtonField>(kClearAllId, this, &CAnalysisSamplesSubEditor::OnClearAllClicked)));
  EnableMethodButtons(MethodFileExists(), MethodFileExists());
}

// ---- rows ----

void CAnalysisSamplesSubEditor::Refresh() {
  if (m_methodSelector) {
    const CSampleDocument* sample = m_list->GetSamplePtr(0);
    if (const CSampleInformationBase* info = sample ? sample->GetSampleInfo() : nullptr)
      ShowMethodText(info->GetMethodDescription());
  }
  for (uint32_t port = 0; port < m_rows.size(); ++port) UpdateRowFromSample(port);
  // This can just switch the buttons off. When the method file exists they keep the state that an
  // earlier step gave them.
  if (!MethodFileExists()) EnableMethodButtons(false, false);
}

void CAnalysisSamplesSubEditor::Commit() {
  for (uint32_t port = 0; port < m_rows.size(); ++port) ApplyRowToSample(port);
}

void CAnalysisSamplesSubEditor::UpdateRowFromSample(uint32_t port) {
  if (port >= m_rows.size()) return;
  SRow& row = m_rows[port];
  // Without both fields nothing below runs: neither the enable state nor the changed mark of the
  // port is touched.
  if (!row.fileField || !row.descriptionField) return;
  const CSampleDocument* sample = m_list->GetSamplePtr(port);
  const CSampleInformationBase* info = sample ? sample->GetSampleInfo() : nullptr;
  // A sample without information still shows its path and description but gets default masses;
  // without a sample the row is emptied, so no values of an earlier sample remain.
  if (sample) {
    row.fileText = sample->GetFileName().GetCompactPath(kShownPathChars);
    row.description = sample->GetDescription();
    if (info)
      *row.mass = info->GetMass();
    else
      row.mass->SetDefaults();
  } else {
    row.fileText.Empty();
    row.description.Empty();
    row.mass->SetDefaults();
  }
  row.fileField->UpdateControl();
  row.descriptionField->UpdateControl();
  if (row.massEditor) row.massEditor->Refresh();
  UpdateRowEnable(port);
  // The row now matches the sample. BrowseSamples reads this mark to find the rows that need a
  // refresh.
  m_list->SetPortChanged(port, false);
}

void CAnalysisSamplesSubEditor::ApplyRowToSample(uint32_t port) {
  if (port >= m_rows.size()) return;
  CSampleDocument* sample = m_list->GetSamplePtr(port);
  if (!sample) return;
  SRow& row = m_rows[port];
  if (row.descriptionField) {
    // The commit has to come first: it brings the typed text into row.description, which the next
    // line copies to the sample.
    row.descriptionField->CommitChange();
    sample->SetDescription(row.description);
  }
  const CFileSpec own = sample->GetFileName();
  if (!own.IsSamePath(m_list->GetSampleFile(port))) m_list->AssignSampleFile(port, own);
  // Masses travel in two steps: the mass editor commits its fields to row.mass, then row.mass is
  // copied into the sample information. Without a mass editor the masses in the sample stay as
  // they are.
  if (row.massEditor) row.massEditor->Commit();
  if (CSampleInformationBase* info = sample->GetSampleInfo()) {
    if (row.massEditor) info->GetMass() = *row.mass;
  }
  if (m_methodMode && MethodFileExists()) m_list->ApplyMethodToPort(port);
}

// Closes the sample windows before anything is committed. The first refusal ends the call with
// nothing saved by it, though earlier windows may already be gone: if port 1 of three refuses, the
// window of port 0 is closed and port 2 was not asked.
bool CAnalysisSamplesSubEditor::Finish() {
  for (uint32_t port = 0; port < m_rows.size(); ++port) {
    for (CContainer* window : FindSampleWindows(m_list->GetSampleFile(port))) {
      if (!window->RequestClose(true)) return false;
      EnableRow(port, true, false);
    }
  }
  Commit();
  m_list->SaveAllSamples();
  return true;
}

void CAnalysisSamplesSubEditor::ShowRow(uint32_t port, bool show) {
  if (port >= m_rows.size()) return;
  SRow& row = m_rows[port];
  for (CHVField* field : std::initializer_list<CHVField*>{row.fileField, row.descriptionField, row.newButton,
                                                          row.browseButton, row.editButton, row.clearButton})
    if (field) field->Show(show);
  if (row.massEditor) row.massEditor->ShowMassFields(show);
  // A row shown without a sample stays inactive, so its edit, clear and description controls
  // remain off while new and browse are available.
  EnableRow(port, show && m_list->GetSamplePtr(port) != nullptr, false);
}

void CAnalysisSamplesSubEditor::UpdateRowEnable(uint32_t port) {
  if (port >= m_rows.size()) return;
  const SRow& row = m_rows[port];
  // Busy means that a new document waits to be stored or that the port's sample is open in a
  // window.
  const bool busy = !row.pendingNew.IsEmpty() || FindSampleWindow(m_list->GetSampleFile(port)) != nullptr;
  bool blocked = false;
  if (m_methodMode) {
    // In method mode one open sample window, whichever port it belongs to, blocks this row as
    // well. Being blocked clears the active flag and sets busy, which turns off every control of
    // the row.
    blocked = !row.pendingNew.IsEmpty() || !row.pendingSaved.IsEmpty();
    for (uint32_t other = 0; other < m_rows.size() && !blocked; ++other)
      blocked = FindSampleWindow(m_list->GetSampleFile(other)) != nullptr;
  }
  EnableRow(port, m_list->GetSamplePtr(port) != nullptr && !blocked, busy || blocked);
}

// Active stands for a sample that can be worked on, busy for a window that has it. Active and busy
// together leave the edit button as the one control on, so that the user can bring the open window
// up; inactive and not busy leaves new and browse.
void CAnalysisSamplesSubEditor::EnableRow(uint32_t port, bool active, bool busy) {
  if (port >= m_rows.size()) return;
  const SRow& row = m_rows[port];
  auto enable = [](CHVField* field, bool on) {
    if (field) field->Enable(on);
  };
  enable(row.descriptionField, active && !busy);
  enable(row.clearButton, active && !busy);
  enable(row.newButton, !busy);
  enable(row.browseButton, !busy);
  // With a mass editor its own fields decide; otherwise an error in a field of this editor turns
  // off the edit button of each row it applies to.
  const bool error = row.massEditor ? row.massEditor->HasFieldError() : HasFieldError();
  enable(row.editButton, active && !error);
  if (row.massEditor) row.massEditor->EnableMassFields(active && !busy);
}

bool CAnalysisSamplesSubEditor::PrepareEdit(uint32_t port) {
  if (port >= m_rows.size()) return false;
  if (m_rows[port].massEditor && m_rows[port].massEditor->HasFieldError()) return false;
  // The entries go into the sample before its window opens, so the window starts from what the row
  // shows.
  ApplyRowToSample(port);
  EnableRow(port, true, true);
  return true;
}

// Leaves the proposed name unchanged. ChooseMethod calls it after a free name was found and before
// the file is assigned to the port.
void CAnalysisSamplesSubEditor::MakeNewSampleFileName(CFileSpec& /*file*/, const CFileSpec& /*methodFile*/) {}

// ---- row commands ----

bool CAnalysisSamplesSubEditor::OnRowButton(zEvent* event) {
  const int id = event ? event->id : 0;
  for (int base : {kNewButtonBase, kBrowseButtonBase, kEditButtonBase, kClearButtonBase}) {
    if (id < base || id >= base + static_cast<int>(m_rows.size())) continue;
    const auto port = static_cast<uint32_t>(id - base);
    if (base == kNewButtonBase) NewSample(port);
    if (base == kBrowseButtonBase) BrowseSamples(port, true);
    if (base == kEditButtonBase) EditSample(port);
    if (base == kClearButtonBase) ClearPort(port);
    return true;
  }
  return false;
}

void CAnalysisSamplesSubEditor::NewSample(uint32_t port) {
  if (port >= m_rows.size() || !m_list->IsValidPort(port)) return;
  // The port is emptied before the window exists and stays empty if none can be made. In method
  // mode with all method controls present, clearing the last loaded sample also deletes the method
  // file, and the new document then starts without a method.
  ClearPort(port);
  if (CFileManager* manager = GetFileManager()) manager->ReopenApplicationFile(m_list->GetDocumentType());
  CContainer* window = NewAndShowSampleDocument(m_list->GetDocumentType());
  if (!window || !window->GetSubset()) return;
  Watch(window);
  SRow& row = m_rows[port];
  // The document has no port yet, so its file name links the window to this row. OnContainerSaved,
  // OnWindowReplaced and OnWindowClosing look for this name.
  row.pendingNew = window->GetSubset()->GetFileName();
  row.pendingSaved.Clear();
  if (m_methodMode) {
    if (auto* sample = dynamic_cast<CSampleDocument*>(window->GetSubset())) {
      // Without a method file the new sample stays as it is; when its window closes after it was
      // stored, OnWindowClosing makes it the method.
      if (MethodFileExists()) {
        sample->PrepareFromMethod(m_list->GetMethodFile(), true);
        window->RefreshAll();
        JoinHubAs(row.pendingNew);
      }
      EnableMethodButtons(false, false);
    }
  }
  EnableRow(port, false, true);
  window->SetHoldFlag(0);
}

void CAnalysisSamplesSubEditor::BrowseSamples(uint32_t port, bool several) {
  if (CFileManager* manager = GetFileManager()) manager->ReopenApplicationFile(m_list->GetDocumentType());
  // Several files go on consecutive ports and could land on a row that still waits for its new
  // document, so while one waits the choice is limited to a single file.
  const bool pending = std::any_of(m_rows.begin(), m_rows.end(), [](const SRow& r) { return !r.pendingNew.IsEmpty(); });
  if (!m_list->BrowseSampleFiles(port, several && !pending)) return;
  // One choice can fill several ports, so each loaded port is looked at and not just the one whose
  // button was pressed.
  for (uint32_t each = 0; each < m_rows.size(); ++each) {
    CSampleDocument* sample = m_list->GetSamplePtr(each);
    if (!sample) continue;
    ShowSampleDetails(sample);
    if (m_list->IsPortChanged(each)) UpdateRowFromSample(each);
    if (!m_methodMode) continue;
    CSampleInformationBase* info = sample->GetSampleInfo();
    if (!info) continue;
    if (MethodFileExists()) {
      // Equal descriptions count as the same method, so the user is not asked.
      if (info->GetMethodDescription() == m_methodText) continue;
      const CStr question = FormatId(kApplyMethodQuestionId, m_methodText, info->GetMethodDescription());
      if (AskYesNo(question, nullptr, kSeverityNormal).IsYesOrOk()) {
        m_list->ApplyMethodToPort(each);
        info->SetMethodDescription(m_methodText);
      } else {
        // A sample whose user declines the common method cannot stay among the others, so its port
        // is emptied.
        ClearPort(each);
      }
    } else {
      // The first sample placed without a method file supplies the method. If ports 0 and 1 were
      // both filled, port 0 does so, and once that file exists port 1 goes through the comparison
      // above.
      AdoptSampleAsMethod(*sample);
    }
  }
  UpdateOwnerButtons();
}

void CAnalysisSamplesSubEditor::EditSample(uint32_t port) {
  if (port >= m_rows.size() || !m_list->IsValidPort(port)) return;
  if (m_methodMode) EnableMethodButtons(false, false);
  // A sample already open gets no second window; the existing one comes to the front, and the row
  // is not written to the sample.
  if (CContainer* open = FindSampleWindow(m_list->GetSampleFile(port))) {
    open->BringUp();
    return;
  }
  if (!m_list->GetSamplePtr(port) || !PrepareEdit(port)) return;
  m_list->OpenSampleWindow(port);
  for (CContainer* window : FindSampleWindows(m_list->GetSampleFile(port))) Watch(window);
  EnableRow(port, true, true);
  UpdateOwnerButtons();
  if (m_methodMode) JoinHubAs(m_list->GetSampleFile(port));
}

void CAnalysisSamplesSubEditor::ClearPort(uint32_t port) {
  if (port >= m_rows.size() || !m_list->IsValidPort(port)) return;
  m_list->ReleaseSample(port);
  m_list->SetPortSample(port, nullptr);
  UpdateRowFromSample(port);
  // When this was the last loaded sample, the method file goes too.
  if (m_methodMode) UpdateMethodButtons();
  UpdateOwnerButtons();
}

// ---- method ----

bool CAnalysisSamplesSubEditor::MethodFileExists() const { return m_list->GetMethodFile().FileExists(); }

void CAnalysisSamplesSubEditor::EnableMethodButtons(bool editMethod, bool clearAll) {
  if (m_editMethod) m_editMethod->Enable(editMethod);
  if (m_clearAll) m_clearAll->Enable(clearAll);
}

void CAnalysisSamplesSubEditor::ShowMethodText(const CStr& text) {
  if (!m_methodSelector) return;
  m_methodSelector->SetFileName(text);
}

// Needs all three method controls; if one is absent nothing happens, and the method file is kept
// even with no sample loaded.
void CAnalysisSamplesSubEditor::UpdateMethodButtons() {
  if (!m_methodSelector || !m_editMethod || !m_clearAll) return;
  if (m_list->CountLoadedSamples() == 0) {
    if (MethodFileExists()) m_list->GetMethodFile().DeleteFile();
    ShowMethodText(m_methodLabel);
    EnableMethodButtons(false, false);
  } else {
    EnableMethodButtons(true, true);
  }
}

bool CAnalysisSamplesSubEditor::OnMethodChosen(zEvent* /*event*/) {
  CFileSpec file;
  // A selection that gives no file changes nothing, yet the event is still reported as handled.
  if (m_methodSelector && m_methodSelector->ApplySelection(file) && !file.IsEmpty()) ChooseMethod(file);
  return true;
}

void CAnalysisSamplesSubEditor::ChooseMethod(const CFileSpec& method) {
  CFileSelectorInfo& folder = GetDirectoryInfo(kSampleDirectory);
  for (uint32_t port = 0; port < m_rows.size(); ++port) {
    if (!m_list->IsValidPort(port)) continue;
    const CFileSpec previous = m_list->GetSampleFile(port);
    // A port whose file is not on disk has nothing to release here and goes straight on to its new
    // file.
    if (!previous.IsEmpty() && previous.FileExists()) {
      m_list->ReleaseSample(port);
      m_list->SetPortSample(port, nullptr);
      // Only a file this editor made goes; a file the user placed stays where it is.
      if (m_madeFiles.erase(previous.GetFullPath()) != 0) previous.DeleteFile();
      UpdateRowFromSample(port);
    }
    // The default file of the type in the sample folder, named by the next free identification.
    CSampleDocument* defaults = CSampleDocument::GetDefaultDocument(m_list->GetDocumentType());
    CFileSpec file = defaults ? defaults->GetFileName() : CFileSpec();
    // The folder last set for samples, if there is one, replaces the folder of the default
    // document.
    if (!folder.GetFolder().IsEmpty()) file.SetFolder(folder.GetFolder());
    if (file.GetExtension().IsEmpty()) file.SetExtension(CStr(u".SMP"));
    CSampleDocument::FindFreeSampleFileName(file, defaults, nullptr);
    MakeNewSampleFileName(file, method);
    if (!m_list->AssignSampleFile(port, file)) break;
    // Marks the file as made here, which allows the next choice of a method to delete it.
    m_madeFiles.insert(file.GetFullPath());
    CSampleDocument* sample = m_list->GetSamplePtr(port);
    if (!sample->PrepareFromMethod(method, true)) {
      const int error = sample->GetFileError();
      // When the sample reports no error of its own, errno 2 (no such file) is shown. The loop
      // ends here, so later ports are not given new samples.
      PopupErrnoMessage(error != 0 ? error : 2, file.GetFullPath(), kSeverityNormal);
      break;
    }
    sample->SaveAsFile(CFileSpec());
    UpdateRowFromSample(port);
  }
  if (m_methodMode) {
    // The chosen method is opened for reading and saved under the list's own method file.
    // EditMethod then works on that copy and not on the file the user picked.
    if (std::unique_ptr<CCoordSubset> chosen = OpenMethod(method, MethodDocumentType(), kHVIReading))
      chosen->SaveAsFile(m_list->GetMethodFile());
    EnableMethodButtons(true, true);
  }
  // The selector shows the method the samples were made from.
  const CSampleDocument* first = m_list->GetSamplePtr(0);
  if (const CSampleInformationBase* info = first ? first->GetSampleInfo() : nullptr)
    ShowMethodText(info->GetMethodDescription());
  UpdateOwnerButtons();
}

void CAnalysisSamplesSubEditor::AdoptSampleAsMethod(CSampleDocument& sample) {
  // The name is taken before the save because Rebind needs it to put the sample back on its own
  // file after it was saved as the method file.
  const CFileSpec own = sample.GetFileName();
  sample.SaveAsFile(m_list->GetMethodFile());
  sample.Rebind(own, kHVIEditing);
  // The file just written came from a sample document. It is opened again as the method's document
  // type and saved, so that it is stored in that form.
  if (std::unique_ptr<CCoordSubset> method = OpenMethod(m_list->GetMethodFile(), MethodDocumentType(), kEditMode))
    method->SaveAsFile(CFileSpec());
  if (const CSampleInformationBase* info = sample.GetSampleInfo()) ShowMethodText(info->GetMethodDescription());
  EnableMethodButtons(true, true);
}

void CAnalysisSamplesSubEditor::EditMethod() {
  const CFileSpec& file = m_list->GetMethodFile();
  if (!file.FileExists()) return;
  CContainer* window = FindSampleWindow(file);
  if (window) {
    window->BringUp();
  } else {
    std::unique_ptr<CCoordSubset> method = OpenMethod(file, MethodDocumentType(), kEditMode);
    window = method ? method->OpenWindow() : nullptr;
    // The window owns the method it shows; a method without a window goes.
    if (window) method.release();
  }
  if (m_clearAll) m_clearAll->Enable(false);
  // Inactive and busy turns off every control of the rows while the method is being edited;
  // OnWindowClosing sets them again.
  for (uint32_t port = 0; port < m_rows.size(); ++port) EnableRow(port, false, true);
  if (window) {
    Watch(window);
    window->SetHoldFlag(1);
  }
}

bool CAnalysisSamplesSubEditor::OnEditMethodClicked(zEvent* /*event*/) {
  EditMethod();
  return true;
}

bool CAnalysisSamplesSubEditor::OnClearAllClicked(zEvent* /*event*/) {
  // In method mode the method file lasts until the last loaded port is cleared, when
  // UpdateMethodButtons deletes it.
  for (uint32_t port = 0; port < m_rows.size(); ++port) ClearPort(port);
  return true;
}

// ---- details, hub, windows ----

void CAnalysisSamplesSubEditor::ShowSampleDetails(const CSampleDocument* sample) {
  const CHVEditorBase* owner = GetOwner();
  const win::Hwnd window = owner ? owner->GetEditorWindow() : win::kNoWindow;
  const CSampleInformationBase* info = sample ? sample->GetSampleInfo() : nullptr;
  // Without a sample or its information the two texts stay as they were; they are not emptied.
  if (window == win::kNoWindow || !info) return;
  auto show = [&](int id, const CStr& text) {
    if (const win::Hwnd item = win::System().GetDlgItem(window, id); item != win::kNoWindow)
      win::System().SetWindowText(item, text.Text());
  };
  show(kCommentsId, info->GetComments());
  show(kLine2Id, info->GetTextField(2));
}

void CAnalysisSamplesSubEditor::ShowFirstLoadedDetails() {
  for (uint32_t port = 0; port < m_rows.size(); ++port) {
    if (const CSampleDocument* sample = m_list->GetSamplePtr(port)) {
      ShowSampleDetails(sample);
      return;
    }
  }
}

void CAnalysisSamplesSubEditor::UpdateOwnerButtons() {
  auto* editor = dynamic_cast<CHVEditor*>(GetOwner());
  if (CContainer* container = editor ? editor->GetContainer() : nullptr) container->UpdateButtons(editor);
}

void CAnalysisSamplesSubEditor::Watch(CContainer* window) {
  // Lets callers pass a window repeatedly: it is observed once and has one entry in m_watched.
  if (!window || window->HasObserver(this)) return;
  window->AddObserver(this);
  m_watched.emplace_back(window->GetSafeHwnd(), window);
}

CFileSpec CAnalysisSamplesSubEditor::WindowFile(const CContainer* window) {
  const CCoordSubset* subset = window ? window->GetSubset() : nullptr;
  return subset ? subset->GetFileName() : CFileSpec();
}

void CAnalysisSamplesSubEditor::JoinHubAs(const CFileSpec& file) {
  CHVIHub* hub = GetHub();
  if (!hub || file.IsEmpty()) return;
  const SHVIIdentity id = hub->JoinSubset(this, m_list->GetDocumentType(), file, kHVIReading);
  if (id.IsEmpty()) return;
  // The identity is kept because leaving the hub takes the same one; LeaveHubAs finds it by its
  // file.
  m_hubIdentities.push_back(id);
  hub->NotifyState(this, id, kGrantedState);
}

void CAnalysisSamplesSubEditor::LeaveHubAs(const CFileSpec& file) {
  CHVIHub* hub = GetHub();
  if (!hub) return;
  // A file joined twice, for example by editing it twice, has two entries, and both are left. The
  // iterator moves on just when nothing was erased, since erase already returns the next entry.
  for (auto it = m_hubIdentities.begin(); it != m_hubIdentities.end();) {
    if (it->file.IsSamePath(file)) {
      hub->Leave(this, *it);
      it = m_hubIdentities.erase(it);
    } else {
      ++it;
    }
  }
}

// Answers for files held by a port, and in method mode only. In the other cases status is left
// untouched for the caller.
EHVIResponse CAnalysisSamplesSubEditor::AskStatus(const SHVIIdentity& id, uint16_t& status) {
  if (!m_methodMode) return kHVINotConcerned;
  for (uint32_t port = 0; port < m_rows.size(); ++port) {
    if (m_list->GetSampleFile(port).IsEmpty() || !m_list->GetSampleFile(port).IsSamePath(id.file)) continue;
    if (CHVIHub* hub = GetHub()) hub->NotifyState(this, id, kGrantedState);
    status = kGrantedState;
    return kHVIGranted;
  }
  return kHVINotConcerned;
}

void CAnalysisSamplesSubEditor::OnWindowClosing(CContainer* window) {
  // The entry goes first, so the destructor will not return to a window that has closed.
  m_watched.erase(std::remove_if(m_watched.begin(), m_watched.end(), [&](const auto& w) { return w.second == window; }),
                  m_watched.end());
  const CFileSpec shown = WindowFile(window);
  for (uint32_t port = 0; port < m_rows.size(); ++port) {
    SRow& row = m_rows[port];
    if (!row.pendingSaved.IsEmpty()) {
      // The name is copied because both pending entries are cleared before the update:
      // UpdateRowEnable reads them and would still treat the row as blocked or busy.
      const CFileSpec saved = row.pendingSaved;
      row.pendingNew.Clear();
      row.pendingSaved.Clear();
      m_list->AssignSampleFile(port, saved);
      UpdateRowFromSample(port);
    }
    // The new document closes without having been stored, so the row stops waiting for it and
    // becomes usable again.
    if (!row.pendingNew.IsEmpty() && row.pendingNew.IsSamePath(shown)) {
      row.pendingNew.Clear();
      row.pendingSaved.Clear();
      if (!m_list->GetSamplePtr(port)) window->SetHoldFlag(1);
    }
    // Read after the pending file was assigned, so a file the port has just received is reloaded
    // too when the closing window shows it.
    const CFileSpec file = m_list->GetSampleFile(port);
    if (!file.IsEmpty() && file.IsSamePath(shown)) {
      // The window may have changed the file, so the port's copy is released and loaded again from
      // disk.
      m_list->ReleaseSample(port);
      m_list->LoadSample(port, file, kEditMode, true, 0);
      if (m_methodMode && !MethodFileExists()) {
        if (CSampleDocument* sample = m_list->GetSamplePtr(port)) AdoptSampleAsMethod(*sample);
        LeaveHubAs(file);
      }
    }
    // The closing window can still be among those found, so it is left out; just another window on
    // the same file keeps the row busy.
    bool stillOpen = false;
    for (CContainer* other : FindSampleWindows(m_list->GetSampleFile(port))) stillOpen = stillOpen || other != window;
    EnableRow(port, m_list->GetSamplePtr(port) != nullptr, stillOpen);
    UpdateOwnerButtons();
  }
  if (MethodFileExists()) {
    if (m_editMethod) m_editMethod->Enable(true);
    if (m_clearAll && m_list->CountLoadedSamples() > 0) m_clearAll->Enable(true);
  }
  ShowFirstLoadedDetails();
}

void CAnalysisSamplesSubEditor::OnContainerSaved(CContainer* window) {
  const CFileSpec shown = WindowFile(window);
  for (uint32_t port = 0; port < m_rows.size(); ++port) {
    // A first save of a new document is handled apart, because no port holds its file yet and the
    // loop below would not find it.
    if (!m_rows[port].pendingNew.IsEmpty() && m_rows[port].pendingNew.IsSamePath(shown)) {
      OnNewDocumentStored(window);
      return;
    }
  }
  for (uint32_t port = 0; port < m_rows.size(); ++port)
    if (!shown.IsEmpty() && m_list->GetSampleFile(port).IsSamePath(shown)) UpdateRowFromSample(port);
}

void CAnalysisSamplesSubEditor::OnNewDocumentStored(CContainer* window) {
  const CFileSpec shown = WindowFile(window);
  const CSampleDocument* first = nullptr;
  for (uint32_t port = 0; port < m_rows.size(); ++port) {
    SRow& row = m_rows[port];
    if (row.pendingNew.IsEmpty() || !row.pendingNew.IsSamePath(shown)) continue;
    row.pendingNew.Clear();
    row.pendingSaved.Clear();
    // Counts as a file made by this editor, so a later choice of a method may delete it.
    if (m_list->AssignSampleFile(port, shown)) m_madeFiles.insert(shown.GetFullPath());
    UpdateRowFromSample(port);
    // The window is still open after the save, so the row is set to active and busy: edit stays on
    // and the other controls are off.
    EnableRow(port, m_list->GetSamplePtr(port) != nullptr, true);
    UpdateOwnerButtons();
    if (!first) first = m_list->GetSamplePtr(port);
  }
  if (first) ShowSampleDetails(first);
}

void CAnalysisSamplesSubEditor::OnContainerEvent(CContainer* window, intptr_t argument) {
  // The event passes the new window as a pointer packed in the integer argument.
  OnWindowReplaced(window, reinterpret_cast<CContainer*>(argument));
}

void CAnalysisSamplesSubEditor::OnWindowReplaced(CContainer* oldWindow, CContainer* newWindow) {
  const CFileSpec replaced = WindowFile(newWindow);
  // Just a replacement by a sample file concerns the rows; for other documents the pending entries
  // stay and the new window is not watched.
  if (replaced.GetExtension().CompareNoCase(CStr(u".SMP")) != 0) return;
  const CFileSpec old = WindowFile(oldWindow);
  for (SRow& row : m_rows) {
    if (row.pendingNew.IsEmpty() || !row.pendingNew.IsSamePath(old)) continue;
    row.pendingNew.Clear();
    // The port does not get the file yet. If a row waits for document A and its window changes to
    // sample B, pendingNew is emptied, pendingSaved becomes B, and OnWindowClosing assigns B.
    row.pendingSaved = replaced;
  }
  Watch(newWindow);
}

void CAnalysisSamplesSubEditor::OnSampleWritten(const CFileSpec& file, const CFileSpec& target) {
  // The common method itself was saved, so it is applied again to each port whose row shows a
  // file.
  if (m_methodMode && !m_list->GetMethodFile().IsEmpty() && target.IsSamePath(m_list->GetMethodFile())) {
    for (uint32_t port = 0; port < m_rows.size(); ++port)
      if (!m_rows[port].fileText.IsEmpty()) m_list->ApplyMethodToPort(port);
  }
  if (HasDocumentExtension(target)) return;
  for (uint32_t port = 0; port < m_rows.size(); ++port) {
    SRow& row = m_rows[port];
    const CFileSpec portFile = m_list->GetSampleFile(port);
    if (!portFile.IsEmpty() && portFile.IsSamePath(file) && FindSampleWindow(portFile)) {
      row.pendingNew.Clear();
      // Writing a file onto itself leaves nothing to take over. Written under another name, the
      // target waits here until OnWindowClosing gives it to the port.
      row.pendingSaved = target.IsSamePath(file) ? CFileSpec() : target;
      UpdateRowFromSample(port);
    } else if (!row.pendingNew.IsEmpty() && row.pendingNew.IsSamePath(file)) {
      row.pendingNew.Clear();
      // The document was stored under its target name before a port held it, so the row now waits
      // with that name.
      row.pendingSaved = target;
    }
  }
}
