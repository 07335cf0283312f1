/*
 * Lets the user give each port a sample or degas-conditions file and starts degassing on the
 * chosen ports in one request. CWizTypeSelect keeps the row texts and the page, and turns button
 * clicks into calls of handlers that CWizTypeDegas answers; that class keeps the chosen file of
 * each port in m_chosen. FillPage clears the choices, AssignFiles checks and stores new ones, and
 * StartSelected checks them again, since ports and files may have changed in between. Type and
 * page clear each other's pointer on destruction.
 */
#include "degas/wizards/WizTypeDegas.h"

#include <algorithm>

#include "degas/model/DegasSamplesData.h"
#include "degas/model/DegasSystemQ41.h"
#include "degas/unit/InstConfigQ41.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/WindowSystem.h"
#include "sample/degascond/DegasCond.h"
#include "sample/SampleDocument.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/dialogs/PostErrorDlg.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace win = platform::win;

namespace {

constexpr int kCompactPath = 60;
constexpr int kConditionsOpenMode = kHVISharingReadOnly;

bool HasExtension(const CFileSpec& file, const char16_t* extension) {
  return file.GetExtensionWithoutDot().CompareNoCase(CStr(extension)) == 0;
}

// Accepts a sample that has no data yet or is already degassed. Choosing a file and starting both
// apply this test.
bool IsDegasReady(const CSampleBase& sample) {
  const auto* document = dynamic_cast<const CSampleDocument*>(&sample);
  const uint16_t status = document ? document->GetStatus() : 0;
  return status == kSampleNoData || status == kSampleDegassed;
}

// The degas conditions of a file: a sample's own, or a degas-conditions file's; the opened document is kept.
const CDegasCond* OpenConditions(const CFileSpec& file, std::unique_ptr<CCoordSubset>& holder) {
  // The returned pointer leads into the document owned by holder and is valid only as long as
  // holder keeps it. A failed open leaves holder empty and gives null.
  holder = OpenSubsetFile(file, kConditionsOpenMode, false);
  if (!holder) return nullptr;
  if (const auto* own = dynamic_cast<const CDegasCond*>(holder.get())) return own;
  return dynamic_cast<const CDegasCond*>(holder->FindChildOfType(CDegasCond::kSubsetType));
}

CStr Joined(const std::vector<CStr>& texts) {
  CStr all;
  for (const CStr& text : texts) all.Append(text).Append(CStr(u"\r\n"));
  return all;
}

}  // namespace

// ---- the six-row type and its page ----

CWizTypeSelect::CWizTypeSelect(const SUnitViewDesc& window, uint16_t operationNumber, uint32_t pageTemplate,
                               bool clearButtons)
    : CWizConfMonType(window, operationNumber, pageTemplate), m_clearButtons(clearButtons) {}

CWizTypeSelect::~CWizTypeSelect() {
  if (m_page) m_page->ForgetType();
}

void CWizTypeSelect::OnBegin(CWizConfMonWizard& wizard) {
  m_ended = false;
  // Set before the base call and OnSelectBegin, so that an EnableStart made from either of them
  // finds the wizard.
  m_wizard = &wizard;
  CWizConfMonType::OnBegin(wizard);
  OnSelectBegin();
}

void CWizTypeSelect::OnEnd() {
  m_ended = true;
  // The derived type's hook runs while the wizard pointer is still set; the pointer is dropped
  // last, after which EnableStart does nothing and IsStartEnabled gives false.
  OnSelectEnd();
  CWizConfMonType::OnEnd();
  m_wizard = nullptr;
}

bool CWizTypeSelect::OnCloseButton() { return MayClose(); }

bool CWizTypeSelect::OnStartButton() { return StartSelected(); }

CHVFormDialog* CWizTypeSelect::CreatePage(win::Hwnd parent) {
  m_page = new CView(parent, this);
  // Needs m_page set, because SetRow passes each row on to the page. If the dialog has no window
  // yet, ShowRow does nothing and OnInitDialog shows the rows later from the stored copy.
  FillPage();
  return m_page;
}

void CWizTypeSelect::SetRow(int port, const CStr& text, bool enabled) {
  if (port < 0 || port >= kKTRPortCount) return;
  // Stored even without a page, so that a page initialized later shows the current state. Ports
  // out of range are ignored.
  m_rows[static_cast<size_t>(port)] = {text, enabled};
  if (m_page) m_page->ShowRow(port, text, enabled);
}

