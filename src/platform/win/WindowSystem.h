// The window layer: an in-memory window model shaped like Win32. It is the single truth of window
// state (hierarchy, z-order, text, styles, rectangles, enable/show, focus, activation, invalidation)
// and delivers messages deterministically: sent messages at once, posted ones from the queue after
// the current handler, input through the same queue, idle passes and the shared tick through hooks.
//
// Objects see a window's messages by attaching a WindowHandler (the way Win32 subclassing works): the
// newest handler is called first and reaches the older ones, then the class's default procedure,
// through MessageCall::Default. Notifications a control sends to its parent (WM_COMMAND, WM_NOTIFY,
// WM_CTLCOLOR*, WM_DRAWITEM, WM_VKEYTOITEM, scroll messages) are first offered to the control's own
// handlers as kReflectBase + message; a handler that answers without calling Default takes it, and the
// parent then does not see it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win/paint/DeviceContext.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowHandler.h"
#include "platform/win/WindowObserver.h"
#include "platform/win/WindowTypes.h"

namespace platform::win {

// Per-class state of a control (edit text selection, list items, ...).
struct ControlData {
  virtual ~ControlData() = default;
};

using ClassProc = std::function<LResult(WindowSystem&, const Message&)>;
using ControlDataFactory = std::function<std::unique_ptr<ControlData>()>;

struct CreateParams {
  std::uint32_t exStyle = 0;
  std::u16string className;
  std::u16string text;
  std::uint32_t style = 0;
  Rect rect;                // in the parent's client coordinates (screen coordinates for top-level windows)
  Hwnd parent = kNoWindow;  // the parent of a WS_CHILD window, else the owner; HWND_MESSAGE: message-only
  int id = 0;
  WindowHandler* handler = nullptr;  // attached before WM_CREATE
  LParam createParam = 0;
};

// GetWindow relations.
enum GwRelation { GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5 };
enum ShowState { kNormal = 0, kMinimized = 1, kMaximized = 2 };

// Brush answers of WM_CTLCOLOR*: a solid colour packed into the result; 0 = the default brush.
constexpr LResult BrushResult(ColorRef c) { return static_cast<LResult>((std::int64_t{1} << 32) | c); }
inline std::optional<ColorRef> BrushColor(LResult r) {
  if (((r >> 32) & 1) == 0) return std::nullopt;
  return static_cast<ColorRef>(r & 0xFFFFFFFF);
}

// Record of WM_DROPFILES: wParam points at it.
struct DropFiles {
  std::vector<std::u16string> paths;
  Point point;
  bool finished = false;  // set by DragFinish
};

// Cursor ids of SetCursor.
enum CursorId {
  kArrowCursor = 32512,
  kIBeamCursor = 32513,
  kWaitCursor = 32514,
  kCrossCursor = 32515,
  kSizeNwseCursor = 32642,
  kSizeNeswCursor = 32643,
  kSizeWeCursor = 32644,
  kSizeNsCursor = 32645,
  kSizeAllCursor = 32646,
  kHandCursor = 32649,
};

class WindowSystem {
 public:
  WindowSystem();
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  // Destroys every window and forgets every queue, hook and registration (tests call it first).
  void Reset();

  // Classes.
  void RegisterClass(const std::u16string& name, ClassProc proc, ControlDataFactory data = {});
  bool IsClassRegistered(const std::u16string& name) const;
  unsigned RegisterWindowMessage(const std::u16string& name);

  // Creation and destruction.
  Hwnd CreateWindowEx(const CreateParams& p);
  bool DestroyWindow(Hwnd h);
  bool IsWindow(Hwnd h) const;

  // Handlers (subclassing).
  bool Attach(Hwnd h, WindowHandler* handler);
  bool Detach(Hwnd h, WindowHandler* handler);
  template <class T>
  T* FindHandler(Hwnd h) const {
    for (WindowHandler* w : Handlers(h))
      if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
  }
  std::vector<WindowHandler*> Handlers(Hwnd h) const;  // newest first

  // Hierarchy; children are in z-order, the first child on top (the first tab stop).
  Hwnd GetParent(Hwnd h) const;
  Hwnd GetOwner(Hwnd h) const;
  Hwnd GetTopLevel(Hwnd h) const;           // the window itself when it is not a child
  bool IsChild(Hwnd parent, Hwnd h) const;  // any descendant
  std::vector<Hwnd> Children(Hwnd h) const;
  std::vector<Hwnd> TopLevelWindows() const;
  Hwnd GetWindow(Hwnd h, GwRelation rel) const;
  Hwnd GetDlgItem(Hwnd parent, int id) const;  // a direct child with that id
  int GetDlgCtrlID(Hwnd h) const;
  Hwnd FindWindow(const std::u16string& className, const std::optional<std::u16string>& name) const;
  bool SetParent(Hwnd h, Hwnd parent);

