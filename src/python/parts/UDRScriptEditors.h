// The editors of a user-defined report's script library: the script list with its add, replace, edit and
// delete buttons (and files dropped on it), the script dialog, and the combo box that picks a part's script.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "python/parts/UDRConfig.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/editors/EditorBase.h"
#include "ui/lists/ComboBoxField.h"

class CHVButtonField;
class CHVListBoxField;
class CUDRScripts;
class CUDRScriptsChangeNotify;
struct zEvent;

// Not a window: it adds its fields to the container (the host itself or a sub-editor of it) and marks the
// host modified after a real change only.
class CUDRScriptListEdit {
 public:
  static constexpr int kAddId = 2591, kReplaceId = 2593, kDeleteId = 2594, kEditId = 2596, kListId = 2597;
  static constexpr uint32_t kAddTitleId = 3055, kReplaceTitleId = 3056;

  CUDRScriptListEdit(CHVFieldContainerBase& fields, CHVEditorBase* host, std::shared_ptr<CUDRScripts> library,
                     UDRPartConfigs configs, CUDRScriptsChangeNotify* listener);

  void Refresh();
  bool OnAdd(zEvent* event);
  bool OnReplace(zEvent* event);
  bool OnEdit(zEvent* event);
  bool OnDelete(zEvent* event);
  bool OnFilesDropped(zEvent* event);

  CHVListBoxField* GetListField() const { return m_list; }

  // The dialog the edit button opens; answers true on OK. Tests replace it.
  using ScriptDialogRunner = bool (*)(CHVEditorBase* host, CStr& name, CStr& text);
  static void SetScriptDialogRunner(ScriptDialogRunner runner);

 private:
  // The selected script's identifier; 0 without a valid selection.
  uint32_t SelectedId();
  // Marks the host modified and tells the listener; the listener's answer, true without one.
  bool Changed(uint32_t id);

  CHVEditorBase* m_host;
  std::shared_ptr<CUDRScripts> m_library;
  UDRPartConfigs m_configs;
  CUDRScriptsChangeNotify* m_listener;
  CHVListBoxField* m_list = nullptr;
  CHVButtonField* m_add = nullptr;
  CHVButtonField* m_replace = nullptr;
  CHVButtonField* m_edit = nullptr;
  CHVButtonField* m_delete = nullptr;
};

class CUDRScriptsSubEditor : public CSubEditor {
 public:
  CUDRScriptsSubEditor(CHVEditorBase* host, std::shared_ptr<CUDRScripts> library, UDRPartConfigs configs,
                       CUDRScriptsChangeNotify* listener);
  void Refresh() override { m_edit.Refresh(); }
  CUDRScriptListEdit& GetListEdit() { return m_edit; }

 private:
  CUDRScriptListEdit m_edit;
};

class CUDRScriptsCombo : public CHVComboBoxField {
 public:
  static constexpr uint32_t kNoScriptTextId = 2841;

  CUDRScriptsCombo(int controlId, std::shared_ptr<CUDRScripts> library, std::shared_ptr<SUDRConfigBase> config);

  // Resets a part whose script is not in the library, then lists "none" and the scripts, the part's selected.
  void Fill();
  // Takes the selection into the part; true when its script changed.
  bool ReadSelection();
  const std::shared_ptr<SUDRConfigBase>& GetConfig() const { return m_config; }

 private:
  std::shared_ptr<CUDRScripts> m_library;
  std::shared_ptr<SUDRConfigBase> m_config;
};

class CUDRScriptEditor : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 1350;
  static constexpr int kNameId = 2592, kSourceId = 2595;

  CUDRScriptEditor(platform::win::Hwnd parent, CStr& name, CStr& text);

  bool AttachFields() override;
  bool OnNameEdited(zEvent* event);

 private:
  void EnableOkForName();

  CStr& m_name;
};
