/*
 * Turns the Qt events of one native window into calls on the presenter, naming the layer window by
 * its handle and translating buttons, positions and mouse events into the layer's flags and
 * messages. Events other than closing and drags pass through event(), which brackets Qt's dispatch
 * to the handlers with EnterSurfaceEvent and LeaveSurfaceEvent, so a handler may cause its own
 * window to go. Double clicks are paired here from left presses, using times and places kept in
 * the surface and one record, shared by the surfaces, of the window pressed last.
 */
#include "platform/desktop/Surface.h"

#include <cmath>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QUrl>
#include <QWheelEvent>

#include "platform/desktop/Presenter.h"

namespace platform::desktop {

namespace {

unsigned ButtonsOf(Qt::MouseButtons b) {
  unsigned out = 0;
  if (b & Qt::LeftButton) out |= win::MK_LBUTTON;
  if (b & Qt::RightButton) out |= win::MK_RBUTTON;
  if (b & Qt::MiddleButton) out |= win::MK_MBUTTON;
  return out;
}

// The casts cut toward zero: 10.7 becomes 10, and -0.5 becomes 0.
win::Point PointOf(const QPointF& p) { return win::Point{static_cast<int>(p.x()), static_cast<int>(p.y())}; }

// The window of the last press on any surface: a press elsewhere in between makes the next one single.
win::Hwnd g_lastPressed = win::kNoWindow;

}  // namespace

Surface::Surface(Presenter& presenter, win::Hwnd hwnd, bool frameless)
    : presenter_(presenter), hwnd_(hwnd), frameless_(frameless) {
  // The focus stays with the window that opened the pop-up, so keys go on arriving there.
  if (frameless) setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
}

void Surface::RequestPaint() {
  paintPending_ = true;
  update();
}

void Surface::paintEvent(QPaintEvent* /*event*/) {
  // Cleared before painting, so a RequestPaint made while the presenter paints stays pending for
  // the next paint.
  paintPending_ = false;
  QPainter painter(this);
  presenter_.PaintSurface(hwnd_, &painter);
}

void Surface::moveEvent(QMoveEvent* event) {
  QRasterWindow::moveEvent(event);
  presenter_.SurfaceGeometryChanged(hwnd_);
}

void Surface::resizeEvent(QResizeEvent* event) {
  QRasterWindow::resizeEvent(event);
  presenter_.SurfaceGeometryChanged(hwnd_);
}

void Surface::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Only text of exactly one UTF-16 unit is handed on as typed; keys without text and characters
  // that need a surrogate pair give 0.
  presenter_.SurfaceKey(hwnd_, true, event->key(), static_cast<int>(event->modifiers()),
                        text.size() == 1 ? static_cast<char16_t>(text.at(0).unicode()) : u'\0');
}

void Surface::keyReleaseEvent(QKeyEvent* event) {
  presenter_.SurfaceKey(hwnd_, false, event->key(), static_cast<int>(event->modifiers()), u'\0');
}

void Surface::Mouse(QMouseEvent* event, unsigned leftMsg, unsigned rightMsg) {
  // Other buttons give 0 and are not reported as presses or releases.
  const unsigned msg = event->button() == Qt::LeftButton ? leftMsg : event->button() == Qt::RightButton ? rightMsg : 0u;
  if (msg != 0)
    presenter_.SurfaceMouse(hwnd_, msg, PointOf(event->position()), ButtonsOf(event->buttons()),
                            static_cast<int>(event->modifiers()));
}

void Surface::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF d = event->position() - lastPressAt_;
    const bool near =
        std::abs(d.x()) <= hints->mouseDoubleClickDistance() && std::abs(d.y()) <= hints->mouseDoubleClickDistance();
    // A press that completed a double click cannot begin another. With an interval of 400 ms,
    // presses at one place at 1000, 1200, 1400 and 1600 come out as single, double, single,
    // double. A time of 0 means that no left press has come yet.
    const bool second = !lastWasDouble_ && lastPressTime_ != 0 && near && g_lastPressed == hwnd_ &&
                        event->timestamp() - lastPressTime_ < static_cast<quint64>(hints->mouseDoubleClickInterval());
    lastPressTime_ = event->timestamp();
    lastPressAt_ = event->position();
    lastWasDouble_ = second;
    g_lastPressed = hwnd_;
    Mouse(event, second ? win::WM_LBUTTONDBLCLK : win::WM_LBUTTONDOWN, win::WM_RBUTTONDOWN);
    return;
  }
  g_lastPressed = hwnd_;
  Mouse(event, win::WM_LBUTTONDOWN, win::WM_RBUTTONDOWN);
}

void Surface::mouseReleaseEvent(QMouseEvent* event) { Mouse(event, win::WM_LBUTTONUP, win::WM_RBUTTONUP); }

// Qt sends the second press as a press too; mousePressEvent has told it already.
void Surface::mouseDoubleClickEvent(QMouseEvent* /*event*/) {}

void Surface::mouseMoveEvent(QMouseEvent* event) {
  presenter_.SurfaceMouse(hwnd_, win::WM_MOUSEMOVE, PointOf(event->position()), ButtonsOf(event->buttons()),
                          static_cast<int>(event->modifiers()));
}

void Surface::wheelEvent(QWheelEvent* event) {
  // Only the vertical turn is handed on; Qt counts it in eighths of a degree, so a usual notch is
  // 120.
  presenter_.SurfaceMouse(hwnd_, win::WM_MOUSEWHEEL, PointOf(event->position()), ButtonsOf(event->buttons()),
                          static_cast<int>(event->modifiers()), event->angleDelta().y());
}

void Surface::focusInEvent(QFocusEvent* event) {
  QRasterWindow::focusInEvent(event);
  presenter_.SurfaceActivated(hwnd_);
}

bool Surface::Drag(QDropEvent* event) {
  std::vector<std::u16string> paths;
  if (const QMimeData* data = event->mimeData(); data != nullptr && data->hasUrls())
    for (const QUrl& url : data->urls())
      if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdU16String());
  const win::Point at = PointOf(event->position());
  // Entering, any files will do: the window under the pointer may take them further on.
  bool taken = !paths.empty() && (event->type() == QEvent::DragEnter || presenter_.SurfaceDragOver(hwnd_, at));
  // event() sends drags here before its own bracket, so the drop makes one around the call that
  // may run window code. A refusal by the window then turns the answer into ignore below.
  if (taken && event->type() == QEvent::Drop) {
    presenter_.EnterSurfaceEvent();
    taken = presenter_.SurfaceDrop(hwnd_, at, std::move(paths));
    presenter_.LeaveSurfaceEvent();
  }
  if (taken) {
    // Copy is reported even if the source proposed a move, so the source does not remove its files
    // afterwards.
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
  return true;
}

bool Surface::event(QEvent* event) {
  if (event->type() == QEvent::Close) {
    // The layer decides: a frame may refuse to close.
    event->ignore();
    presenter_.SurfaceCloseRequested(hwnd_);
    return true;
  }
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)
    return Drag(static_cast<QDropEvent*>(event));
  presenter_.EnterSurfaceEvent();
  if (event->type() == QEvent::Leave) presenter_.SurfacePointerLeft(hwnd_);
  // The base class calls the handlers above from here.
  const bool handled = QRasterWindow::event(event);
  presenter_.LeaveSurfaceEvent();
  return handled;
}

}  // namespace platform::desktop
