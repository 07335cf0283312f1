// A real window that shows one top-level window of the window layer (Presenter.h) and hands its input
// on to the presenter; private to the presentation backend.
#pragma once

#include <QRasterWindow>

#include "platform/win/WindowTypes.h"

class QDropEvent;
class QMouseEvent;

namespace platform::desktop {

class Presenter;

class Surface : public QRasterWindow {
 public:
  Surface(Presenter& presenter, win::Hwnd hwnd, bool frameless);
  win::Hwnd Window() const { return hwnd_; }
  bool Frameless() const { return frameless_; }
  // update(), remembering that a shown surface waits for its paint until paintEvent.
  void RequestPaint();
  bool PaintPending() const { return paintPending_ && isExposed(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Mouse(QMouseEvent* event, unsigned leftMsg, unsigned rightMsg);
  bool Drag(QDropEvent* event);

  Presenter& presenter_;
  win::Hwnd hwnd_;
  bool frameless_;
  // The last left press, to tell a double click as the layer's mouse does: the second press comes as
  // WM_LBUTTONDBLCLK in place of a press.
  quint64 lastPressTime_ = 0;
  QPointF lastPressAt_;
  bool lastWasDouble_ = false;
  bool paintPending_ = false;
};

}  // namespace platform::desktop
