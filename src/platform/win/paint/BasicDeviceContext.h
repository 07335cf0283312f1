// The state half of a device context: font, colours, modes, pen, brush, text alignment, current position and
// clip, with SaveDC and RestoreDC. The contexts that draw derive from it.
#pragma once

#include <optional>
#include <vector>

#include "platform/win/paint/DeviceContext.h"

namespace platform::win {

class BasicDeviceContext : public DeviceContext {
 public:
  int SaveDC() override;
  bool RestoreDC(int saved) override;
  FontHandle SelectFont(FontHandle font) override;  // a null font keeps the current one
  FontHandle CurrentFont() const override { return state_.font; }
  ColorRef SetTextColor(ColorRef c) override;
  ColorRef SetBkColor(ColorRef c) override;
  int SetBkMode(int mode) override;
  void MoveTo(Point p) override { state_.position = p; }
  Pen SelectPen(const Pen& pen) override;
  Pen CurrentPen() const override { return state_.pen; }
  Brush SelectBrush(const Brush& brush) override;
  Brush CurrentBrush() const override { return state_.brush; }
  unsigned SetTextAlign(unsigned align) override;
  unsigned GetTextAlign() const override { return state_.align; }
  void IntersectClipRect(const Rect& r) override;
  void SelectClipRect(const std::optional<Rect>& r) override;
  std::optional<Rect> GetClipRect() const override { return state_.clip; }

  ColorRef TextColor() const { return state_.textColor; }
  ColorRef GetTextColor() const override { return state_.textColor; }
  ColorRef GetBkColor() const override { return state_.bkColor; }
  int SavedDepth() const { return static_cast<int>(saved_.size()); }

 protected:
  struct State {
    FontHandle font = DefaultGuiFont();
    ColorRef textColor = 0;
    ColorRef bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    Point position;
    Pen pen;
    Brush brush;
    unsigned align = TA_LEFT | TA_TOP;
    std::optional<Rect> clip;
  };
  // Called after the clip changed (RestoreDC included).
  virtual void ClipChanged() {}
  State state_;

 private:
  std::vector<State> saved_;
};

}  // namespace platform::win
