/*
 * Keeps a pixel image in step with the recorded calls: fills and blits go to the recording base
 * first and then change the image. ReadPixels and WritePixels work on the image alone.
 */
#include "platform/picture/ImageDeviceContext.h"

#include "platform/picture/PainterDeviceContext.h"

namespace platform::win {

ImageDeviceContext::ImageDeviceContext(int width, int height, ColorRef fill, int dpi)
    : RecordingDeviceContext(dpi), image_(width, height, picture::ArgbFromColorRef(fill)) {}

void ImageDeviceContext::FillRect(const Rect& r, ColorRef c) {
  RecordingDeviceContext::FillRect(r, c);
  image_.Fill(r.left, r.top, r.Width(), r.Height(), picture::ArgbFromColorRef(c));
}

void ImageDeviceContext::BitBlt(const Rect& dest, DeviceContext& src, Point srcOrigin) {
  RecordingDeviceContext::BitBlt(dest, src, srcOrigin);
  // The area is copied out before it is put down, so a blit within the same context may overlap
  // itself. Parts outside the source arrive as 0 and replace what was there; a source of another
  // kind changes no pixels.
  if (auto* from = dynamic_cast<ImageDeviceContext*>(&src))
    image_.Put(from->image_.Copy(srcOrigin.x, srcOrigin.y, dest.Width(), dest.Height()), dest.left, dest.top);
  else if (auto* painter = dynamic_cast<PainterDeviceContext*>(&src))
    image_.Put(painter->Bits().Copy(srcOrigin.x, srcOrigin.y, dest.Width(), dest.Height()), dest.left, dest.top);
}

bool ImageDeviceContext::ReadPixels(const Rect& r, picture::Image& out) const {
  // An empty rectangle leaves out untouched; one reaching past the image succeeds, with 0 for the
  // pixels outside.
  if (r.IsEmpty()) return false;
  out = image_.Copy(r.left, r.top, r.Width(), r.Height());
  return true;
}

void ImageDeviceContext::WritePixels(Point at, const picture::Image& pixels) { image_.Put(pixels, at.x, at.y); }

}  // namespace platform::win
