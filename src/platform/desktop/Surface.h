// A real window that shows one top-level window of the window layer (Presenter.h); private to the
// presentation backend.
#pragma once

#include <QRasterWindow>

#include "platform/win/WindowTypes.h"

namespace platform::desktop {

class Presenter;

class Surface : public QRasterWindow {
 public:
  Surface(Presenter& presenter, win::Hwnd hwnd, bool frameless);
  win::Hwnd Window() const { return hwnd_; }
  bool Frameless() const { return frameless_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  Presenter& presenter_;
  win::Hwnd hwnd_;
  bool frameless_;
};

}  // namespace platform::desktop
