// CVesmoralPrompt: the tube-seal prompt, a modeless dialog (template 1132) that names the ports waiting
// for the operator at their sample tube and offers to continue (OK) or to stop (Cancel, which leaves it
// open behind the stop prompt). It answers through the IVesmoralPrompt of the running step.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "ui/dialogs/FormDialog.h"

class IVesmoralPrompt;

class CVesmoralPrompt : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplate = 1132;
  static constexpr int kTextControl = 2017;
  static constexpr uint32_t kTextIntro = 8299;
  static constexpr uint32_t kTextSinglePort = 8300;
  static constexpr uint32_t kTextOnePort = 8301;
  static constexpr uint32_t kTextPorts = 8302;

  // Made and shown modelessly under the parent with the title.
  CVesmoralPrompt(platform::win::Hwnd parent, IVesmoralPrompt* prompt, const CStr& title, uint16_t waitingPorts,
                  int portCount = 3);

  bool ConfirmOk() override;
  bool CanCancel() override;
  // The stop action handled these ports: they wait no more; with none left the prompt confirms itself.
  void PortsHandled(uint16_t ports);
  void UpdateText();
  // The text of the prompt for waiting ports described by a vector of portCount bits.
  static CStr MakeText(uint16_t waitingPorts, int portCount);
  uint16_t GetWaitingPorts() const { return m_waiting; }

 private:
  IVesmoralPrompt* m_prompt;
  uint16_t m_waiting;
  int m_portCount;
};
