#include "platform/desktop/Presenter.h"

#include <algorithm>
#include <functional>
#include <map>
#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QTimer>
#include <utility>
#include <vector>

#include "platform/desktop/KeyMap.h"
#include "platform/desktop/Surface.h"
#include "platform/desktop/WindowDeviceContext.h"
#include "platform/picture/GuiApplication.h"
#include "platform/picture/PainterDeviceContext.h"
#include "platform/picture/RealFontMetrics.h"
#include "platform/resources/Icons.h"
#include "platform/win/Clipboard.h"
#include "platform/win/controls/ScrollBarControl.h"
#include "platform/win/DragDrop.h"
#include "platform/win/mdi/MdiChildFrame.h"
#include "platform/win/menus/MenuTracking.h"
#include "platform/win/MouseTracking.h"
#include "platform/win/WindowIcon.h"

namespace platform::desktop {

namespace win = platform::win;
using win::Hwnd;
using win::Point;
using win::Rect;

namespace {

bool Decorated(std::uint32_t style) { return (style & win::WS_CAPTION) == win::WS_CAPTION; }

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

win::clipboard::Provider DesktopClipboard() {
  win::clipboard::Provider p;
  p.setText = [](const std::u16string& text) { QGuiApplication::clipboard()->setText(ToQString(text)); };
  p.getText = []() -> std::optional<std::u16string> {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) return std::nullopt;
    return data->text().toStdU16String();
  };
  p.clear = [] { QGuiApplication::clipboard()->clear(); };
  p.setImage = [](const picture::Image& image) {
    const QImage view(reinterpret_cast<const uchar*>(image.Pixels().data()), image.Width(), image.Height(),
                      QImage::Format_ARGB32);
    QGuiApplication::clipboard()->setImage(view.copy());
  };
  p.getImage = []() -> std::optional<picture::Image> {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasImage()) return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return std::nullopt;
    picture::Image out(image.width(), image.height());
    for (int row = 0; row < image.height(); ++row)
      out.SetRow(row, reinterpret_cast<const picture::Argb*>(image.constScanLine(row)));
    return out;
  };
  return p;
}

}  // namespace

struct Presenter::Impl {
  explicit Impl(win::WindowSystem& s) : system(s) {}
  win::WindowSystem& system;
  std::map<Hwnd, std::unique_ptr<Surface>> surfaces;
  std::vector<std::unique_ptr<Surface>> gone;  // hidden, deleted when no surface's event is on the stack
  int inEvents = 0;
  std::map<Hwnd, std::unique_ptr<win::PainterDeviceContext>> canvases;
  std::map<Hwnd, std::uint32_t> icons;  // the icon id each surface shows
  int syncing = 0;                      // > 0 while the layer's state is being copied onto a surface
  // The windows whose activation the layer asked of the platform, oldest first, until the platform answers.
  std::vector<Hwnd> activations;
  std::unique_ptr<QTimer> tick;
  QElapsedTimer clock;
  int limitMs = 0;
  InputCounts input;
  bool waiting = false;             // a loop with nothing left to do waits for Qt's events
  std::vector<bool> waitingBefore;  // of the events being handled
  // The layer's descriptors a wait also ends for: a notifier per descriptor and direction, enabled while
  // the layer waits for that event (a notifier that fired stays off until the layer asks again).
  struct SNotifiers {
    std::unique_ptr<QSocketNotifier> read, write;
  };
  std::map<int, SNotifiers> notifiers;
  std::vector<win::WindowSystem::WaitDescriptor> wanted;

  void SyncNotifiers() {
    system.WantedDescriptors(wanted);
    for (auto it = notifiers.begin(); it != notifiers.end();) {
      const bool kept =
          std::any_of(wanted.begin(), wanted.end(), [fd = it->first](const auto& w) { return w.fd == fd; });
      it = kept ? std::next(it) : notifiers.erase(it);
    }
    auto sync = [this](std::unique_ptr<QSocketNotifier>& n, int fd, QSocketNotifier::Type type, bool on) {
      if (!n) {
        if (!on) return;
        n = std::make_unique<QSocketNotifier>(fd, type);
        QObject::connect(n.get(), &QSocketNotifier::activated, [this, raw = n.get()] {
          raw->setEnabled(false);
          system.DescriptorsReady();
        });
      }
      if (n->isEnabled() != on) n->setEnabled(on);
    };
    for (const auto& w : wanted) {
      SNotifiers& n = notifiers[w.fd];
      sync(n.read, w.fd, QSocketNotifier::Read, w.read);
      sync(n.write, w.fd, QSocketNotifier::Write, w.write);
    }
  }

