// CHVEditorBase: the field container of a window. It owns its fields in the order they were added,
// binds them to the window's controls and loads them, collects their validation state, carries the
// modified flag and the title, keeps snapshots of the data containers being edited so that an edit
// can be abandoned, chooses the field to focus and dispatches Alt-key mnemonics. CSubEditor is a
// group of fields inside an editor.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/FieldContainerBase.h"

// Control ids of the two tab sentinels of form and plain views.
inline constexpr int kTopTabSentinelId = 2140;
inline constexpr int kBottomTabSentinelId = 2141;

class CHVEditorBase : public CHVFieldContainerBase {
 public:
  explicit CHVEditorBase(uint32_t templateId = 0);
  ~CHVEditorBase() override;

  // Container operations.
  void AddStateLock(CHVField* field, uint16_t stateMask) override;
  CHVField* FindField(bool byId, uintptr_t key) const override;
  CHVField* FindFieldById(int id) const override;
  void AdoptSubEditor(CSubEditor* subEditor) override;
  CHVField* AddField(std::unique_ptr<CHVField> field) override;
  // Inserts at a position; an index outside the list adds as AddField does.
  CHVField* InsertField(std::unique_ptr<CHVField> field, size_t index);

  // Restores every snapshot into its container, then shows the restored values.
  virtual void ReloadContainers();
  // Binds the fields not yet bound to the window's controls and loads them without events.
  virtual bool AttachFields();
  // Commits every field; true only when every commit succeeded.
  virtual bool CommitAll();
  // Reloads every field that has a control, then refreshes the sub-editors.
  virtual void RefreshFields();
  virtual void SetModified(bool modified) { m_modified = modified; }
  virtual bool IsModified() const { return m_modified; }
  // Shows a field's message (dialogs with a status bar, data editors through their frame).
  virtual void ShowFieldMessage(const CStr& text) { m_fieldMessage = text; }
  // Whether an enabled field has a validation error.
  virtual bool HasVisibleError() const;
  // A field entered or left the error state.
  virtual void OnFieldError(CHVField*) {}
  virtual void OnFieldErrorCleared(CHVField*) {}
  virtual void SetTitle(const CStr& title);
  // The window whose controls the fields bind to; none before it exists or after it is gone.
  virtual platform::win::Hwnd GetEditorWindow() const;
  virtual bool IsWindowEnabled() const;
  virtual void SetInitialFocus();
  virtual bool HasFields() const { return !m_fields.empty(); }
  virtual void OnEditorHook() {}
  // Alt+character in views: focuses the control whose caption marks the character as mnemonic.
  virtual bool HandleMnemonic(char16_t character);
  virtual void FocusCurrentField();
  // The caption-size check of one control (after a field set its caption).
  virtual void CheckCaptionSize(platform::win::Hwnd control);

  // Snapshots of edited data containers.
  void AddDataContainer(CDataContainer& container);
  void DropDataContainer(CDataContainer& container, bool restore);
  // The snapshot of the old container is dropped (not restored) and one of the new container taken.
  void ReplaceDataContainer(CDataContainer& oldContainer, CDataContainer& newContainer);
  size_t GetDataContainerCount() const { return m_snapshots.GetCount(); }

  void EnableFieldById(int id, bool enable);
  void ShowFieldById(int id, bool show);
  void DisableAllFields();
  CStr GetWindowText() const;
  CHVField* FindFirstFocusableField() const;
  CHVField* FindLastFocusableField() const;
  CHVField* PreferredOrFirstField() const;
  CHVField* PreferredOrLastField() const;
  const std::vector<CSubEditor*>& GetChildContainers() const { return m_adopted; }
  // Applies the caption-size check to every child control of the window.
  void VisitChildControls();

  // A numeric edit field over a typed double, added to this editor.
  CHVNumericEditField<double>* AddDoubleField(int controlId, TFormattedNumeric<double>& number);

