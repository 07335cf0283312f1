// CMCCtrlLED: a lamp of the diagnostics view's outgas panel, a bitmap control whose bitmap is its state
// (2030 lit and 2031 dark for lamps 1 to 3, 2033 and 2032 for lamp 4, 2035 and 2034 for lamp 5).
#pragma once

#include "instrument/manual/MCControl.h"

class CMCCtrlLED : public CMCCtrlBitmap {
 public:
  // Lamp 1 to 5.
  CMCCtrlLED(int lamp, bool lit);
  static uint16_t BitmapOf(int lamp, bool lit);

  platform::win::ColorRef GetColor() const override;
  // A new lamp of the same bitmap and state at the position.
  std::unique_ptr<CMCCtrlLED> CopyAt(platform::win::Point position) const;
  // Hit test that answers only for lamps.
  static CMCCtrlLED* HitLamp(CMCControl* control, platform::win::Point p);

  void SetLit(bool lit);
  bool IsLit() const { return m_lit; }
  int GetLamp() const { return m_lamp; }

 private:
  int m_lamp;
  bool m_lit;
};
