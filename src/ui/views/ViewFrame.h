// The frame of the framework: an MDI child window holding several views side by side. The frame
// keeps its views in order, knows the current one, moves the keyboard focus from view to view
// (Tab leaving the last field of one view enters the next), offers Alt-key mnemonics to its views,
// shows a status text, limits its tracking size and asks before it closes.
#pragma once

#include <vector>

#include "foundation/text/Str.h"
#include "platform/win/WindowSystem.h"

class CHVViewFrame;

// What every view of a frame offers the frame.
class CHVFrameInterface {
 public:
  explicit CHVFrameInterface(CHVViewFrame* frame) : m_frame(frame) {}
  CHVFrameInterface(const CHVFrameInterface&) = delete;
  CHVFrameInterface& operator=(const CHVFrameInterface&) = delete;
  // Tells the frame to forget this view.
  virtual ~CHVFrameInterface();

  virtual int ReservedSlot() { return 0; }
  virtual void Activate() {}
  virtual void FocusFirst() {}
  virtual void FocusLast() {}
  virtual void MakeTabSentinels() {}
  virtual platform::win::Hwnd GetViewWindow() const = 0;
  virtual bool CanActivate() const = 0;
  virtual int GetMinimumWidth() const { return 0; }
  virtual int GetPreferredHeight() const { return 0; }
  virtual bool HandleMnemonic(char16_t character) = 0;

  // The names other frames lay their views out by.
  int GetDefaultWidth() const { return GetMinimumWidth(); }
  int GetDefaultHeight() const { return GetPreferredHeight(); }

  CHVViewFrame* GetFrame() const { return m_frame; }
  void SetMinTrackRect(const platform::win::Rect& r) { m_minTrackRect = r; }
  void SetMaxTrackRect(const platform::win::Rect& r) { m_maxTrackRect = r; }
  const platform::win::Rect& GetMinTrackRect() const { return m_minTrackRect; }
  const platform::win::Rect& GetMaxTrackRect() const { return m_maxTrackRect; }
  // The view's size limits: a non-zero width or height of a rectangle sets that tracking size.
  void ApplyTrackRects(platform::win::MinMaxInfo& info) const;

 private:
  friend class CHVViewFrame;
  platform::win::Rect m_minTrackRect;
  platform::win::Rect m_maxTrackRect;
  CHVViewFrame* m_frame;
};

// Frames are made on the heap and delete themselves once their window is gone (also when CreateFrame
// fails); SetAutoDelete(false) leaves the object to its owner.
class CHVViewFrame : public platform::win::WindowHandler {
 public:
  // The style of the frame window: WS_CHILD, WS_CLIPSIBLINGS, WS_CLIPCHILDREN, WS_OVERLAPPEDWINDOW.
  static constexpr uint32_t kFrameStyle = 0x46CF0000;
  // The frame rectangle used for an empty one.
  static constexpr platform::win::Rect kDefaultRect{0, 0, 640, 480};

  CHVViewFrame();
  ~CHVViewFrame() override;

  platform::win::Hwnd GetSafeHwnd() const;
  void SetAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

  // Views. A removed view leaves an empty slot, so indexes stay stable.
  void PutView(CHVFrameInterface* view, int index);
  void SetModelessOwner(CHVFrameInterface* owner, int position) { PutView(owner, position); }
  const std::vector<CHVFrameInterface*>& GetViews() const { return m_views; }
  CHVFrameInterface* GetCurrentView() const { return m_currentView; }
  CHVFrameInterface* FirstActivatableView() const;
  CHVFrameInterface* LastActivatableView() const;

  // Tracking limits of the frame; the first maximum rectangle removes the maximize box.
  void SetMinTrackRect(const platform::win::Rect& r) { m_minTrackRect = r; }
  void SetMaxTrackRect(const platform::win::Rect& r);
  // The rectangle the frame is shown in, kept for its owner.
  void SetPlacementRect(const platform::win::Rect& r) { m_placementRect = r; }
  const platform::win::Rect& GetPlacementRect() const { return m_placementRect; }

  // Creates the window under the main window and builds the views (BuildContents). False when the
  // window could not be made or BuildContents failed; the frame is then gone (unless auto-delete is off).
  bool CreateFrame(const platform::win::Rect& rect);
  bool CreateDefault() { return CreateFrame(platform::win::Rect{}); }
  bool IsCreated() const { return m_created; }

  platform::win::Hwnd GetStatusBar() const { return m_statusBar; }
  platform::win::ColorRef GetBackgroundColor() const { return m_background; }

  virtual void RemoveView(CHVFrameInterface* view);
  virtual void BringUp();
  virtual void SetStatusText(const CStr& text);
  virtual void OnFrameHook() {}
  virtual bool NextView();
  virtual bool PreviousView();
  virtual void SetCurrentView(CHVFrameInterface* view);
  virtual bool BuildContents() = 0;
  virtual void OnClosing() {}
  virtual bool CanClose() { return true; }
  virtual void OnDestroying() {}
  virtual void OnSized(int /*type*/, int /*cx*/, int /*cy*/) {}
  virtual platform::win::LResult OnMouseWheel(const platform::win::MessageCall& call) { return call.Default(); }
  virtual void OnMoved(int /*x*/, int /*y*/) {}
  virtual void OnMDIActivated(bool /*activate*/, platform::win::Hwnd /*activated*/,
                              platform::win::Hwnd /*deactivated*/) {}
  virtual void GetMinMaxInfo(platform::win::MinMaxInfo& info);
  virtual bool EraseBackground(platform::win::DeviceContext& dc);

 protected:
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;
  void OnWindowGone(platform::win::Hwnd) override;
  // Subclasses that want a status bar make it and hand it over.
  void SetStatusBar(platform::win::Hwnd bar, int width, int height) {
    m_statusBar = bar;
    m_statusWidth = width;
    m_statusHeight = height;
  }
  int GetStatusBarHeight() const { return m_statusHeight; }
  int GetStatusBarWidth() const { return m_statusWidth; }

 private:
  void OfferMnemonic(char16_t character);

  std::vector<CHVFrameInterface*> m_views;
  platform::win::Hwnd m_statusBar = platform::win::kNoWindow;
  int m_statusWidth = 0;
  int m_statusHeight = 0;
  CHVFrameInterface* m_currentView = nullptr;
  platform::win::ColorRef m_background;
  platform::win::Rect m_minTrackRect;
  platform::win::Rect m_maxTrackRect;
  platform::win::Rect m_placementRect;
  bool m_created = false;
  bool m_autoDelete = true;
  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
};
