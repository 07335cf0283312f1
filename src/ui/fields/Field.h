// Fields: objects that pair one control of a window (known by its control id) with, as a rule, one
// member of a data record. CHVField is the base that field containers work through; CHVFieldData
// binds a field to a member of a given type; the event mixins are the event servers that fields
// raise their events through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/Str.h"
#include "platform/win/WindowSystem.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/EventServer.h"

using platform::win::Hwnd;

// Validation codes of fields.
enum EFieldCode : int {
  kFieldValid = 0,
  kFieldEmpty = 1,
  kFieldOutOfRange = 2,
  kFieldCode3 = 3,
  kFieldRefusedChar = 4,
  kFieldInconsistent = 5,  // shown yellow
  kFieldCode7 = 7,
  kFieldDirectory = 8,
};

// The string id of a code's error text; 0 for code 0.
uint32_t GetFieldErrorStringId(int code);

class CHVField;

// The window object of a window-based field: it sees the control's messages (subclassing) and
// forgets the handle when the window is gone.
class CFieldWindow : public platform::win::WindowHandler {
 public:
  CFieldWindow() = default;
  ~CFieldWindow() override;

  // The handle while the window exists, else none.
  Hwnd GetSafeHwnd() const;
  bool HasWindow() const { return GetSafeHwnd() != platform::win::kNoWindow; }

  // Subclasses the parent's child of that id onto this object.
  bool SubclassDlgItem(int id, Hwnd parent);
  // Creates the control with this object attached; it is destroyed with the object.
  bool CreateControl(const std::u16string& className, const std::u16string& text, uint32_t style,
                     const platform::win::Rect& rect, Hwnd parent, int id);
  // Releases the control from this object's subclassing.
  void UnsubclassWindow();

  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override { return WindowProc(call); }
  void OnWindowGone(Hwnd) override { m_hwnd = platform::win::kNoWindow; }

 protected:
  virtual platform::win::LResult WindowProc(const platform::win::MessageCall& call) { return call.Default(); }

 private:
  Hwnd m_hwnd = platform::win::kNoWindow;
  bool m_created = false;
};

// Binding of a field to one data member.
class CHVFieldData {
 public:
  virtual ~CHVFieldData() = default;
  virtual void Set(int value) = 0;
  virtual int Get() const = 0;
  virtual void* GetDataAddress() const = 0;
};

template <typename T>
class CTypedFieldData : public CHVFieldData {
  static_assert(std::is_same_v<T, short> || std::is_same_v<T, unsigned short> || std::is_same_v<T, unsigned int> ||
                std::is_same_v<T, bool>);

 public:
  explicit CTypedFieldData(T* member) : m_member(member) {}
  void Set(int value) override {
    if constexpr (std::is_same_v<T, bool>)
      *m_member = value != 0;
    else
      *m_member = static_cast<T>(value);  // low 16 bits for the 16-bit types
  }
  int Get() const override {
    if constexpr (std::is_same_v<T, bool>)
      return *m_member ? 1 : 0;
    else
      return static_cast<int>(*m_member);  // sign- or zero-extended
  }
  void* GetDataAddress() const override { return m_member; }

 private:
  T* m_member;
};

// Binds an enumeration through its underlying type.
template <typename E>
std::shared_ptr<CHVFieldData> MakeFieldData(E* member) {
  if constexpr (std::is_enum_v<E>) {
    using U = std::underlying_type_t<E>;
    static_assert(sizeof(U) == 2 || sizeof(U) == 4);
    using B = std::conditional_t<sizeof(U) == 4, unsigned int,
                                 std::conditional_t<std::is_signed_v<U>, short, unsigned short>>;
    return std::make_shared<CTypedFieldData<B>>(reinterpret_cast<B*>(member));
  } else {
    return std::make_shared<CTypedFieldData<E>>(member);
  }
}

// Event mixins: one event server per family of events a field raises.
class CHVFieldClickedMixin : public CEventServer {
 public:
  CEventServer& ClickedEvents() { return *this; }
};
class CHVFieldSelChangedMixin : public CEventServer {
 public:
  CEventServer& SelChangedEvents() { return *this; }
};
class CHVFieldChangedMixin : public CEventServer {
 public:
  CEventServer& ChangedEvents() { return *this; }
};
class CHVFieldDragAndDropMixin : public CEventServer {
 public:
  CEventServer& DropEvents() { return *this; }
};
class CHVFieldCheckedMixin : public CEventServer {
 public:
  CEventServer& CheckedEvents() { return *this; }
};

