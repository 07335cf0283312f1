/*
 * Starts a preparation run: StartRun pairs each port without a running sample with a new sample
 * and a set of conditions, lets the user fill the rows in a modal dialog, and hands the chosen
 * rows to the unit. The dialog works on its own copy of the entries, but the shared pointers in it
 * lead to the same objects, so what a browse loads is what StartRun later begins. A file goes from
 * OnBrowse through AssignFiles into the row and sets m_selected, which decides both whether OK is
 * enabled and which ports start afterwards. ClearRow takes a row back out.
 */
#include "degas/prep/OndrixStart.h"

#include "degas/prep/OndrixChain.h"
#include "degas/prep/OndrixSample.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/HVIHub.h"
#include "platform/win/WindowSystem.h"
#include "sample/degascond/DegasCond.h"
#include "sample/editors/NoviceFileSubEditor.h"
#include "ui/fields/ButtonField.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/lists/FileSelectComboField.h"

namespace win = platform::win;

namespace {
constexpr uint32_t kStrSelectTitle = 1613;
constexpr uint32_t kStrStartTitle = 8402;
constexpr uint32_t kStrTooMany = 8403;
constexpr uint32_t kStrNoConditions = 8323;
constexpr uint32_t kStrNotReopened = 8631;
constexpr int kSelectMode = 3;
constexpr int kShownPathChars = 54;

COndrixStart::FileChooser& Chooser() {
  // Shared by all dialogs, so a chooser set once serves each later browse; while it is empty,
  // OnBrowse falls back to BrowseSampleFiles.
  static COndrixStart::FileChooser chooser;
  return chooser;
}

std::vector<CFileSpec> BrowseSampleFiles(bool multiple) {
  SFileSelectMode mode = GetFileSelectMode(kSelectMode);
  mode.SetTitleId(kStrSelectTitle);
  mode.SetFilterText(CStr(u"*.SMP"));
  mode.SetListFlag(multiple);
  const int32_t kind = FindFileKindByText(CStr(u"*.SMP")).kind;
  CFileSpec start = GetKindFolder(kind);
  start.SetFileName(CStr(u"*.SMP"));
  CFileSelector selector(mode, start, &GetDirectoryInfoByType(kind), 0, CStr(), nullptr);
  selector.AddFilterPattern(CStr(u"*.SMP"));
  // A cancelled selection gives an empty list, which AssignFiles takes as no change.
  if (!selector.RunSelection()) return {};
  return selector.GetSelectedFiles();
}

CStr ShownPath(const COndrixSample& sample) {
  CFileSpec file;
  sample.GetFileSpec(file);
  return file.GetFullPath().IsEmpty() ? CStr() : file.GetCompactPath(kShownPathChars);
}
}  // namespace

void COndrixStart::SetFileChooser(FileChooser chooser) { Chooser() = std::move(chooser); }

COndrixStart::COndrixStart(win::Hwnd parent, const OndrixStartEntries& entries, const CStr& title)
    : CMessageFormDlg(parent, kTemplateId), m_entries(entries), m_title(title) {
  for (int row = 0; row < COndrix::kPorts; ++row) {
    SOndrixStartEntry& e = m_entries[static_cast<size_t>(row)];
    // A row short of a sample or conditions is marked busy in this copy alone and gets no fields;
    // its null editor makes HasControls false, so it can be neither browsed nor cleared.
    if (!e.sample || !e.conditions) {
      e.busy = true;
      continue;
    }
    Add(std::make_unique<CHVButtonField>(ControlId(row, kBrowse), this, &COndrixStart::OnBrowse));
    Add(std::make_unique<CHVButtonField>(ControlId(row, kClear), this, &COndrixStart::OnClear));
    // Owned by the dialog, as every sub-editor.
    m_editors[static_cast<size_t>(row)] =
        new CNoviceDegasCondEditor(e.conditions.get(), this, ControlId(row, kConditionsEditor), 0);
  }
}

COndrixStart::~COndrixStart() = default;

void COndrixStart::Enable(int id, bool on) {
  const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id);
  if (h != win::kNoWindow) win::System().EnableWindow(h, on);
}

void COndrixStart::SetControlText(int id, const CStr& text) {
  const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id);
  if (h != win::kNoWindow) win::System().SetWindowText(h, text.Text());
}

bool COndrixStart::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  win::System().SetWindowText(GetEditorWindow(), m_title.Text());
  for (int row = 0; row < COndrix::kPorts; ++row) {
    const SOndrixStartEntry& e = m_entries[static_cast<size_t>(row)];
    const bool controls = HasControls(row);
    Enable(ControlId(row, kBrowse), controls && !e.busy);
    Enable(ControlId(row, kClear), controls && !e.busy);
    // The conditions stay locked until AssignFiles has given the row a sample file.
    Enable(ControlId(row, kConditionsEditor), false);
    Enable(ControlId(row, kConditionsLabel), false);
    if (e.busy && e.sample) SetControlText(ControlId(row, kSampleText), ShownPath(*e.sample));
  }
  UpdateOk();
  ShowCentredOver(GetParentWindow(), true);
  return attached;
}

void COndrixStart::UpdateOk() {
  bool any = false;
  for (bool s : m_selected) any = any || s;
  Enable(win::IDOK, any);
}

bool COndrixStart::OnBrowse(zEvent* event) {
  // Reverses ControlId: id 325 gives (325 - 300) / 10 = 2, the third row. A null event gives -1
  // and is ignored.
  const int row = event ? (event->id - kRowBase) / 10 : -1;
  if (row < 0 || row >= COndrix::kPorts || m_entries[static_cast<size_t>(row)].busy) return true;
  // The first row alone accepts several files, since AssignFiles spreads them downwards from the
  // browsed row.
  const bool multiple = row == 0;
  AssignFiles(row, Chooser() ? Chooser()(row, multiple) : BrowseSampleFiles(multiple));
  return true;
}

