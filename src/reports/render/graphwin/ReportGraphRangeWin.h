// A graph window with a pair of vertical markers bounding an x range. A marker outside the axis's range
// is reached through an edge indicator beside the plot; with point selection on, Ctrl+click toggles the
// selection flag of the data point of the first curve nearest the click.
#pragma once

#include "reports/render/graphwin/ReportGraphRangeWinBase.h"

class CReportGraphRangeWin : public CReportGraphRangeWinBase {
 public:
  using TSelection = CReportGraphRangeWinNotify::TSelection;
  // A point counts when it lies this near the click in both directions.
  static constexpr int kSelectDistance = 9;

  CReportGraphRangeWin() : CReportGraphRangeWinBase(true) {}

  void SetRangeAndSelection(double low, double high, const TSelection& selection, CReportGraphRangeWinNotify* listener,
                            int id);
  void SetSelectionListener(CReportGraphRangeWinNotify* listener, int id) {
    m_selectionListener = listener;
    m_selectionId = id;
  }
  void ShowMarkers(bool on) { m_markersShown = on; }
  void SetPointSelection(bool on) { m_pointSelection = on; }
  const TSelection& GetSelection() const { return m_selection; }
  void Draw(platform::win::DeviceContext& dc) override;

 protected:
  int HitTest(platform::win::Point p) const override;
  bool MarkersShown() const override { return m_markersShown; }
  bool OnIdlePress(unsigned flags, platform::win::Point p) override;
  void NotifyRange(int final) override;

 private:
  // -1 beyond the axis's left end, 1 beyond its right end, 0 within.
  int Beyond(double value) const;
  // -1 on the left indicator, 1 on the right one, 0 elsewhere.
  int EdgeUnder(platform::win::Point p) const;
  void ToggleNearestPoint(platform::win::Point p);

  TSelection m_selection;
  CReportGraphRangeWinNotify* m_selectionListener = nullptr;
  int m_selectionId = 0;
  CReportGraphRangeWinNotify* m_bothListener = nullptr;
  int m_bothId = 0;
  bool m_markersShown = true;
  bool m_pointSelection = true;
};
