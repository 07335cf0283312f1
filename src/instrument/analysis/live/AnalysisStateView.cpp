/*
 * Builds one step window out of a graph and, when the state has a live status source, a status
 * strip under it. The factory looks up the frame behind the parent window, creates the view and
 * wraps it in an owner that deletes it on closing. View, owner and state know each other by raw
 * pointers, so whichever goes first has to clear the links to itself. The view's destructor does
 * so for both others, ForgetState handles a state that goes first, and CloseModelessDialog unhooks
 * the owner before deleting.
 */
#include "instrument/analysis/live/AnalysisStateView.h"

#include <algorithm>
#include <utility>

#include "instrument/analysis/AnalysisStateGraphView.h"
#include "instrument/analysis/GasReviewState.h"
#include "instrument/model/InstConfigBase.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/views/StatusViewSnk.h"
#include "platform/win/WindowSystem.h"

namespace win = platform::win;

namespace {

CHVViewFrame* FrameOf(win::Hwnd window) {
  if (window == win::kNoWindow) return nullptr;
  for (win::WindowHandler* handler : win::System().Handlers(window))
    if (auto* frame = dynamic_cast<CHVViewFrame*>(handler)) return frame;
  return nullptr;
}

// Gives 0 when the frame, controller or configuration is missing, and the constructor sets a unit
// on the graph only above 0.
int UnitOf(const CHVViewFrame* frame) {
  const auto* unitFrame = dynamic_cast<const CInstrumentSystemFrame*>(frame);
  const CInstrumentControllerBase* controller = unitFrame ? unitFrame->GetController() : nullptr;
  return controller && controller->GetConfiguration() ? controller->GetConfiguration()->GetUnitNumber() : 0;
}

}  // namespace

CGasAnalysisStateView::CGasAnalysisStateView(CHVViewFrame* frame, const win::Rect& rect, CGasReviewState* state)
    : CHVView(frame, rect), m_state(state) {
  win::WindowSystem& s = win::System();
  const win::Hwnd view = GetSafeHwnd();
  // Without a window no child is made and the state is not told of the view; the factory tests for
  // this and deletes the object.
  if (view == win::kNoWindow) return;
  int stripHeight = 0;
  if (CStatusSrc* source = m_state ? m_state->GetLiveStatusSource() : nullptr) {
    m_strip = new CLiveGraphStatusView(source, frame);
    if (m_strip->GetSafeHwnd() == win::kNoWindow) {
      delete m_strip;
      // A null pointer is how the layout and the destructor know that there is no strip.
      m_strip = nullptr;
    } else {
      // This view owns its children's objects: they stay when their windows go with this one's.
      m_strip->SetAutoDelete(false);
      s.SetParent(m_strip->GetSafeHwnd(), view);
      s.ShowWindow(m_strip->GetSafeHwnd(), win::SW_SHOW);
      stripHeight = m_strip->GetPreferredHeight();
    }
  }
  const win::Rect client = s.GetClientRect(view);
  m_graph = new CGasAnalysisStateGraphView(frame, m_state, {0, 0, client.Width(), client.Height() - stripHeight});
  if (m_graph->GetSafeHwnd() == win::kNoWindow) {
    delete m_graph;
    m_graph = nullptr;
  } else {
    m_graph->SetAutoDelete(false);
    s.SetParent(m_graph->GetSafeHwnd(), view);
    if (const int unit = UnitOf(frame); unit > 0) m_graph->SetUnit(unit);
  }
  if (m_state) m_state->SetStateView(this);
  LayoutChildren(client.Width(), client.Height());
}

CGasAnalysisStateView::~CGasAnalysisStateView() {
  // The owner forgets the view here, so its later close finds nothing and does not delete it a
  // second time.
  if (m_owner) m_owner->ForgetView();
  m_owner = nullptr;
  if (m_state) m_state->SetStateView(nullptr);
  m_state = nullptr;
  // The strip and the graph go before this window (or after their windows went with it).
  delete std::exchange(m_strip, nullptr);
  delete std::exchange(m_graph, nullptr);
}

void CGasAnalysisStateView::OnSized(int type, int cx, int cy) {
  CHVView::OnSized(type, cx, cy);
  LayoutChildren(cx, cy);
}

void CGasAnalysisStateView::LayoutChildren(int width, int height) {
  const int strip = m_strip ? m_strip->GetPreferredHeight() : 0;
  // One pixel stays free between the two. With height 400 and a strip of 30, the graph ends at 369
  // and the strip runs from 370 to 399. A window shorter than the strip gives the graph height 0,
  // not a negative one.
  const int graphHeight = std::max(0, height - strip - 1);
  if (m_graph) m_graph->MoveTo({0, 0, width, graphHeight});
  // The strip right under the graph, in full.
  if (m_strip) m_strip->MoveTo({0, graphHeight + 1, width, graphHeight + strip});
}

void CGasAnalysisStateView::ForgetState() {
  if (m_graph) m_graph->ForgetState();
  // With the pointer cleared, the destructor no longer calls the state.
  m_state = nullptr;
}

CGasAnalysisStateViewOwner::CGasAnalysisStateViewOwner(CGasAnalysisStateView* view)
    : CModelessOwner(nullptr), m_view(view) {
  if (m_view) m_view->SetOwner(this);
}

CGasAnalysisStateViewOwner::~CGasAnalysisStateViewOwner() { CloseModelessDialog(); }

int CGasAnalysisStateViewOwner::CloseModelessDialog() {
  // The member is emptied before the delete, so a repeated call, such as the destructor's after an
  // explicit close, returns 0.
  CGasAnalysisStateView* view = std::exchange(m_view, nullptr);
  if (!view) return 0;
  view->SetOwner(nullptr);
  delete view;
  return 1;
}

win::Hwnd CGasAnalysisStateViewOwner::GetWindow() const { return m_view ? m_view->GetSafeHwnd() : win::kNoWindow; }

std::shared_ptr<CModelessOwner> MakeGasAnalysisStateView(win::Hwnd parent, CGasReviewState* state) {
  CHVViewFrame* frame = FrameOf(parent);
  if (!frame) return nullptr;
  const auto* unitFrame = dynamic_cast<const CInstrumentSystemFrame*>(frame);
  const win::Rect layout = unitFrame ? unitFrame->GetLayoutRect() : win::Rect{};
  auto* view = new CGasAnalysisStateView(frame, layout, state);
  if (view->GetSafeHwnd() == win::kNoWindow) {
    delete view;
    return nullptr;
  }
  return std::make_shared<CGasAnalysisStateViewOwner>(view);
}
