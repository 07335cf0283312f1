// CHVView: the plain view of the framework, whose fields are buttons laid out in a bar.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/win/WindowSystem.h"
#include "ui/fields/Field.h"
#include "ui/views/ViewBase.h"

// A plain view: fields are buttons laid out in a bar along the view.
class CHVView : public CHVViewBase {
 public:
  // Placement kinds: 1 and 2 from the right edge leftwards, 3 to 5 from the left edge rightwards;
  // kind 5 also spreads the gaps.
  enum EBarKind { kBarRight = 1, kBarRight2 = 2, kBarLeft = 3, kBarLeft2 = 4, kBarSpread = 5 };

  // An empty rectangle becomes the frame's client rectangle.
  CHVView(CHVViewFrame* frame, const platform::win::Rect& rect, uint32_t templateId = 0);

  // Adds a field (with its window made by the caller) to the bar; a field whose id is present is
  // destroyed. Answers the field kept, or null.
  CHVField* AddBarField(std::unique_ptr<CHVField> field, int kind);
  const std::vector<std::pair<CHVField*, int>>& GetBar() const { return m_bar; }

  bool CanActivate() const override { return GetFieldCount() > 0; }

  virtual void LayoutBar();
  void LayoutButtonBar() { LayoutBar(); }
  void OnSized(int /*type*/, int /*cx*/, int /*cy*/) override { LayoutBar(); }
  virtual bool EraseBackground(platform::win::DeviceContext& dc);
  // The width the bar is laid out for, from the client width.
  virtual int GetBarWidth(int clientWidth) const { return clientWidth; }

 protected:
  platform::win::LResult OnViewMessage(const platform::win::MessageCall& call) override;

 private:
  std::vector<std::pair<CHVField*, int>> m_bar;
};
