// Draws polylines in continuous pixel coordinates clipped to a rectangle (Liang-Barsky): a segment's
// visible part is drawn with its ends rounded to whole pixels; an invisible segment only moves the pen.
// Each unbroken run of visible segments goes to the device as one polyline (a single segment as a line)
// when the run ends: at a move, where the line leaves the rectangle, at Flush and at the end of the pen.
// A point on the straight line of the two before it replaces the last one instead of adding a corner.
#pragma once

#include <vector>

#include "platform/win/paint/DeviceContext.h"

struct SClipBox {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
};

// The visible parameter interval [t0, t1] of the segment from (x0, y0) to (x1, y1); false when none.
bool ClipSegment(const SClipBox& box, double x0, double y0, double x1, double y1, double& t0, double& t1);

class CClippedPen {
 public:
  CClippedPen(platform::win::DeviceContext& dc, const SClipBox& box) : m_dc(dc), m_box(box) {}
  ~CClippedPen() { Flush(); }
  CClippedPen(const CClippedPen&) = delete;
  CClippedPen& operator=(const CClippedPen&) = delete;

  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  // Draws the run so far.
  void Flush();

 private:
  static platform::win::Point Round(double x, double y);
  // Whether c lies on the ray from a through b, beyond b: the line a-b-c is the line a-c.
  static bool Continues(platform::win::Point a, platform::win::Point b, platform::win::Point c);
  // Ends the run and starts a new one at the point.
  void StartRun(platform::win::Point p);

  platform::win::DeviceContext& m_dc;
  SClipBox m_box;
  double m_x = 0.0;
  double m_y = 0.0;
  std::vector<platform::win::Point> m_run;
};