void COndrixStart::AssignFiles(int row, const std::vector<CFileSpec>& files) {
  if (files.empty()) return;
  // A list longer than the number of free rows is refused as a whole, before a sample is touched.
  int free = 0;
  for (const SOndrixStartEntry& e : m_entries) free += e.busy ? 0 : 1;
  if (static_cast<int>(files.size()) > free) {
    PopupMessage(FormatId(kStrTooMany, free), kSeverityNormal);
    return;
  }
  // Files fill the free rows in order from the browsed one: with rows 1 and 3 busy, three files
  // chosen in row 0 go to rows 0, 2 and 4. A file its sample refuses still uses up the row.
  int r = row;
  for (const CFileSpec& file : files) {
    while (r < COndrix::kPorts && m_entries[static_cast<size_t>(r)].busy) ++r;
    if (r >= COndrix::kPorts) break;
    SOndrixStartEntry& e = m_entries[static_cast<size_t>(r)];
    if (e.sample->AssignFile(file)) {
      SetControlText(ControlId(r, kSampleText), file.GetCompactPath(kShownPathChars));
      Enable(ControlId(r, kConditionsLabel), true);
      Enable(ControlId(r, kConditionsEditor), true);
      e.conditions->LoadFromFile(file, kHVISharingReadOnly);
      m_selected[static_cast<size_t>(r)] = true;
      RefreshFields();
    }
    ++r;
  }
  UpdateOk();
}

bool COndrixStart::OnClear(zEvent* event) {
  const int row = event ? (event->id - kRowBase) / 10 : -1;
  if (row >= 0 && row < COndrix::kPorts) ClearRow(row);
  return true;
}

void COndrixStart::ClearRow(int row) {
  SOndrixStartEntry& e = m_entries[static_cast<size_t>(row)];
  if (e.busy || !HasControls(row)) return;
  e.sample->CloseSample();
  e.conditions->SetDescription(CStr::CStrFromId(kStrNoConditions));
  RefreshFields();
  SetControlText(ControlId(row, kConditionsEditor), e.conditions->GetDescription());
  Enable(ControlId(row, kConditionsEditor), false);
  Enable(ControlId(row, kConditionsLabel), false);
  SetControlText(ControlId(row, kSampleText), CStr());
  m_selected[static_cast<size_t>(row)] = false;
  UpdateOk();
}

// ---- the start procedure

void COndrix::StartRun() {
  // Comes first because the dialog below takes this window as its parent when it exists.
  ShowStatusWindow();
  OndrixStartEntries entries;
  for (int i = 0; i < kPorts; ++i) {
    SOndrixStartEntry& e = entries[static_cast<size_t>(i)];
    e.sample = m_samples->GetPortSample(i);
    e.busy = e.sample != nullptr;
    if (!e.sample) {
      // Provisional: once the dialog is closed, a port marked here ends as kStartNone or
      // kStartSent. Without a chain the sample stays null and the port cannot be picked.
      m_startState[static_cast<size_t>(i)] = kStartChoosing;
      e.sample = m_chain ? m_chain->NewSample() : nullptr;
    }
    const CFileSpec file = GetPortConditionsFile(i);
    const bool fresh = !file.FileExists();
    e.conditions = std::make_shared<CDegasCond>(file, e.busy ? kHVISharingReadOnly : kHVIEditing);
    // The conditions of the older shared name, taken over once.
    CFileSpec old = m_unitFile;
    // Port 1 looks for 1.DEG, port 2 for 2.DEG, and so on, next to m_unitFile.
    old.SetFileName(CStr::FromUtf8(std::to_string(i + 1) + ".DEG"));
    if (fresh && !e.busy && old.FileExists()) e.conditions->LoadFromFile(old, kHVISharingReadOnly);
  }
  // Over the status window that shows the run; over the main window when it could not be made.
  const win::Hwnd status = m_window ? m_window->GetOwnerWindow() : win::kNoWindow;
  const win::Hwnd parent = status != win::kNoWindow ? status : win::System().GetMainWindow();
  COndrixStart dialog(parent, entries, FormatId(kStrStartTitle, m_unitNumber, m_serial));
  const bool ok = dialog.RunModal();
  for (int i = 0; i < kPorts; ++i) {
    const SOndrixStartEntry& e = dialog.GetEntry(i);
    int32_t& state = m_startState[static_cast<size_t>(i)];
    if (!ok) {
      if (!entries[static_cast<size_t>(i)].busy) state = kStartNone;
      continue;
    }
    // Asks the local entries, not the dialog's copy: there busy also marks rows lacking a sample
    // or conditions, and those must go on to kStartNone rather than stay at kStartChoosing.
    if (entries[static_cast<size_t>(i)].busy) continue;
    if (!e.sample || !e.conditions || !dialog.IsSelected(i)) {
      state = kStartNone;
      continue;
    }
    m_samples->SetPortSample(i, e.sample);
    CFileSpec file;
    e.sample->GetFileSpec(file);
    // A sample that cannot be opened again keeps its port: the unit runs it with the chosen conditions.
    if (!e.sample->BeginRun(*e.conditions)) {
      SetStartConditions(i, e.conditions);
      ShowMessageBox(FormatId(kStrNotReopened, file.GetFullPath(), i + 1), nullptr, kSeverityNormal);
    }
    if (m_window) m_window->ShowPortSampleText(i, file.GetCompactPath(kShownPathChars));
    state = kStartSent;
    SendPortDegasTable(i);
  }
  // Stored once, after the last port is settled. A cancelled dialog has put no sample on a port,
  // so nothing needs storing.
  if (ok) m_samples->Store();
}
