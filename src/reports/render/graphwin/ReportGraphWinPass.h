// What the parts of CReportGraphWin share: the pass guard of the live flag, the layout constants and the
// numbers of a curve's data slot.
#pragma once

#include <vector>

#include "reports/render/graph/ReportCurve.h"

namespace NGraphWin {

constexpr double kHeadroom = 0.08;
constexpr int kLetterWidth = 8;
constexpr int kLetterHeight = 16;

// A draw, layout or rebuild started inside another one returns at once.
class CPassGuard {
 public:
  CPassGuard(bool live, bool& inPass) : m_inPass(inPass), m_blocked(live && inPass) {
    if (!m_blocked) m_inPass = true;
  }
  ~CPassGuard() {
    if (!m_blocked) m_inPass = false;
  }
  CPassGuard(const CPassGuard&) = delete;
  CPassGuard& operator=(const CPassGuard&) = delete;
  bool Blocked() const { return m_blocked; }

 private:
  bool& m_inPass;
  bool m_blocked;
};

inline const std::vector<double>* NumbersOf(const SReportCurve& curve, int slot) {
  const SReportCurve::SDataSlot& s = curve.GetSlot(slot);
  if (!s.present || !s.column || s.column->GetKind() != CDataSetColumn::kNumbers) return nullptr;
  return &s.column->GetNumbers();
}

}  // namespace NGraphWin