  // Text, class, styles, data.
  bool SetWindowText(Hwnd h, const std::u16string& text);  // sends WM_SETTEXT
  std::u16string GetWindowText(Hwnd h) const;
  std::u16string GetClassName(Hwnd h) const;
  std::uint32_t GetStyle(Hwnd h) const;
  std::uint32_t GetExStyle(Hwnd h) const;
  void SetStyle(Hwnd h, std::uint32_t style);
  void SetExStyle(Hwnd h, std::uint32_t exStyle);
  void ModifyStyle(Hwnd h, std::uint32_t remove, std::uint32_t add) { SetStyle(h, (GetStyle(h) & ~remove) | add); }
  void ModifyStyleEx(Hwnd h, std::uint32_t remove, std::uint32_t add) {
    SetExStyle(h, (GetExStyle(h) & ~remove) | add);
  }
  void SetDlgCtrlID(Hwnd h, int id);
  ControlData* GetControlData(Hwnd h) const;
  template <class T>
  T* Data(Hwnd h) const {
    return dynamic_cast<T*>(GetControlData(h));
  }

  // Enable and show.
  bool EnableWindow(Hwnd h, bool enable);  // answers whether it was disabled before
  bool IsWindowEnabled(Hwnd h) const;      // its own state
  bool ShowWindow(Hwnd h, int cmd);        // answers whether it was visible before
  bool IsWindowVisible(Hwnd h) const;      // it and all its ancestors have WS_VISIBLE
  bool IsIconic(Hwnd h) const;
  bool IsZoomed(Hwnd h) const;

  // Focus and activation. Kill-focus (carrying the new window) comes before set-focus (carrying the old).
  Hwnd SetFocus(Hwnd h);
  Hwnd GetFocus() const { return focus_; }
  Hwnd SetActiveWindow(Hwnd h);
  Hwnd GetActiveWindow() const { return active_; }
  void SetMainWindow(Hwnd h) { main_ = h; }
  Hwnd GetMainWindow() const { return IsWindow(main_) ? main_ : kNoWindow; }

  // Geometry. Window rectangles are in screen coordinates; client rectangles start at (0, 0).
  Rect GetWindowRect(Hwnd h) const;
  Rect GetClientRect(Hwnd h) const;
  Rect GetRectInParent(Hwnd h) const;  // the window rectangle in its parent's client coordinates
  Point ClientToScreen(Hwnd h, Point p) const;
  Point ScreenToClient(Hwnd h, Point p) const;
  Rect MapRect(Hwnd from, Hwnd to, Rect r) const;  // client coordinates of one window to another's
  // The visible window at a screen point: the topmost top-level window whose rectangle holds it, then
  // its deepest visible child whose rectangle holds it (disabled ones included, as Win32).
  Hwnd WindowFromPoint(Point screen) const;
  bool MoveWindow(Hwnd h, const Rect& rectInParent, bool repaint = true);
  bool SetWindowPos(Hwnd h, Hwnd insertAfter, int x, int y, int cx, int cy, unsigned flags);
  // Non-client insets of a style: the window rectangle is the client rectangle grown by them.
  static Rect NonClientInsets(std::uint32_t style, std::uint32_t exStyle);
  static Rect AdjustWindowRectEx(Rect client, std::uint32_t style, std::uint32_t exStyle);
  // The insets of this window: those of its style, its menu bar and its shown scroll bars.
  Rect GetNonClientInsets(Hwnd h) const;
  WindowPlacement GetWindowPlacement(Hwnd h) const;
  bool SetWindowPlacement(Hwnd h, const WindowPlacement& wp);
  void SetScreenRect(const Rect& r) { screen_ = r; }
  Rect GetScreenRect() const { return screen_; }
  // The wheel-scroll-lines setting: the lines one notch of the wheel scrolls. 3 until the backend takes
  // the desktop's setting or the program sets it; negative values count as 0.
  int GetWheelScrollLines() const { return wheelLines_; }
  void SetWheelScrollLines(int lines) { wheelLines_ = lines < 0 ? 0 : lines; }
  static constexpr int kDefaultWheelScrollLines = 3;

