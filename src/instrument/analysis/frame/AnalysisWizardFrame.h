// CAnalysisFrame: the window of one analysis kind of a unit: the header (pane selector, port and action
// buttons), the last-point status strip and the wizard's buttons at the bottom, and between them one of
// three panes: the wizard's current step, the unit's instrument log or the unit's schematic.
// CPCPAnalysisFrame is the same, 100 pixels wider by default.
#pragma once

#include <cstdint>

#include "instrument/wizard/WizardFrameBase.h"

class CAnalysisUnitController;
class CWizzardView;

class CAnalysisFrame : public CWizardFrameBase {
 public:
  enum EPane : uint32_t { kPaneStep = 0, kPaneLog = 1, kPaneSchematic = 2 };

  explicit CAnalysisFrame(CAnalysisUnitController* controller);
  ~CAnalysisFrame() override;

  int GetDefaultHeight() const override;
  int GetDefaultWidth() const override;
  CWizzardView* CreatePane(uint32_t paneId) override;
  void LayoutViews(int sizeType, int width, int height) override;
  void OnDestroying() override;
  // The controller is going before its frame.
  void ForgetOwner() { m_owner = nullptr; }
  CAnalysisUnitController* GetOwner() const { return m_owner; }

 protected:
  bool BuildFrameContents() override;
  // The width beyond the status strip's.
  virtual int GetExtraWidth() const { return 50; }
  // The default size from the last-point status strip's: 8 of its heights plus 170 by its width plus the
  // extra width.
  int StripHeight() const;
  int StripWidth() const;

 private:
  // Buttons 0 and 1 go; button 2 shows while the run goes on, else button 3.
  void ShowPaneButtons();

  CAnalysisUnitController* m_owner;
};

class CPCPAnalysisFrame : public CAnalysisFrame {
 public:
  using CAnalysisFrame::CAnalysisFrame;

 protected:
  int GetExtraWidth() const override { return 150; }
};
