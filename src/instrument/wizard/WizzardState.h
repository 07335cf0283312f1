// The state machine of the guided instrument operations: CWizzardState is one step, CWizzardStateMgr a
// step that holds and switches a current step, CWizzardHandler the wizard itself with its transition
// table (state, key, next; next 0 ends), four buttons and its two views.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "platform/win/WindowTypes.h"

class CWizzardHandler;
class CModelessOwner;

// What the handler needs of its button view (the bar of four buttons).
class CWizzardButtonViewFace {
 public:
  virtual ~CWizzardButtonViewFace() = default;
  virtual void UpdateButtonVisible(int n) = 0;
  virtual void UpdateButtonEnabled(int n) = 0;
  virtual void UpdateButtonText(int n) = 0;
  virtual void UpdateDefaultButton() = 0;
  // The wizard has ended: the frame forgets the bar and closes after the current message.
  virtual void CloseFrame() = 0;
  virtual void ForgetWizard() = 0;
};

// What the handler needs of its wizard view (the content pane).
class CWizzardViewFace {
 public:
  virtual ~CWizzardViewFace() = default;
  // Hosts the current step's view when it shows the step pane or hosts nothing.
  virtual void Refresh() = 0;
  // Ends modal loops in the hosted step view (when it shows the step pane or hosts nothing) and hosts
  // nothing.
  virtual void DropStepView() = 0;
  virtual std::shared_ptr<CModelessOwner> GetHostedOwner() const = 0;
  virtual void ForgetWizard() = 0;
};

class CWizzardState {
 public:
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kRunning = 3;

  explicit CWizzardState(CWizzardState* wizard = nullptr) : m_wizard(wizard) {}
  virtual ~CWizzardState() { m_wizard = nullptr; }
  CWizzardState(const CWizzardState&) = delete;
  CWizzardState& operator=(const CWizzardState&) = delete;

  virtual bool IsButtonActive(int n) const { return m_wizard && m_wizard->IsButtonActive(n); }
  virtual void OnButton(int n);
  virtual void OnButton1() {}
  virtual void OnButton0() {}
  virtual void OnButton2() {}
  virtual void OnButton3() {}
  virtual void Begin() { m_runMark = kRunning; }
  virtual void End() { m_runMark = kIdle; }
  virtual void EnableButton(int n, int flag) {
    if (m_wizard) m_wizard->EnableButton(n, flag);
  }
  virtual void SetButtonText(int n, const CStr& text) {
    if (m_wizard) m_wizard->SetButtonText(n, text);
  }
  virtual void UpdateViews() {
    if (m_wizard) m_wizard->UpdateViews();
  }
  // The step's view under the parent; none for a step without one.
  virtual std::shared_ptr<CModelessOwner> CreateStateView(platform::win::Hwnd /*parent*/) { return nullptr; }
  virtual std::shared_ptr<CModelessOwner> GetStateViewOwner() const {
    return m_wizard ? m_wizard->GetStateViewOwner() : nullptr;
  }
  virtual void OnEditorErrorState(bool /*hasError*/, void* /*editor*/) {}
  virtual void Load(std::istream& /*in*/) {}
  virtual void Save(std::ostream& /*out*/) const {}
  virtual bool Resume() {
    m_runMark = kRunning;
    return true;
  }
  virtual void SaveProgress() {
    if (m_wizard) m_wizard->SaveProgress();
  }
  virtual CWizzardButtonViewFace* GetButtonView() const { return m_wizard ? m_wizard->GetButtonView() : nullptr; }

  int32_t GetRunMark() const { return m_runMark; }
  CWizzardState* GetWizard() const { return m_wizard; }

 private:
  int32_t m_runMark = kIdle;
  CWizzardState* m_wizard;
};

class CWizzardStateMgr : public CWizzardState {
 public:
  using CWizzardState::CWizzardState;
  ~CWizzardStateMgr() override = default;

  void OnButton(int n) override;
  void Begin() override;
  void End() override;
  std::shared_ptr<CModelessOwner> CreateStateView(platform::win::Hwnd parent) override;
  void Load(std::istream& in) override;
  void Save(std::ostream& out) const override;
  bool Resume() override;
  virtual void OnKey(int32_t /*key*/) {}

  int16_t GetStateId() const { return m_stateId; }
  CWizzardState* GetCurrentState() const { return m_state.get(); }

 protected:
  // The current step's End, its view dropped, the step deleted.
  void TeardownState();
  virtual CWizzardViewFace* GetWizardView() const { return nullptr; }

  int16_t m_stateId = -1;
  std::unique_ptr<CWizzardState> m_state;
};

class CWizzardHandler : public CWizzardStateMgr {
 public:
  static constexpr int kButtons = 4;
  static constexpr uint32_t kFirstCaption = 2025;

  CWizzardHandler();
  ~CWizzardHandler() override;

  bool IsButtonActive(int n) const override;
  void End() override;
  void EnableButton(int n, int flag) override;
  void SetButtonText(int n, const CStr& text) override;
  void UpdateViews() override;
  std::shared_ptr<CModelessOwner> GetStateViewOwner() const override;
  void SaveProgress() override {}
  CWizzardButtonViewFace* GetButtonView() const override { return m_buttonView; }
  void OnKey(int32_t key) override;
  virtual void ShowButton(int n, int flag);
  virtual std::unique_ptr<CWizzardState> CreateState(int16_t /*id*/) { return nullptr; }

  void AddTransition(uint16_t state, uint16_t key, uint16_t next) { m_table.push_back({state, key, next}); }
  void SetState(std::unique_ptr<CWizzardState> state, int16_t id, uint16_t begin);
  // The views are installed by the frame (their own classes); the handler owns the wizard view.
  void SetButtonView(CWizzardButtonViewFace* view) { m_buttonView = view; }
  void SetWizardView(std::unique_ptr<CWizzardViewFace> view) { m_view = std::move(view); }
  CWizzardViewFace* GetView() const { return m_view.get(); }
  // The views clear the handler's pointers when they go first.
  void ForgetButtonView() { m_buttonView = nullptr; }
  void ReleaseWizardView() { (void)m_view.release(); }

  int GetButtonVisible(int n) const { return m_buttons[static_cast<size_t>(n)].visible; }
  int GetButtonEnabled(int n) const { return m_buttons[static_cast<size_t>(n)].enabled; }
  const CStr& GetButtonCaption(int n) const { return m_buttons[static_cast<size_t>(n)].caption; }
  void* GetHeaderView() const { return m_headerView; }
  void SetHeaderView(void* view) { m_headerView = view; }

 protected:
  CWizzardViewFace* GetWizardView() const override { return m_view.get(); }

 private:
  struct STransition {
    uint16_t state;
    uint16_t key;
    uint16_t next;
  };
  struct SButton {
    int visible = 1;
    int enabled = 1;
    CStr caption;
  };

  void* m_headerView = nullptr;
  std::vector<STransition> m_table;
  std::array<SButton, kButtons> m_buttons;
  CWizzardButtonViewFace* m_buttonView = nullptr;
  std::unique_ptr<CWizzardViewFace> m_view;
};
