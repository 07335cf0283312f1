// CHVViewBase: the part shared by form views and plain views (an editor whose window is a child of a
// frame and a view of that frame), with the two invisible tab sentinels (CHVTabField) through which
// Tab and Shift+Tab leave a view.
#pragma once

#include <cstdint>

#include "platform/win/WindowSystem.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/Field.h"
#include "ui/views/ViewFrame.h"

// A zero-size tab stop placed first (2140) or last (2141) in a view's tab order. When it takes the
// focus the frame moves on to the previous or next view.
class CHVTabField : public CHVWindowField {
 public:
  CHVTabField(int controlId, CHVFrameInterface* host, platform::win::ColorRef background)
      : CHVWindowField(controlId), m_host(host), m_background(background) {}

  // Makes the window in the host's window.
  bool Create(platform::win::Hwnd parent);

  bool AttachToEditor(CHVEditorBase* editor) override;
  bool IsActive() const override { return false; }
  void* GetBoundData() const override { return nullptr; }

 protected:
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;

 private:
  CHVFrameInterface* m_host;
  platform::win::ColorRef m_background;
};

// The window handling and frame interface of form and plain views. Views are made on the heap and
// delete themselves once their window is gone.
class CHVViewBase : public platform::win::WindowHandler, public CHVEditorBase, public CHVFrameInterface {
 public:
  CHVViewBase(CHVViewFrame* frame, uint32_t templateId);
  ~CHVViewBase() override;

  platform::win::Hwnd GetSafeHwnd() const { return GetEditorWindow(); }
  platform::win::ColorRef GetBackgroundColor() const { return m_background; }
  void SetAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

  void Activate() override { SetInitialFocus(); }
  void FocusFirst() override;
  void FocusLast() override;
  void MakeTabSentinels() override;
  platform::win::Hwnd GetViewWindow() const override { return GetEditorWindow(); }
  bool HandleMnemonic(char16_t character) override { return CHVEditorBase::HandleMnemonic(character); }

  virtual void GetMinMaxInfo(platform::win::MinMaxInfo& info) { ApplyTrackRects(info); }
  // After the window's size changed (WM_SIZE, after its default handling).
  virtual void OnSized(int /*type*/, int /*cx*/, int /*cy*/) {}

 protected:
  bool PreTranslateMessage(platform::win::Message& m) override;
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;
  void OnWindowGone(platform::win::Hwnd) override;
  // The messages of one view kind; the base calls OnSized after WM_SIZE and gives the rest their
  // default handling.
  virtual platform::win::LResult OnViewMessage(const platform::win::MessageCall& call);

  platform::win::ColorRef m_background;

 private:
  bool m_autoDelete = true;
};
