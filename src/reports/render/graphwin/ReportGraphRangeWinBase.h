// The two-marker half shared by the range windows of a graph: a low and a high marker across the plot
// (vertical ones on the x axis, or horizontal ones on the y axis), hovered and dragged with the mouse,
// every move reported to the range listener.
#pragma once

#include "reports/render/graphwin/ReportGraphWin.h"
#include "reports/render/graphwin/ReportGraphWinNotify.h"

class CReportGraphRangeWinBase : public CReportGraphWin {
 public:
  enum EState : int { kIdle = 0, kHoverLow = 1, kHoverHigh = 2, kDragLow = 3, kDragHigh = 4 };

  void SetRange(double low, double high);
  void SetRangeListener(double low, double high, CReportGraphRangeWinNotify* listener, int id);
  double GetLow() const { return m_low; }
  double GetHigh() const { return m_high; }
  int GetState() const { return m_state; }
  bool GetMarkerExtent(const CGraphAxisPainter& axis, double& low, double& high) const override;

 protected:
  // vertical: markers across the x axis (moved along x).
  explicit CReportGraphRangeWinBase(bool vertical) : m_vertical(vertical) {}

  void OnMouseMove(unsigned flags, platform::win::Point p) override;
  void OnLButtonDown(unsigned flags, platform::win::Point p) override;
  void OnLButtonUp(unsigned flags, platform::win::Point p) override;

  // The axis the markers move on, and the other one; false without both marker axes.
  bool Axes(const CGraphAxisPainter*& along, const CGraphAxisPainter*& across) const;
  // The hover state at the point (idle, low or high).
  virtual int HitTest(platform::win::Point p) const;
  virtual bool MarkersShown() const { return true; }
  // Called for a press on no marker; answers true when it used it.
  virtual bool OnIdlePress(unsigned /*flags*/, platform::win::Point /*p*/) { return false; }
  virtual void NotifyRange(int final);
  void DrawMarkers(platform::win::DeviceContext& dc) const;
  void Lower(double& lower, double& upper) const;
  int Coordinate(platform::win::Point p) const { return m_vertical ? p.x : p.y; }
  const platform::win::Point& GetMouse() const { return m_mouse; }

  double m_low = 0.0;
  double m_high = 0.0;
  CReportGraphRangeWinNotify* m_rangeListener = nullptr;
  int m_rangeId = 0;

 private:
  void SetHover(int state);
  void StoreDragged(int coordinate);

  bool m_vertical;
  int m_state = kIdle;
  platform::win::Point m_mouse{-1000, -1000};
};
