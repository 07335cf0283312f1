// CHVDrawView: a view of a frame whose content is painted by code (status views, levels, progress),
// which may still hold fields; it never takes part in the frame's focus cycling. CTextView draws one
// centred text.
#pragma once

#include "foundation/text/Str.h"
#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "ui/views/ViewBase.h"

class CHVDrawView : public CHVViewBase {
 public:
  // The grey of the text in a value box.
  static constexpr platform::win::ColorRef kValueTextColor = 0xA0A0A0;

  // A rectangle of zero height and non-zero width becomes the frame's client rectangle.
  CHVDrawView(CHVViewFrame* frame, const platform::win::Rect& rect, platform::win::ColorRef background);
  ~CHVDrawView() override;

  // Frame interface: drawn views are never activated and take no mnemonics.
  void Activate() override {}
  void FocusFirst() override {}
  void FocusLast() override {}
  void MakeTabSentinels() override {}
  bool CanActivate() const override { return false; }
  bool HandleMnemonic(char16_t) override { return false; }
  bool HasFields() const override { return false; }

  // Hooks, in this order.
  virtual void OnDrawHook1() {}
  virtual void OnDrawHook2() {}
  virtual void OnDrawHook3() {}
  // Moves the window to a rectangle of its parent, repainting.
  virtual void MoveTo(const platform::win::Rect& rect);
  virtual void DrawContent(platform::win::DeviceContext& dc) = 0;
  virtual bool EraseBackground(platform::win::DeviceContext& dc);

  // A box filled white with percent (clamped to 0..100) of its width in the colour from the left,
  // the text centred on it in grey, and its outline.
  static void DrawValueBox(platform::win::DeviceContext& dc, const platform::win::Rect& rect,
                           platform::win::ColorRef color, const CStr& text, double percent);

 protected:
  platform::win::LResult OnViewMessage(const platform::win::MessageCall& call) override;
};

// A drawn view showing one text, centred, in the dialog font.
class CTextView : public CHVDrawView {
 public:
  CTextView(CHVViewFrame* frame, const platform::win::Rect& rect);

  // Stores the text and has the view repainted (background erased).
  void SetText(const CStr& text);
  const CStr& GetText() const { return m_text; }

  void DrawContent(platform::win::DeviceContext& dc) override;

 private:
  CStr m_text;
};