  bool Presents(Hwnd h) const {
    const std::vector<Hwnd> tops = system.TopLevelWindows();
    return std::find(tops.begin(), tops.end(), h) != tops.end();
  }
  Surface* Find(Hwnd h) const {
    auto it = surfaces.find(h);
    return it == surfaces.end() ? nullptr : it->second.get();
  }
  void Create(Presenter& p, Hwnd h) {
    if (surfaces.count(h) || !Presents(h)) return;
    auto surface = std::make_unique<Surface>(p, h, !Decorated(system.GetStyle(h)));
    const Hwnd owner = system.GetOwner(h);
    if (Surface* o = Find(owner)) surface->setTransientParent(o);
    surfaces[h] = std::move(surface);
    SyncGeometry(h);
    SyncTitle(h);
    SyncIcon(h);
    SyncVisible(h);
  }
  // The window's big icon (else its small one) from the resource module, when it has one.
  void SyncIcon(Hwnd h) {
    Surface* s = Find(h);
    if (!s) return;
    const std::uint32_t id = win::GetWindowIcon(h, win::ICON_BIG) ? win::GetWindowIcon(h, win::ICON_BIG)
                                                                  : win::GetWindowIcon(h, win::ICON_SMALL);
    if (icons[h] == id) return;
    icons[h] = id;
    const picture::Picture* p = id != 0 ? resources::Icon(id) : nullptr;
    if (p == nullptr) {
      s->setIcon(QIcon());
      return;
    }
    const picture::Image& px = p->Pixels();
    const QImage image(reinterpret_cast<const uchar*>(px.Pixels().data()), px.Width(), px.Height(),
                       QImage::Format_ARGB32);
    s->setIcon(QIcon(QPixmap::fromImage(image.copy())));
  }
  // The canvas of a top-level window, made again (and everything invalidated) when its size changed.
  win::PainterDeviceContext* Canvas(Hwnd top) {
    if (!Find(top)) return nullptr;
    const Rect r = SurfaceRect(system, top);
    const int w = std::max(1, r.Width());
    const int h = std::max(1, r.Height());
    // Canvases hold the surface's device pixels: above a ratio of 1 the layer's pixels are drawn scaled.
    const double ratio = Find(top)->devicePixelRatio();
    auto& c = canvases[top];
    if (!c || c->GetDeviceSize() != win::Size{w, h} || c->PixelRatio() != std::max(1.0, ratio)) {
      c = win::PainterDeviceContext::OverScaledImage(w, h, ratio, win::GetSysColor(win::COLOR_BTNFACE));
      InvalidateTree(top);
    }
    return c.get();
  }
  bool AnyInvalid() const {
    std::function<bool(Hwnd)> invalid = [&](Hwnd h) {
      if (system.GetUpdateRect(h, nullptr)) return true;
      for (Hwnd c : system.Children(h))
        if (invalid(c)) return true;
      return false;
    };
    for (const auto& [h, surface] : surfaces)
      if (invalid(h)) return true;
    return false;
  }
  void InvalidateTree(Hwnd h) {
    system.InvalidateRect(h, nullptr, true);
    for (Hwnd c : system.Children(h)) InvalidateTree(c);
  }
  // Where a window's client (0, 0) lies on its top-level window's canvas.
  Point Origin(Hwnd h) const {
    const Rect s = SurfaceRect(system, system.GetTopLevel(h));
    const Point p = system.ClientToScreen(h, Point{0, 0});
    return Point{p.x - s.left, p.y - s.top};
  }
  // The part of a window's client area inside every ancestor's, in its client coordinates.
  Rect Visible(Hwnd h) const {
    Rect v = system.GetClientRect(h);
    for (Hwnd a = h; system.GetStyle(a) & win::WS_CHILD;) {
      a = system.GetParent(a);
      const Rect c = system.MapRect(a, h, system.GetClientRect(a));
      v = Rect{std::max(v.left, c.left), std::max(v.top, c.top), std::min(v.right, c.right),
               std::min(v.bottom, c.bottom)};
    }
    if (v.IsEmpty()) v = Rect{};
    return v;
  }
  std::unique_ptr<win::DeviceContext> WindowDc(Hwnd h) {
    win::PainterDeviceContext* canvas = Canvas(system.GetTopLevel(h));
    if (!canvas) return std::make_unique<win::RecordingDeviceContext>();
    if (system.GetUpdateRect(h, nullptr)) {
      // The children lie over a window being painted: they paint again after it. So do the siblings above
      // it, or above an ancestor of it, that overlap it, among windows that clip their siblings (MDI
      // children: a control of a window behind another repaints under it); other siblings keep the order
      // of the dialog templates, where a later control lies over an earlier one. A child's own frame,
      // caption and scroll bars are drawn with its paint.
      for (Hwnd c : system.Children(h)) InvalidateTree(c);
      const std::uint32_t style = system.GetStyle(h);
      const Rect mine = system.GetWindowRect(h);
      for (Hwnd a = h; system.GetStyle(a) & win::WS_CHILD; a = system.GetParent(a)) {
        if (!(system.GetStyle(a) & win::WS_CLIPSIBLINGS)) continue;
        for (Hwnd sib : system.Children(system.GetParent(a))) {
          if (sib == a) break;  // siblings come top first
          const Rect r = system.GetWindowRect(sib);
          if ((system.GetStyle(sib) & (win::WS_VISIBLE | win::WS_CLIPSIBLINGS)) ==
                  (win::WS_VISIBLE | win::WS_CLIPSIBLINGS) &&
              r.left < mine.right && mine.left < r.right && r.top < mine.bottom && mine.top < r.bottom)
            InvalidateTree(sib);
        }
      }
      if (style & win::WS_CHILD) PaintNonClient(h, *canvas);
    }
    return std::make_unique<WindowDeviceContext>(*canvas, Origin(h), Visible(h));
  }
  // What the system draws: borders, shown scroll bars, the menu bar, a frameless pop-up's frame.
  void PaintNonClient(Hwnd h, win::PainterDeviceContext& canvas) {
    if (!(system.GetStyle(h) & win::WS_VISIBLE)) return;
    const bool top = !(system.GetStyle(h) & win::WS_CHILD);
    const Point o = Origin(h);
    const Rect c = system.GetClientRect(h);
    const Rect style = win::WindowSystem::NonClientInsets(system.GetStyle(h), system.GetExStyle(h));
    if ((!top || !Decorated(system.GetStyle(h))) && style.left > 0) {
      const Rect in = system.GetNonClientInsets(h);
      const Rect outer{-in.left, -in.top, c.right + in.right, c.bottom + in.bottom};
      Rect clip = outer;
      if (!top) {
        const Hwnd parent = system.GetParent(h);
        Rect p = Visible(parent);
        p = system.MapRect(parent, h, p);
        clip = Rect{std::max(clip.left, p.left), std::max(clip.top, p.top), std::min(clip.right, p.right),
                    std::min(clip.bottom, p.bottom)};
      }
      if (!clip.IsEmpty() && win::mdi::HasChildCaption(h)) {
        // The child frame's border and caption, drawn in window coordinates.
        const Point w{o.x - in.left, o.y - in.top};
        WindowDeviceContext dc(
            canvas, w, Rect{clip.left + in.left, clip.top + in.top, clip.right + in.left, clip.bottom + in.top});
        win::mdi::PaintChildFrame(h, dc);
      } else if (!clip.IsEmpty()) {
        WindowDeviceContext dc(canvas, o, clip);
        dc.FrameRect(outer, win::Rgb(122, 122, 122));
      }
    }
    for (int bar : {win::SB_VERT, win::SB_HORZ}) {
      const Rect r = win::scrollbar::WindowBarRect(h, bar);
      if (r.IsEmpty()) continue;
      win::ScrollInfo si;
      system.GetScrollInfo(h, bar, si);
      if (win::scrollbar::DraggedWindowBar(h) == bar) si.pos = si.trackPos;  // the thumb under the mouse
      WindowDeviceContext dc(canvas, o, r);
      win::scrollbar::Paint(dc, r, bar == win::SB_VERT, si, system.IsWindowEnabled(h));
    }
    if (top && system.GetMenu(h) != win::kNoMenu) {
      WindowDeviceContext dc(canvas, Point{o.x, o.y - win::SM_CYMENU}, Rect{0, 0, c.right, win::SM_CYMENU});
      win::menu::PaintMenuBar(h, dc);
    }
  }
  void SyncGeometry(Hwnd h) {
    Surface* s = Find(h);
    if (!s) return;
    const Rect r = SurfaceRect(system, h);
    const QRect want(r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height()));
    if (s->geometry() == want) return;
    ++syncing;
    s->setGeometry(want);
    --syncing;
  }
  void SyncTitle(Hwnd h) {
    if (Surface* s = Find(h)) s->setTitle(ToQString(system.GetWindowText(h)));
  }
  void SyncVisible(Hwnd h) {
    Surface* s = Find(h);
    if (!s) return;
    const bool visible = (system.GetStyle(h) & win::WS_VISIBLE) != 0;
    if (s->isVisible() == visible) return;
    ++syncing;
    s->setVisible(visible);
    --syncing;
  }
};

