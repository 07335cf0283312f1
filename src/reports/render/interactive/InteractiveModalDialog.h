// The base of the small option dialogs that interactive report editors open modally over their form: a
// message form dialog on the main window (or a given parent) whose template, drawn as a child form, opens
// as a pop-up. OK marks the opening editor modified and refreshes its fields without the field-error
// check; Cancel refreshes them.
#pragma once

#include <cstdint>

#include "ui/dialogs/MessageFormDlg.h"

class CDataContainer;
class CHVEditor;

class CInteractiveModalDialog : public CMessageFormDlg {
 public:
  CInteractiveModalDialog(CHVEditor* owner, uint32_t templateId, CDataContainer* data);
  CInteractiveModalDialog(platform::win::Hwnd parent, CHVEditor* owner, uint32_t templateId, CDataContainer* data);

  bool CanOk() override;
  bool CanCancel() override;
  CHVEditor* GetOwner() const { return m_owner; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  CDataContainer* m_data;
  CHVEditor* m_owner;
};
