/*
 * Puts a modeless question between a cancel request and the cancel itself. ConfirmCancel refuses
 * until m_confirmed is set; confirming sets it and then runs the cancel callback, whose own
 * request now passes. The flag is never cleared, so one object serves one confirmation.
 */
#include "scripts/CalibConfirmCancel.h"

#include <utility>

#include "platform/win/WindowSystem.h"
#include "ui/dialogs/ModelessOwner.h"

namespace win = platform::win;

CCalibConfirmCancel::CCalibConfirmCancel(std::function<void()> cancel, std::function<void(const CStr&)> logEvent,
                                         win::Hwnd parent, const CStr& logText, const CStr& text1, const CStr& text2,
                                         const CStr& question)
    : m_cancel(std::move(cancel)),
      m_logEvent(std::move(logEvent)),
      m_parent(parent),
      m_logText(logText),
      m_text1(text1),
      m_text2(text2),
      m_question(question.IsEmpty() ? CStr().LoadString(kTextQuestion) : question) {}

// The dialog's OK handler captures this object, so the dialog is closed before the object goes.
CCalibConfirmCancel::~CCalibConfirmCancel() {
  if (m_dialog) m_dialog->CloseModelessDialog();
  m_dialog.reset();
}

bool CCalibConfirmCancel::IsQuestionOpen() const { return GetQuestionWindow() != win::kNoWindow; }

win::Hwnd CCalibConfirmCancel::GetQuestionWindow() const {
  CHVFormDialog* dialog = m_dialog ? m_dialog->GetDialog() : nullptr;
  return dialog ? dialog->GetEditorWindow() : win::kNoWindow;
}

bool CCalibConfirmCancel::ConfirmCancel() {
  if (m_confirmed) {
    // Written on each request granted, not once per confirmation.
    if (!m_logText.IsEmpty() && m_logEvent) m_logEvent(m_logText);
    return true;
  }
  if (IsQuestionOpen()) return false;
  win::WindowSystem& s = win::System();
  // The parent window may have been destroyed since construction; the main window then stands in.
  const win::Hwnd parent = m_parent != win::kNoWindow && s.IsWindow(m_parent) ? m_parent : s.GetMainWindow();
  auto* dialog = new CHVFormDialog(parent, kTemplate);
  dialog->SetModeless(true);
  dialog->SetOnOk([this] {
    // Set before the callback, or the cancel's renewed request would be refused again.
    m_confirmed = true;
    if (m_cancel) m_cancel();
  });
  m_dialog = MakeModelessOwner(dialog);
  if (!m_dialog->CreateDialog(parent)) {
    m_dialog.reset();
    delete dialog;
    return false;
  }
  if (const win::Hwnd text = s.GetDlgItem(dialog->GetEditorWindow(), kQuestionControl); text != win::kNoWindow)
    s.SetWindowText(text, m_question.Text());
  return false;
}

void CCalibConfirmCancel::Confirm() {
  m_confirmed = true;
  if (m_dialog) m_dialog->CloseModelessDialog();
  m_dialog.reset();
  if (m_cancel) m_cancel();
}
