#include "platform/desktop/Surface.h"

#include <QEvent>
#include <QPainter>

#include "platform/desktop/Presenter.h"

namespace platform::desktop {

Surface::Surface(Presenter& presenter, win::Hwnd hwnd, bool frameless)
    : presenter_(presenter), hwnd_(hwnd), frameless_(frameless) {
  if (frameless) setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
}

void Surface::paintEvent(QPaintEvent* /*event*/) {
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

bool Surface::event(QEvent* event) {
  if (event->type() == QEvent::Close) {
    // The layer decides: a frame may refuse to close.
    event->ignore();
    presenter_.SurfaceCloseRequested(hwnd_);
    return true;
  }
  return QRasterWindow::event(event);
}

}  // namespace platform::desktop
