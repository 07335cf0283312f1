// CHVButtonField: push buttons of forms and views, with an optional icon and tooltip.
#pragma once

#include <memory>

#include "ui/fields/Field.h"

class CHVButtonField : public CHVWindowField, public CHVFieldClickedMixin {
 public:
  using CHVField::IsEnabled;
  explicit CHVButtonField(int controlId) : CHVWindowField(controlId) {}
  template <typename L>
  CHVButtonField(int controlId, L* listener, bool (L::*member)(zEvent*), unsigned firstId = 0)
      : CHVWindowField(controlId) {
    Bind(listener, kEventClicked, member, firstId);
  }
  // Replaces the dialog item of the id by a new button with its caption and rectangle, the style
  // and the icon.
  CHVButtonField(CHVEditorBase* editor, int controlId, int iconId, uint32_t style);
  ~CHVButtonField() override;

  // A button in a view, with the icon and a tooltip that shows the caption.
  static std::unique_ptr<CHVButtonField> CreateWithTooltip(CHVEditorBase* editor, const platform::win::Rect& rect,
                                                           uint32_t style, int controlId, const CStr& caption,
                                                           int iconId);

  bool AttachToEditor(CHVEditorBase* editor) override;
  bool EnableNotify(bool notify) override;
  void* GetBoundData() const override { return nullptr; }

  virtual void OnClicked();
  Hwnd GetTooltip() const { return m_tooltip; }

 protected:
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;
  bool AttachButton(CHVEditorBase* editor, bool* newlyAttached);
  void AddTooltip(const CStr& caption);

  Hwnd m_tooltip = platform::win::kNoWindow;
};

// Makers used by editors.
inline std::unique_ptr<CHVButtonField> NewButtonField(int controlId) {
  return std::make_unique<CHVButtonField>(controlId);
}
inline std::unique_ptr<CHVButtonField> MakeButtonField(int controlId) { return NewButtonField(controlId); }
