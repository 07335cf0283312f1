/*
 * Tells the operator which ports still wait at their tube and shortens the list as ports are
 * handled. The waiting ports are bits of m_waiting, bit 0 standing for port 1, and this mask both
 * makes the text and goes to OnSealContinue. Once the last bit is cleared, the prompt answers by
 * itself and destroys its window.
 */
#include "instrument/analysis/TubeSealPrompt.h"

#include <string>

#include "foundation/text/Format.h"
#include "instrument/analysis/AnlysisState.h"
#include "platform/win/WindowSystem.h"

CVesmoralPrompt::CVesmoralPrompt(platform::win::Hwnd parent, IVesmoralPrompt* prompt, const CStr& title,
                                 uint16_t waitingPorts, int portCount)
    : CHVFormDialog(parent, kTemplate), m_prompt(prompt), m_waiting(waitingPorts), m_portCount(portCount) {
  // Without a window the object still exists; UpdateText and PortsHandled test for the window
  // themselves.
  if (!CreateModeless(parent)) return;
  UpdateText();
  SetTitle(title);
  ShowOverDocumentOf(parent);
}

CStr CVesmoralPrompt::MakeText(uint16_t waitingPorts, int portCount) {
  CStr text = CStr().LoadString(kTextIntro);
  if (portCount == 1) return text + CStr().LoadString(kTextSinglePort);
  int set = 0;
  std::string list;
  for (int i = 0; i < portCount; ++i) {
    // Mask 5 with 3 ports lists "1, 3" and takes the plural text. Bits at or above portCount are
    // ignored.
    if (!(waitingPorts & (1u << i))) continue;
    list += (set++ == 0 ? "" : ", ") + std::to_string(i + 1);
  }
  text += CStr().LoadString(set == 1 ? kTextOnePort : kTextPorts);
  return FormatStr(text, CStr::FromUtf8(list));
}

void CVesmoralPrompt::UpdateText() {
  auto& system = platform::win::System();
  const platform::win::Hwnd window = GetEditorWindow();
  if (window == platform::win::kNoWindow) return;
  const platform::win::Hwnd control = system.GetDlgItem(window, kTextControl);
  if (control != platform::win::kNoWindow) system.SetWindowText(control, MakeText(m_waiting, m_portCount).Text());
}

bool CVesmoralPrompt::ConfirmOk() {
  if (m_prompt) m_prompt->OnSealContinue(m_waiting);
  return true;
}

bool CVesmoralPrompt::CanCancel() {
  if (m_prompt) m_prompt->OnSealStop();
  return false;
}

void CVesmoralPrompt::PortsHandled(uint16_t ports) {
  // Only the bits of handled ports are cleared: 7 with port bit 2 handled leaves 5. A port that
  // was not waiting changes nothing.
  for (int i = 0; i < m_portCount; ++i)
    if (ports & (1u << i)) m_waiting = static_cast<uint16_t>(m_waiting & ~(1u << i));
  if (m_waiting != 0) {
    UpdateText();
    return;
  }
  // Nobody waits any more: the prompt confirms itself (continue with no port) and goes.
  ConfirmOk();
  const platform::win::Hwnd window = GetEditorWindow();
  if (window != platform::win::kNoWindow) platform::win::System().DestroyWindow(window);
}
