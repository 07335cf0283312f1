/*
 * Runs the form that picks a free-space analysis's method, gas, bath temperature and one sample
 * tube per port, and shows the text page of its preparation step. A row action loads, creates or
 * drops a tube, redraws the row from the file on disk, then copies the whole form into the shared
 * selection, from which the wizard's button 1 is enabled or disabled. Rows hold tubes opened for
 * reading; files are created or changed through short-lived editing objects. The view also
 * observes the tubes' editor windows, so a row is locked while its file is being edited there.
 * Build has to run before the fields exist.
 */
#include "instrument/analysis/kinds/FreeSpaceSelectView.h"

#include <cstdio>
#include <ctime>

#include "app/MainFrameBase.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveFileChooser.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/analysis/SelectSamplesState.h"
#include "persistence/files/FileManager.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"
#include "sample/SampleDocument.h"
#include "sample/samples/SampleWindows.h"
#include "sample/tube/SampleTube.h"
#include "ui/container/Container.h"
#include "ui/dialogs/ModelessOwner.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/lists/MethodCombo.h"

namespace win = platform::win;

namespace NSampleTubeFreeSpace {

namespace {

constexpr uint32_t kTextBrowseTitle = 1626;
constexpr uint32_t kTextNewTubeName = 6961;
constexpr uint32_t kTextNotWritable = 2647;
constexpr uint16_t kMethodDocumentType = 338;
constexpr uint16_t kDescriptionAttribute = 4;
constexpr int kNewTubeNames = 1000;
constexpr int kPathLength = 54;
constexpr int kDescriptionLength = 40;
constexpr int kPrepText = 100;
constexpr const char16_t* kGases[] = {u"He", u"Ar", u"N2"};

int32_t KindOf(const char16_t* pattern) { return FindFileKindByText(CStr(pattern)).kind; }

CStr DescriptionOf(const CFileSpec& file) {
  CFileManager* files = GetFileManager();
  return files ? files->GetAttributeText(file, kDescriptionAttribute) : CStr();
}

CContainer* WindowOf(const CFileSpec& file) { return file.IsEmpty() ? nullptr : FindSampleWindow(file); }

// The gas is read from the file's content, so a renamed file is still judged by what it holds.
CStr GasNameOf(const CFileSpec& file) {
  if (file.IsEmpty() || !file.FileExists()) return CStr();
  std::unique_ptr<CAdsorptiveDataSubset> gas = OpenAdsorptiveFile(file);
  return gas ? gas->GetGasName() : CStr();
}

// The rows read their tubes only: the file stays free for its editor window and for the run.
std::shared_ptr<CSampleTube> ReadTube(const CFileSpec& file) {
  auto tube = std::make_shared<CSampleTube>(file, kHVIReading);
  return tube->IsLoaded() ? tube : nullptr;
}

void ShowTubeUnreadable(const CFileSpec& file) {
  ShowMessageBox(FormatId(CSelectView::kTextTubeUnreadable, file.GetName()), nullptr, kSeverityNormal);
}

}  // namespace

// The whole name has to match, with case ignored: "n2" passes, "Nitrogen" does not.
bool IsAcceptedGasName(const CStr& gas) {
  for (const char16_t* name : kGases)
    if (gas.CompareNoCase(CStr(name)) == 0) return true;
  return false;
}

CGasComboBox::CGasComboBox(int controlId, CStr* boundText)
    : CFileSelectComboField(controlId, &GetDirectoryInfoByType(KindOf(u"*.ADP")), boundText, CStr(u"*.ADP"), false,
                            CStr(), false, 0) {}

bool CGasComboBox::AcceptFileContent(const CFileSpec& file) { return IsAcceptedGasName(GasNameOf(file)); }

CFileSpec GetSampleTubeFolder() { return GetKindFolder(KindOf(u"*.STB")); }

// An empty result means that nothing was chosen, and BrowseTube then leaves the row as it was.
CFileSpec BrowseSampleTube() {
  SFileSelectMode mode = GetFileSelectMode(4);
  mode.SetTitleId(kTextBrowseTitle);
  CFileSelectorInfo& info = GetDirectoryInfoByType(KindOf(u"*.STB"));
  CFileSpec start = GetSampleTubeFolder();
  start.SetFileName(CStr(u"*.STB"));
  CFileSelector selector(mode, start, &info, 0, CStr(), nullptr);
  selector.AddFilterPattern(CStr(u"*.STB"));
  if (!selector.RunSelection()) return CFileSpec();
  const std::vector<CFileSpec> chosen = selector.GetSelectedFiles();
  if (chosen.size() != 1) return CFileSpec();
  // An editor window on the chosen file has to close first, because LoadSampleTube opens the file
  // for editing next. If the user refuses, the choice is dropped.
  if (CContainer* window = WindowOf(chosen.front()))
    if (!window->RequestClose(true)) return CFileSpec();
  return chosen.front();
}

// The file is first opened for editing, which proves it usable and creates it if it is new, and
// then opened again for reading. The caller gets the reading object.
std::shared_ptr<CSampleTube> LoadSampleTube(const CFileSpec& file) {
  if (file.IsEmpty() || !file.FolderExists()) return nullptr;
  // Taken before the editing object is made, because the answer decides whether to save below: an
  // existing file is not rewritten, a new one must reach the disk before it can be read back.
  const bool existed = file.FileExists();
  if (existed && !file.CanWrite(false)) {
    ShowMessageBox(FormatId(kTextNotWritable, file.GetFullPath()), nullptr, kSeverityNormal);
    return nullptr;
  }
  {
    // The inner block ends the editing object's life before ReadTube opens the same file.
    CSampleTube made(file, kHVIEditing);
    if (!made.IsLoaded() || (!existed && !made.SaveAsFile(CFileSpec()))) {
      ShowTubeUnreadable(file);
      return nullptr;
    }
  }
  return ReadTube(file);
}

// The name carries the local time to the minute, so a second tube made in the same minute needs a
// number. With tm_year 124, tm_mon 2, tm_mday 9 and 14:05 the stamp is " 20240309 1405"; the next
// free names end in " (1)", " (2)" and so on up to " (999)".
std::shared_ptr<CSampleTube> CreateNewSampleTube(const CFileSpec& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, " %04d%02d%02d %02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  const CStr base = CStr().LoadString(kTextNewTubeName) + CStr::FromUtf8(stamp);
  for (int n = 0; n < kNewTubeNames; ++n) {
    CStr name = base;
    if (n > 0) name += CStr::FromUtf8(" (" + std::to_string(n) + ")");
    CFileSpec file = folder;
    file.SetFileName(name + CStr(u".STB"));
    // A name is also taken when a window is open for it, even if no such file is on disk.
    if (file.FileExists() || WindowOf(file)) continue;
    bool made = false;
    {
      CSampleTube tube(file, kHVIEditing);
      // A failed save does not end the search; the loop goes on with the next number. The block
      // closes the editing object before the file is read back.
      made = tube.IsLoaded() && tube.SaveAsFile(CFileSpec());
    }
    if (made) return ReadTube(file);
  }
  return nullptr;
}

// The rows are sized once from the selection's tube list, so a row index is both the port and the
// index into tubeFiles. A null selection gives no rows. State, selection and bath temperature are
// kept as raw pointers and have to outlive the view.
CSelectView::CSelectView(win::Hwnd parent, CWizzardState* state, SSelection* selection,
                         std::shared_ptr<CGasAnalysisSamplesData> samples, double* bathTemperature, uint32_t templateId)
    : CHVFormDialog(parent, templateId),
      m_state(state),
      m_selection(selection),
      m_samples(std::move(samples)),
      m_bathTemperature(bathTemperature),
      m_methodText(CStr().LoadString(kTextNoMethod)),
      m_rows(selection ? selection->tubeFiles.size() : 0) {
  SetModeless(true);
}

// A watched window may already be gone, so its stored handle is tested before the pointer is used.
// Without the removal, a surviving window would go on notifying a destroyed view.
CSelectView::~CSelectView() {
  for (const auto& [hwnd, window] : m_watched)
    if (win::System().IsWindow(hwnd)) window->RemoveObserver(this);
}

// Looking up a window also subscribes to it, which is how a row learns later that its editor has
// closed. The HasObserver test keeps one entry per window in m_watched.
CContainer* CSelectView::TubeWindow(const CFileSpec& file) {
  CContainer* window = WindowOf(file);
  if (!window || window == m_closing) return nullptr;
  if (!window->HasObserver(this)) {
    window->AddObserver(this);
    m_watched.emplace_back(window->GetSafeHwnd(), window);
  }
  return window;
}

void CSelectView::OnContainerBuilt(CContainer* /*window*/) { UpdateRows(); }

// The window is forgotten first, so the destructor will not touch it. m_closing is set only during
// the refresh: TubeWindow then reports that window as absent, and its row unlocks even if the
// window can still be found.
void CSelectView::OnContainerClosing(CContainer* window) {
  std::erase_if(m_watched, [window](const auto& watched) { return watched.second == window; });
  m_closing = window;
  UpdateRows();
  m_closing = nullptr;
}

void CSelectView::UpdateRows() {
  for (uint32_t port = 0; port < m_rows.size(); ++port) UpdateRow(port);
}

// The window comes first, because each field is added only if its control is found there. A
// template may leave controls out; their field pointers stay null, and later code tests them.
bool CSelectView::Build(win::Hwnd parent) {
  if (!CreateModeless(parent)) return false;
  win::WindowSystem& s = win::System();
  const win::Hwnd window = GetEditorWindow();
  const auto has = [&](int id) { return s.GetDlgItem(window, id) != win::kNoWindow; };
  if (m_selection && !m_selection->methodFile.IsEmpty() && m_selection->methodFile.FileExists()) {
    // The default method is recognised by its path and shown with a fixed text; any other method
    // shows its file's description.
    CSampleDocument* defaults = CSampleDocument::GetDefaultDocument(kMethodDocumentType);
    m_methodText = defaults && defaults->GetFileName().IsSamePath(m_selection->methodFile)
                       ? CStr().LoadString(kTextDefaultMethod)
                       : DescriptionOf(m_selection->methodFile);
  }
  if (m_selection && !m_selection->gasFile.IsEmpty() && m_selection->gasFile.FileExists())
    if (std::unique_ptr<CAdsorptiveDataSubset> gas = OpenAdsorptiveFile(m_selection->gasFile))
      m_gasText = gas->GetDescription();
  if (has(kMethodCombo)) {
    m_methodCombo = Add(std::make_unique<CMethodCombo>(kMethodCombo, &m_methodText, kMethodDocumentType, CStr()));
    if (m_methodCombo) m_methodCombo->SelChangedEvents().Bind(this, kEventSelChanged, &CSelectView::OnFormChanged);
  }
  if (has(kGasCombo)) {
    m_gasCombo = Add(std::make_unique<CGasComboBox>(kGasCombo, &m_gasText));
    if (m_gasCombo) m_gasCombo->SelChangedEvents().Bind(this, kEventSelChanged, &CSelectView::OnFormChanged);
  }
  // The fields are bound to the addresses of path and description inside m_rows, so the vector
  // must not be resized once this loop has run.
  for (uint32_t port = 0; port < m_rows.size(); ++port) {
    SRow& row = m_rows[port];
    const int i = static_cast<int>(port);
    // A stored tube file that has vanished is made again here if its folder still exists. An empty
    // entry leaves the row without a tube.
    if (m_selection) row.tube = LoadSampleTube(m_selection->tubeFiles[port]);
    if (has(kPathBase + i)) row.pathField = Add(std::make_unique<CHVTextEditField>(kPathBase + i, &row.path, 260));
    if (has(kDescriptionBase + i)) {
      row.descriptionField =
          Add(std::make_unique<CHVTextEditField>(kDescriptionBase + i, &row.description, kDescriptionLength));
      if (row.descriptionField)
        row.descriptionField->ChangedEvents().Bind(this, kEventTextEdited, &CSelectView::OnDescriptionChanged);
    }
    // All four button kinds share one handler, which finds the action and the port from the
    // control id.
    const auto button = [&](int id) {
      return has(id) ? Add(std::make_unique<CHVButtonField>(id, this, &CSelectView::OnRowButton)) : nullptr;
    };
    row.newButton = button(kNewBase + i);
    row.browseButton = button(kBrowseBase + i);
    row.openButton = button(kOpenBase + i);
    row.clearButton = button(kClearBase + i);
  }
  if (has(kTemperature) && m_bathTemperature) {
    // Kelvin inside, shown and typed in the user's analysis temperature unit, following its changes.
    const STypedNumberDef<double>& bath = DBathTemp::Definition();
    m_temperatureField = Add(MakeNumericEditFieldRanged(kTemperature, m_bathTemperature, 8, 2, kTemperatureLabel,
                                                        kTemperatureUnit, bath.units));
    if (m_temperatureField) {
      m_temperatureField->SetLimits(bath.minimum, bath.maximum);
      m_temperatureField->ChangedEvents().Bind(this, kEventValueChanged, &CSelectView::OnFormChanged);
    }
  }
  AttachFields();
  // The lists are filled before UpdateNextButton, because that call clears the stored method and
  // gas and takes them back from the lists.
  if (m_methodCombo) m_methodCombo->Refill(true);
  if (m_gasCombo) m_gasCombo->Refill(true);
  UpdateRows();
  UpdateNextButton();
  return true;
}

// Each entry is cleared before it is set, so a choice that cannot be used leaves an empty path,
// and an empty method or gas keeps CanGoOn false.
void CSelectView::CollectSelection() {
  if (!m_selection) return;
  CFileSpec method;
  m_selection->methodFile.Clear();
  if (m_methodCombo && m_methodCombo->ApplySelectionForced(method) && !method.IsEmpty() && method.FileExists())
    m_selection->methodFile = method;
  CFileSpec gas;
  m_selection->gasFile.Clear();
  // The gas file is opened as a test, so an unreadable one is not stored.
  if (m_gasCombo && m_gasCombo->ApplySelectionForced(gas) && !gas.IsEmpty() && OpenAdsorptiveFile(gas))
    m_selection->gasFile = gas;
  for (uint32_t port = 0; port < m_rows.size(); ++port) {
    SRow& row = m_rows[port];
    // Committing moves typed text into row.description, which the next line hands to the tube.
    // This changes the tube in memory; OnDescriptionChanged is what writes the file.
    if (row.descriptionField) row.descriptionField->CommitChange();
    if (row.tube) row.tube->SetDescription(row.description);
    m_selection->tubeFiles[port].Clear();
    if (row.tube) m_selection->tubeFiles[port] = row.tube->GetFileName();
  }
}

// Judges the stored selection, not the lists, so CollectSelection has to run first, as
// UpdateNextButton does. One row with a tube is enough; the other ports may stay empty.
bool CSelectView::CanGoOn() const {
  if (!m_selection || m_selection->methodFile.IsEmpty() || m_selection->gasFile.IsEmpty() || HasVisibleError())
    return false;
  for (const SRow& row : m_rows)
    if (row.tube) return true;
  return false;
}

void CSelectView::UpdateNextButton() {
  // Without both lists, collecting would wipe the stored method or gas.
  if (!m_methodCombo || !m_gasCombo) return;
  CollectSelection();
  if (m_state) m_state->EnableButton(1, CanGoOn() ? 1 : 0);
}

// Windows are asked in port order, so those before a refusal may already be closed when this
// returns false.
bool CSelectView::PrepareRows() {
  for (const SRow& row : m_rows)
    if (CContainer* window = row.tube ? TubeWindow(row.tube->GetFileName()) : nullptr)
      if (!window->RequestClose(true)) return false;
  UpdateRows();
  return true;
}

// Reads the file again, so changes saved in the editor window show up. The texts are set before
// UpdateControl because the fields display them.
void CSelectView::UpdateRow(uint32_t port) {
  SRow& row = m_rows[port];
  row.path = CStr();
  row.description = CStr();
  bool loaded = false;
  if (row.tube && row.tube->GetFileName().FileExists()) {
    // If the file cannot be read again, the row keeps the tube it had.
    if (std::shared_ptr<CSampleTube> again = ReadTube(row.tube->GetFileName())) row.tube = std::move(again);
    row.path = row.tube->GetFileName().GetCompactPath(kPathLength);
    row.description = row.tube->GetDescription();
    loaded = true;
  }
  // This lookup also subscribes to the window, so its closing triggers the refresh that unlocks
  // the row.
  const bool open = loaded && TubeWindow(row.tube->GetFileName()) != nullptr;
  if (row.pathField) {
    row.pathField->UpdateControl();
    row.pathField->Enable(false);
  }
  if (row.descriptionField) {
    row.descriptionField->UpdateControl();
    // The description is locked while an editor is open, since OnDescriptionChanged would write to
    // the same file.
    row.descriptionField->Enable(loaded && !open);
  }
  if (row.newButton) row.newButton->Enable(!open);
  if (row.browseButton) row.browseButton->Enable(!open);
  // Stays enabled while the editor is open, because OpenTube then restores that window.
  if (row.openButton) row.openButton->Enable(loaded && !HasVisibleError());
  if (row.clearButton) row.clearButton->Enable(loaded && !open);
}

// Only the row lets go of the tube; the file stays on disk.
void CSelectView::ReleaseRow(uint32_t port) {
  SRow& row = m_rows[port];
  row.path = CStr();
  row.description = CStr();
  row.tube.reset();
}

void CSelectView::NewTube(uint32_t port) {
  if (port >= m_rows.size()) return;
  // The old tube is dropped before the new one is made, so a failed creation leaves the row empty.
  ReleaseRow(port);
  m_rows[port].tube = CreateNewSampleTube(GetSampleTubeFolder());
  // The new tube comes up in its own window, for the user to fill in.
  if (m_rows[port].tube)
    if (CMainFrameBase* frame = CMainFrameBase::GetMainFrame()) frame->OpenFiles({m_rows[port].tube->GetFileName()});
  UpdateRow(port);
  UpdateNextButton();
}

// A tube may sit on one port only. The row's own port is exempt, so choosing the same file again
// simply reloads it.
void CSelectView::BrowseTube(uint32_t port, const CFileSpec& file) {
  if (port >= m_rows.size() || file.IsEmpty()) return;
  for (uint32_t other = 0; other < m_rows.size(); ++other)
    if (other != port && m_rows[other].tube && m_rows[other].tube->GetFileName().IsSamePath(file)) {
      ShowMessageBox(FormatId(kTextTubeTwice, file.GetFileName()), nullptr, kSeverityNormal);
      return;
    }
  // Loaded before the row is released, so a failure keeps the current tube.
  std::shared_ptr<CSampleTube> tube = LoadSampleTube(file);
  if (!tube) return;
  ReleaseRow(port);
  m_rows[port].tube = std::move(tube);
  UpdateRow(port);
  UpdateNextButton();
}

void CSelectView::OpenTube(uint32_t port) {
  if (port >= m_rows.size() || !m_rows[port].tube) return;
  // A copy of the path, since opening the window can refresh the rows and replace the tube object.
  const CFileSpec file = m_rows[port].tube->GetFileName();
  if (CContainer* window = TubeWindow(file)) {
    win::System().ShowWindow(window->GetSafeHwnd(), win::SW_RESTORE);
  } else if (CMainFrameBase* frame = CMainFrameBase::GetMainFrame()) {
    frame->OpenFiles({file});
  }
  UpdateRow(port);
}

void CSelectView::ClearRow(uint32_t port) {
  if (port >= m_rows.size()) return;
  ReleaseRow(port);
  UpdateRow(port);
  UpdateNextButton();
}

// Each action owns a block of 50 ids starting at its base: id 603 lies in 600 to 649, so it is
// Browse for port 3.
bool CSelectView::OnRowButton(zEvent* event) {
  if (!event) return false;
  const int id = event->id;
  const auto portOf = [&](int base) { return static_cast<uint32_t>(id - base); };
  if (id >= kClearBase && id < kClearBase + 50) {
    ClearRow(portOf(kClearBase));
  } else if (id >= kOpenBase && id < kOpenBase + 50) {
    OpenTube(portOf(kOpenBase));
  } else if (id >= kBrowseBase && id < kBrowseBase + 50) {
    // The port is checked before the call so that no file selector opens for a row that does not
    // exist.
    if (portOf(kBrowseBase) < m_rows.size()) BrowseTube(portOf(kBrowseBase), BrowseSampleTube());
  } else if (id >= kNewBase && id < kNewBase + 50) {
    NewTube(portOf(kNewBase));
  }
  return true;
}

bool CSelectView::OnDescriptionChanged(zEvent* event) {
  if (!event) return false;
  // Id 802 gives port 2. An id below the base wraps to a huge unsigned value, which the next check
  // rejects.
  const uint32_t port = static_cast<uint32_t>(event->id - kDescriptionBase);
  if (port >= m_rows.size()) return false;
  SRow& row = m_rows[port];
  if (row.descriptionField) row.descriptionField->CommitChange();
  if (!row.tube) return true;
  row.tube->SetDescription(row.description);
  // The row's tube is open for reading only, so a separate editing object carries the new
  // description to the file.
  CSampleTube stored(row.tube->GetFileName(), kHVIEditing);
  if (stored.IsLoaded()) {
    stored.SetDescription(row.description);
    stored.SaveAsFile(CFileSpec());
  }
  return true;
}

bool CSelectView::OnFormChanged(zEvent* /*event*/) {
  UpdateNextButton();
  return true;
}

// Empty entries are not counted. No tube at all gets the same text as several.
uint32_t CPrepView::TextOf(const SSelection& selection) {
  int set = 0;
  for (const CFileSpec& file : selection.tubeFiles)
    if (!file.IsEmpty()) ++set;
  return set == 1 ? kTextOneTube : kTextTubes;
}

CPrepView::CPrepView(win::Hwnd parent, const SSelection& selection)
    : CHVFormDialog(parent, 0), m_text(TextOf(selection)) {
  SetModeless(true);
  win::DialogTemplate t;
  t.rect = win::DluRect{0, 0, 340, 150};
  t.style = win::WS_CHILD | win::WS_VISIBLE;
  t.items = {{kPrepText, win::kStaticClass, win::WS_VISIBLE | win::SS_LEFT, 0, {7, 7, 326, 136}, {}}};
  SetDialogTemplate(t);
}

bool CPrepView::Build(win::Hwnd parent) {
  if (!CreateModeless(parent)) return false;
  win::WindowSystem& s = win::System();
  const win::Hwnd text = s.GetDlgItem(GetEditorWindow(), kPrepText);
  // The template item carries no text of its own, so it is filled in once the control exists.
  if (text != win::kNoWindow) s.SetWindowText(text, CStr().LoadString(m_text).Text());
  return true;
}

// The selection step's view and end (the rest of the step is with the other selection steps).
std::shared_ptr<CModelessOwner> CSelectState::CreateStateView(win::Hwnd parent) {
  // If Build fails, the owner is released before the view it refers to is deleted, and m_view
  // stays unset.
  auto* view = new CSelectView(parent, this, m_selection, m_samples, m_bathTemperature, m_templateId);
  auto owner = MakeModelessOwner(view);
  if (!view->Build(parent)) {
    owner.reset();
    delete view;
    return nullptr;
  }
  m_view = owner;
  return owner;
}

// m_view does not keep the owner alive, so this gives null once the view's owner is gone; callers
// have to test for it.
CSelectView* CSelectState::GetView() const {
  const std::shared_ptr<CModelessOwner> owner = m_view.lock();
  return owner ? dynamic_cast<CSelectView*>(owner->GetDialog()) : nullptr;
}

void CSelectState::End() {
  // Collected before the base class ends the step, while the fields can still be read.
  if (CSelectView* view = GetView()) view->CollectSelection();
  CWizzardState::End();
}

}  // namespace NSampleTubeFreeSpace