void CWizTypeSelect::EnableStart(bool enabled) {
  if (m_wizard) m_wizard->EnableButton(0, enabled ? 1 : 0);
}

bool CWizTypeSelect::IsStartEnabled() const { return m_wizard && m_wizard->GetButtonEnabled(0) != 0; }

CWizTypeSelect::CView::CView(win::Hwnd parent, CWizTypeSelect* type)
    : CHVFormDialog(parent, type->GetPageTemplate()), m_type(type) {
  SetModeless(true);
}

CWizTypeSelect::CView::~CView() {
  if (m_type) m_type->OnPageGone(this);
}

bool CWizTypeSelect::CView::OnInitDialog(const win::MessageCall& call) {
  const bool focus = CHVFormDialog::OnInitDialog(call);
  win::WindowSystem& s = win::System();
  for (int i = 0; i < kKTRPortCount && m_type; ++i) {
    if (!m_type->HasClearButtons())
      if (const win::Hwnd clear = s.GetDlgItem(GetEditorWindow(), kClearButtonId + i); clear != win::kNoWindow)
        s.ShowWindow(clear, win::SW_HIDE);
    // Brings in what SetRow stored before the controls existed.
    ShowRow(i, m_type->GetRowText(i), m_type->IsRowEnabled(i));
  }
  return focus;
}

// Each control's id is a base plus the port index, and a control missing from the template is
// skipped. The enabled state goes to the labels and buttons; the row's text control just gets the
// text.
void CWizTypeSelect::CView::ShowRow(int port, const CStr& text, bool enabled) {
  const win::Hwnd dialog = GetEditorWindow();
  if (dialog == win::kNoWindow) return;
  win::WindowSystem& s = win::System();
  if (const win::Hwnd field = s.GetDlgItem(dialog, kRowTextId + port); field != win::kNoWindow)
    s.SetWindowText(field, text.Text());
  for (int base : {kLabelId, kSecondLabelId, kRowButtonId, kClearButtonId})
    if (const win::Hwnd control = s.GetDlgItem(dialog, base + port); control != win::kNoWindow)
      s.EnableWindow(control, enabled);
}

win::LResult CWizTypeSelect::CView::OnMessage(const win::MessageCall& call) {
  // A click's port is its id minus the first id of its button group, so kRowButtonId + 2 means
  // port 2. Handled clicks return 0 without reaching the base; other messages go on to it, as do
  // clear clicks when the type has no clear buttons.
  if (call.Msg() == win::WM_COMMAND && m_type && win::HiWord(call.msg.wParam) == win::BN_CLICKED) {
    const int id = static_cast<int>(win::LoWord(call.msg.wParam));
    if (id >= kRowButtonId && id < kRowButtonId + kKTRPortCount) {
      m_type->OnRowButton(id - kRowButtonId);
      return 0;
    }
    if (id >= kClearButtonId && id < kClearButtonId + kKTRPortCount && m_type->HasClearButtons()) {
      m_type->OnClearButton(id - kClearButtonId);
      return 0;
    }
  }
  return CHVFormDialog::OnMessage(call);
}

// ---- the degas wizard ----

const SUnitViewDesc CWizTypeDegas::kWindow{30, 0, u"DegasWindow", 8540, 2013, 8541};

// The configuration and the samples data are used without a check and must not be null. The model
// may be null: CanStart then refuses.
CWizTypeDegas::CWizTypeDegas(CDegasSystemInterfaceQ41* model, std::shared_ptr<CInstConfigQ41> config,
                             std::shared_ptr<NKTR::CDegasSamplesData> samples)
    : CWizTypeSelect(kWindow, kOperationNumber, kPageTemplate, true),
      m_model(model),
      m_config(std::move(config)),
      m_samples(std::move(samples)) {}

CWizTypeDegas::~CWizTypeDegas() = default;

bool CWizTypeDegas::CanStart() const { return m_model && m_model->CanStartOperation(); }

int CWizTypeDegas::GetDefaultWidth() const { return 118 * GetDialogTextMetrics().aveCharWidth; }

int CWizTypeDegas::GetDefaultHeight() const {
  const win::TextMetrics& tm = GetDialogTextMetrics();
  return 22 * (tm.height + tm.externalLeading);
}

