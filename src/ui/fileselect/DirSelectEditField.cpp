/*
 * Keeps an edit control and a bound folder text in step and colours the control by whether the
 * folder exists. Typing validates the text and raises the text-edited event but leaves the bound
 * text alone. Leaving the control or browsing passes the text to SetFolderText, the one place that
 * writes the bound text, and then raises the value-changed event if the folder is valid. The
 * field's own writes to the control run with m_changeNotify off, so that they are not taken for
 * typing.
 */
#include "ui/fileselect/DirSelectEditField.h"

#include "foundation/files/FileSpec.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorFactory.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }

// The folder part of a text read as a folder, as the file spec normalises it.
CStr FolderOf(const CStr& text) {
  CFileSpec spec;
  spec.SetFolder(text);
  return spec.GetFolder();
}

// Switches the control's own change handling off for a scope.
class CNoticesOff {
 public:
  // Saves the old flag instead of assuming true, so scopes can nest: the one in SetFolderText ends
  // inside the one in OnFocusLost and leaves notices off.
  explicit CNoticesOff(bool& flag) : m_flag(flag), m_old(flag) { m_flag = false; }
  ~CNoticesOff() { m_flag = m_old; }
  CNoticesOff(const CNoticesOff&) = delete;
  CNoticesOff& operator=(const CNoticesOff&) = delete;

 private:
  bool& m_flag;
  bool m_old;
};
}  // namespace

CHVDirSelectEditField::CHVDirSelectEditField(int controlId, CStr* boundFolder)
    : CHVWindowField(controlId), m_bound(boundFolder) {
  StoreText(*m_bound);
}

CHVDirSelectEditField::~CHVDirSelectEditField() {
  // Stop seeing the control's messages before the field's parts go.
  if (HasWindow()) Sys().Detach(GetSafeHwnd(), this);
}

bool CHVDirSelectEditField::AttachToEditor(CHVEditorBase* editor) {
  if (HasWindow()) return true;
  if (!AttachWindow(editor)) return false;
  // Set once the window is attached; PressBrowseButton does nothing before that.
  m_folderBrowse = true;
  UpdateControl();
  return true;
}

void CHVDirSelectEditField::SetControlText(const CStr& text) {
  StoreText(text);
  if (HasWindow()) Sys().SetWindowText(GetSafeHwnd(), text.Text());
}

void CHVDirSelectEditField::UpdateControl() {
  // Setting the window text makes an edit control send EN_CHANGE, which would otherwise reach
  // OnTextChanged and mark the field as edited.
  CNoticesOff off(m_changeNotify);
  if (!HasWindow()) return;
  SetControlText(*m_bound);
  Validate();
}

int CHVDirSelectEditField::Validate() {
  if (!IsEnabled()) {
    // A disabled field counts as valid whatever its text, so it cannot hold up its dialog.
    UpdateValidation(true, kFieldValid, true);
  } else {
    bool exists = false;
    // A lookup that throws, say on a malformed path, counts as a folder that does not exist.
    try {
      CFileSpec folder;
      folder.SetFolder(GetText());
      exists = folder.RootExists() && folder.FolderExists();
    } catch (...) {
      exists = false;
    }
    if (exists)
      UpdateValidation(true, kFieldValid, true);
    else
      UpdateValidation(false, kFieldDirectory, true);
  }
  // The repaint makes the control ask for its brush again, and GetBrush then picks the colour for
  // the new state.
  Invalidate(true);
  return GetErrorCode();
}

void CHVDirSelectEditField::Enable(bool enable) {
  CHVWindowField::Enable(enable);
  if (!HasWindow()) return;
  SetDirty(true);
  Validate();
}

bool CHVDirSelectEditField::EnableNotify(bool notify) {
  CHVFieldChangedMixin::SetEnabled(notify);
  CHVFieldSelChangedMixin::SetEnabled(notify);
  return CHVWindowField::EnableNotify(notify);
}

LResult CHVDirSelectEditField::GetBrush(DeviceContext* dc) {
  const bool error = HasError();
  // Transparent text lets the red brush show behind the letters; opaque text would be drawn on the
  // device context's own background colour.
  if (dc) dc->SetBkMode(error ? TRANSPARENT : OPAQUE);
  return BrushResult(error ? kErrorColour : kNormalColour);
}

void CHVDirSelectEditField::SetFolderText(const CStr& text) {
  // Both sides are compared in normalised form, so another spelling of the same folder changes
  // neither the bound text nor the dirty mark.
  if (FolderOf(text) == FolderOf(*m_bound)) return;
  *m_bound = text;
  {
    CNoticesOff off(m_changeNotify);
    SetControlText(text);
  }
  SetDirty(true);
  Validate();
}

void CHVDirSelectEditField::OnTextChanged() {
  if (!m_changeNotify) return;
  Validate();
  SetDirty(true);
  if (!m_editor) return;
  NotifyModified();
  CHVFieldChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventTextEdited, m_controlId);
}

void CHVDirSelectEditField::OnFocusLost() {
  Validate();
  // An invalid folder stays in the control for correction while the bound text keeps its last
  // value.
  if (!IsDirty() || HasError()) return;
  CNoticesOff off(m_changeNotify);
  SetFolderText(GetText());
  if (m_editor && !HasError())
    CHVFieldChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventValueChanged, m_controlId);
}

void CHVDirSelectEditField::OnAfterUpdate() {
  Validate();
  {
    CNoticesOff off(m_changeNotify);
    SetFolderText(GetText());
  }
  if (m_editor && !HasError())
    CHVFieldChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventValueChanged, m_controlId);
}

void CHVDirSelectEditField::OnBrowse() {
  const SFileSelectMode mode = GetFileSelectMode(kFolderSelectMode);
  CFileSpec start;
  // The selector opens in the last committed folder, not in text that is typed but not yet taken.
  start.SetFolder(*m_bound);
  start.SetFileName(u"*.*");
  std::unique_ptr<CFileSelector> selector = NewFileSelector(mode, start);
  if (!selector->RunSelection()) return;
  SetFolderText(selector->GetSelectedFile());
  // Run even if the chosen folder equals the bound one, so listeners get their event after a
  // completed browse.
  OnAfterUpdate();
}

void CHVDirSelectEditField::PressBrowseButton() {
  if (!m_folderBrowse || !HasWindow() || !Sys().IsWindowEnabled(GetSafeHwnd())) return;
  OnBrowse();
}

LResult CHVDirSelectEditField::WindowProc(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case kReflectBase + WM_CTLCOLOREDIT:
    case kReflectBase + WM_CTLCOLORSTATIC: return GetBrush(reinterpret_cast<DeviceContext*>(m.wParam));
    case kReflectBase + WM_COMMAND:
      if (static_cast<int>(HiWord(m.wParam)) == EN_CHANGE) {
        OnTextChanged();
        return 0;
      }
      return call.Default();
    case WM_SETFOCUS: {
      const LResult r = call.Default();
      OnSetFocus(HwndFrom(m.wParam));
      return r;
    }
    case WM_KILLFOCUS: {
      const LResult r = call.Default();
      // The window is tested again because the default handling has run in between.
      if (HasWindow()) OnFocusLost();
      return r;
    }
    default: return call.Default();
  }
}