  const CStr& GetTitle() const { return m_title; }
  const CStr& GetFieldMessage() const { return m_fieldMessage; }
  uint32_t GetTemplateId() const { return m_templateId; }
  void SetTemplateId(uint32_t id) { m_templateId = id; }
  // The key under which a container finds the page among its child pages: the template id unless set.
  uint32_t GetPageKey() const { return m_pageKey != 0 ? m_pageKey : m_templateId; }
  void SetPageKey(uint32_t key) { m_pageKey = key; }
  size_t GetFieldCount() const { return m_fields.size(); }
  CHVField* GetField(size_t index) const { return index < m_fields.size() ? m_fields[index].get() : nullptr; }
  // The window hosts set once it exists.
  void SetEditorWindow(platform::win::Hwnd window) { m_window = window; }
  // The field that last received the focus, or null.
  CHVField* GetCurrentField() const { return m_currentField; }
  void SetCurrentField(CHVField* field) { m_currentField = field; }
  void SetPreferredFields(CHVField* first, CHVField* last) {
    m_preferredFirst = first;
    m_preferredLast = last;
  }
  bool IsDestroying() const { return m_destroying; }

 protected:
  const std::vector<std::unique_ptr<CHVField>>& Fields() const { return m_fields; }
  const std::vector<CSubEditor*>& RegisteredSubEditors() const { return m_registered; }

 private:
  friend class CSubEditor;
  void RegisterSubEditor(CSubEditor* subEditor);
  void ForgetSubEditor(CSubEditor* subEditor);
  bool IsAdopted(const CSubEditor* subEditor) const;
  void RefreshSubEditors();
  CHVField* ChooseCurrentField();

  std::vector<std::unique_ptr<CHVField>> m_fields;
  CStr m_title;
  CHVField* m_currentField = nullptr;
  std::vector<CSubEditor*> m_adopted;     // owned
  std::vector<CSubEditor*> m_registered;  // owned, in registration order
  CHVField* m_preferredFirst = nullptr;
  CHVField* m_preferredLast = nullptr;
  bool m_modified = false;
  bool m_destroying = false;
  uint32_t m_templateId = 0;
  uint32_t m_pageKey = 0;
  CDataContainerSnapshot m_snapshots;
  CStr m_fieldMessage;
  platform::win::Hwnd m_window = platform::win::kNoWindow;
};

// A reusable group of fields inside an editor: it lists its fields, the owner owns them. Made on the
// heap with its owner, which destroys it (whether adopted or only registered).
class CSubEditor : public CHVFieldContainerBase {
 public:
  explicit CSubEditor(CHVEditorBase* owner = nullptr);
  ~CSubEditor() override;

  void AddStateLock(CHVField* field, uint16_t stateMask) override;
  CHVField* FindField(bool byId, uintptr_t key) const override;
  CHVField* FindFieldById(int id) const override;
  void AdoptSubEditor(CSubEditor* subEditor) override;
  // Lists the field and hands it to the owner; without an owner the field is destroyed.
  CHVField* AddField(std::unique_ptr<CHVField> field) override;

  // Re-applies the group's state (enable rules and the like); called after attach and refresh.
  virtual void Refresh() {}
  virtual void OnSubEditorHook() {}
  virtual void EnableAllFields();
  virtual void DisableAllFields();
  virtual void HideAllFields();
  // Whether a field holds an edit not yet committed.
  virtual bool HasPendingEdit() const;
  // Whether a field has a validation error, enabled or not.
  virtual bool HasFieldError() const;

  CHVEditorBase* GetOwner() const { return m_owner; }
  const std::vector<CHVField*>& GetFields() const { return m_fields; }

 private:
  friend class CHVEditorBase;
  CHVEditorBase* m_owner;
  std::vector<CHVField*> m_fields;
};

// The caption-size log "FieldSizes.txt": the "LogDlgSizeError" answer is read once per process.
namespace NFieldSizeLog {
// Forgets the remembered answer and closes the log, so that the next check reads the setting again.
void Reset();
}  // namespace NFieldSizeLog