  // Painting. Invalidation is ignored while redraw is off (WM_SETREDRAW false) or the window is hidden.
  void InvalidateRect(Hwnd h, const Rect* r, bool erase);
  void ValidateRect(Hwnd h);
  bool GetUpdateRect(Hwnd h, Rect* r) const;  // whether the window waits for a paint
  bool UpdateWindow(Hwnd h);                  // paints now when invalid (WM_ERASEBKGND when asked, then WM_PAINT)
  bool RedrawWindow(Hwnd h, const Rect* r, unsigned flags);
  void SetRedraw(Hwnd h, bool on) { SendMessage(h, WM_SETREDRAW, on ? 1 : 0, 0); }
  bool IsRedrawEnabled(Hwnd h) const;
  // Inside WM_PAINT: the device context of the paint (null outside a paint).
  DeviceContext* BeginPaint(Hwnd h, Rect* paintRect = nullptr);
  void EndPaint(Hwnd h);
  // A device context on the window with its font selected (as GetDC).
  std::unique_ptr<DeviceContext> GetDC(Hwnd h);
  using DcFactory = std::function<std::unique_ptr<DeviceContext>(Hwnd)>;
  void SetDcFactory(DcFactory f) { dcFactory_ = std::move(f); }
  int PaintCount(Hwnd h) const;
  // What the last paint of the window drew, when the paint's context was a recording one.
  const RecordingDeviceContext* LastPaint(Hwnd h) const;
  void PaintAll();  // paints every invalid visible window (the loop does this before idle)

  // Fonts.
  void SetFont(Hwnd h, FontHandle font, bool redraw = false);
  FontHandle GetFont(Hwnd h) const;  // the default GUI font when none was set
  int TextWidthIn(Hwnd h, std::u16string_view text) const;

  // Messages.
  LResult SendMessage(Hwnd h, unsigned msg, WParam w = 0, LParam l = 0);
  bool PostMessage(Hwnd h, unsigned msg, WParam w = 0, LParam l = 0);
  void PostQuitMessage(int code);
  // Control notifications to the parent (with reflection to the control first).
  LResult NotifyParent(Hwnd control, int code);  // WM_COMMAND (id, code), control
  LResult SendNotify(Hwnd control, NmHdr& hdr);  // WM_NOTIFY; fills the header's source fields
  std::size_t PendingCount() const { return queue_.size(); }
  std::vector<Message> PendingMessages() const;
  // Serves queued messages (also those posted meanwhile) until the queue is empty; answers how many.
  std::size_t DispatchPending();

  // Loops.
  // Runs until EndModal(h) or the window is destroyed; answers the EndModal result (-1 when the window
  // went away without one, or when input ran out).
  int RunModalLoop(Hwnd h);
  void EndModal(Hwnd h, int result);
  bool IsInModalLoop(Hwnd h) const;
  Hwnd CurrentModalWindow() const { return modal_.empty() ? kNoWindow : modal_.back(); }
  // The windows in modal loops, the outermost first.
  const std::vector<Hwnd>& ModalWindows() const { return modal_; }
  // The application's loop: runs until WM_QUIT; answers its exit code (-1 when input ran out).
  int RunMessageLoop();
  // Called by a loop with nothing to do (queue empty, after each idle pass): it feeds input (or ends the
  // loop) and answers false when it has nothing more, which ends the loop.
  void SetInputDriver(std::function<bool()> driver) { driver_ = std::move(driver); }
  // True while the driver is called between the passes of an idle period that wants more: it must
  // take the input there is without waiting for more.
  bool IsIdleWorkPending() const { return idleWork_; }
  // Descriptors the loop waits on besides its input (the sockets): the source's wanted lists those with an
  // event to wait for, and its ready runs on this thread when one of them has it, so their events are
  // served as they come. A driver that waits asks WantedDescriptors before each wait.
  struct WaitDescriptor {
    int fd = -1;
    bool read = false;
    bool write = false;
  };
  void SetDescriptorSource(std::function<void(std::vector<WaitDescriptor>&)> wanted, std::function<void()> ready) {
    wantedDescriptors_ = std::move(wanted);
    descriptorsReady_ = std::move(ready);
  }
  void WantedDescriptors(std::vector<WaitDescriptor>& out) const {
    out.clear();
    if (wantedDescriptors_) wantedDescriptors_(out);
  }
  void DescriptorsReady() {
    if (descriptorsReady_) descriptorsReady_();
  }

