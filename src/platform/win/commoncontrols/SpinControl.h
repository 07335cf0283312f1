// The up-down (spin) control: a click on its upper or lower half asks the parent (UDN_DELTAPOS), then
// moves the position within the range, writes it into the buddy and sends the parent a scroll message.
#pragma once

#include <utility>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kUpDownClass = u"msctls_updown32";
void RegisterSpinClass(WindowSystem& s);

namespace spin {
void SetBuddy(Hwnd h, Hwnd buddy);
Hwnd GetBuddy(Hwnd h);
void SetRange(Hwnd h, int lower, int upper);  // 16-bit values
std::pair<int, int> GetRange(Hwnd h);
void SetPos(Hwnd h, int pos);  // writes the buddy's text with UDS_SETBUDDYINT
int GetPos(Hwnd h);            // read from the buddy's text with UDS_SETBUDDYINT
struct NmUpDown {
  NmHdr hdr;
  int iPos = 0;
  int iDelta = 0;
};
inline constexpr int SB_THUMBPOSITION = 4;
}  // namespace spin

}  // namespace platform::win
