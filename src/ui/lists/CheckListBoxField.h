// The check list field: a list box with a check box per item. Selecting an item raw checks it;
// highlighting is the selection that SetSelection and the user's clicks on the text change.
#pragma once

#include <memory>

#include "ui/lists/ListBoxBase.h"

class CHVCheckListBoxField : public CHVListBoxControlBase {
 public:
  explicit CHVCheckListBoxField(int controlId) : CHVListBoxControlBase(controlId) {}

  // Checks or unchecks the found item.
  int SelectItemByText(const CStr& text, bool select) override;
  // Highlights the item and raises selection changed (code 2); no commit.
  int SetSelection(int index, bool select) override;
  int GetSelection() override { return m_selection; }
  // Sets the item's check box; answers the index.
  int SelectItemRaw(int index, bool select) override;
  int AddControlText(const CStr& text) override;
  int InsertControlText(int index, const CStr& text) override;
  int SelectItemNotify(int index, bool select) override { return SetCheckNotify(index, select); }

  // Whether item n is checked (check state 1).
  bool IsChecked(int index) const;
  // Checks or unchecks the item, then raises item check changed (code 5, value = index).
  int SetCheckNotify(int index, bool check);

 protected:
  void OnControlAttached() override;
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;
  void DrawItem(const platform::win::DrawItemStruct& item);
};

// Whether the check-list item at the index is checked.
bool CCheckListBoxIsChecked(const CHVCheckListBoxField& list, int index);
inline bool CCheckListBoxIsChecked(const CHVCheckListBoxField* list, int index) {
  return list && CCheckListBoxIsChecked(*list, index);
}

// A check list field for a control id, owned by the caller until added to a container.
std::unique_ptr<CHVCheckListBoxField> MakeCheckListBoxField(int controlId);
