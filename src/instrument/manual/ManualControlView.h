// CManualControlViewBase: the view in which an instrument is drawn as a schematic of controls and
// operated by mouse and keyboard: double-buffered drawing, the pending-redraw queue, the focused control
// and its dotted frame, context menus and command routing, the active and commands-allowed states.
// The control list, layout and focus order come from a derived class (ManualControlViewGraph.h).
// CManualControlObserver: an operation controller following the focused control.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "instrument/manual/MCControl.h"
#include "ui/views/DrawView.h"

class CManualControlViewBase;

class CManualControlObserver {
 public:
  CManualControlObserver() = default;
  CManualControlObserver(const CManualControlObserver&) = delete;
  CManualControlObserver& operator=(const CManualControlObserver&) = delete;
  virtual ~CManualControlObserver();

  void Attach(CManualControlViewBase* view);
  virtual void Detach(CManualControlViewBase* view);
  virtual void OnFocusChanged(int /*index*/) {}
  CManualControlViewBase* GetObservedView() const { return m_view; }

 private:
  CManualControlViewBase* m_view = nullptr;
};

class CManualControlViewBase : public CHVDrawView {
 public:
  static constexpr platform::win::ColorRef kBackground = 0xFFFFFF;

  CManualControlViewBase(CHVViewFrame* frame, const platform::win::Rect& rect);
  ~CManualControlViewBase() override;

  // The schematic takes part in the frame's focus cycling while it is active.
  bool CanActivate() const override { return IsActive(); }
  void FocusFirst() override { FocusFirstControl(); }
  void FocusLast() override { FocusLastControl(); }
  // A paint shows the off-screen copy while it is current (it holds every change drawn), else DrawAll.
  void DrawContent(platform::win::DeviceContext& dc) override;
  // DrawAll paints every pixel.
  bool EraseBackground(platform::win::DeviceContext&) override { return true; }

  virtual void SetActive(bool on);
  virtual void SetCommandsAllowed(bool on) { m_commandsAllowed = on ? 1 : 0; }
  virtual bool IsActive() const { return m_active != 0; }
  virtual void TakeFocus();
  virtual int FocusUp(int index) = 0;
  virtual int FocusDown(int index) = 0;
  virtual int FocusLeft(int index) = 0;
  virtual int FocusRight(int index) = 0;
  virtual int FocusNext(int index) = 0;
  virtual int FocusPrevious(int index) = 0;
  virtual CMCControl* GetControl(int index) const = 0;
  virtual int GetControlCount() const = 0;
  virtual const std::vector<CMCControl*>& GetFocusOrder() const = 0;
  virtual void SetFocusControl(int oldIndex, int newIndex);
  virtual void OnMouseMove(platform::win::Point p);
  virtual void OnRButtonUp(platform::win::Point p);
  virtual void OnLButtonDown(platform::win::Point p);
  virtual void OnLButtonDblClk(platform::win::Point p);
  virtual void OnKeyUp(unsigned /*key*/) {}
  virtual void OnKeyDown(unsigned key);
  // A command of a control's menu; answers that it was handled.
  virtual bool OnCommand(unsigned id, unsigned code);

  void FocusControl(int index);
  void ResetFocus();
  void QueueRedraw(CMCControl* control);
  void FlushRedraws();
  void ShowFocus(bool on);
  void FocusFirstControl();
  void FocusLastControl();
  int FindControlAt(platform::win::Point p) const;
  void ShowContextMenu(platform::win::Point p);
  void DrawAll(platform::win::DeviceContext& dc);
  // DrawAll outside a paint: into the off-screen copy, shown by the paint that follows.
  void RedrawAll();
  void DrawFocusFrame(int index, bool on, platform::win::DeviceContext* dc = nullptr);

  bool AreCommandsAllowed() const { return m_commandsAllowed != 0; }
  bool IsFocusShown() const { return m_focusShown != 0; }
  int GetFocusIndex() const { return m_focus; }
  const std::vector<CMCControl*>& GetPendingRedraws() const { return m_pending; }
  const std::set<CManualControlObserver*>& GetObservers() const { return m_observers; }

 protected:
  // Tab and the other keys go to the schematic itself (OnKeyDown), not to dialog navigation.
  bool PreTranslateMessage(platform::win::Message& m) override;
  platform::win::LResult OnViewMessage(const platform::win::MessageCall& call) override;

 private:
  friend class CManualControlObserver;
  bool IsUsable(int index) const;
  bool FocusIsDrawn() const { return m_focus >= 0 && IsActive() && IsFocusShown(); }
  void ActivateFocused();
  void DrawControl(CMCControl& control, platform::win::DeviceContext& dc) const;
  // The off-screen copy of the client area, which always holds what the window shows: made anew (white) when
  // cleared, else kept; a new one of another size is drawn whole. ShowBuffer transfers it to the window.
  platform::win::DeviceContext& Buffer(bool clear);
  void ShowBuffer(platform::win::DeviceContext* window, const platform::win::Rect* area);
  bool BufferIsCurrent() const;
  void DrawAllToBuffer();
  void FocusFirstOrLast(bool last);

  platform::win::ColorRef m_backgroundColor = kBackground;
  uint16_t m_active = 0;
  uint8_t m_commandsAllowed = 0;
  uint8_t m_focusShown = 0;
  int m_focus = -1;
  std::vector<CMCControl*> m_pending;
  std::unique_ptr<platform::win::DeviceContext> m_buffer;
  platform::win::Size m_bufferSize{};
  std::set<CManualControlObserver*> m_observers;
};
