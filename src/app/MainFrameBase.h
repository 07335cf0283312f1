// The application's main window, an MDI frame. Only its identity is here so far: callers test that
// the application's main window is the main frame before asking it anything.
#pragma once

class CMainFrameBase {
 public:
  CMainFrameBase() = default;
  CMainFrameBase(const CMainFrameBase&) = delete;
  CMainFrameBase& operator=(const CMainFrameBase&) = delete;
  virtual ~CMainFrameBase() {
    if (Slot() == this) Slot() = nullptr;
  }

  // The application's main window when it is the main frame; none otherwise.
  static CMainFrameBase* GetMainFrame() { return Slot(); }
  // The application makes the frame its main window (none: the main window is something else).
  static void SetMainWindow(CMainFrameBase* frame) { Slot() = frame; }

 private:
  static CMainFrameBase*& Slot() {
    static CMainFrameBase* frame = nullptr;
    return frame;
  }
};
