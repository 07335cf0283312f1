// CHVFormDialog: a dialog made from a template that is also the field editor of its window. It runs
// modally (RunModal, owned by its caller) or modelessly (on the heap; it deletes itself once its window
// is gone). OK and Cancel follow one protocol: OK is refused while the focused field's input is invalid
// or an enabled field shows an error, commits the focused field's pending edit, lets the dialog veto,
// runs the on-OK callback and ends; Cancel restores the snapshots of the edited data containers, runs
// the on-cancel callback and ends. Command 2124 is taken as OK.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/win/dialogs/Dialog.h"
#include "ui/editors/EditorBase.h"

class CHVButtonField;

// The command id that dialogs accept as OK, beside IDOK.
inline constexpr int kFormOkCommandId = 2124;

class CHVFormDialog : public platform::win::WindowHandler, public CHVEditorBase {
 public:
  // Told once the dialog's window is gone.
  class IObserver {
   public:
    virtual ~IObserver() = default;
    virtual void OnFormDialogDestroyed() = 0;
  };

  CHVFormDialog(platform::win::Hwnd parent, uint32_t templateId);
  ~CHVFormDialog() override;

  // Runs the dialog modally; true for OK. A dialog that cannot be made shows message 1403.
  bool RunModal();
  // Creates the window modelessly under the parent; answers whether it was created.
  bool CreateModeless(platform::win::Hwnd parent);
  bool CreateModelessFromTemplate(platform::win::Hwnd parent, uint32_t templateId);
  // Shows the modeless window centred over a window (the screen when there is none): a template that is
  // not visible by itself, placed at its corner. Without activation the focus stays where the user types.
  void ShowCentredOver(platform::win::Hwnd over, bool activate = true);
  // Shows it active, centred over the document window (MDI child) that holds the window, or over that
  // window's top-level window when it is in no document window; the focus on an enabled control.
  void ShowOverDocumentOf(platform::win::Hwnd window);

  void AddObserver(IObserver* observer);
  void RemoveObserver(IObserver* observer);

  void SetOnInitialised(std::function<void()> callback) { m_onInitialised = std::move(callback); }
  void SetOnOk(std::function<void()> callback) { m_onOk = std::move(callback); }
  void SetOnCancel(std::function<void()> callback) { m_onCancel = std::move(callback); }
  void SetMinTrackRect(const platform::win::Rect& rect) { m_minTrack = rect; }
  // A template built in code, used instead of the resource module's template of the id.
  void SetDialogTemplate(const platform::win::DialogTemplate& dialogTemplate) { m_template = dialogTemplate; }

  // Veto points: OK ends the dialog only when CanOk answers true (by default the answer of
  // ConfirmOk, which subclasses may override instead), Cancel when CanCancel does.
  virtual bool CanOk() { return ConfirmOk(); }
  virtual bool ConfirmOk() { return true; }
  virtual bool CanCancel() { return true; }
  virtual void GetMinMaxInfo(platform::win::MinMaxInfo& info);
  virtual void OnActivated(unsigned state, platform::win::Hwnd other, bool minimized);
  virtual void OnDestroying() {}

  // The OK and Cancel protocol (also reached by Enter, Esc, IDOK, IDCANCEL and command 2124).
  virtual void OnOK();
  virtual void OnCancel();

  // Editor operations.
  void OnFieldError(CHVField* field) override;
  void OnFieldErrorCleared(CHVField* field) override;
  platform::win::Hwnd GetEditorWindow() const override;

  bool IsCancelled() const { return m_cancelled != 0; }
  uint16_t GetCancelled() const { return m_cancelled; }
  bool IsModeless() const { return m_modeless; }
  void SetModeless(bool modeless) { m_modeless = modeless; }
  CHVButtonField* GetOkField() const { return m_okField; }
  CHVButtonField* GetCancelField() const { return m_cancelField; }
  platform::win::Hwnd GetParentWindow() const { return m_parent; }

  // The template of an id: the one set in code for the dialog's own id, else the resource module's.
  std::optional<platform::win::DialogTemplate> LoadTemplate(uint32_t templateId) const;

 protected:
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;
  void OnWindowGone(platform::win::Hwnd window) override;
  // The dialog initialisation; its answer goes to the dialog manager (true places the focus).
  virtual bool OnInitDialog(const platform::win::MessageCall& call);
  // After the window is gone: observers are told, then a modeless dialog deletes itself.
  virtual void PostNcDestroy();

  uint16_t m_cancelled = 1;
  CHVButtonField* m_okField = nullptr;
  CHVButtonField* m_cancelField = nullptr;

 private:
  bool CreateFrom(platform::win::Hwnd parent, uint32_t templateId);
  CHVButtonField* FindOrAddButton(int id);
  void EndWith(int result);
  void ReleaseFieldWindows();

  std::vector<IObserver*> m_observers;
  platform::win::Rect m_minTrack{0, 0, 0, 0};
  bool m_modeless = false;
  int m_cursor;
  platform::win::Hwnd m_parent;
  std::function<void()> m_onInitialised;
  std::function<void()> m_onOk;
  std::function<void()> m_onCancel;
  std::optional<platform::win::DialogTemplate> m_template;
};
