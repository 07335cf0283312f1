// The application's main window, an MDI frame. Only its identity is here so far: callers test that
// the application's main window is the main frame before asking it anything.
#pragma once

#include <cstdint>

class CCoordSubset;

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

  // The data subset of the active document window, or none; with a non-zero type id none unless the
  // subset's own type number equals it. The frame of the application shell answers it.
  virtual CCoordSubset* GetActiveDocument(uint16_t typeId, int flag) {
    (void)typeId;
    (void)flag;
    return nullptr;
  }

 private:
  static CMainFrameBase*& Slot() {
    static CMainFrameBase* frame = nullptr;
    return frame;
  }
};
