// A picture button of the viewer's toolbar: draws its normal picture, or its hover picture while the
// mouse is over it, scaled to the button's width at the picture's width/height ratio (fitted into the
// button's height). The pictures are PNG icons of the resource module.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/picture/Image.h"
#include "platform/win/WindowHandler.h"

class CBitmapButtonCustom : public platform::win::WindowHandler {
 public:
  CBitmapButtonCustom(uint32_t normalId, uint32_t hoverId, double ratio);

  // Subclasses the button; false when it does not exist.
  bool Attach(platform::win::Hwnd button);
  bool HasPicture() const { return m_normal.has_value(); }
  bool IsHover() const { return m_hover; }
  // Where the picture is drawn in a client area of that size.
  platform::win::Rect PictureRect(const platform::win::Rect& client) const;

  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

 private:
  static std::optional<platform::picture::Image> LoadPng(uint32_t id);
  void Paint(platform::win::Hwnd button);

  std::optional<platform::picture::Image> m_normal;
  std::optional<platform::picture::Image> m_hoverPicture;
  double m_ratio;
  bool m_hover = false;
};
