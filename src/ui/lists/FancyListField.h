// The fancy list: an owner-drawn list box whose items each have their own text colour and whose
// entries the user moves up and down with Ctrl+Up and Ctrl+Down. CHVFancyListCtrl packages one such
// list field with a hidden message-only window that receives the move requests and hands them to a
// derived class, which reorders its own data.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/editors/EditorBase.h"
#include "ui/lists/ListBoxField.h"

// The registered message that carries a move request: wParam 38 (up) or 40 (down), lParam the index.
unsigned GetMoveListBoxEntryMessage();

class CHVFancyListField : public CHVListBoxField {
 public:
  // The flag is ignored. Made by CHVFancyListCtrl only.
  CHVFancyListField(int controlId, const CStr* messageWindowClass, int flag = 0);

  void ClearItems() override;
  // Removes the item (from the control, or from the pending items) and its colour entry.
  void DeleteItem(int index);
  // With a multiple-selection style: deselects every item.
  void ClearSelection();

  // Entry i is the text colour of item i; items beyond the list are drawn black.
  std::vector<platform::win::ColorRef>& GetColors() { return m_colors; }
  const std::vector<platform::win::ColorRef>& GetColors() const { return m_colors; }

 protected:
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;
  void DrawItem(const platform::win::DrawItemStruct& item);
  // The list asks which item a key selects; always -2, so that it does nothing of its own.
  platform::win::LResult OnVKeyToItem(unsigned key, int caret);
  void Step(int delta);

  std::vector<platform::win::ColorRef> m_colors;
  const CStr* m_messageWindowClass;  // not owned
};

class CHVFancyListCtrl : public platform::win::WindowHandler, public CSubEditor {
 public:
  // Registers with the owner, makes the list field (owned by the owner through this sub-editor) and
  // the message-only window of a class of its own. The flag goes to the field, which ignores it.
  CHVFancyListCtrl(CHVEditorBase* owner, int controlId, int flag = 0);
  ~CHVFancyListCtrl() override;

  CHVFancyListField* GetListField() const { return m_listField; }
  // Inserts the colour at the index of the colour list, then the item.
  int InsertItem(int index, const CStr& text, std::int32_t number, bool select, platform::win::ColorRef color);
  // Removes entry index from the colour list and the item from the control.
  void DeleteItem(int index);
  void ClearItems();

  const CStr& GetWindowClassName() const { return m_className; }
  platform::win::Hwnd GetMessageWindow() const { return m_window; }

 protected:
  // Key 38 (up) or 40 (down) for the item the user wants to move; nonzero when handled.
  virtual int OnMoveEntry(unsigned key, int index) = 0;
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

 private:
  CStr m_className;
  CHVFancyListField* m_listField = nullptr;
  platform::win::Hwnd m_window = platform::win::kNoWindow;
};
