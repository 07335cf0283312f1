/*
 * Runs a wizard as a table-driven sequence of steps. A button press goes from the handler to the
 * current step, and a key looked up by OnKey with the current state id selects the next step or
 * ends the wizard. SetState then tears down the old step, installs and begins the new one, and
 * refreshes the views. Only the state id is saved and loaded, with -1 meaning no step.
 */
#include "instrument/wizard/WizzardState.h"

#include <istream>
#include <ostream>
#include <utility>

void CWizzardState::OnButton(int n) {
  switch (n) {
    case 0: OnButton0(); break;
    case 1: OnButton1(); break;
    case 2: OnButton2(); break;
    case 3: OnButton3(); break;
    default: break;
  }
}

void CWizzardStateMgr::OnButton(int n) {
  // A current step takes the press alone; the manager's own handlers run only without one.
  if (m_state)
    m_state->OnButton(n);
  else
    CWizzardState::OnButton(n);
}

// The order matters: the step ends while its view still exists, then the view is dropped, and only
// then is the step deleted.
void CWizzardStateMgr::TeardownState() {
  if (!m_state) return;
  m_state->End();
  CWizzardState* owner = m_state->GetWizard();
  auto* manager = dynamic_cast<CWizzardStateMgr*>(owner);
  if (CWizzardViewFace* view = manager ? manager->GetWizardView() : nullptr) view->DropStepView();
  m_state.reset();
}

void CWizzardStateMgr::Begin() {
  CWizzardState::Begin();
  TeardownState();
  m_stateId = -1;
  SaveProgress();
  UpdateViews();
}

void CWizzardStateMgr::End() {
  TeardownState();
  m_stateId = -1;
  SaveProgress();
  UpdateViews();
  CWizzardState::End();
}

std::shared_ptr<CModelessOwner> CWizzardStateMgr::CreateStateView(platform::win::Hwnd parent) {
  return m_state ? m_state->CreateStateView(parent) : nullptr;
}

void CWizzardStateMgr::Load(std::istream& in) {
  TeardownState();
  m_stateId = -1;
  UpdateViews();
  uint8_t bytes[2] = {};
  // Two bytes, low one first: 05 00 gives 5 and FF FF gives -1. A short read leaves -1. Only the
  // id is restored; no step is created here.
  if (in.read(reinterpret_cast<char*>(bytes), 2))
    m_stateId = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

void CWizzardStateMgr::Save(std::ostream& out) const {
  const auto id = static_cast<uint16_t>(m_stateId);
  const char bytes[2] = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
  out.write(bytes, 2);
}

bool CWizzardStateMgr::Resume() {
  CWizzardState::Resume();
  return m_state ? m_state->Resume() : true;
}

CWizzardHandler::CWizzardHandler() {
  for (int n = 0; n < kButtons; ++n)
    m_buttons[static_cast<size_t>(n)].caption = CStr().LoadString(kFirstCaption + static_cast<uint32_t>(n));
}

CWizzardHandler::~CWizzardHandler() {
  // The button view is not owned and only told to forget the handler; the wizard view is owned and
  // deleted here, before the base class deletes the step.
  if (m_buttonView) m_buttonView->ForgetWizard();
  m_buttonView = nullptr;
  if (m_view) m_view->ForgetWizard();
  m_view.reset();
}

bool CWizzardHandler::IsButtonActive(int n) const {
  if (n < 0 || n >= kButtons) return false;
  const SButton& b = m_buttons[static_cast<size_t>(n)];
  return b.enabled != 0 && b.visible != 0;
}

void CWizzardHandler::EnableButton(int n, int flag) {
  if (n < 0 || n >= kButtons) return;
  m_buttons[static_cast<size_t>(n)].enabled = flag;
  if (m_buttonView) m_buttonView->UpdateButtonEnabled(n);
}

void CWizzardHandler::ShowButton(int n, int flag) {
  if (n < 0 || n >= kButtons) return;
  m_buttons[static_cast<size_t>(n)].visible = flag;
  if (m_buttonView) m_buttonView->UpdateButtonVisible(n);
}

void CWizzardHandler::SetButtonText(int n, const CStr& text) {
  if (n < 0 || n >= kButtons) return;
  m_buttons[static_cast<size_t>(n)].caption = text;
  if (m_buttonView) m_buttonView->UpdateButtonText(n);
}

void CWizzardHandler::UpdateViews() {
  if (m_view) m_view->Refresh();
  if (m_buttonView) m_buttonView->UpdateDefaultButton();
}

std::shared_ptr<CModelessOwner> CWizzardHandler::GetStateViewOwner() const {
  return m_view ? m_view->GetHostedOwner() : nullptr;
}

void CWizzardHandler::OnKey(int32_t key) {
  if (m_table.empty() || m_stateId < 0 || key < 0 || key > 0xFFFF) return;
  for (const STransition& t : m_table) {
    if (t.state != static_cast<uint16_t>(m_stateId) || t.key != static_cast<uint16_t>(key)) continue;
    // The first matching row decides. With a row (1, 2, 3), key 2 in state 1 leads to step 3.
    if (t.next == 0) {
      End();
      return;
    }
    const auto next = static_cast<int16_t>(t.next);
    // CreateState runs before SetState tears down the old step, so both exist for a moment.
    SetState(CreateState(next), next, 1);
    return;
  }
}

void CWizzardHandler::SetState(std::unique_ptr<CWizzardState> state, int16_t id, uint16_t begin) {
  TeardownState();
  m_state = std::move(state);
  m_stateId = id;
  // The id is already set when Begin runs, and the views are refreshed afterwards, so they show a
  // step that has begun.
  if (m_state && begin != 0) m_state->Begin();
  if (begin != 0) SaveProgress();
  UpdateViews();
}

void CWizzardHandler::End() {
  // The pointer is taken out first, so the teardown below no longer updates a bar that has let go
  // of its frame.
  if (CWizzardButtonViewFace* view = std::exchange(m_buttonView, nullptr)) view->CloseFrame();
  CWizzardStateMgr::End();
}