  // Idle passes: in each pass every idle hook runs with the pass count (0 first in each idle period;
  // the count starts again after a message); the period ends when no hook asks for more.
  using IdleHook = std::function<bool(long count)>;
  int AddIdleHook(IdleHook hook);
  void RemoveIdleHook(int token);
  int RunIdle(int maxPasses = kMaxIdlePasses);  // one idle period; answers its number of passes
  static constexpr int kMaxIdlePasses = 1000;

  // The shared 100 ms tick: the backend (or a test) calls Tick; every tick hook runs on this thread.
  int AddTickHook(std::function<void()> hook);
  void RemoveTickHook(int token);
  void Tick();
  std::uint64_t TickCount() const { return ticks_; }

  // Input, as the backend feeds it (and tests drive it): posted and then dispatched.
  void PressKey(unsigned vk, unsigned mods = kNoMods);
  void TypeText(std::u16string_view text);
  // Mouse input reaches only visible windows that are not disabled (nor any ancestor).
  void Click(Hwnd h, Point clientPoint);  // left button down and up
  void Click(Hwnd h);                     // at the centre of the client area
  void RightClick(Hwnd h, Point clientPoint);
  void DoubleClick(Hwnd h, Point clientPoint);
  void DropFilesOn(Hwnd h, std::vector<std::u16string> paths);
  bool IsKeyDown(unsigned vk) const;  // Shift, Ctrl, Alt state of the current input

  // Input as a real keyboard and mouse deliver it (the presentation backend feeds these; tests may too):
  // each event is posted and served at once. Shift, Ctrl and Alt stay held from their key-down to their
  // key-up, or as SetModifiers last said.
  void KeyDown(unsigned vk, char16_t typed = 0);  // typed: the character it makes (WM_CHAR, WM_SYSCHAR with Alt)
  void KeyUp(unsigned vk);
  void CharInput(char16_t c);  // a character that comes without a key (an input method)
  void SetModifiers(unsigned mods);
  unsigned HeldModifiers() const { return held_; }
  // A mouse event at a screen point, to the capture or else the window under it, in its client coordinates
  // (WM_MOUSEWHEEL: screen coordinates and the delta in the high word, positive away from the user). A
  // press activates the top-level window it falls in. Answers the window that got it, if any.
  Hwnd MouseInput(unsigned msg, Point screen, unsigned buttons = 0, int delta = 0);

  // PostMessage is safe from any thread: from another one the message waits in an inbox that the loops of
  // the window system's thread take in, and the wake-up (the backend's) rouses a loop that waits for input.
  void SetWakeUp(std::function<void()> wake);
  // The calling thread is the window system's.
  bool IsOwnThread() const { return std::this_thread::get_id() == thread_; }

  // Mouse capture: while set, mouse input goes to the capturing window in its client coordinates. The
  // window losing the capture gets WM_CAPTURECHANGED (lParam: the new one).
  Hwnd SetCapture(Hwnd h);
  bool ReleaseCapture();
  Hwnd GetCapture() const { return IsWindow(capture_) ? capture_ : kNoWindow; }
  // Menus and drop-down lists take the keyboard while they are open, without taking the focus.
  Hwnd SetKeyboardGrab(Hwnd h);
  Hwnd GetKeyboardGrab() const { return IsWindow(grab_) ? grab_ : kNoWindow; }

  // The menu bar of a top-level window (menus/Menu.h); it takes SM_CYMENU of the non-client area. The
  // window's menu is destroyed with it.
  bool SetMenu(Hwnd h, Hmenu menu);
  Hmenu GetMenu(Hwnd h) const;

  // Scroll bars of a window (SB_HORZ, SB_VERT) and of a scroll-bar control (SB_CTL). The position is kept
  // within min .. max - page + 1. A window's bar is shown while its range exceeds its page, or always with
  // SIF_DISABLENOSCROLL; a window starts with its bars hidden. SetScrollInfo answers the new position.
  int SetScrollInfo(Hwnd h, int bar, const ScrollInfo& info, bool redraw = true);
  bool GetScrollInfo(Hwnd h, int bar, ScrollInfo& info) const;
  int SetScrollPos(Hwnd h, int bar, int pos, bool redraw = true);
  int GetScrollPos(Hwnd h, int bar) const;
  bool ShowScrollBar(Hwnd h, int bar, bool show);
  bool IsScrollBarShown(Hwnd h, int bar) const;
  // Where the user drags the bar's thumb (read back with SIF_TRACKPOS), kept within the range.
  void SetScrollTrackPos(Hwnd h, int bar, int pos);

