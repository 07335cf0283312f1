/*
 * Paints static controls and reports clicks on them. StaticProc keeps no state of its own: it
 * reads the style and the text from the window system at each message, and the low five style bits
 * pick one of three ways to paint. Owner-drawn controls are handed to the parent, icon controls
 * look up a picture by the number in their text, and the other types draw their text.
 * RegisterStaticClass ties the procedure to the class name.
 */
#include "platform/win/controls/StaticControl.h"

#include <string>

#include "platform/resources/Icons.h"
#include "platform/win/controls/ControlHelpers.h"
#include "platform/win/dialogs/Dialog.h"

namespace platform::win {

using controls::FitCentred;
using controls::PaintBackground;
using controls::ParentOf;

namespace {

// The icon a text of digits names; null for any other text.
const picture::Picture* IconOfText(const std::u16string& text) {
  // Nine digits at most keep the sum below 1,000,000,000, so the 32-bit id cannot overflow.
  if (text.empty() || text.size() > 9) return nullptr;
  std::uint32_t id = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return nullptr;
    // "12" gives 1, then 1 * 10 + 2 = 12; leading zeros do not matter, so "012" names the same
    // icon.
    id = id * 10 + static_cast<std::uint32_t>(c - u'0');
  }
  return resources::Icon(id);
}

LResult StaticProc(WindowSystem& s, const Message& m) {
  switch (m.msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONUP:
      if (s.GetStyle(m.hwnd) & SS_NOTIFY) s.NotifyParent(m.hwnd, STN_CLICKED);
      return 0;
    case WM_PAINT: {
      DeviceContext* dc = s.BeginPaint(m.hwnd);
      if (dc) {
        const std::uint32_t st = s.GetStyle(m.hwnd);
        if ((st & 0x1F) == SS_OWNERDRAW) {
          DrawItemStruct di;
          di.ctlType = ODT_STATIC;
          di.ctlId = static_cast<unsigned>(s.GetDlgCtrlID(m.hwnd));
          di.itemAction = ODA_DRAWENTIRE;
          di.hwndItem = m.hwnd;
          di.dc = dc;
          di.rcItem = s.GetClientRect(m.hwnd);
          // The struct lives on this stack frame and is passed by address, so the parent may use
          // it only during the message.
          if (Hwnd p = ParentOf(m.hwnd); p != kNoWindow)
            s.SendMessage(p, WM_DRAWITEM, di.ctlId, reinterpret_cast<LParam>(&di));
        } else if ((st & 0x1F) == SS_ICON) {
          // The text names the icon of the resource module; it is drawn to fit, centred.
          PaintBackground(m.hwnd, *dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
          if (const picture::Picture* icon = IconOfText(s.GetWindowText(m.hwnd)))
            dc->AlphaBlendPicture(FitCentred(s.GetClientRect(m.hwnd), icon->Width(), icon->Height(), 0), icon->Pixels(),
                                  255);
        } else {
          PaintBackground(m.hwnd, *dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
          Rect r = s.GetClientRect(m.hwnd);
          unsigned fmt = DT_WORDBREAK;
          if ((st & 0x1F) == SS_CENTER)
            fmt |= DT_CENTER;
          else if ((st & 0x1F) == SS_RIGHT)
            fmt |= DT_RIGHT;
          std::u16string text = s.GetWindowText(m.hwnd);
          dc->DrawText((st & SS_NOPREFIX) ? text : StripFirstAmpersand(text), r, fmt);
        }
      }
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterStaticClass(WindowSystem& s) { s.RegisterClass(kStaticClass, StaticProc); }

}  // namespace platform::win
