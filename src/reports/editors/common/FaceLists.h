// Pieces of the option faces' lists: a whole-number option as a radio group's value, the combos whose
// item data are the values, and the report-part check lists whose item data are the parts.
#pragma once

#include <functional>
#include <utility>

#include "ui/fields/Field.h"

class CHVCheckListBoxField;
class CHVComboBoxField;
struct zEvent;

// A whole-number option read and written through the type, as a radio group's value.
class CChoiceOptionData : public CHVFieldData {
 public:
  CChoiceOptionData(std::function<int()> get, std::function<void(int)> set)
      : m_get(std::move(get)), m_set(std::move(set)) {}
  void Set(int value) override { m_set(value); }
  int Get() const override { return m_get(); }
  void* GetDataAddress() const override { return nullptr; }

 private:
  std::function<int()> m_get;
  std::function<void(int)> m_set;
};

// Selects the item whose item data is the value, raising nothing; nothing without such an item.
void SelectComboValue(CHVComboBoxField* combo, int value);
// The item data of the selection; -1 when none.
int ChosenComboValue(CHVComboBoxField* combo);

// Refills the list through fill, raising nothing; the selection is kept while the list has it.
void RefillPartList(CHVCheckListBoxField* list, const std::function<void(CHVCheckListBoxField&)>& fill);
// The item data of the list's selection; -1 when none.
int SelectedPart(CHVCheckListBoxField* list);
// The part whose check the event names (the item data of the event's item, also when a part before it
// has no entry); -1 when it is no part from 0 to last.
int CheckedPart(const CHVCheckListBoxField* list, const zEvent* event, int last);