  // Cursor.
  int SetCursor(int cursor);
  int GetCursor() const { return cursor_; }

  // The default procedure of every window class.
  LResult DefWindowProc(const Message& m);

  // The change feed (WindowObserver.h); observers are not owned and must be removed before they go.
  void AddObserver(WindowObserver* observer);
  void RemoveObserver(WindowObserver* observer);

  // Dialog bookkeeping used by the dialog manager.
  Hwnd LastFocusOf(Hwnd topLevel) const;
  void SetLastFocus(Hwnd topLevel, Hwnd focus);

 private:
  friend class MessageCall;
  friend class WindowHandler;
  struct WindowData;
  struct ClassInfo {
    ClassProc proc;
    ControlDataFactory data;
  };
  struct Queued {
    Message m;
    char16_t translated = 0;  // the character a key-down translates into
  };

  WindowData* Find(Hwnd h) const;
  LResult Dispatch(const Message& m, bool* reachedDefault);
  LResult CallFrom(const MessageCall& from, std::size_t index, const Message& m);
  bool IsReflected(const Message& m, Hwnd* child) const;
  void DestroyTree(Hwnd h);
  void SendDestroy(Hwnd h);
  void SendNcDestroy(Hwnd h);
  void Activate(Hwnd h, bool byFocus);
  void SetRect(Hwnd h, const Rect& r, bool repaint);
  void ApplyMinMax(Hwnd h, int& cx, int& cy);
  void ZOrder(Hwnd h, Hwnd insertAfter);
  void Paint(Hwnd h);
  bool ServeOne();
  int RunLoop(Hwnd modal);
  bool IdlePass(long count);
  void TakeInbox();
  void PostInput(Hwnd h, unsigned msg, WParam w, LParam l, char16_t translated = 0, bool front = false);
  bool TakesMouse(Hwnd h) const;              // visible, and neither it nor an ancestor disabled
  bool MouseTarget(Hwnd& h, Point& p) const;  // redirects to the capture; false when no window takes it
  Hwnd KeyTarget() const;
  Rect Insets(const WindowData& w) const;
  void Report(WindowChangeKind kind, Hwnd h, Hwnd other = kNoWindow, Rect r = {}, bool flag = false, int value = 0);

  std::map<Hwnd, std::unique_ptr<WindowData>> windows_;
  std::vector<Hwnd> topLevel_;  // z-order, top first
  std::map<std::u16string, ClassInfo> classes_;
  std::map<std::u16string, unsigned> registeredMessages_;
  std::deque<Queued> queue_;
  std::uint32_t nextHandle_ = 0x100;
  Hwnd focus_ = kNoWindow;
  Hwnd active_ = kNoWindow;
  Hwnd main_ = kNoWindow;
  std::uint64_t focusChanges_ = 0;
  Hwnd losingFocus_ = kNoWindow;
  std::vector<Hwnd> modal_;
  bool quit_ = false;
  int quitCode_ = 0;
  std::function<bool()> driver_;
  bool idleWork_ = false;
  std::function<void(std::vector<WaitDescriptor>&)> wantedDescriptors_;
  std::function<void()> descriptorsReady_;
  std::vector<std::pair<int, IdleHook>> idleHooks_;
  std::vector<std::pair<int, std::function<void()>>> tickHooks_;
  int nextHook_ = 1;
  std::uint64_t ticks_ = 0;
  unsigned mods_ = 0;
  unsigned held_ = 0;
  std::thread::id thread_ = std::this_thread::get_id();
  mutable std::mutex inboxMutex_;
  std::vector<Message> inbox_;
  std::function<void()> wake_;
  int cursor_ = kArrowCursor;
  std::vector<WindowObserver*> observers_;
  Hwnd capture_ = kNoWindow;
  Hwnd grab_ = kNoWindow;
  Rect screen_{0, 0, 1280, 1024};
  int wheelLines_ = kDefaultWheelScrollLines;
  DcFactory dcFactory_;
};

// A class whose procedure is the default one (frames, views and message-only windows register their own
// names the same way).
inline constexpr const char16_t* kPlainWindowClass = u"Window";

// The process-wide window system (the UI thread's).
WindowSystem& System();

// Registers the dialog class (done by the system itself; the standard controls: controls/Controls.h).
void RegisterDialogClass(WindowSystem& s);

}  // namespace platform::win