class CHVField {
 public:
  explicit CHVField(int controlId) : m_controlId(controlId) {}
  CHVField(CHVEditorBase* editor, int controlId) : m_editor(editor), m_controlId(controlId) {}
  CHVField(const CHVField&) = delete;
  CHVField& operator=(const CHVField&) = delete;
  virtual ~CHVField() = default;

  virtual bool AttachToEditor(CHVEditorBase* editor);
  virtual void SetText(const CStr& text);
  virtual CStr GetText();
  virtual void Enable(bool enable = true);
  virtual void Disable() { Enable(false); }
  virtual bool IsEnabled() const;
  virtual void Show(bool show = true);
  virtual void Hide() { Show(false); }
  virtual bool IsVisible() const;
  virtual bool IsActive() const;
  virtual bool HasFocus() const;
  virtual void SetFocus();
  virtual Hwnd GetControl() const = 0;
  virtual CFieldWindow* GetWindow() = 0;
  virtual std::vector<Hwnd> GetControls() const;
  virtual bool EnableNotify(bool notify);
  virtual void* GetBoundData() const = 0;
  virtual bool CommitChange();
  virtual void UpdateControl() {}
  virtual int Validate() { return kFieldValid; }
  virtual bool HasError() const { return m_code != kFieldValid; }
  virtual void OnSetFocus(Hwnd previous);
  virtual void OnKillFocus(Hwnd next);
  virtual void SetErrorMessage(int code);
  virtual void ShowError();
  virtual void NotifyModified();
  virtual bool AcceptsMnemonic() const { return true; }

  void UpdateValidation(bool clear, int code, bool show);
  void SetErrorCode(int code) { m_code = code; }
  void Invalidate(bool erase);
  void ApplyRememberedState();
  void ClearModifyNotice() { m_marksModified = false; }

  CHVEditorBase* GetEditor() const { return m_editor; }
  int GetControlId() const { return m_controlId; }
  int GetErrorCode() const { return m_code; }
  const CStr& GetErrorText() const { return m_errorText; }
  const CStr& GetStoredText() const { return m_text; }
  bool IsNotifyEnabled() const { return m_notify; }
  bool IsDirty() const { return m_dirty; }
  void SetDirty(bool dirty) { m_dirty = dirty; }
  bool IsCommitEnabled() const { return m_commitEnabled; }
  void SetCommitEnabled(bool enabled) { m_commitEnabled = enabled; }
  bool MarksModified() const { return m_marksModified; }
  int GetShowState() const { return m_showState; }
  int GetEnableState() const { return m_enableState; }
  bool IsInitialised() const { return m_initialised; }
  void SetInitialised(bool initialised) { m_initialised = initialised; }

 protected:
  // Stores the text without touching the control.
  void StoreText(const CStr& text) { m_text = text; }
  void SetEditorPointer(CHVEditorBase* editor) { m_editor = editor; }

  CHVEditorBase* m_editor = nullptr;
  int m_controlId = 0;
  CStr m_text;
  CStr m_errorText;
  int m_code = kFieldValid;
  bool m_notify = true;
  bool m_dirty = false;
  bool m_commitEnabled = true;
  bool m_marksModified = true;
  int m_showState = 0;    // 0 never set, 1 shown, 2 hidden
  int m_enableState = 0;  // 0 never set, 3 enabled, 4 disabled
  bool m_initialised = false;
};

// A field that is its control's window object: attach subclasses the dialog item of its id.
class CHVWindowField : public CFieldWindow, public CHVField {
 public:
  using CHVField::CHVField;
  Hwnd GetControl() const override { return GetSafeHwnd(); }
  CFieldWindow* GetWindow() override { return this; }

 protected:
  // The common attach: true at once when the window exists; else the editor, a nonzero id and a
  // dialog item of that id are required; the item is subclassed and the remembered state applied.
  // newlyAttached tells whether this call attached it.
  bool AttachWindow(CHVEditorBase* editor, bool* newlyAttached = nullptr);
};

// Suspends painting of a window for a bulk change; on release resumes it and, when asked,
// repaints the whole window at once.
class CRedrawLock {
 public:
  CRedrawLock(Hwnd window, bool repaint);
  ~CRedrawLock();
  CRedrawLock(const CRedrawLock&) = delete;
  CRedrawLock& operator=(const CRedrawLock&) = delete;

 private:
  Hwnd m_window;
  bool m_repaint;
};
