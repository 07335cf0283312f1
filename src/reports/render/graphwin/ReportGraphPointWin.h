// A graph window with vertical point markers, one x value each, that the user drags along the x axis;
// each point has its own listener.
#pragma once

#include <vector>

#include "reports/render/graphwin/ReportGraphWin.h"
#include "reports/render/graphwin/ReportGraphWinNotify.h"

class CReportGraphPointWin : public CReportGraphWin {
 public:
  enum EState : int { kIdle = 0, kHover = 1, kDrag = 2 };

  explicit CReportGraphPointWin(int count = 0) { SetPointCount(count); }

  void SetPointCount(int count);
  void SetPoint(int index, double value, CReportGraphPointWinNotify* listener);
  int GetPointCount() const { return static_cast<int>(m_values.size()); }
  double GetPoint(int index) const { return m_values.at(static_cast<size_t>(index)); }
  int GetState() const { return m_state; }
  int GetActiveIndex() const { return m_index; }

  bool GetMarkerExtent(const CGraphAxisPainter& axis, double& low, double& high) const override;
  void Draw(platform::win::DeviceContext& dc) override;

 protected:
  void OnMouseMove(unsigned flags, platform::win::Point p) override;
  void OnLButtonDown(unsigned flags, platform::win::Point p) override;
  void OnLButtonUp(unsigned flags, platform::win::Point p) override;

 private:
  // The index of the marker at the point, the highest of several; -1 for none.
  int HitTest(platform::win::Point p) const;
  bool YExtent(int& top, int& bottom) const;
  void Store(int x);
  void Notify(int final);

  std::vector<double> m_values;
  std::vector<CReportGraphPointWinNotify*> m_listeners;
  int m_state = kIdle;
  int m_index = -1;
};
