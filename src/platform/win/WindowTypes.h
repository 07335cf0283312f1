// Basic types, messages, styles and notification codes of the window layer. The numbers follow the
// Win32 values so that code written against the Windows platform keeps its meaning (colours are
// COLORREF 0x00BBGGRR).
#pragma once

#include <cstdint>
#include <functional>

namespace platform::win {

// A window handle. Handles are never reused within a process, so a stale handle names no window.
enum class Hwnd : std::uint32_t { None = 0 };
inline constexpr Hwnd kNoWindow = Hwnd::None;
// HWND_TOP has the same value as kNoWindow, so its meaning depends on where it is passed: these
// constants name places in the z-order, apart from HWND_MESSAGE, which Win32 takes as the parent
// of a message-only window.
inline constexpr Hwnd HWND_TOP{0};
inline constexpr Hwnd HWND_BOTTOM{1};
inline constexpr Hwnd HWND_MESSAGE{0xFFFFFFFD};
inline constexpr Hwnd HWND_NOTOPMOST{0xFFFFFFFE};
inline constexpr Hwnd HWND_TOPMOST{0xFFFFFFFF};

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using ColorRef = std::uint32_t;

// Each part keeps just its low eight bits, and red lies lowest: Rgb(0, 120, 215) is 0x00D77800.
constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// The top byte is set in both special values, so Rgb can't produce them by accident.
inline constexpr ColorRef CLR_DEFAULT = 0xFF000000;
inline constexpr ColorRef CLR_NONE = 0xFFFFFFFF;

// The handle is widened without a sign: on a 64-bit build HWND_TOPMOST becomes 0xFFFFFFFF, not -1.
// HwndFrom keeps the low 32 bits, so the round trip gives the same handle.
inline LParam ToLParam(Hwnd h) { return static_cast<LParam>(static_cast<std::uint32_t>(h)); }
inline WParam ToWParam(Hwnd h) { return static_cast<WParam>(static_cast<std::uint32_t>(h)); }
inline Hwnd HwndFrom(std::uintptr_t v) { return static_cast<Hwnd>(static_cast<std::uint32_t>(v)); }
inline Hwnd HwndFrom(std::intptr_t v) { return HwndFrom(static_cast<std::uintptr_t>(v)); }

constexpr WParam MakeWParam(unsigned lo, unsigned hi) { return (lo & 0xFFFF) | ((hi & 0xFFFF) << 16); }
// Negative parts are cut to 16 bits: MakeLParam(-1, 2) is 0x0002FFFF.
constexpr LParam MakeLParam(int lo, int hi) {
  return static_cast<LParam>((static_cast<std::uint32_t>(lo) & 0xFFFF) |
                             ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16));
}
// The result is unsigned, 0 to 65535. To get a signed coordinate back, convert it to a 16-bit
// signed type first: 0xFFFF is then -1.
constexpr unsigned LoWord(std::uintptr_t v) { return static_cast<unsigned>(v & 0xFFFF); }
constexpr unsigned HiWord(std::uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFF); }

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The right and bottom edges lie outside: {0,0,10,10} is 10 wide and contains (9,9) but not
// (10,10).
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // Reversed edges count as empty too, although Width or Height is then negative.
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void Offset(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  Rect Union(const Rect& o) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The parameters carry plain numbers or pointers, depending on msg. A pointer in a posted message
// must stay valid until the message is handled, since just its value is queued.
struct Message {
  Hwnd hwnd = kNoWindow;
  unsigned msg = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

// Header of every WM_NOTIFY record.
struct NmHdr {
  // SendNotify overwrites hwndFrom and idFrom. The code belongs to the sender and is a full int,
  // because the common controls use negative codes that would not survive in a 16-bit word.
  Hwnd hwndFrom = kNoWindow;
  std::uintptr_t idFrom = 0;
  int code = 0;
};

// The record of WM_GETMINMAXINFO, which the receiver changes in place.
struct MinMaxInfo {
  Point ptReserved;
  Point ptMaxSize;
  Point ptMaxPosition;
  Point ptMinTrackSize;
  Point ptMaxTrackSize;
};

// The default showCmd of 1 is SW_SHOWNORMAL, and {-1,-1} means in Win32 that no position has been
// set.
struct WindowPlacement {
  unsigned flags = 0;
  unsigned showCmd = 1;
  Point ptMinPosition{-1, -1};
  Point ptMaxPosition{-1, -1};
  Rect rcNormalPosition;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// A menu handle (menus/Menu.h). Handles are never reused within a process.
enum class Hmenu : std::uint32_t { None = 0 };
inline constexpr Hmenu kNoMenu = Hmenu::None;

// Scroll bars: which bar, which fields of ScrollInfo count, and the scroll codes of WM_HSCROLL / WM_VSCROLL.
enum : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };
enum : unsigned {
  SIF_RANGE = 0x1,
  SIF_PAGE = 0x2,
  SIF_POS = 0x4,
  SIF_DISABLENOSCROLL = 0x8,
  SIF_TRACKPOS = 0x10,
  // The sum of range, page, position and track position: 0x1 + 0x2 + 0x4 + 0x10.
  // SIF_DISABLENOSCROLL is left out, as it is an instruction and not a field.
  SIF_ALL = 0x17
};
// Win32 uses the same numbers for a horizontal bar, where up means left and down means right.
enum : unsigned {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};
// Both min and max are positions in the range, so 0 to 99 has 100 of them. The default mask
// selects each field, so a partial update must narrow it first, as SetScrollPos does.
struct ScrollInfo {
  unsigned mask = SIF_ALL;
  int min = 0;
  int max = 0;
  unsigned page = 0;
  int pos = 0;
  int trackPos = 0;
  friend bool operator==(const ScrollInfo&, const ScrollInfo&) = default;
};

// WM_DRAWITEM record (owner-drawn list items, tabs, buttons).
class DeviceContext;
// The dc pointer is borrowed for the length of the message. IsReflected reads hwndItem to find the
// control that should see the record first.
struct DrawItemStruct {
  unsigned ctlType = 0;
  unsigned ctlId = 0;
  int itemId = -1;
  unsigned itemAction = 0;
  unsigned itemState = 0;
  Hwnd hwndItem = kNoWindow;
  DeviceContext* dc = nullptr;
  Rect rcItem;
  std::uintptr_t itemData = 0;
};

// Messages.
enum : unsigned {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_ENABLE = 0x000A,
  WM_SETREDRAW = 0x000B,
  WM_SETTEXT = 0x000C,
  WM_GETTEXT = 0x000D,
  WM_GETTEXTLENGTH = 0x000E,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,
  WM_SHOWWINDOW = 0x0018,
  WM_SETCURSOR = 0x0020,
  WM_MOUSEACTIVATE = 0x0021,
  WM_CHILDACTIVATE = 0x0022,
  WM_GETMINMAXINFO = 0x0024,
  WM_DRAWITEM = 0x002B,
  WM_MEASUREITEM = 0x002C,
  WM_VKEYTOITEM = 0x002E,
  WM_CHARTOITEM = 0x002F,
  WM_SETFONT = 0x0030,
  WM_GETFONT = 0x0031,
  WM_WINDOWPOSCHANGED = 0x0047,
  WM_NOTIFY = 0x004E,
  WM_CONTEXTMENU = 0x007B,
  WM_NCCREATE = 0x0081,
  WM_NCDESTROY = 0x0082,
  WM_NCACTIVATE = 0x0086,
  WM_GETDLGCODE = 0x0087,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCHAR = 0x0106,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
  WM_SYSCOMMAND = 0x0112,
  WM_TIMER = 0x0113,
  WM_HSCROLL = 0x0114,
  WM_VSCROLL = 0x0115,
  WM_INITMENU = 0x0116,
  WM_INITMENUPOPUP = 0x0117,
  WM_MENUSELECT = 0x011F,
  WM_CTLCOLOREDIT = 0x0133,
  WM_CTLCOLORLISTBOX = 0x0134,
  WM_CTLCOLORBTN = 0x0135,
  WM_CTLCOLORDLG = 0x0136,
  WM_CTLCOLORSTATIC = 0x0138,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MOUSEWHEEL = 0x020A,
  WM_PARENTNOTIFY = 0x0210,
  WM_ENTERMENULOOP = 0x0211,
  WM_EXITMENULOOP = 0x0212,
  WM_CAPTURECHANGED = 0x0215,
  WM_MDICREATE = 0x0220,
  WM_MDIDESTROY = 0x0221,
  WM_MDIACTIVATE = 0x0222,
  WM_MDIRESTORE = 0x0223,
  WM_MDINEXT = 0x0224,
  WM_MDIMAXIMIZE = 0x0225,
  WM_MDITILE = 0x0226,
  WM_MDICASCADE = 0x0227,
  WM_MDIICONARRANGE = 0x0228,
  WM_MDIGETACTIVE = 0x0229,
  WM_DROPFILES = 0x0233,
  WM_CUT = 0x0300,
  WM_COPY = 0x0301,
  WM_PASTE = 0x0302,
  WM_CLEAR = 0x0303,
  WM_USER = 0x0400,
  // Win32 leaves 0x8000 to 0xBFFF to the application. The top of that range, from 0xBC00, is taken
  // by reflection, so private messages must stay below it: CallFrom answers 0 there without
  // calling the window procedure.
  WM_APP = 0x8000,
  // A notification reflected back to the control that sent it: kReflectBase + the parent's message.
  kReflectBase = 0xBC00,
};

// Virtual keys and key-state bits.
enum : unsigned {
  // Letters and digits have no names here; in Win32 their key codes are the ASCII codes of the
  // capitals and digits.
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  // The Alt key.
  VK_MENU = 0x12,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_APPS = 0x5D,
  VK_F1 = 0x70,
  VK_F4 = 0x73,
  VK_F10 = 0x79,
  VK_F12 = 0x7B,
};
// Key and button state in the wParam of mouse messages; one notch of the wheel.
enum : unsigned { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };
// Wheel distances are multiples or fractions of this: 240 is two notches, and a fine wheel may
// send less than 120 at a time.
inline constexpr int WHEEL_DELTA = 120;
// These bits differ from the MK_ bits of mouse messages: Shift is 1 here and 4 there. Translate
// between them, do not cast.
enum KeyModifiers : unsigned { kNoMods = 0, kShift = 1, kCtrl = 2, kAlt = 4 };
// Context bit of WM_SYSCHAR / WM_SYSKEYDOWN: Alt held.
inline constexpr LParam kAltContextBit = 0x20000000;

// Window and control styles.
enum : std::uint32_t {
  // Zero, so it can't be tested as a bit; a window is overlapped when neither WS_POPUP nor
  // WS_CHILD is set.
  WS_OVERLAPPED = 0x00000000,
  WS_POPUP = 0x80000000,
  WS_CHILD = 0x40000000,
  WS_MINIMIZE = 0x20000000,
  WS_VISIBLE = 0x10000000,
  WS_DISABLED = 0x08000000,
  WS_CLIPSIBLINGS = 0x04000000,
  WS_CLIPCHILDREN = 0x02000000,
  WS_MAXIMIZE = 0x01000000,
  // WS_BORDER and WS_DLGFRAME together. A test for a caption must compare both bits, since a plain
  // border has one of them.
  WS_CAPTION = 0x00C00000,
  WS_BORDER = 0x00800000,
  WS_DLGFRAME = 0x00400000,
  WS_VSCROLL = 0x00200000,
  WS_HSCROLL = 0x00100000,
  WS_SYSMENU = 0x00080000,
  WS_THICKFRAME = 0x00040000,
  WS_GROUP = 0x00020000,
  WS_TABSTOP = 0x00010000,
  // Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. Which is meant depends
  // on whether the window is a top-level window or a control.
  WS_MINIMIZEBOX = 0x00020000,
  WS_MAXIMIZEBOX = 0x00010000,
  // Caption 0x00C00000, system menu 0x00080000, thick frame 0x00040000 and the two boxes
  // 0x00030000.
  WS_OVERLAPPEDWINDOW = 0x00CF0000,
  // The extended styles belong in exStyle, not in style, and their values overlap the others:
  // WS_EX_CONTROLPARENT equals WS_TABSTOP.
  WS_EX_DLGMODALFRAME = 0x00000001,
  WS_EX_TOPMOST = 0x00000008,
  WS_EX_ACCEPTFILES = 0x00000010,
  WS_EX_TRANSPARENT = 0x00000020,
  WS_EX_MDICHILD = 0x00000040,
  WS_EX_TOOLWINDOW = 0x00000080,
  WS_EX_WINDOWEDGE = 0x00000100,
  WS_EX_CLIENTEDGE = 0x00000200,
  WS_EX_CONTROLPARENT = 0x00010000,
  WS_EX_NOACTIVATE = 0x08000000,
  DS_SETFONT = 0x40,
  DS_MODALFRAME = 0x80,
  DS_CONTROL = 0x0400,

  // Control styles (one enumeration with the window styles, so that they combine).
  ES_LEFT = 0x0,
  ES_CENTER = 0x1,
  ES_RIGHT = 0x2,
  ES_MULTILINE = 0x4,
  ES_UPPERCASE = 0x8,
  ES_LOWERCASE = 0x10,
  ES_PASSWORD = 0x20,
  ES_AUTOVSCROLL = 0x40,
  ES_AUTOHSCROLL = 0x80,
  ES_NOHIDESEL = 0x100,
  ES_READONLY = 0x800,
  ES_WANTRETURN = 0x1000,
  ES_NUMBER = 0x2000,

  BS_PUSHBUTTON = 0x0,
  BS_DEFPUSHBUTTON = 0x1,
  BS_CHECKBOX = 0x2,
  BS_AUTOCHECKBOX = 0x3,
  BS_RADIOBUTTON = 0x4,
  BS_3STATE = 0x5,
  BS_AUTO3STATE = 0x6,
  BS_GROUPBOX = 0x7,
  BS_AUTORADIOBUTTON = 0x9,
  BS_OWNERDRAW = 0xB,
  // The low four bits hold a number, not flags: BS_AUTOCHECKBOX (3) contains the bits of both
  // BS_DEFPUSHBUTTON and BS_CHECKBOX. Mask with this, then compare for equality.
  BS_TYPEMASK = 0xF,
  BS_ICON = 0x40,
  BS_BITMAP = 0x80,

  // The static control's types are numbers as well, so SS_ICON (3) must not be read as SS_CENTER
  // plus SS_RIGHT.
  SS_LEFT = 0x0,
  SS_CENTER = 0x1,
  SS_RIGHT = 0x2,
  SS_ICON = 0x3,
  SS_BITMAP = 0xE,
  SS_OWNERDRAW = 0xD,
  SS_NOPREFIX = 0x80,
  SS_NOTIFY = 0x100,

  LBS_NOTIFY = 0x1,
  LBS_SORT = 0x2,
  LBS_NOREDRAW = 0x4,
  LBS_MULTIPLESEL = 0x8,
  LBS_OWNERDRAWFIXED = 0x10,
  LBS_OWNERDRAWVARIABLE = 0x20,
  LBS_HASSTRINGS = 0x40,
  LBS_USETABSTOPS = 0x80,
  LBS_NOINTEGRALHEIGHT = 0x100,
  LBS_WANTKEYBOARDINPUT = 0x400,
  LBS_EXTENDEDSEL = 0x800,
  // LBS_NOTIFY and LBS_SORT joined with WS_VSCROLL and WS_BORDER.
  LBS_STANDARD = 0x00A00003,

  CBS_SIMPLE = 0x1,
  CBS_DROPDOWN = 0x2,
  // Has the bits of both CBS_SIMPLE and CBS_DROPDOWN, so the low two bits must be compared as a
  // whole.
  CBS_DROPDOWNLIST = 0x3,
  CBS_OWNERDRAWFIXED = 0x10,
  CBS_AUTOHSCROLL = 0x40,
  CBS_SORT = 0x100,
  CBS_HASSTRINGS = 0x200,

  UDS_WRAP = 0x1,
  UDS_SETBUDDYINT = 0x2,
  UDS_ALIGNRIGHT = 0x4,
  UDS_ALIGNLEFT = 0x8,
  UDS_AUTOBUDDY = 0x10,
  UDS_ARROWKEYS = 0x20,
  UDS_HORZ = 0x40,
  UDS_NOTHOUSANDS = 0x80,

  // The view is a number in the low two bits; LVS_LIST (3) is not a mixture of report and small
  // icons.
  LVS_ICON = 0x0,
  LVS_REPORT = 0x1,
  LVS_SMALLICON = 0x2,
  LVS_LIST = 0x3,
  LVS_SINGLESEL = 0x4,
  LVS_SHOWSELALWAYS = 0x8,
  LVS_SORTASCENDING = 0x10,
  LVS_SORTDESCENDING = 0x20,
  LVS_NOSORTHEADER = 0x8000,
  // The LVS_EX_ values are a separate set and must not be mixed into the style:
  // LVS_EX_FULLROWSELECT equals LVS_SORTDESCENDING.
  LVS_EX_GRIDLINES = 0x1,
  LVS_EX_FULLROWSELECT = 0x20,

  TCS_FIXEDWIDTH = 0x400,
  TCS_FOCUSNEVER = 0x8000,
  TCS_OWNERDRAWFIXED = 0x2000,

  CCS_TOP = 0x1,
  CCS_NOMOVEY = 0x2,
  // Equal to CCS_TOP and CCS_NOMOVEY together, so compare both bits.
  CCS_BOTTOM = 0x3,
  CCS_NORESIZE = 0x4,
  SBARS_SIZEGRIP = 0x100,

  TTS_ALWAYSTIP = 0x1,
  TTS_NOPREFIX = 0x2,
};

// Notification codes.
enum : int {
  EN_SETFOCUS = 0x100,
  EN_KILLFOCUS = 0x200,
  EN_CHANGE = 0x300,
  EN_UPDATE = 0x400,
  EN_MAXTEXT = 0x501,
  // Codes repeat between control classes: 5 is BN_DOUBLECLICKED, LBN_KILLFOCUS and CBN_EDITCHANGE.
  // The receiver must know which control sent it. A click, 0, also looks like a menu command until
  // lParam is checked.
  BN_CLICKED = 0,
  BN_DOUBLECLICKED = 5,
  BN_SETFOCUS = 6,
  BN_KILLFOCUS = 7,
  STN_CLICKED = 0,
  LBN_SELCHANGE = 1,
  LBN_DBLCLK = 2,
  LBN_SELCANCEL = 3,
  LBN_SETFOCUS = 4,
  LBN_KILLFOCUS = 5,
  CLBN_CHKCHANGE = 40,
  CBN_SELCHANGE = 1,
  CBN_DBLCLK = 2,
  CBN_SETFOCUS = 3,
  CBN_KILLFOCUS = 4,
  CBN_EDITCHANGE = 5,
  CBN_EDITUPDATE = 6,
  CBN_DROPDOWN = 7,
  CBN_CLOSEUP = 8,
  CBN_SELENDOK = 9,
  CBN_SELENDCANCEL = 10,
  // The negative codes from here on travel in NmHdr::code with WM_NOTIFY, while the ones above fit
  // the high word of WM_COMMAND.
  NM_CLICK = -2,
  NM_DBLCLK = -3,
  NM_RCLICK = -5,
  NM_SETFOCUS = -7,
  NM_KILLFOCUS = -8,
  LVN_ITEMCHANGING = -100,
  LVN_ITEMCHANGED = -101,
  LVN_COLUMNCLICK = -108,
  LVN_KEYDOWN = -155,
  HDN_ITEMCLICK = -302,
  TCN_KEYDOWN = -550,
  TCN_SELCHANGE = -551,
  TCN_SELCHANGING = -552,
  UDN_DELTAPOS = -722,
};

// Other constants.
enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
  LB_ERR = -1,
  CB_ERR = -1,
  BST_UNCHECKED = 0,
  BST_CHECKED = 1,
  BST_INDETERMINATE = 2,
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOWMAXIMIZED = 3,
  SW_MAXIMIZE = 3,
  SW_SHOWNOACTIVATE = 4,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
  SW_SHOWMINNOACTIVE = 7,
  SW_SHOWNA = 8,
  SW_RESTORE = 9,
  // The wParam of WM_SIZE has its own numbering: minimized is 1 here, but SW_SHOWMINIMIZED is 2.
  SIZE_RESTORED = 0,
  SIZE_MINIMIZED = 1,
  SIZE_MAXIMIZED = 2,
  WA_INACTIVE = 0,
  WA_ACTIVE = 1,
  WA_CLICKACTIVE = 2,
  SC_SIZE = 0xF000,
  SC_MOVE = 0xF010,
  SC_MINIMIZE = 0xF020,
  SC_MAXIMIZE = 0xF030,
  SC_CLOSE = 0xF060,
  SC_KEYMENU = 0xF100,
  SC_RESTORE = 0xF120,
  DLGC_WANTARROWS = 0x1,
  DLGC_WANTTAB = 0x2,
  DLGC_WANTALLKEYS = 0x4,
  // The same bit as DLGC_WANTALLKEYS, so the two answers can't be told apart.
  DLGC_WANTMESSAGE = 0x4,
  DLGC_HASSETSEL = 0x8,
  DLGC_DEFPUSHBUTTON = 0x10,
  DLGC_UNDEFPUSHBUTTON = 0x20,
  DLGC_RADIOBUTTON = 0x40,
  DLGC_WANTCHARS = 0x80,
  DLGC_STATIC = 0x100,
  DLGC_BUTTON = 0x2000,
  ODT_LISTBOX = 2,
  ODT_COMBOBOX = 3,
  ODT_BUTTON = 4,
  ODT_STATIC = 5,
  ODT_TAB = 101,
  ODA_DRAWENTIRE = 1,
  ODA_SELECT = 2,
  ODA_FOCUS = 4,
  ODS_SELECTED = 0x1,
  ODS_GRAYED = 0x2,
  ODS_DISABLED = 0x4,
  ODS_CHECKED = 0x8,
  ODS_FOCUS = 0x10,
  WPF_SETMINPOSITION = 0x1,
  WPF_RESTORETOMAXIMIZED = 0x2,
};

// SetWindowPos flags.
enum : unsigned {
  // The SWP_NO flags switch parts off, so 0 moves, resizes and reorders. SWP_NOSIZE with
  // SWP_NOMOVE, 0x3, leaves just the z-order to change.
  SWP_NOSIZE = 0x1,
  SWP_NOMOVE = 0x2,
  SWP_NOZORDER = 0x4,
  SWP_NOREDRAW = 0x8,
  SWP_NOACTIVATE = 0x10,
  SWP_FRAMECHANGED = 0x20,
  SWP_SHOWWINDOW = 0x40,
  SWP_HIDEWINDOW = 0x80,
};

// Redraw flags of Invalidate / RedrawWindow.
enum : unsigned { RDW_INVALIDATE = 0x1, RDW_ERASE = 0x4, RDW_UPDATENOW = 0x100, RDW_ALLCHILDREN = 0x80 };

// System colours (GetSysColor indexes).
enum : int {
  // These are indexes, not colours: pass them through GetSysColor, which gives 0, the same as
  // black, for an index it does not know.
  COLOR_WINDOW = 5,
  COLOR_MENU = 4,
  COLOR_WINDOWTEXT = 8,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
};
ColorRef GetSysColor(int index);

// Non-client metrics of the model (pixels).
enum : int {
  // These are the sizes themselves, unlike the Win32 constants of the same names, which are
  // indexes for GetSystemMetrics.
  SM_CXBORDER = 1,
  SM_CXEDGE = 2,
  SM_CXDLGFRAME = 3,
  SM_CXFRAME = 4,
  SM_CYCAPTION = 23,
  kStatusBarHeight = 23,
  SM_CYMENU = 20,     // the menu bar
  SM_CXVSCROLL = 17,  // width of a vertical scroll bar, height of its arrows
  SM_CYHSCROLL = 17,
  kComboEditExtra = 8,
};

}  // namespace platform::win
