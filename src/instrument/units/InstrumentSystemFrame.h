// The frames of a unit's operations: CInstrumentSystemFrame, the MDI child frame of one controller, lays
// out a header view at the top, a drawn view and the button view at the bottom with its status bar above
// them, and the content pane in what is left; CInstrumentSimpleFrame stacks a main view, a strip and a
// lower view made by the controller's factories.
#pragma once

#include <cstdint>

#include "instrument/units/InstrumentController.h"
#include "ui/views/ViewFrame.h"

class CInstrumentSystemFrame : public CHVViewFrame {
 public:
  // Positions of the frame's modeless owners.
  enum EOwner { kOwnerHeader = 0, kOwnerPane = 1, kOwnerButtons = 2, kOwnerSpare = 3 };

  // With createNow the window is made at once in the default rectangle.
  CInstrumentSystemFrame(CInstrumentControllerBase* controller, bool createNow);
  ~CInstrumentSystemFrame() override;

  void SetHeaderView(CHVFrameInterface* view) { m_headerView = view; }
  void SetPaneView(CHVFrameInterface* view) { m_paneView = view; }
  void SetDrawView(CHVFrameInterface* view) { m_drawView = view; }
  void SetButtonView(CHVFrameInterface* view) { m_buttonView = view; }
  CHVFrameInterface* GetHeaderView() const { return m_headerView; }
  CHVFrameInterface* GetPaneView() const { return m_paneView; }
  CHVFrameInterface* GetButtonView() const { return m_buttonView; }
  CHVFrameInterface* GetDrawView() const { return m_drawView; }
  CInstrumentControllerBase* GetController() const { return m_controller; }
  const platform::win::Rect& GetLayoutRect() const { return m_layout; }
  bool IsMinimized() const { return m_minimized; }

  virtual void LayoutViews(int sizeType, int width, int height);
  virtual int GetDefaultHeight() const { return 0; }
  virtual int GetDefaultWidth() const { return 0; }
  virtual void SetLowerHeight(int /*height*/) {}
  // The hook through which a wizard frame hands an editor's error state to its wizard.
  virtual void ForwardEditorErrorState(bool /*error*/, void* /*editor*/) {}
  bool IsFrameVisible() const;

  bool BuildContents() override;
  bool CanClose() override;
  void OnClosing() override;
  void OnDestroying() override;
  void OnSized(int type, int cx, int cy) override { LayoutViews(type, cx, cy); }
  void OnMDIActivated(bool activate, platform::win::Hwnd activated, platform::win::Hwnd deactivated) override;

 protected:
  // The contents of a concrete frame, built once its window exists.
  virtual bool BuildFrameContents() { return true; }
  // Moves a view's window to the rectangle (nothing without one).
  static void PlaceView(CHVFrameInterface* view, const platform::win::Rect& rect);

 private:
  CInstrumentControllerBase* m_controller;
  CHVFrameInterface* m_headerView = nullptr;
  CHVFrameInterface* m_paneView = nullptr;
  CHVFrameInterface* m_drawView = nullptr;
  CHVFrameInterface* m_buttonView = nullptr;
  platform::win::Rect m_layout;
  bool m_minimized = false;
  bool m_userClosed = false;
};

class CInstrumentSimpleFrame : public CInstrumentSystemFrame {
 public:
  CInstrumentSimpleFrame(CInstrumentSimpleController* controller, CInstrumentSystemBase* system,
                         const CInstrumentSimpleController::SViews& views);
  ~CInstrumentSimpleFrame() override;

  void LayoutViews(int sizeType, int width, int height) override;
  int GetDefaultHeight() const override { return static_cast<int>(m_defaultHeight); }
  // The width given at construction, or more where one of the frame's views needs more.
  int GetDefaultWidth() const override;
  void SetLowerHeight(int height) override;
  void OnDestroying() override;

  CHVFrameInterface* GetMainView() const { return m_main; }
  CHVFrameInterface* GetLowerView() const { return m_lower; }
  CHVFrameInterface* GetStripView() const { return m_strip; }
  void RemoveView(CHVFrameInterface* view) override;

 protected:
  bool BuildFrameContents() override;

 private:
  CInstrumentSystemBase* m_system;
  const CInstrumentSimpleController::SViews& m_views;
  CHVFrameInterface* m_main = nullptr;
  CHVFrameInterface* m_lower = nullptr;
  CHVFrameInterface* m_strip = nullptr;
  uint32_t m_defaultHeight;
  uint32_t m_defaultWidth;
  uint32_t m_lowerHeight;
  uint32_t m_stripHeight;
};
