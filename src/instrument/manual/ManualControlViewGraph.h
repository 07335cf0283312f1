// A schematic described as text: rows of characters, each character naming a prototype control placed on
// an 8 x 8 pixel grid (row r, column c at 8c, 8r). CManualControlGraph holds the placed controls and their
// focus order; CManualControlViewGraph builds them from a layout and supplies the view's focus steps.
#pragma once

#include <memory>
#include <vector>

#include "instrument/manual/ManualControlView.h"

class CManualControlGraph {
 public:
  CManualControlGraph() = default;
  CManualControlGraph(const CManualControlGraph&) = delete;
  CManualControlGraph& operator=(const CManualControlGraph&) = delete;
  virtual ~CManualControlGraph() = default;

 protected:
  std::vector<std::unique_ptr<CMCControl>> m_controls;
  std::vector<CMCControl*> m_focusOrder;
};

class CManualControlViewGraph : public CManualControlGraph, public CManualControlViewBase {
 public:
  // Rows and prototypes end with a null entry; the prototypes stay the caller's.
  using TRows = const char* const*;
  using TPrototypes = CMCControl* const*;

  CManualControlViewGraph(CHVViewFrame* frame, const platform::win::Rect& rect);
  ~CManualControlViewGraph() override;

  void SetLayout(TRows rows, TPrototypes prototypes);
  void BuildLayout(TRows rows, TPrototypes prototypes);

  int FocusUp(int index) override { return StepFocus(index, false); }
  int FocusLeft(int index) override { return StepFocus(index, false); }
  int FocusPrevious(int index) override { return StepFocus(index, false); }
  int FocusDown(int index) override { return StepFocus(index, true); }
  int FocusRight(int index) override { return StepFocus(index, true); }
  int FocusNext(int index) override { return StepFocus(index, true); }
  CMCControl* GetControl(int index) const override;
  int GetControlCount() const override { return static_cast<int>(m_controls.size()); }
  const std::vector<CMCControl*>& GetFocusOrder() const override { return m_focusOrder; }
  void SetCommandsAllowed(bool on) override;

  int StepFocus(int index, bool forward) const;
  int IndexOf(const CMCControl* control) const;

 private:
  void BuildFocusOrder();
  std::vector<CMCControl*> m_prototypes;
};
