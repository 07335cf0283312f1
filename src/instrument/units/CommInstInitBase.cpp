/*
 * Keeps the start-up texts of a unit and mirrors them into a modeless status dialog while one is
 * open. The setters store first and then update the dialog, so texts set before OpenStatusDialog
 * appear when it opens and survive its release. A close by the user comes back through the
 * callback as Abandon, whereas ReleaseStatusDialog removes that callback first.
 */
#include "instrument/units/CommInstInitBase.h"

#include "foundation/text/Format.h"
#include "instrument/units/CommInstInitDialog.h"
#include "ui/dialogs/ModelessOwner.h"

namespace {
// The cast holds because OpenStatusDialog, the one place that fills m_dialog, puts a
// CCommInstInitDialog in it.
CCommInstInitDialog* DialogOf(const std::shared_ptr<CModelessOwner>& owner) {
  return owner ? static_cast<CCommInstInitDialog*>(owner->GetDialog()) : nullptr;
}
}  // namespace

CCommInstInitBase::CCommInstInitBase() = default;

// The dialog's callback captures this object, so it must be dropped before the object goes.
CCommInstInitBase::~CCommInstInitBase() { ReleaseStatusDialog(); }

bool CCommInstInitBase::OnLinkTrouble(uint32_t missed) {
  if (missed < kLinkTroubleLimit) return false;
  ShutDownAllSystems();
  return true;
}

void CCommInstInitBase::ShowError(uint32_t stringId) {
  PopupMessage(FormatId(stringId, GetUnitName()), kSeverityNormal);
}

SMessageReply CCommInstInitBase::Ask(const CStr& text) {
  if (IsLeaving()) return SMessageReply::kNo;
  // Lives until AskYesNo has returned, so it spans the whole time the question is open.
  const CQuestion question(*this);
  return AskYesNo(text, nullptr, kSeverityNormal);
}

void CCommInstInitBase::OpenStatusDialog(const CStr& title) {
  ReleaseStatusDialog();
  auto& system = platform::win::System();
  const platform::win::Hwnd main = system.GetMainWindow();
  if (main == platform::win::kNoWindow) return;
  auto* dialog = new CCommInstInitDialog(main, [this] { Abandon(); });
  m_dialog = MakeModelessOwner(dialog);
  if (!m_dialog->CreateDialog(main)) {
    // The owner goes before the dialog it points to is deleted, and later setters find no dialog.
    m_dialog.reset();
    delete dialog;
    return;
  }
  system.SetWindowText(dialog->GetEditorWindow(), title.Text());
  dialog->SetLine(CCommInstInitDialog::kBootBlockLine, m_bootBlockText);
  dialog->SetLine(CCommInstInitDialog::kFirmwareLine, m_firmwareText);
  dialog->SetLine(CCommInstInitDialog::kStatusLine, m_statusText);
}

platform::win::Hwnd CCommInstInitBase::GetStatusDialogWindow() const {
  CCommInstInitDialog* dialog = DialogOf(m_dialog);
  return dialog ? dialog->GetEditorWindow() : platform::win::kNoWindow;
}

void CCommInstInitBase::ReleaseStatusDialog() {
  // Must precede the close, or a close that passes through CanCancel would abandon the start-up.
  if (CCommInstInitDialog* dialog = DialogOf(m_dialog)) dialog->ForgetUserClose();
  if (m_dialog) m_dialog->CloseModelessDialog();
  m_dialog.reset();
}

void CCommInstInitBase::SetStatusText(const CStr& text) {
  m_statusText = text;
  if (CCommInstInitDialog* dialog = DialogOf(m_dialog)) dialog->SetLine(CCommInstInitDialog::kStatusLine, text);
}

void CCommInstInitBase::SetBootBlockText(const CStr& text) {
  m_bootBlockText = text;
  if (CCommInstInitDialog* dialog = DialogOf(m_dialog)) dialog->SetLine(CCommInstInitDialog::kBootBlockLine, text);
}

void CCommInstInitBase::SetFirmwareText(const CStr& text) {
  m_firmwareText = text;
  if (CCommInstInitDialog* dialog = DialogOf(m_dialog)) dialog->SetLine(CCommInstInitDialog::kFirmwareLine, text);
}

void CCommInstInitBase::SetStatusTextId(uint32_t stringId) {
  // SetStatusText alone leaves this id unchanged, so it names the last text set by id, not
  // necessarily the one shown.
  m_statusTextId = stringId;
  SetStatusText(CStr().LoadString(stringId));
}
