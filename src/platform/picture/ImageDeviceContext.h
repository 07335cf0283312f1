// A memory device context over a pixel image: the off-screen surface a picture control draws into
// and paints from. Fills and blits change its pixels; every call is also recorded like any recording
// context (text and lines are recorded only).
#pragma once

#include "platform/picture/Picture.h"
#include "platform/win/paint/RecordingDeviceContext.h"

namespace platform::win {

class ImageDeviceContext : public RecordingDeviceContext {
 public:
  ImageDeviceContext(int width, int height, ColorRef fill, int dpi = 96);

  picture::Image& Bits() { return image_; }
  const picture::Image& Bits() const { return image_; }

  void FillRect(const Rect& r, ColorRef c) override;
  // Copies pixels when the source is an image context or a painter context over an image.
  void BitBlt(const Rect& dest, DeviceContext& src, Point srcOrigin) override;
  bool ReadPixels(const Rect& r, picture::Image& out) const override;
  void WritePixels(Point at, const picture::Image& pixels) override;
  // A two-colour bitmap (its black pixels and the others) for BitBltRop.
  void SetMonochrome(bool mono) { mono_ = mono; }
  bool IsMonochrome() const override { return mono_; }

 private:
  picture::Image image_;
  bool mono_ = false;
};

}  // namespace platform::win
