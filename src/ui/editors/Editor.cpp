/*
 * Ties a form view to its container, its data and the interaction hub. The constructor snapshots
 * the data, joins the container and then the hub, and the destructor undoes this after destroying
 * the window. Status bits from the hub, asked for or sent as notices, end in ApplyStateLocks,
 * which switches the locked fields. Field errors, messages and changes of the modified state are
 * passed on to the container when there is one.
 */
#include "ui/editors/Editor.h"

#include "foundation/text/Format.h"
#include "persistence/containers/DataContainer.h"
#include "ui/container/Container.h"
#include "ui/fields/Field.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

namespace {
win::WindowSystem& Sys() { return win::System(); }
}  // namespace

CHVEditor::CHVEditor(uint32_t templateId, CContainer* container, CDataContainer* data, const CFileSpec& file,
                     const win::Rect& rect, Hwnd parent)
    : CHVFormView(container, templateId, rect, false, parent), m_file(file), m_container(container), m_data(data) {
  m_statusText = CStr::CStrFromId(kStatusTextId);
  if (m_data) AddDataContainer(*m_data);
  MakeTabSentinels();
  if (m_container) m_container->AddEditor(this);
  if (!m_file.IsEmpty()) JoinHub();
}

CHVEditor::~CHVEditor() {
  // The window goes first, so that the on-destroying callback runs on a whole editor.
  DestroyViewWindow();
  LeaveContainer();
  if (CHVIHub* hub = GetHub()) hub->RemoveParticipant(this);
}

void CHVEditor::JoinContainer(CContainer* container) {
  if (m_container || !container) return;
  m_container = container;
  container->AddEditor(this);
}

void CHVEditor::LeaveContainer() {
  // The member is cleared before the container is told, so a repeated call finds nothing to leave.
  if (CContainer* c = m_container) {
    m_container = nullptr;
    c->RemoveEditor(this);
  }
}

bool CHVEditor::JoinHub() {
  CHVIHub* hub = GetHub();
  if (!hub || m_file.IsEmpty()) return false;
  // The hub's answer replaces the old identity. An empty one means not joined, and the status
  // functions below then do nothing.
  m_identity = hub->JoinSubset(this, m_subsetType, m_file, kHVIReading);
  return !m_identity.IsEmpty();
}

void CHVEditor::AddStateLock(CHVField* field, uint16_t stateMask) {
  if (field) m_stateLocks.emplace_back(field, stateMask);
}

void CHVEditor::ApplyStateLocks(uint16_t status, bool keepEnabled) {
  for (const auto& [field, mask] : m_stateLocks) {
    // One shared bit is enough: a mask of 5 disables its field at status 4 or 1, while status 2
    // enables it again. With keepEnabled the call can only disable, so fields switched off for
    // other reasons stay off.
    if ((mask & status) != 0)
      field->Enable(false);
    else if (!keepEnabled)
      field->Enable(true);
  }
}

void CHVEditor::ApplyHubStateLocks(bool keepEnabled) {
  CHVIHub* hub = GetHub();
  if (!hub || m_identity.IsEmpty()) return;
  uint16_t status = 0;
  // Without a granted answer the status is unknown, and the fields keep their present state.
  if (hub->AskStatus(this, m_identity, status) == kHVIGranted) ApplyStateLocks(status, keepEnabled);
}

void CHVEditor::OnHubStateNotice(const SHVIIdentity& id, uint16_t status) {
  // Notices about other documents are dropped. The paths are compared without regard to case, so
  // two spellings of one file count as the same document.
  if (m_identity.IsEmpty() || id.type != m_identity.type) return;
  if (id.file.GetFullPath().CompareNoCase(m_identity.file.GetFullPath()) != 0) return;
  ApplyStateLocks(status, false);
}

void CHVEditor::SetModified(bool modified) {
  CHVFormView::SetModified(modified);
  if (m_container) m_container->UpdateButtons(this);
}

void CHVEditor::ShowFieldMessage(const CStr& text) {
  if (!m_container) return;
  // The general status text stands in only when the message is empty and an error is still
  // visible. Otherwise an empty text clears the status bar.
  const CStr shown = text.IsEmpty() && HasVisibleError() ? m_statusText : text;
  CHVFormView::ShowFieldMessage(shown);
  m_container->SetStatusText(shown);
}

void CHVEditor::OnFieldError(CHVField*) {
  if (m_container) m_container->OnEditorError(this);
}

void CHVEditor::OnFieldErrorCleared(CHVField*) {
  if (m_container) m_container->UpdateButtons(this);
}

void CHVEditor::OnDestroying() {
  if (m_onDestroying) m_onDestroying();
}

void CHVEditor::SetScrollSize(int width, int height) {
  win::Size page;
  // Before the window exists the page size stays at its default and only the total is passed on.
  if (Hwnd h = GetEditorWindow(); h != kNoWindow) {
    const win::Rect client = Sys().GetClientRect(h);
    page = win::Size{client.Width(), client.Height()};
  }
  SetScrollSizes(win::Size{width, height}, page);
}

void CHVEditor::SetHeaderText(const CStr& format, const CUnitList& units) {
  m_headerFormat = format;
  m_headerUnits = units;
  ApplyHeaderText();
}

void CHVEditor::ApplyHeaderText() {
  if (m_headerFormat.IsEmpty()) return;
  const CUnitList& area = GetUT_CircleArea();
  const CUnitList& length = GetUT_SmallLength();
  CStr text;
  // The stored list tells how many labels the format takes: area and length together give two,
  // area first, and either alone gives one. The labels are fetched on each call, which is why a
  // call after a unit change refreshes the header.
  if (m_headerUnits.IsSameAs(area.Compose(length)))
    text = FormatStr(m_headerFormat, area.GetLabel(), length.GetLabel());
  else if (m_headerUnits.IsSameAs(area))
    text = FormatStr(m_headerFormat, area.GetLabel());
  else if (m_headerUnits.IsSameAs(length))
    text = FormatStr(m_headerFormat, length.GetLabel());
  SetTitle(text);
  // The container may exist before its window does; then only the editor's own title is set.
  if (m_container && m_container->GetSafeHwnd() != kNoWindow)
    Sys().SetWindowText(m_container->GetSafeHwnd(), text.Text());
}
