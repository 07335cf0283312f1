/*
 * Ties a lamp's picture, colour and state together: the constructor and SetLit both take the
 * bitmap from BitmapOf, so changing the state means changing the strip.
 */
#include "instrument/manual/MCCtrlLED.h"

namespace win = platform::win;

CMCCtrlLED::CMCCtrlLED(int lamp, bool lit)
    : CMCCtrlBitmap(SStrip{BitmapOf(lamp, lit), 1, true, 0, false}, 0), m_lamp(lamp), m_lit(lit) {}

uint16_t CMCCtrlLED::BitmapOf(int lamp, bool lit) {
  // Numbers other than 4 and 5 are not rejected; they share the pair 2030 and 2031.
  if (lamp == 4) return lit ? 2033 : 2032;
  if (lamp == 5) return lit ? 2035 : 2034;
  return lit ? 2030 : 2031;
}

win::ColorRef CMCCtrlLED::GetColor() const {
  if (!m_lit) return 0x606060;
  if (m_lamp == 4) return 0x00D0FF;  // amber
  if (m_lamp == 5) return 0x0000E0;  // red
  return NMCColors::kActive;
}

std::unique_ptr<CMCCtrlLED> CMCCtrlLED::CopyAt(win::Point position) const {
  auto copy = std::make_unique<CMCCtrlLED>(m_lamp, m_lit);
  copy->SetPosition(position.x, position.y);
  copy->SizeFromStrip();
  return copy;
}

CMCCtrlLED* CMCCtrlLED::HitLamp(CMCControl* control, win::Point p) {
  // The cast gives null for a null control as well as for another kind.
  auto* lamp = dynamic_cast<CMCCtrlLED*>(control);
  return lamp != nullptr && lamp->HitTest(p) ? lamp : nullptr;
}

void CMCCtrlLED::SetLit(bool lit) {
  if (lit == m_lit) return;
  m_lit = lit;
  SetStrip(BitmapOf(m_lamp, lit), 2);
}
