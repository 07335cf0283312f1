// The modal-dialog half shared by the dialogs of reports: a template of the resource module run modally
// under a parent, registered with the owning window's modal-dialog manager while it is open; OK ends it
// only when the dialog accepts its controls.
#pragma once

#include <cstdint>

#include "platform/win/dialogs/Dialog.h"

class CModalDlgManager;

class CTemplateDialog : public platform::win::WindowHandler {
 public:
  // IDOK or IDCANCEL; -1 when the template is missing.
  int RunModal();
  void SetManager(CModalDlgManager* manager) { m_manager = manager; }

  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

 protected:
  CTemplateDialog(platform::win::Hwnd parent, uint32_t templateId) : m_parent(parent), m_templateId(templateId) {}

  virtual void OnInit() = 0;
  // A command of a control; true when used.
  virtual bool OnControl(int id, unsigned code) = 0;
  // Takes the controls in; false keeps the dialog open.
  virtual bool OnOk() = 0;
  platform::win::Hwnd Window() const { return m_hwnd; }

 private:
  platform::win::Hwnd m_parent;
  uint32_t m_templateId;
  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
  CModalDlgManager* m_manager = nullptr;
};
