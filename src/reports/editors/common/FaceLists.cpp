/*
 * Helpers that translate between list positions and the values stored as item data. Those that
 * change a list switch its notifications off meanwhile and then put back the former setting, so
 * calls made while notifications are already off leave them off.
 */
#include "reports/editors/common/FaceLists.h"

#include <algorithm>

#include "platform/win/WindowSystem.h"
#include "ui/fields/EventServer.h"
#include "ui/lists/CheckListBoxField.h"
#include "ui/lists/ComboBoxField.h"

void SelectComboValue(CHVComboBoxField* combo, int value) {
  if (!combo) return;
  for (int i = 0; i < combo->GetItemCount(); ++i)
    if (combo->GetItemValue(i) == value) {
      const bool notify = combo->EnableNotify(false);
      combo->SetSelection(i, true);
      combo->EnableNotify(notify);
      return;
    }
}

int ChosenComboValue(CHVComboBoxField* combo) {
  const int selection = combo ? combo->GetSelection() : -1;
  return selection >= 0 ? combo->GetItemValue(selection) : -1;
}

void RefillPartList(CHVCheckListBoxField* list, const std::function<void(CHVCheckListBoxField&)>& fill) {
  if (!list) return;
  // The position is remembered, not the part, and has to be read before the items are cleared; no
  // selection becomes the first item.
  const int selection = std::max(list->GetSelection(), 0);
  const bool notify = list->EnableNotify(false);
  list->ClearItems();
  fill(*list);
  if (list->HasWindow() && selection < list->GetItemCount()) list->SetSelection(selection, true);
  list->EnableNotify(notify);
  if (list->HasWindow()) platform::win::System().InvalidateRect(list->GetSafeHwnd(), nullptr, true);
}

int SelectedPart(CHVCheckListBoxField* list) {
  if (!list) return -1;
  const int selection = list->GetSelection();
  return selection >= 0 ? list->GetItemValue(selection) : -1;
}

int CheckedPart(const CHVCheckListBoxField* list, const zEvent* event, int last) {
  const int index = event ? event->value : -1;
  if (!list || index < 0 || index >= list->GetItemCount()) return -1;
  // With items for parts 0, 2 and 3, an event for index 1 yields part 2.
  const int part = list->GetItemValue(index);
  return part >= 0 && part <= last ? part : -1;
}