void CWizTypeDegas::OnSelectBegin() {
  // Set for the time the wizard is open and taken back in OnSelectEnd.
  if (m_model) m_model->SetFlag(true);
}

void CWizTypeDegas::OnSelectEnd() {
  if (m_model) m_model->SetFlag(false);
}

bool CWizTypeDegas::IsStateFree(int port) const { return m_samples->GetPortState(port).IsFree(); }

// Starts from scratch: earlier choices are dropped, each row shows the title of its port's state,
// and Start is off until a file is assigned. A row is enabled only if the samples data call the
// port free and the configuration does not call it busy.
void CWizTypeDegas::FillPage() {
  for (int i = 0; i < kKTRPortCount; ++i) {
    m_chosen[static_cast<size_t>(i)] = CFileSpec();
    SetRow(i, m_samples->GetPortState(i).GetTitle(), IsStateFree(i) && !m_config->IsPortBusy(i));
  }
  EnableStart(false);
}

// A reporter, if set, replaces both kinds of dialog. Otherwise a modal report returns only after
// the dialog is closed, while the other is just posted.
void CWizTypeDegas::Report(const CStr& text, bool modal) const {
  if (m_reporter) {
    m_reporter(text, modal);
    return;
  }
  if (!modal) {
    PostErrorDialog(text);
    return;
  }
  CHVPostErrorDlg dialog(win::System().GetMainWindow(), text);
  dialog.RunModal();
}

SFileSelectMode CWizTypeDegas::ChooseFilesMode(int port, bool samples) {
  SFileSelectMode mode = GetFileSelectMode(samples ? 3 : 4);
  mode.SetTitleId(kTextCaption);
  mode.SetShowColumnA(true);
  mode.SetShowColumnB(true);
  mode.SetOptionFlag(true);
  mode.SetListFlag(port == 0);
  return mode;
}

std::vector<CFileSpec> CWizTypeDegas::ChooseFiles(int port) const {
  if (m_chooser) return m_chooser(port);
  // Sample files; the degas-conditions files of the products whose unit menu is on the menu bar.
  const bool samples = true;
  SFileSelectMode mode = ChooseFilesMode(port, samples);
  CFileSelectorInfo& folder = GetDirectoryInfo(samples ? 1 : 7);
  CFileSpec start;
  start.SetFolder(ResolveLinkedFileSpec(folder));
  start.SetFileName(CStr(samples ? u"*.SMP" : u"*.DEG"));
  CFileSelector selector(mode, start, &folder, 0, CStr(), nullptr);
  selector.AddFileKindFilter(9);
  if (samples) {
    selector.AddFileKindFilter(1);
    selector.AddAttributeColumnsKind5();
  }
  selector.AddFilterPattern(CStr::CStrFromId(samples ? kTextSamplePattern : kTextDegasPattern));
  selector.GetFilterList().AddAllFiles();
  // A cancelled selection gives an empty list, on which OnRowButton leaves the rows and earlier
  // choices as they are.
  if (!selector.RunSelection()) return {};
  return selector.GetSelectedFiles();
}

void CWizTypeDegas::OnRowButton(int port) {
  const std::vector<CFileSpec> files = ChooseFiles(port);
  if (!files.empty()) AssignFiles(port, files);
}

