// The device context that records what is drawn, for tests and for the headless model.
#pragma once

#include <string>
#include <vector>

#include "platform/win/DeviceContext.h"

namespace platform::win {

// A device context that keeps a list of calls in place of a picture, which a test can read back
// through Calls. The setters and MoveTo change only the current state; drawing functions add
// entries that carry a copy of it. SaveDC and RestoreDC work on a separate stack of states.
class RecordingDeviceContext : public DeviceContext {
 public:
  enum class Op { FillRect, FrameRect, FocusRect, Line, Text, BitBlt };
  struct Call {
    Op op;
    Rect rect;           // filled / framed / text rectangle; line from (left, top) to (right, bottom)
    ColorRef color = 0;  // fill or text colour
    ColorRef bkColor = 0;
    int bkMode = OPAQUE;
    std::u16string text;
    // DrawText's flags for its lines; for a BitBlt, the packed source origin.
    unsigned format = 0;
    // A shared handle, so the font lives at least as long as the entry.
    FontHandle font;
  };

  explicit RecordingDeviceContext(int dpi = 96);

  int SaveDC() override;
  bool RestoreDC(int saved) override;
  FontHandle SelectFont(FontHandle font) override;
  FontHandle CurrentFont() const override { return state_.font; }
  ColorRef SetTextColor(ColorRef c) override;
  ColorRef SetBkColor(ColorRef c) override;
  int SetBkMode(int mode) override;
  void FillRect(const Rect& r, ColorRef c) override;
  void FrameRect(const Rect& r, ColorRef c) override;
  void DrawFocusRect(const Rect& r) override;
  void MoveTo(Point p) override;
  void LineTo(Point p) override;
  void TextOut(Point p, std::u16string_view text) override;
  int DrawText(std::u16string_view text, Rect& r, unsigned format) override;
  void BitBlt(const Rect& dest, DeviceContext& src, Point srcOrigin) override;
  Size GetTextExtent(std::u16string_view text) const override;
  TextMetrics GetTextMetrics() const override;
  int GetDpiY() const override { return dpi_; }

  const std::vector<Call>& Calls() const { return calls_; }
  // Forgets the recorded calls only; the current state and the saved ones stay.
  void Clear() { calls_.clear(); }
  ColorRef TextColor() const { return state_.textColor; }
  int SavedDepth() const { return static_cast<int>(saved_.size()); }

 private:
  // What SaveDC copies and RestoreDC brings back, the pen position included.
  struct State {
    FontHandle font;
    ColorRef textColor = 0;
    ColorRef bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    Point pen;
  };
  Call Make(Op op, const Rect& r) const;
  int dpi_;
  State state_;
  std::vector<State> saved_;
  std::vector<Call> calls_;
};

}  // namespace platform::win
