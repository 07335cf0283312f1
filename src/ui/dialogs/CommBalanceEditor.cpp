/*
 * Runs the balance port dialog from its constructor and opens it from a menu command. The
 * constructor loads the settings, gives the fields their data and blocks in RunModal; CanOk then
 * takes the edited values back to the settings object, which checks and writes them.
 */
#include "ui/dialogs/CommBalanceEditor.h"

#include <memory>

#include "app/settings/Defaults.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/Menu.h"
#include "ui/lists/ComboBoxField.h"

namespace {

constexpr int kChoiceFirstId = 100;
constexpr int kChoiceLastId = 101;
constexpr int kPortId = 102;
constexpr int kParamId = 103;

// Without a defaults object the path is empty: reads give the defaults and writes fail unreported.
CFileSpec SettingsFile() {
  CDefaults* defaults = GetDefaults();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

}  // namespace

CCommBalanceEditor::CCommBalanceEditor(const std::string& devFolder)
    : CMessageFormDlg(platform::win::System().GetMainWindow(), kBalanceDialogTemplate, false, true),
      m_ini(SettingsFile()) {
  // Loaded before the fields are made, because the radio and edit fields are bound to m_choice and
  // m_param and the port list comes from the settings.
  m_settings.Load(m_ini, devFolder);
  m_choice = static_cast<unsigned int>(m_settings.GetChoice());
  m_param = m_settings.GetParam();

  AddRadioField(std::make_shared<CTypedFieldData<unsigned int>>(&m_choice), kChoiceFirstId, kChoiceLastId);
  AddTextEditField(kParamId, &m_param, CCommBalanceSettings::kParamMaxChars);
  m_portField = Add(MakeComboBoxField(kPortId));
  if (m_portField) {
    const auto& ports = m_settings.GetPorts();
    for (size_t i = 0; i < ports.size(); ++i)
      m_portField->AddItem(ports[i].text, ports[i].data, static_cast<int>(i) == m_settings.GetSelectedPort());
  }
  RunModal();
}

bool CCommBalanceEditor::CanOk() {
  const bool base = CMessageFormDlg::CanOk();
  m_settings.SetChoice(static_cast<int32_t>(m_choice));
  m_settings.SetParam(m_param);
  // -1 stands for no selected port, also when the combo box could not be made.
  return m_settings.CanOk(m_ini, base, m_portField ? m_portField->GetSelection() : -1);
}

void BindBalanceDialogCommand(CHVMenu& mainMenu, unsigned commandId) {
  // Only the address of this variable matters: it identifies the listener. Removing its old
  // bindings first keeps a repeated call from opening the dialog twice.
  static const char listener = 0;
  mainMenu.GetEventServer().RemoveBindings(&listener, kEventMenuCommand);
  mainMenu.GetEventServer().AddBinding(&listener, kEventMenuCommand, commandId, commandId, [](zEvent*) {
    // Declaring the editor is the whole action, since its constructor returns only after the
    // dialog is closed.
    CCommBalanceEditor editor;
    return 1;
  });
}
