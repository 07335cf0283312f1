/*
 * Offers the variables of an SPC list in a combo box and writes the chosen one's id back through
 * the bound pointer.
 */
#include "reports/spc/SPCVarComboBox.h"

namespace {

constexpr int kListNameForm = 1;

}  // namespace

CSPCVarComboBox::CSPCVarComboBox(const CBaseSPCVarList& list, int controlId, uint16_t* variableId)
    : CHVComboBoxField(controlId), m_list(list), m_variableId(variableId) {
  const CSPCVarTable& table = list.GetTable();
  for (size_t i = 0; i < table.GetCount(); ++i) {
    const CBaseSPCVariable* variable = table.GetAt(i);
    // With no bound id, or one that the list lacks, no item is marked as selected.
    AddItem(variable->GetLabel(kListNameForm), static_cast<int32_t>(i),
            m_variableId && variable->GetId() == *m_variableId);
  }
}

bool CSPCVarComboBox::CommitChange() {
  if (!CHVComboBoxField::CommitChange()) return false;
  const int selection = GetSelection() < 0 ? 0 : GetSelection();
  const CBaseSPCVariable* variable = m_list.GetTable().GetAt(static_cast<size_t>(selection));
  // Leaves before the bound id is written and the change is raised.
  if (!variable) return false;
  if (m_variableId) *m_variableId = variable->GetId();
  RaiseChanged(selection);
  return true;
}
