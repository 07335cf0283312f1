// The side of a field container that fields call: the modified flag, the field message, error
// notices, the editor's window and its current field. The editors themselves build on this class.
#pragma once

#include "foundation/Str.h"
#include "platform/Window.h"

class CHVField;

class CHVEditorBase {
 public:
  CHVEditorBase() = default;
  CHVEditorBase(const CHVEditorBase&) = delete;
  CHVEditorBase& operator=(const CHVEditorBase&) = delete;
  virtual ~CHVEditorBase() = default;

  virtual void SetModified(bool modified) { m_modified = modified; }
  bool IsModified() const { return m_modified; }

  // Shows a field's message (a dialog shows it in its status bar).
  virtual void ShowFieldMessage(const CStr& text) { m_fieldMessage = text; }
  const CStr& GetFieldMessage() const { return m_fieldMessage; }

  // A field entered or left the error state.
  virtual void OnFieldError(CHVField*) {}
  virtual void OnFieldErrorCleared(CHVField*) {}

  // The editor's window; none before it exists or after it is gone.
  virtual platform::win::Hwnd GetEditorWindow() const {
    return platform::win::System().IsWindow(m_window) ? m_window : platform::win::kNoWindow;
  }
  void SetEditorWindow(platform::win::Hwnd window) { m_window = window; }

  // The field that has the focus, or null.
  CHVField* GetCurrentField() const { return m_currentField; }
  void SetCurrentField(CHVField* field) { m_currentField = field; }

  // Checks that a caption fits its control after a field set it.
  virtual void CheckCaptionSize(platform::win::Hwnd) {}

 private:
  bool m_modified = false;
  CStr m_fieldMessage;
  platform::win::Hwnd m_window = platform::win::kNoWindow;
  CHVField* m_currentField = nullptr;
};
