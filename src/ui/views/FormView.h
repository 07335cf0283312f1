// CHVFormView: a view made from a dialog template that is also a field editor and a view of its
// frame. Wizard pages, calibration pages, log views and the data editors are form views.
#pragma once

#include <cstdint>

#include "platform/win/WindowSystem.h"
#include "ui/views/ViewBase.h"

class CHVFormView : public CHVViewBase {
 public:
  // Creates the window from the template as a child of the frame (or of parent, when given). An
  // empty rectangle becomes the template's measured size at (0, 0).
  CHVFormView(CHVViewFrame* frame, uint32_t templateId, const platform::win::Rect& rect = {}, bool noScroll = false,
              platform::win::Hwnd parent = platform::win::kNoWindow);
  ~CHVFormView() override;

  // A field other than the two tab sentinels.
  bool CanActivate() const override;
  bool HasFields() const override { return CanActivate(); }

  // The scroll sizes of the view (text mapping mode): total, page and line. A zero page or line
  // size stands for the default (a tenth and a hundredth of the total).
  void SetScrollSizes(platform::win::Size total, platform::win::Size page = {}, platform::win::Size line = {});
  platform::win::Size GetTotalSize() const { return m_scrollTotal; }
  platform::win::Size GetPageSize() const { return m_scrollPage; }
  platform::win::Size GetLineSize() const { return m_scrollLine; }
  bool IsScrolling() const { return m_scrolling; }

  // Hooks, in this order.
  virtual platform::win::Size GetTemplateSize();
  virtual void OnMouseMoved(unsigned /*flags*/, int /*x*/, int /*y*/) {}
  virtual void OnLeftButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) {}
  virtual void OnLeftButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {}
  virtual void OnDestroying() {}
  // Runs after every size change; the default hands the size on to OnSizeChanged.
  void OnSized(int type, int cx, int cy) override { OnSizeChanged(type, cx, cy); }
  virtual void OnSizeChanged(int /*type*/, int /*cx*/, int /*cy*/) {}

 protected:
  platform::win::LResult OnViewMessage(const platform::win::MessageCall& call) override;
  // Destroys a window still open while the most derived object is whole (so that OnDestroying runs).
  void DestroyViewWindow();

 private:
  void ReleaseFieldWindows();

  platform::win::Size m_scrollTotal;
  platform::win::Size m_scrollPage;
  platform::win::Size m_scrollLine;
  platform::win::Size m_templateSize;
  bool m_templateMeasured = false;
  bool m_scrolling = false;
};
