// The views of a wizard's frame: CWizzardButtonView, the bar of the four wizard buttons (controls 500 to
// 503) at the bottom, and CWizzardView, the content pane that hosts the current step's view (a modeless
// form) or, when the user picks another pane, that pane's view (a view of the frame, such as the unit's
// instrument log or its schematic).
#pragma once

#include <array>
#include <memory>

#include "instrument/wizard/WizzardState.h"
#include "ui/views/View.h"

class CHVButtonField;
class CHVViewBase;
class CInstrumentSystemFrame;

class CWizzardButtonView : public CHVView, public CWizzardButtonViewFace {
 public:
  static constexpr int kFirstButtonId = 500;

  CWizzardButtonView(CInstrumentSystemFrame* frame, CWizzardHandler* wizard);
  ~CWizzardButtonView() override;

  void UpdateButtonVisible(int n) override;
  void UpdateButtonEnabled(int n) override;
  void UpdateButtonText(int n) override;
  // The last active of the buttons 3, 2, 0, 1 becomes the default; none active: unchanged.
  void UpdateDefaultButton() override;
  void CloseFrame() override;
  void ForgetWizard() override { m_wizard = nullptr; }

  // The field of button n when it is visible and enabled, else none.
  CHVButtonField* GetActiveButton(int n) const;
  int GetDefaultButton() const { return m_default; }
  // A click of a control: its id less 500 names the button; others are ignored. Always handled.
  bool OnButtonClicked(int controlId);
  void Activate() override;
  // The size of each button: "HHHHHHHH" in the dialog font plus 8 each way.
  static platform::win::Size ButtonSize();

 private:
  bool IsButtonActive(int n) const;

  CInstrumentSystemFrame* m_frame;
  CWizzardHandler* m_wizard;
  std::array<CHVButtonField*, CWizzardHandler::kButtons> m_buttons{};
  int m_default = -1;
};

class CWizzardView : public CWizzardViewFace {
 public:
  CWizzardView(CInstrumentSystemFrame* frame, CWizzardHandler* wizard);
  ~CWizzardView() override;

  void Refresh() override;
  // A pane's own view stays while another pane is shown: only the step's view goes.
  void DropStepView() override {
    if (m_stepPane || m_hostedView == platform::win::kNoWindow) SetHostedOwner(nullptr);
  }
  std::shared_ptr<CModelessOwner> GetHostedOwner() const override { return m_hosted; }
  void ForgetWizard() override { m_wizard = nullptr; }

  // Hosts the owner's view in the frame's layout rectangle (none: nothing hosted).
  void SetHostedOwner(std::shared_ptr<CModelessOwner> owner);
  // Hosts a view of the frame in place of the step's view; the view goes with its window when something
  // else is hosted.
  void SetHostedView(CHVViewBase* view);
  platform::win::Hwnd GetHostedWindow() const;
  bool HostsView() const { return m_hostedView != platform::win::kNoWindow; }
  bool IsHostedActive() const;
  void SetStepPane(bool step) { m_stepPane = step; }
  bool IsStepPane() const { return m_stepPane; }

 private:
  CInstrumentSystemFrame* m_frame;
  CWizzardHandler* m_wizard;
  void DestroyHostedView();

  std::shared_ptr<CModelessOwner> m_hosted;
  platform::win::Hwnd m_hostedView = platform::win::kNoWindow;
  bool m_stepPane = true;
};
