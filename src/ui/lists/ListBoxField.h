// The list box field. Disabling it only switches its input handling off: the window stays enabled
// (it still scrolls), but selection, double-click, focus and drop handling stop.
#pragma once

#include <memory>

#include "ui/lists/ListBoxBase.h"

class CHVListBoxField : public CHVListBoxControlBase {
 public:
  explicit CHVListBoxField(int controlId) : CHVListBoxControlBase(controlId) {}
  // A list box of a view, created at once in the editor's window (style 0: the default style).
  CHVListBoxField(CHVEditorBase* editor, const platform::win::Rect& rect, std::uint32_t style, int controlId);

  static constexpr std::uint32_t kDefaultViewStyle =
      platform::win::WS_CHILD | platform::win::WS_VISIBLE | platform::win::WS_BORDER | platform::win::WS_VSCROLL |
      platform::win::WS_TABSTOP | platform::win::LBS_SORT | platform::win::LBS_NOTIFY;

  void Enable(bool enable = true) override { m_inputEnabled = enable; }
  bool IsInputEnabled() const { return m_inputEnabled; }

  int SelectItemByText(const CStr& text, bool select) override;
  int SetSelection(int index, bool select) override;
  int GetSelection() override { return m_selection; }
  int SelectItemRaw(int index, bool select) override;
  int AddControlText(const CStr& text) override;
  int InsertControlText(int index, const CStr& text) override;

 protected:
  void OnControlSubclassed() override;
  void OnControlAttached() override;
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;

  // Widens the horizontal scroll extent when the text is wider.
  void WidenExtent(const CStr& text);

  bool m_inputEnabled = false;
};

// A list box field for a control id, owned by the caller until added to a container.
std::unique_ptr<CHVListBoxField> MakeUniqueListBoxField(int controlId);