// Spreads the files over the free ports from the clicked one upwards, all or none. With port
// indexes 1, 3 and 4 free, a click on 1 and two files, the first file goes to 1 and the second to
// 3. A file chosen earlier for such a port is replaced.
bool CWizTypeDegas::AssignFiles(int port, const std::vector<CFileSpec>& files) {
  std::vector<int> targets;
  for (int p = port; p < kKTRPortCount; ++p)
    if (IsStateFree(p)) targets.push_back(p);
  if (targets.size() < files.size()) {
    ShowMessageBox(FormatId(kTextTooFewPorts, static_cast<int>(targets.size())), nullptr, 1);
    return false;
  }
  const auto isTarget = [&targets](int p) { return std::find(targets.begin(), targets.end(), p) != targets.end(); };
  std::vector<CStr> problems;
  for (size_t j = 0; j < files.size(); ++j) {
    const CFileSpec& file = files[j];
    const CStr path = file.GetFullPath();
    // Messages count ports from 1, the arrays from 0.
    const int target = targets[j] + 1;
    if (HasExtension(file, u"SMP")) {
      // Looks for the same sample on ports outside the targets. The targets are left out so that
      // choosing a file again for the row that already has it is no problem.
      for (int p = 0; p < kKTRPortCount; ++p)
        if (!isTarget(p) && m_chosen[static_cast<size_t>(p)].IsSamePath(file))
          problems.push_back(FormatId(kTextSameSample, path, p + 1));
      // Opened here just for the check and let go at the end of this pass; StartSelected opens the
      // file anew.
      const std::shared_ptr<CSampleBase> sample = OpenPortSample(file, kHVIReading);
      if (!sample)
        problems.push_back(FormatId(kTextNotSample, path, target));
      else if (!IsDegasReady(*sample))
        problems.push_back(FormatId(kTextWrongStatus, path, target));
    } else if (HasExtension(file, u"DEG")) {
      std::unique_ptr<CCoordSubset> holder = OpenSubsetFile(file, kConditionsOpenMode, false);
      if (!dynamic_cast<CDegasCond*>(holder.get())) problems.push_back(FormatId(kTextNotSample, path, target));
    } else {
      problems.push_back(FormatId(kTextNotSample, path, target));
    }
  }
  // Nothing has been stored up to this point, so a single bad file leaves all rows and choices
  // unchanged. The problems are gathered first and shown together.
  if (!problems.empty()) {
    const CStr text = Joined(problems);
    LogMessage(text, 2);
    Report(text, true);
    return false;
  }
  for (size_t j = 0; j < files.size(); ++j) {
    m_chosen[static_cast<size_t>(targets[j])] = files[j];
    SetRow(targets[j], files[j].GetCompactPath(kCompactPath), true);
  }
  // OnRowButton passes no empty list, so at least one port has a file now.
  EnableStart(true);
  return true;
}

void CWizTypeDegas::OnClearButton(int port) {
  if (port < 0 || port >= kKTRPortCount) return;
  m_chosen[static_cast<size_t>(port)] = CFileSpec();
  SetRow(port, CStr(), true);
  // Start stays enabled as long as another port still has a file.
  EnableStart(std::any_of(m_chosen.begin(), m_chosen.end(), [](const CFileSpec& f) { return !f.IsEmpty(); }));
}

bool CWizTypeDegas::StartSelected() {
  // Owns the opened documents that the pointers in given lead into, so it has to live until the
  // model call below has returned. A port without a file keeps a null entry.
  std::array<std::unique_ptr<CCoordSubset>, kKTRPortCount> opened;
  CDegasSystemInterfaceQ41::PortConditions given{};
  std::vector<CStr> problems;
  for (int i = 0; i < kKTRPortCount; ++i) {
    CFileSpec& file = m_chosen[static_cast<size_t>(i)];
    if (file.IsEmpty()) continue;
    // The port may have been taken since the file was chosen. Since file refers to the entry in
    // m_chosen, clearing it drops the choice itself, and the row is disabled.
    if (!IsStateFree(i) || m_config->IsPortBusy(i)) {
      file = CFileSpec();
      SetRow(i, m_samples->GetPortState(i).GetTitle(), false);
      problems.push_back(FormatId(kTextBusy, i + 1));
      continue;
    }
    const CStr path = file.GetFullPath();
    // A null sample is no error here, because a degas-conditions file is not a sample;
    // OpenConditions decides about the file then. The local reference to the sample ends with this
    // statement, before the file is opened again.
    if (const std::shared_ptr<CSampleBase> sample = OpenPortSample(file, kHVIReading);
        sample && !IsDegasReady(*sample)) {
      problems.push_back(FormatId(kTextWrongStatus, path, i + 1));
      continue;
    }
    given[static_cast<size_t>(i)] = OpenConditions(file, opened[static_cast<size_t>(i)]);
    if (!given[static_cast<size_t>(i)]) problems.push_back(FormatId(kTextNotSample, path, i + 1));
  }
  // One problem holds back every port. With files on indexes 0 and 2 and the latter busy, port 3
  // is reported and loses its file, and the next Start can send port 1 alone. A file refused for
  // its status or content stays chosen and is reported again until it is cleared or replaced.
  if (!problems.empty()) {
    Report(Joined(problems), false);
    return false;
  }
  if (m_model) m_model->StartDegasOnPorts(given, false);
  return true;
}