Presenter::Presenter(win::WindowSystem& system) : impl_(std::make_unique<Impl>(system)) {
  picture::EnsureGuiApplication();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect a = screen->availableGeometry();
    system.SetScreenRect(Rect{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
  }
  // The desktop's own wheel setting (3 where the platform has none).
  if (const QStyleHints* hints = QGuiApplication::styleHints()) system.SetWheelScrollLines(hints->wheelScrollLines());
  win::SetFontMetricsModel(&picture::RealFontMetrics());
  win::clipboard::SetProvider(DesktopClipboard());
  for (Hwnd h : system.TopLevelWindows()) impl_->Create(*this, h);
  system.AddObserver(this);
  system.SetDcFactory([d = impl_.get()](Hwnd h) { return d->WindowDc(h); });
}

Presenter::~Presenter() {
  win::WindowSystem& s = impl_->system;
  s.RemoveObserver(this);
  s.SetDcFactory(nullptr);
  if (impl_->tick) {
    s.SetInputDriver(nullptr);
    s.SetWakeUp(nullptr);
  }
  impl_->notifiers.clear();
  win::clipboard::SetProvider({});
  win::SetFontMetricsModel(nullptr);
}

void Presenter::DriveLoops(int limitMs) {
  Impl& d = *impl_;
  d.tick = std::make_unique<QTimer>();
  d.tick->setInterval(100);
  QObject::connect(d.tick.get(), &QTimer::timeout, [this, &s = d.system] {
    EnterSurfaceEvent();
    s.Tick();
    LeaveSurfaceEvent();
  });
  d.tick->start();
  d.clock.start();
  d.limitMs = limitMs;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  d.system.SetWakeUp([dispatcher] {
    if (dispatcher) dispatcher->wakeUp();
  });
  // The tick wakes a waiting loop at least every 100 ms, so the limit is seen in time.
  d.system.SetInputDriver([&d] {
    if (d.inEvents == 0) d.gone.clear();
    if (d.limitMs > 0 && d.clock.elapsed() >= d.limitMs) return false;
    d.SyncNotifiers();
    const bool wasWaiting = std::exchange(d.waiting, !d.system.IsIdleWorkPending());
    QCoreApplication::processEvents(d.system.IsIdleWorkPending() ? QEventLoop::AllEvents
                                                                 : QEventLoop::WaitForMoreEvents);
    d.waiting = wasWaiting;
    return true;
  });
}

std::uintptr_t Presenter::NativeId(Hwnd h) const {
  Surface* s = impl_->Find(h);
  return s ? static_cast<std::uintptr_t>(s->winId()) : 0;
}

Presenter::InputCounts Presenter::InputTaken() const { return impl_->input; }

bool Presenter::Idle() const {
  // A socket's or a timer's handler served from the wait may have queued messages for the loop.
  return impl_->waiting && impl_->system.PendingMessages().empty() &&
         std::none_of(impl_->surfaces.begin(), impl_->surfaces.end(),
                      [](const auto& entry) { return entry.second->PaintPending(); });
}

void Presenter::SurfaceKey(Hwnd h, bool down, int qtKey, int qtModifiers, char16_t typed) {
  win::WindowSystem& s = impl_->system;
  if (down && !IsModifierKey(qtKey)) ++impl_->input.keys;
  if (!s.IsWindow(h)) return;
  const unsigned vk = VirtualKeyOf(qtKey);
  s.SetModifiers(ModifiersOf(qtModifiers));
  if (!down) {
    if (vk != 0) s.KeyUp(vk);
    return;
  }
  // The desktop gives Delete a character; the layer's keyboard does not.
  if (vk == win::VK_DELETE || typed == 0x7F) typed = 0;
  if (vk != 0)
    s.KeyDown(vk, typed);
  else if (typed != 0)
    s.CharInput(typed);
}

void Presenter::SurfaceMouse(Hwnd h, unsigned msg, Point local, unsigned buttons, int qtModifiers, int delta) {
  win::WindowSystem& s = impl_->system;
  if (msg == win::WM_LBUTTONDOWN || msg == win::WM_LBUTTONDBLCLK || msg == win::WM_RBUTTONDOWN) ++impl_->input.presses;
  if (!s.IsWindow(h)) return;
  const Rect r = SurfaceRect(s, h);
  s.SetModifiers(ModifiersOf(qtModifiers));
  s.MouseInput(msg, Point{r.left + local.x, r.top + local.y}, buttons, delta);
}

bool Presenter::SurfaceDragOver(Hwnd h, Point local) const {
  const win::WindowSystem& s = impl_->system;
  if (!s.IsWindow(h)) return false;
  const Rect r = SurfaceRect(s, h);
  return win::DropTargetAt(Point{r.left + local.x, r.top + local.y}) != win::kNoWindow;
}

bool Presenter::SurfaceDrop(Hwnd h, Point local, std::vector<std::u16string> paths) {
  win::WindowSystem& s = impl_->system;
  if (!s.IsWindow(h)) return false;
  const Rect r = SurfaceRect(s, h);
  return win::DropFilesAt(Point{r.left + local.x, r.top + local.y}, std::move(paths));
}

void Presenter::SurfacePointerLeft(Hwnd h) {
  if (impl_->system.IsWindow(h)) win::mousetrack::PointerLeft(impl_->system);
}

// An event is being handled: the loop it came from waits no longer until it is done.
void Presenter::EnterSurfaceEvent() {
  ++impl_->inEvents;
  impl_->waitingBefore.push_back(std::exchange(impl_->waiting, false));
}

void Presenter::LeaveSurfaceEvent() {
  --impl_->inEvents;
  impl_->waiting = impl_->waitingBefore.back();
  impl_->waitingBefore.pop_back();
}

void Presenter::SurfaceActivated(Hwnd h) {
  // The platform's answer to an activation the layer asked for before its latest is stale: followed, it
  // would take the activation back, and the platform would answer that request in turn (two windows shown
  // one after the other would pass the activation between them for ever, and with that stream of window
  // events Qt would run no timer, the layer's tick included). An activation the layer did not ask for (the
  // user's, the platform's own) is followed.
  std::vector<Hwnd>& asked = impl_->activations;
  if (const auto it = std::find(asked.begin(), asked.end(), h); it != asked.end()) {
    const bool latest = it + 1 == asked.end();
    asked.erase(asked.begin(), it + 1);
    if (!latest) return;
  }
  win::WindowSystem& s = impl_->system;
  if (!s.IsWindow(h) || s.GetActiveWindow() == h || !s.IsWindowEnabled(h)) return;
  if (s.GetExStyle(h) & win::WS_EX_NOACTIVATE) return;
  s.SetActiveWindow(h);
}

Rect Presenter::SurfaceRect(const win::WindowSystem& system, Hwnd h) {
  Rect r = system.GetWindowRect(h);
  const std::uint32_t style = system.GetStyle(h);
  if (!Decorated(style)) return r;
  const Rect in = win::WindowSystem::NonClientInsets(style, system.GetExStyle(h));
  return Rect{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
}

void Presenter::OnWindowChange(const win::WindowChange& c) {
  using Kind = win::WindowChangeKind;
  Impl& d = *impl_;
  switch (c.kind) {
    case Kind::Create: d.Create(*this, c.hwnd); break;
    case Kind::Destroy:
      if (auto it = d.surfaces.find(c.hwnd); it != d.surfaces.end()) {
        it->second->hide();
        d.gone.push_back(std::move(it->second));
        d.surfaces.erase(it);
        if (d.inEvents == 0) d.gone.clear();
      }
      d.canvases.erase(c.hwnd);
      d.icons.erase(c.hwnd);
      std::erase(d.activations, c.hwnd);
      break;
    case Kind::Show: d.SyncVisible(c.hwnd); break;
    case Kind::Move:
    case Kind::Size: d.SyncGeometry(c.hwnd); break;
    case Kind::Style:
      d.SyncGeometry(c.hwnd);
      d.SyncIcon(c.hwnd);
      break;
    case Kind::Text: d.SyncTitle(c.hwnd); break;
    case Kind::Invalidate:
    case Kind::ZOrder:  // the system's parts of child frames show the active one
      if (Surface* s = d.Find(d.system.GetTopLevel(c.hwnd))) s->RequestPaint();
      break;
    case Kind::Activate:
      if (Surface* s = d.Find(c.hwnd); s && s->isVisible() && !s->Frameless()) {
        d.activations.push_back(c.hwnd);
        s->requestActivate();
      }
      break;
    case Kind::Capture:
      // The capture keeps the mouse on its surface even outside it.
      if (Surface* s = d.Find(d.system.GetTopLevel(c.other)); s && c.other != win::kNoWindow && s->isVisible())
        s->setMouseGrabEnabled(false);
      if (Surface* s = d.Find(d.system.GetTopLevel(c.hwnd)); s && c.hwnd != win::kNoWindow && s->isVisible())
        s->setMouseGrabEnabled(true);
      break;
    case Kind::Cursor: {
      const QCursor cursor(static_cast<Qt::CursorShape>(CursorShapeOf(c.value)));
      for (auto& [h, s] : d.surfaces) s->setCursor(cursor);
      break;
    }
    default: break;
  }
}

std::optional<Presenter::SurfaceState> Presenter::StateOf(Hwnd h) const {
  const Surface* s = impl_->Find(h);
  if (!s) return std::nullopt;
  const QRect g = s->geometry();
  const QString t = s->title();
  return SurfaceState{Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                      std::u16string(reinterpret_cast<const char16_t*>(t.utf16()), static_cast<std::size_t>(t.size())),
                      s->isVisible(),
                      s->Frameless(),
                      s->isExposed(),
                      !s->icon().isNull()};
}

std::size_t Presenter::SurfaceCount() const { return impl_->surfaces.size(); }

void Presenter::PlaceSurface(Hwnd h, const Rect& rect) {
  if (Surface* s = impl_->Find(h)) {
    s->setGeometry(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
    SurfaceGeometryChanged(h);
  }
}

void Presenter::ProcessEvents() { QCoreApplication::processEvents(); }

void Presenter::PaintNow() {
  Impl& d = *impl_;
  for (auto& [h, s] : d.surfaces) d.Canvas(h);
  // Windows over a painted one wait again: a few passes until every window is painted.
  for (int pass = 0; pass < 4 && d.AnyInvalid(); ++pass) d.system.PaintAll();
  // The top-level windows' own parts; children draw theirs as they paint.
  for (auto& [h, canvas] : d.canvases) d.PaintNonClient(h, *canvas);
}

bool Presenter::SaveScreenshot(Hwnd h, const std::string& path) {
  auto it = impl_->canvases.find(h);
  return it != impl_->canvases.end() && it->second->SavePng(path);
}

std::uint32_t Presenter::CanvasPixel(Hwnd h, win::Point p) const {
  auto it = impl_->canvases.find(h);
  if (it == impl_->canvases.end()) return 0;
  const double ratio = it->second->PixelRatio();
  return it->second->BitsPixel(static_cast<int>(p.x * ratio), static_cast<int>(p.y * ratio));
}

picture::Image Presenter::CanvasImage(Hwnd h) const {
  auto it = impl_->canvases.find(h);
  return it == impl_->canvases.end() ? picture::Image() : it->second->Bits();
}

double Presenter::CanvasPixelRatio(Hwnd h) const {
  auto it = impl_->canvases.find(h);
  return it == impl_->canvases.end() ? 1.0 : it->second->PixelRatio();
}

void Presenter::PaintSurface(Hwnd h, void* qpainter) {
  PaintNow();
  auto it = impl_->canvases.find(h);
  if (it == impl_->canvases.end()) return;
  it->second->DrawOnto(*static_cast<QPainter*>(qpainter));
}

void Presenter::SurfaceGeometryChanged(Hwnd h) {
  Impl& d = *impl_;
  Surface* s = d.Find(h);
  if (!s || d.syncing > 0) return;
  const QRect g = s->geometry();
  const Rect want{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  const Rect now = SurfaceRect(d.system, h);
  if (want == now) return;
  // The surface lies inside the window by the non-client insets the desktop draws.
  const Rect window = d.system.GetWindowRect(h);
  const Rect r{window.left + want.left - now.left, window.top + want.top - now.top,
               window.right + want.right - now.right, window.bottom + want.bottom - now.bottom};
  d.system.SetWindowPos(h, win::kNoWindow, r.left, r.top, r.Width(), r.Height(),
                        win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

void Presenter::SurfaceCloseRequested(Hwnd h) {
  if (impl_->system.IsWindow(h)) impl_->system.PostMessage(h, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
}

}  // namespace platform::desktop
