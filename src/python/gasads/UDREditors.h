// The options page of the gas-adsorption user report (five part rows and the script library) and the
// modal dialog of one part, with the pressure range of a part edited in the report pressures dialog.
#pragma once

#include <array>
#include <memory>

#include "python/gasads/UDRGasType.h"
#include "python/parts/UDRScriptEditors.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CHVButtonField;
class CHVCheckField;
class CHVTextEditField;

namespace NGasAds {

// Opens the report pressures dialog on a part's range over the editor it was given.
class CUDREditPressures {
 public:
  CUDREditPressures(CUDRType& type, const UDRPartConfigs& configs) : m_type(type), m_configs(configs) {}

  void SetEditor(CHVEditorBase* editor) { m_editor = editor; }
  void SetConfigs(const UDRPartConfigs& configs) { m_configs = configs; }
  // False without an editor or when the dialog was dismissed.
  bool EditPressures(int part);

 private:
  CUDRType& m_type;
  UDRPartConfigs m_configs;
  CHVEditorBase* m_editor = nullptr;
};

class CUDREditor : public CHVEditor, public CUDRScriptsChangeNotify {
 public:
  static constexpr uint32_t kTemplateId = 5550;
  static constexpr int kTitleId = 2550, kComboId = 2565, kPressuresId = 2570, kOverlaysId = 2580;

  CUDREditor(uint32_t templateId, const std::shared_ptr<SUDRStateBase>& state, CUDRType& type,
             std::unique_ptr<CUDREditPressures> pressures, platform::win::Hwnd parent);

  // The row's pressures, overlays and title are enabled while the part has a script.
  void EnableRow(int row);
  int OnScriptsChanged(void* unused) override;
  bool OnComboChanged(int row);
  bool OnPressuresClicked(int row);

  CUDRScriptsCombo* GetCombo(int row) const { return m_rows[static_cast<size_t>(row)].combo; }
  CHVButtonField* GetPressuresButton(int row) const { return m_rows[static_cast<size_t>(row)].pressures; }
  CHVCheckField* GetOverlaysCheck(int row) const { return m_rows[static_cast<size_t>(row)].overlays; }
  CHVTextEditField* GetTitleField(int row) const { return m_rows[static_cast<size_t>(row)].title; }
  CUDRScriptListEdit& GetListEdit() { return m_scripts->GetListEdit(); }

 private:
  struct SRow {
    CUDREditor* owner = nullptr;
    int index = 0;
    CUDRScriptsCombo* combo = nullptr;
    CHVButtonField* pressures = nullptr;
    CHVCheckField* overlays = nullptr;
    CHVTextEditField* title = nullptr;
    bool OnSelChanged(zEvent*) { return owner->OnComboChanged(index); }
    bool OnClicked(zEvent*) { return owner->OnPressuresClicked(index); }
  };

  UDRPartConfigs m_configs;
  std::shared_ptr<CUDRScripts> m_library;
  std::unique_ptr<CUDREditPressures> m_pressures;
  std::array<SRow, kUDRPartCount> m_rows;
  CUDRScriptsSubEditor* m_scripts = nullptr;
};

// Edits copies of the five parts and the library; OK puts them into the report's state, Cancel drops them.
class CUDRDlg : public CInteractiveModalDialog, public CUDRScriptsChangeNotify {
 public:
  CUDRDlg(platform::win::Hwnd parent, uint32_t templateId, int part, const std::shared_ptr<SUDRStateBase>& state,
          CHVEditor* owner, std::unique_ptr<CUDREditPressures> pressures, bool showOverlays);

  bool AttachFields() override;
  bool CanOk() override;
  int OnScriptsChanged(void* unused) override;
  bool OnComboChanged(zEvent* event);
  bool OnPressuresClicked(zEvent* event);
  void EnableFields();

  // The copies the dialog edits.
  const std::shared_ptr<SUDRConfigBase>& GetEditedPart() const { return m_part; }
  const std::shared_ptr<CUDRScripts>& GetEditedLibrary() const { return m_library; }
  CUDRScriptsCombo* GetCombo() const { return m_combo; }
  CHVButtonField* GetPressuresButton() const { return m_pressuresButton; }
  CHVCheckField* GetOverlaysCheck() const { return m_overlays; }
  CHVTextEditField* GetTitleField() const { return m_title; }

 private:
  int m_index;
  std::shared_ptr<SUDRStateBase> m_state;
  UDRPartConfigs m_copies;
  std::shared_ptr<SUDRConfigBase> m_part;
  std::shared_ptr<CUDRScripts> m_library;
  std::unique_ptr<CUDRScriptListEdit> m_list;
  std::unique_ptr<CUDREditPressures> m_pressures;
  CUDRScriptsCombo* m_combo = nullptr;
  CHVButtonField* m_pressuresButton = nullptr;
  CHVCheckField* m_overlays = nullptr;
  CHVTextEditField* m_title = nullptr;
};

}  // namespace NGasAds
