/*
 * Asks which ports an action applies to, either with check boxes or with a single line of text,
 * and on OK calls the running step's action for the mode and logs it. The choice is kept in the
 * samples object, not in the dialog: the constructor clears it and ticks the eligible ports, the
 * check boxes are bound to it, and ConfirmOk reads it to decide whether to act and what to log.
 */
#include "instrument/analysis/PortActionPrompt.h"

#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/GasReviewState.h"
#include "instrument/model/InstLog.h"
#include "platform/os/Clock.h"
#include "platform/win/WindowSystem.h"
#include "sample/SampleDocument.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/StaticField.h"

namespace {
// Both tables are indexed by mode, and the ids do not rise with it.
constexpr uint32_t kTitles[4] = {2178, 2180, 2181, 2179};
constexpr uint32_t kLogTexts[4] = {2635, 2525, 2527, 2523};
constexpr uint16_t kNotStarted = 0;
constexpr uint16_t kFailed = 2;
constexpr uint16_t kClosed = 5;
constexpr int kShownPathChars = 54;
}  // namespace

uint32_t CAnalysisStatePromptBase::TitleOfMode(int mode) { return mode >= 0 && mode <= 3 ? kTitles[mode] : 0; }
uint32_t CAnalysisStatePromptBase::LogTextOfMode(int mode) { return mode >= 0 && mode <= 3 ? kLogTexts[mode] : 0; }

CAnalysisStatePromptBase::CAnalysisStatePromptBase(platform::win::Hwnd parent, int mode, const CStr& title,
                                                   CAnalysisStateInterface* state,
                                                   std::shared_ptr<CGasAnalysisSamplesData> samples,
                                                   std::shared_ptr<CInstLog> log)
    : CHVFormDialog(parent, UsesPortList(mode, state, samples.get()) ? kListTemplate : kTextTemplate),
      m_state(state),
      m_samples(std::move(samples)),
      m_log(std::move(log)),
      m_mode(mode),
      m_title(title) {
  if (!m_samples) return;
  // The selection outlives a prompt, so marks left by an earlier one are cleared first.
  for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) m_samples->SetPortSelected(port, 0);
  if (!UsesPortList(m_mode, m_state, m_samples.get())) {
    AddField(std::make_unique<CHVStaticField>(kTextControl, m_title));
    return;
  }
  for (int i = 0; i < kChecks; ++i) {
    const uint32_t port = static_cast<uint32_t>(i);
    // Six boxes are set up whatever the port count. With three ports, 103 to 105 are bound to the
    // dummy and hidden.
    if (port >= m_samples->GetPortCount()) {
      AddField(std::make_unique<CHVCheckField>(kFirstCheck + i, &m_dummy))->Hide();
      continue;
    }
    const uint16_t runState = m_samples->GetPortRunState(port);
    // A port already failed cannot be failed again, and only a failed one can be cleared. A usable
    // port may still start unticked: in mode 3 a port in state 2 is enabled, but IsPortEligible
    // accepts state 1 alone.
    const bool usable = m_samples->GetSamplePtr(port) && runState != kNotStarted && runState != kClosed &&
                        !(m_mode == 2 && runState != kFailed) && !(m_mode == 1 && runState == kFailed);
    CHVField* check = AddField(std::make_unique<CHVCheckField>(kFirstCheck + i, &m_samples->PortSelectedRef(port)));
    if (!usable) {
      check->Enable(false);
      continue;
    }
    m_samples->SetPortSelected(port, m_state && m_state->IsPortEligible(m_mode, port) ? 1 : 0);
  }
}

bool CAnalysisStatePromptBase::UsesPortList(int mode, const CAnalysisStateInterface* state,
                                            const CGasAnalysisSamplesData* samples) {
  // A single port leaves nothing to choose, whatever the mode.
  if (samples && samples->IsSinglePortMode()) return false;
  if (mode > 3 || !state) return true;
  if (mode == 0) return state->ShowsStopChecks();
  if (mode == 3) return state->ShowsSealChecks();
  return state->ShowsFailChecks();
}

bool CAnalysisStatePromptBase::ConfirmOk() {
  if (!m_state || !m_samples) return true;
  if (m_samples->IsSinglePortMode()) {
    // Without check boxes the mark is set here from eligibility.
    const uint32_t port = m_samples->GetSelectedPort();
    m_samples->SetPortSelected(port, m_state->IsPortEligible(m_mode, port) ? 1 : 0);
  } else {
    bool any = false;
    for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) any = any || m_samples->IsPortSelected(port);
    if (!any) return true;  // nothing to do: no action, no log entry
  }
  switch (m_mode) {
    case 0: m_state->StopPorts(); break;
    case 1: m_state->PortAction1(); break;
    case 2: m_state->PortAction2(); break;
    case 3: m_state->PortAction3(); break;
    default: break;
  }
  // The marks are read again after the action, so the action must leave them and the samples in
  // place for the log.
  for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port)
    if (m_samples->IsPortSelected(port)) LogPort(port);
  return true;
}

void CAnalysisStatePromptBase::LogPort(uint32_t port) {
  CSampleDocument* sample = m_samples->GetSamplePtr(port);
  if (!sample) return;
  // Ports count from 0 here and from 1 in the log text.
  const CStr text = FormatId(LogTextOfMode(m_mode), m_samples->GetSampleFile(port).GetCompactPath(kShownPathChars),
                             static_cast<int>(port + 1));
  sample->AddLogEntry(platform::clock::WallTime(), text);
  if (m_log) m_log->LogAnalysisEvent(CDateTime(), text, false);
}
