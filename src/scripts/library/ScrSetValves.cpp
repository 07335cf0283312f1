/*
 * Holds one state per valve and lets a dialog change them. The configuration sets the number of
 * valves and does the compiling, while the step stores, reads and edits the states. The editor's
 * radio fields are bound directly to the state elements of the step it is given, so its buttons
 * change the states first and then refresh the fields.
 */
#include "scripts/library/ScrSetValves.h"

#include <utility>

#include "ui/fields/ButtonField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/RadioField.h"

namespace NScrSetValves {

CStep::CStep(std::shared_ptr<const CConfig> config) : m_config(std::move(config)) { SetDefaults(); }

void CStep::SetDefaults() { m_states.assign(static_cast<size_t>(m_config->GetValveCount()), kLeave); }

// No count is stored: the number of words read is the size SetDefaults took from the
// configuration. A value outside 0 to 2, such as 7, becomes kLeave, so that it moves no valve.
void CStep::ReadFields(CDataArchive& archive, uint8_t /*version*/) {
  for (int16_t& state : m_states) {
    archive.Transfer(state);
    if (state < kOpen || state > kLeave) state = kLeave;
  }
}

void CStep::WriteFields(CDataArchive& archive) {
  for (int16_t& state : m_states) archive.Transfer(state);
}

bool CStep::Edit(platform::win::Hwnd parent, bool /*editMode*/, CScrDataList& /*data*/, bool /*alreadyRegistered*/) {
  // The editor works on a copy because its fields write straight into the states; a cancelled
  // dialog then leaves this step as it was.
  CStep copy(*this);
  CEditor editor(parent, copy, m_earlier);
  if (!editor.RunModal()) return false;
  m_states = copy.m_states;
  return true;
}

bool CStep::Emit(CScrScriptBase& buffer, uint16_t /*prompt*/, const CScrDataList& /*data*/) {
  return m_config->Compile(buffer, m_states);
}

const CStep* FindEarlierStep(const ScrStepList& steps, size_t index, uint16_t typeNumber) {
  // The condition tests i and then lowers it, so index 3 visits 2, 1, 0 and index 0 visits
  // nothing. An index past the end starts from the last step.
  for (size_t i = index < steps.size() ? index : steps.size(); i-- > 0;)
    if (steps[i]->GetTypeNumber() == typeNumber)
      if (const auto* step = dynamic_cast<const CStep*>(steps[i].get())) return step;
  return nullptr;
}

CEditor::CEditor(platform::win::Hwnd parent, CStep& step, const CStep* earlier)
    : CMessageFormDlg(parent, step.GetConfig().GetDialogId()), m_step(step), m_earlier(earlier) {
  const CConfig& config = step.GetConfig();
  // Each field gets the first and last radio id of its valve and the address of that valve's
  // state, so the vector must not be resized while the editor exists.
  for (int valve = 0; valve < config.GetValveCount(); ++valve)
    Add(std::make_unique<CHVRadioField>(config.GetRadioId(valve, kOpen), config.GetRadioId(valve, kLeave),
                                        &step.States()[static_cast<size_t>(valve)]));
  for (int state = kOpen; state <= kLeave; ++state)
    Add(std::make_unique<CHVButtonField>(config.GetAllStateButtonId(state), this, &CEditor::OnAllState));
  auto earlierButton = std::make_unique<CHVButtonField>(config.GetEarlierStepButtonId(), this, &CEditor::OnEarlier);
  if (!m_earlier) earlierButton->Disable();
  Add(std::move(earlierButton));
}

bool CEditor::OnAllState(zEvent* event) {
  const CConfig& config = m_step.GetConfig();
  for (int state = kOpen; state <= kLeave; ++state)
    if (event && event->id == config.GetAllStateButtonId(state))
      SetAll(std::vector<int16_t>(m_step.GetStates().size(), static_cast<int16_t>(state)));
  return true;
}

bool CEditor::OnEarlier(zEvent*) {
  // States of another size would break the fields' binding to the elements, so they are not taken.
  if (m_earlier && m_earlier->GetStates().size() == m_step.GetStates().size()) SetAll(m_earlier->GetStates());
  return true;
}

void CEditor::SetAll(const std::vector<int16_t>& states) {
  m_step.States() = states;
  RefreshFields();
}

}  // namespace NScrSetValves
