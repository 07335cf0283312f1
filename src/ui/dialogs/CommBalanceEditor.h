// The balance port settings dialog (template 1385): the balance choice on the radio buttons 100 and
// 101, the serial port on combo 102 and the port parameter text on edit 103, read from and written to
// section "private" of the defaults' settings file. The main menu's command 1105 opens it.
#pragma once

#include <string>

#include "foundation/files/CommBalanceSettings.h"
#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "ui/dialogs/MessageFormDlg.h"

class CHVComboBoxField;
class CHVMenu;

class CCommBalanceEditor : public CMessageFormDlg {
 public:
  // Runs the whole dialog: reads the settings, lists the serial devices of the folder, runs modally
  // under the application's main window and returns once the dialog is closed.
  explicit CCommBalanceEditor(const std::string& devFolder = "/dev");

  // After the fields' own check, writes the three keys with the combo's selected port; refuses, writing
  // nothing, when no port is selected.
  bool CanOk() override;

  CHVComboBoxField* GetPortField() const { return m_portField; }

 private:
  CFileSpec m_ini;
  CCommBalanceSettings m_settings;
  unsigned int m_choice = 0;
  CStr m_param;
  CHVComboBoxField* m_portField = nullptr;
};

// Binds the command of the main menu to the dialog; the application calls it once at start-up, after
// the menu is attached to the main frame.
void BindBalanceDialogCommand(CHVMenu& mainMenu, unsigned commandId = kBalanceDialogCommand);
