/*
 * Draws a button as a picture that changes while the mouse is over it. Both pictures are loaded
 * once, in the constructor; after Attach, OnMessage keeps the hover state and requests repaints,
 * and Paint picks and scales the picture. Without a normal picture, painting and erasing are left
 * to the button's default handling.
 */
#include "reports/render/viewer/BitmapButtonCustom.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/picture/Picture.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"

using namespace platform::win;

namespace {
constexpr unsigned kMouseLeave = 0x02A3;  // WM_MOUSELEAVE
}  // namespace

// A ratio that is not positive becomes 1, as PictureRect divides by it.
CBitmapButtonCustom::CBitmapButtonCustom(uint32_t normalId, uint32_t hoverId, double ratio)
    : m_normal(LoadPng(normalId)), m_hoverPicture(LoadPng(hoverId)), m_ratio(ratio > 0 ? ratio : 1.0) {}

std::optional<platform::picture::Image> CBitmapButtonCustom::LoadPng(uint32_t id) {
  const std::optional<std::string> path = platform::resources::IconFile(id);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Also covers a file that could not be opened, which reads as no bytes.
  if (bytes.empty()) return std::nullopt;
  auto picture = platform::picture::LoadPicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!picture) return std::nullopt;
  return picture->Pixels();
}

bool CBitmapButtonCustom::Attach(Hwnd button) { return button != kNoWindow && System().Attach(button, this); }

// Tries the full width first and falls back to the full height. A 100 x 40 client with ratio 2
// would need height 50, so the picture becomes 80 x 40 with left 10. It is centred across but
// stays at the top.
Rect CBitmapButtonCustom::PictureRect(const Rect& client) const {
  int width = client.Width();
  int height = static_cast<int>(width / m_ratio);
  if (height > client.Height()) {
    height = client.Height();
    width = static_cast<int>(height * m_ratio);
  }
  const int left = client.left + (client.Width() - width) / 2;
  return {left, client.top, left + width, client.top + height};
}

void CBitmapButtonCustom::Paint(Hwnd button) {
  WindowSystem& system = System();
  DeviceContext* dc = system.BeginPaint(button);
  if (!dc) return;
  const Rect client = system.GetClientRect(button);
  dc->FillRect(client, GetSysColor(COLOR_BTNFACE));
  // A missing hover picture falls back to the normal one.
  const std::optional<platform::picture::Image>& picture = m_hover && m_hoverPicture ? m_hoverPicture : m_normal;
  if (picture) dc->StretchPicture(PictureRect(client), *picture);
  system.EndPaint(button);
}

LResult CBitmapButtonCustom::OnMessage(const MessageCall& call) {
  switch (call.Msg()) {
    case WM_PAINT:
      if (!m_normal) return call.Default();
      Paint(call.Window());
      return 0;
    // Reports the background as erased, since Paint fills it itself; erasing first would flicker.
    case WM_ERASEBKGND: return m_normal ? 1 : call.Default();
    case WM_MOUSEMOVE:
      // Only the first move after entering repaints; further moves change nothing.
      if (!m_hover) {
        m_hover = true;
        System().InvalidateRect(call.Window(), nullptr, false);
      }
      return call.Default();
    case kMouseLeave:
      m_hover = false;
      System().InvalidateRect(call.Window(), nullptr, true);
      return call.Default();
    default: return call.Default();
  }
}
