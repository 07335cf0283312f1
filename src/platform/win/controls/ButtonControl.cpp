/*
 * Implements push buttons, check boxes, radio buttons and group boxes as one window class, told
 * apart by the type bits of the style. ButtonProc holds the state in ButtonData and PaintButton
 * draws from it. A mouse release, the space key and BM_CLICK all end in ButtonClicked, which
 * updates the check state of the auto kinds and then tells the parent. Check states are changed by
 * BM_SETCHECK even inside the control, so there is one place that stores them and repaints. The
 * button functions are thin wrappers that send these messages.
 */
#include "platform/win/controls/ButtonControl.h"

#include <algorithm>
#include <vector>

#include "platform/picture/Picture.h"
#include "platform/resources/Icons.h"
#include "platform/win/controls/ControlHelpers.h"
#include "platform/win/dialogs/Dialog.h"

namespace platform::win {

using controls::FitCentred;
using controls::PaintBackground;
using controls::ParentOf;
using controls::S;

namespace {

struct ButtonData : ControlData {
  int check = BST_UNCHECKED;
  // An icon id for resources::Icon; 0 means no picture.
  int image = 0;
  // True from the press until the release; a release counts as a click only while it is set.
  bool pushed = false;
};

ButtonData* Bd(Hwnd h) { return S().Data<ButtonData>(h); }
unsigned Kind(Hwnd h) { return S().GetStyle(h) & BS_TYPEMASK; }

// The auto radio buttons of a group: from the nearest WS_GROUP sibling at or before, to the next.
std::vector<Hwnd> RadioGroup(Hwnd h) {
  std::vector<Hwnd> sibs = S().Children(S().GetParent(h));
  auto it = std::find(sibs.begin(), sibs.end(), h);
  // A window not found among its parent's children forms a group of its own.
  if (it == sibs.end()) return {h};
  auto first = it;
  while (first != sibs.begin() && !(S().GetStyle(*first) & WS_GROUP)) --first;
  std::vector<Hwnd> out;
  for (auto x = first; x != sibs.end(); ++x) {
    // The next WS_GROUP sibling starts another group. With A and C marked among A, B, C, D, the
    // group of B is A and B.
    if (x != first && (S().GetStyle(*x) & WS_GROUP)) break;
    // Other controls between the radio buttons are passed over without ending the group.
    if (S().GetClassName(*x) == kButtonClass && (Kind(*x) == BS_AUTORADIOBUTTON)) out.push_back(*x);
  }
  return out;
}

void ButtonClicked(Hwnd h) {
  ButtonData* d = Bd(h);
  if (!d) return;
  switch (Kind(h)) {
    // An indeterminate box becomes checked, as only the checked state turns into unchecked.
    case BS_AUTOCHECKBOX: S().SendMessage(h, BM_SETCHECK, d->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    // Runs through unchecked 0, checked 1, indeterminate 2 and back to 0.
    case BS_AUTO3STATE: S().SendMessage(h, BM_SETCHECK, static_cast<WParam>((d->check + 1) % 3)); break;
    case BS_AUTORADIOBUTTON:
      // The others are cleared before this one is set, so two buttons of the group are not left
      // checked together on the way.
      for (Hwnd o : RadioGroup(h))
        if (o != h) S().SendMessage(o, BM_SETCHECK, BST_UNCHECKED);
      S().SendMessage(h, BM_SETCHECK, BST_CHECKED);
      break;
    // The kinds without "auto" keep their state; changing it is left to whoever receives
    // BN_CLICKED.
    default: break;
  }
  // Sent last, so a parent that asks for the check state in its handler gets the new one. Nothing
  // of the control is used afterwards, since the handler may destroy it.
  S().NotifyParent(h, BN_CLICKED);
}

bool IsCheckKind(unsigned kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool IsRadioKind(unsigned kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

constexpr int kDisabledImageAlpha = 96;

// The picture of a BS_ICON or BS_BITMAP button, when its image id names one.
const picture::Picture* ImageOf(const WindowSystem& s, Hwnd h) {
  const ButtonData* d = Bd(h);
  // A null answer makes PaintButton draw the caption instead; the id alone isn't enough without
  // one of the two styles.
  if (!d || d->image == 0 || !(s.GetStyle(h) & (BS_ICON | BS_BITMAP))) return nullptr;
  return resources::Icon(static_cast<std::uint32_t>(d->image));
}

// A flat look: a box or circle beside the caption for check boxes and radio buttons, a framed face for
// push buttons (blue for the default one), a frame with the caption on its top edge for group boxes.
void PaintButton(WindowSystem& s, Hwnd h, DeviceContext& dc) {
  PaintBackground(h, dc, WM_CTLCOLORBTN, COLOR_BTNFACE);
  const Rect c = s.GetClientRect(h);
  const unsigned kind = Kind(h);
  const bool enabled = s.IsWindowEnabled(h);
  const bool focused = s.GetFocus() == h;
  const int check = Bd(h) ? Bd(h)->check : BST_UNCHECKED;
  const std::u16string text = StripFirstAmpersand(s.GetWindowText(h));
  const ColorRef edge = enabled ? Rgb(51, 51, 51) : Rgb(191, 191, 191);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  if (kind == BS_GROUPBOX) {
    const int th = dc.GetTextMetrics().height;
    // The frame starts at half the text height so that its top line runs through the middle of the
    // caption.
    dc.FrameRect(Rect{0, th / 2, c.right, c.bottom}, Rgb(220, 220, 220));
    if (!text.empty()) {
      // The filled strip interrupts the frame line behind the caption: a text 50 pixels wide
      // clears 6..60, two pixels more on each side, but not past the right edge.
      Rect t{6, 0, std::min(c.right, 6 + dc.GetTextExtent(text).cx + 4), th};
      dc.FillSysColor(t, COLOR_BTNFACE);
      t.left += 2;
      dc.DrawText(text, t, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    return;
  }
  if (IsCheckKind(kind) || IsRadioKind(kind)) {
    constexpr int kBox = 13;
    // Centred vertically: a height of 21 puts the box at 4..17.
    const Rect box{0, (c.Height() - kBox) / 2, kBox, (c.Height() - kBox) / 2 + kBox};
    // The first pen and brush replaced are kept and selected again at the end, so the context is
    // returned as it came; those selected in between needn't be saved.
    const Pen oldPen = dc.SelectPen(MakePen(PS_SOLID, 1, edge));
    const Brush oldBrush = dc.SelectBrush(SolidBrush(Rgb(255, 255, 255)));
    if (IsRadioKind(kind)) {
      dc.Ellipse(box);
      if (check == BST_CHECKED) {
        dc.SelectBrush(SolidBrush(edge));
        dc.Ellipse(Rect{box.left + 4, box.top + 4, box.right - 4, box.bottom - 4});
      }
    } else {
      dc.Rectangle(box);
      if (check == BST_CHECKED) {
        dc.SelectPen(MakePen(PS_SOLID, 2, edge));
        const Point mark[] = {{box.left + 3, box.top + 6}, {box.left + 5, box.top + 9}, {box.left + 10, box.top + 3}};
        dc.Polyline(mark);
      } else if (check == BST_INDETERMINATE) {
        dc.FillRect(Rect{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, edge);
      }
    }
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    Rect t{kBox + 4, 0, c.right, c.bottom};
    dc.DrawText(text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (focused && !text.empty()) {
      Rect f = t;
      // DT_CALCRECT only measures, shrinking f to the caption so that the focus rectangle encloses
      // the text and not the whole row.
      dc.DrawText(text, f, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
      // The measured height is centred again here to match the DT_VCENTER drawing above.
      const int top = (c.Height() - f.Height()) / 2;
      dc.DrawFocusRect(Rect{t.left - 1, top, t.left + f.Width() + 1, top + f.Height()});
    }
    return;
  }
  // Whatever is neither a group box, check box nor radio button is drawn as a push button from
  // here on.
  const bool isDefault = kind == BS_DEFPUSHBUTTON;
  const bool pushed = Bd(h) && Bd(h)->pushed;
  dc.FillRect(Rect{1, 1, c.right - 1, c.bottom - 1}, pushed ? Rgb(204, 228, 247) : Rgb(225, 225, 225));
  dc.FrameRect(c, enabled ? (isDefault ? Rgb(0, 120, 215) : Rgb(173, 173, 173)) : Rgb(191, 191, 191));
  // A second frame inside the first makes the default button's border two pixels thick.
  if (isDefault && enabled) dc.FrameRect(Rect{1, 1, c.right - 1, c.bottom - 1}, Rgb(0, 120, 215));
  if (const picture::Picture* icon = ImageOf(s, h)) {
    // The picture alone, centred, scaled down to fit inside the frame; faded while disabled.
    const Rect place = FitCentred(Rect{3, 3, c.right - 3, c.bottom - 3}, icon->Width(), icon->Height(), pushed ? 1 : 0);
    dc.AlphaBlendPicture(place, icon->Pixels(), enabled ? 255 : kDisabledImageAlpha);
    if (focused) dc.DrawFocusRect(Rect{3, 3, c.right - 3, c.bottom - 3});
    return;
  }
  Rect t = c;
  dc.DrawText(text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (focused) dc.DrawFocusRect(Rect{3, 3, c.right - 3, c.bottom - 3});
}

LResult ButtonProc(WindowSystem& s, const Message& m) {
  ButtonData* d = Bd(m.hwnd);
  switch (m.msg) {
    case BM_GETCHECK: return d ? d->check : 0;
    case BM_SETCHECK:
      // Setting the state it already has costs no repaint, and no notification is sent in either
      // case.
      if (d && d->check != static_cast<int>(m.wParam)) {
        d->check = static_cast<int>(m.wParam);
        s.InvalidateRect(m.hwnd, nullptr, true);
      }
      return 0;
    // The check state takes the low two bits and the pressed state adds 4, so a pressed and
    // checked button answers 5.
    case BM_GETSTATE: return d ? (d->check | (d->pushed ? 4 : 0)) : 0;
    case BM_SETSTATE:
      if (d) d->pushed = m.wParam != 0;
      return 0;
    case BM_SETSTYLE:
      // Only the low 16 bits, which hold the button styles, are replaced; the general window
      // styles such as WS_VISIBLE in the high half must survive.
      s.SetStyle(m.hwnd, (s.GetStyle(m.hwnd) & ~0xFFFFu) | (static_cast<std::uint32_t>(m.wParam) & 0xFFFF));
      if (m.lParam) s.InvalidateRect(m.hwnd, nullptr, true);
      return 0;
    case BM_CLICK: ButtonClicked(m.hwnd); return 0;
    case BM_SETIMAGE: {
      int old = d ? d->image : 0;
      if (d) d->image = static_cast<int>(m.lParam);
      s.InvalidateRect(m.hwnd, nullptr, true);
      return old;
    }
    case BM_GETIMAGE: return d ? d->image : 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a second quick press presses the button again
      // A group box is only a frame, so it takes neither the focus nor a press.
      if (Kind(m.hwnd) != BS_GROUPBOX) {
        s.SetFocus(m.hwnd);
        if (d) d->pushed = true;
        s.InvalidateRect(m.hwnd, nullptr, false);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d && d->pushed) {
        // Reset before ButtonClicked, because the parent may destroy the button in its handler and
        // d would then be invalid.
        d->pushed = false;
        s.InvalidateRect(m.hwnd, nullptr, false);
        ButtonClicked(m.hwnd);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus rectangle comes and goes.
      s.InvalidateRect(m.hwnd, nullptr, false);
      return s.DefWindowProc(m);
    case WM_KEYUP:
      // Acts on the release of the key, so holding space down doesn't click repeatedly.
      if (m.wParam == VK_SPACE) ButtonClicked(m.hwnd);
      return 0;
    case WM_GETDLGCODE:
      // Tells a dialog how to treat the control: which button is the default one, which are radio
      // buttons, and that a group box is mere decoration.
      switch (Kind(m.hwnd)) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case WM_PAINT: {
      DeviceContext* dc = s.BeginPaint(m.hwnd);
      if (dc) {
        if (Kind(m.hwnd) == BS_OWNERDRAW) {
          // An owner-drawn button leaves its whole look to the parent, which draws into dc during
          // the WM_DRAWITEM call; di is on the stack and is gone after it. Without a parent
          // nothing is drawn.
          DrawItemStruct di;
          di.ctlType = ODT_BUTTON;
          di.ctlId = static_cast<unsigned>(s.GetDlgCtrlID(m.hwnd));
          di.itemAction = ODA_DRAWENTIRE;
          di.itemState = (s.GetFocus() == m.hwnd ? ODS_FOCUS : 0) | (s.IsWindowEnabled(m.hwnd) ? 0 : ODS_DISABLED);
          di.hwndItem = m.hwnd;
          di.dc = dc;
          di.rcItem = s.GetClientRect(m.hwnd);
          if (Hwnd p = ParentOf(m.hwnd); p != kNoWindow)
            s.SendMessage(p, WM_DRAWITEM, di.ctlId, reinterpret_cast<LParam>(&di));
        } else {
          PaintButton(s, m.hwnd, *dc);
        }
      }
      // Needed also when no context was given, to close the BeginPaint above.
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterButtonClass(WindowSystem& s) {
  s.RegisterClass(kButtonClass, ButtonProc, controls::MakeData<ButtonData>());
}

namespace button {
int GetCheck(Hwnd h) { return static_cast<int>(S().SendMessage(h, BM_GETCHECK)); }
void SetCheck(Hwnd h, int state) { S().SendMessage(h, BM_SETCHECK, static_cast<WParam>(state)); }
// Takes the same path as a user's click, so the check state changes and the parent is notified.
void Click(Hwnd h) { S().SendMessage(h, BM_CLICK); }
int GetImage(Hwnd h) { return static_cast<int>(S().SendMessage(h, BM_GETIMAGE, IMAGE_ICON)); }
// The icon id itself travels in lParam, where a Win32 program would pass an image handle.
void SetImage(Hwnd h, int iconId) { S().SendMessage(h, BM_SETIMAGE, IMAGE_ICON, iconId); }
}  // namespace button

}  // namespace platform::win
