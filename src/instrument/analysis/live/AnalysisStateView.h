// CGasAnalysisStateView: the step view of a running or finished analysis: the live isotherm graph of
// all ports over the frame's step pane with, while the run goes on, the live-graph status strip below
// it. CGasAnalysisStateViewOwner is the handle through which the wizard's view hosts and closes it.
#pragma once

#include <memory>

#include "ui/dialogs/ModelessOwner.h"
#include "ui/views/View.h"

class CGasAnalysisStateGraphView;
class CGasAnalysisStateViewOwner;
class CGasReviewState;
class CLiveGraphStatusView;

class CGasAnalysisStateView : public CHVView {
 public:
  // Made over the frame's layout rectangle for the step; the step is told of the view.
  CGasAnalysisStateView(CHVViewFrame* frame, const platform::win::Rect& rect, CGasReviewState* state);
  ~CGasAnalysisStateView() override;

  // The graph over the client area less the strip's height, the strip below it.
  void LayoutChildren(int width, int height);
  void OnSized(int type, int cx, int cy) override;

  CGasAnalysisStateGraphView* GetGraph() const { return m_graph; }
  CLiveGraphStatusView* GetStatusStrip() const { return m_strip; }
  CGasReviewState* GetState() const { return m_state; }
  // The step goes first: the graph leaves its samples and neither reaches the step again.
  void ForgetState();
  void SetOwner(CGasAnalysisStateViewOwner* owner) { m_owner = owner; }

 private:
  CGasAnalysisStateGraphView* m_graph = nullptr;
  CGasReviewState* m_state;
  CLiveGraphStatusView* m_strip = nullptr;
  CGasAnalysisStateViewOwner* m_owner = nullptr;
};

class CGasAnalysisStateViewOwner : public CModelessOwner {
 public:
  explicit CGasAnalysisStateViewOwner(CGasAnalysisStateView* view);
  ~CGasAnalysisStateViewOwner() override;

  int CloseModelessDialog() override;
  platform::win::Hwnd GetWindow() const override;
  CGasAnalysisStateView* GetView() const { return m_view; }
  // The view is going by itself.
  void ForgetView() { m_view = nullptr; }

 private:
  CGasAnalysisStateView* m_view;
};

// Makes the step's view in the frame that owns the parent window; none without such a frame.
std::shared_ptr<CModelessOwner> MakeGasAnalysisStateView(platform::win::Hwnd parent, CGasReviewState* state);
