/*
 * Turns rows of text into placed controls and walks the focus through them. SetLayout empties the
 * focus and the redraw queue first, because BuildLayout destroys the old controls before it clones
 * new ones. Indices count m_controls in draw order, while m_focusOrder holds plain pointers to the
 * same controls by focus rank, so the two must be rebuilt together.
 */
#include "instrument/manual/ManualControlViewGraph.h"

#include <algorithm>
#include <cstring>

namespace win = platform::win;

CManualControlViewGraph::CManualControlViewGraph(CHVViewFrame* frame, const win::Rect& rect)
    : CManualControlViewBase(frame, rect) {}

CManualControlViewGraph::~CManualControlViewGraph() {
  // The view forgets its controls before they go.
  ResetFocus();
}

CMCControl* CManualControlViewGraph::GetControl(int index) const {
  if (index < 0 || index >= GetControlCount()) return nullptr;
  return m_controls[static_cast<size_t>(index)].get();
}

int CManualControlViewGraph::IndexOf(const CMCControl* control) const {
  for (size_t i = 0; i < m_controls.size(); ++i)
    if (m_controls[i].get() == control) return static_cast<int>(i);
  return -1;
}

void CManualControlViewGraph::SetCommandsAllowed(bool on) {
  for (auto& c : m_controls) c->SetHighlight(on);
  CManualControlViewBase::SetCommandsAllowed(on);
}

void CManualControlViewGraph::SetLayout(TRows rows, TPrototypes prototypes) {
  m_prototypes.clear();
  for (TPrototypes p = prototypes; p != nullptr && *p != nullptr; ++p) m_prototypes.push_back(*p);
  ResetFocus();
  BuildLayout(rows, prototypes);
}

void CManualControlViewGraph::BuildLayout(TRows rows, TPrototypes prototypes) {
  m_focusOrder.clear();
  m_controls.clear();
  for (int r = 0; rows != nullptr && rows[r] != nullptr; ++r) {
    const char* row = rows[r];
    const size_t length = std::strlen(row);
    for (size_t c = 0; c < length; ++c) {
      const char ch = row[c];
      if (ch == ' ' || ch == '-') continue;
      CMCControl* prototype = nullptr;
      for (TPrototypes p = prototypes; p != nullptr && *p != nullptr; ++p)
        if ((*p)->GetLayoutChar() == ch) {
          prototype = *p;
          break;
        }
      if (prototype == nullptr) continue;
      char idChar = 0;
      // Taken before the id character moves c on: in row 2, a letter in column 3 sits at (24, 16)
      // and its id in column 4 places nothing. A letter ending the row gets id 0.
      const win::Point at{8 * static_cast<int>(c), 8 * r};
      if (prototype->TakesId() && c + 1 < length) idChar = row[++c];
      if (auto clone = prototype->Clone(at, idChar)) m_controls.push_back(std::move(clone));
    }
  }
  // Sorting settles the indices, and being stable it keeps the layout's order among equal ranks.
  std::stable_sort(m_controls.begin(), m_controls.end(),
                   [](const auto& a, const auto& b) { return a->GetDrawRank() < b->GetDrawRank(); });
  BuildFocusOrder();
}

void CManualControlViewGraph::BuildFocusOrder() {
  m_focusOrder.clear();
  // Only controls enabled now are entered; one enabled later stays out until the next build, and
  // StepFocus answers -1 for it.
  for (auto& c : m_controls)
    if (c->IsEnabled()) m_focusOrder.push_back(c.get());
  std::stable_sort(m_focusOrder.begin(), m_focusOrder.end(),
                   [](const CMCControl* a, const CMCControl* b) { return a->GetFocusRank() < b->GetFocusRank(); });
}

int CManualControlViewGraph::StepFocus(int index, bool forward) const {
  const CMCControl* current = GetControl(index);
  if (current == nullptr || !current->IsEnabled() || !current->IsVisible()) return -1;
  const auto it = std::find(m_focusOrder.begin(), m_focusOrder.end(), current);
  if (it == m_focusOrder.end()) return -1;
  const int count = static_cast<int>(m_focusOrder.size());
  int place = static_cast<int>(it - m_focusOrder.begin());
  int wraps = 0;
  while (wraps < 2) {
    place += forward ? 1 : -1;
    if (place >= count) {
      place = 0;
      ++wraps;
    } else if (place < 0) {
      place = count - 1;
      ++wraps;
    }
    if (wraps >= 2) break;
    const CMCControl* c = m_focusOrder[static_cast<size_t>(place)];
    // A selected control is passed over, so a lone focused one is met at the first wrap, skipped,
    // and the second wrap ends the search with -1.
    if (c->IsEnabled() && c->IsVisible() && !c->IsSelected()) return IndexOf(c);
  }
  return -1;
}
