// The choice of one variable of an SPC variable list, bound to a variable id: the list's variables in
// table order by their names of form 1.
#pragma once

#include <cstdint>

#include "reports/spc/SPCVariableBase.h"
#include "ui/lists/ComboBoxField.h"

class CSPCVarComboBox : public CHVComboBoxField {
 public:
  // The list must outlive the field; the entry of the bound id comes up selected.
  CSPCVarComboBox(const CBaseSPCVarList& list, int controlId, uint16_t* variableId);

  void* GetBoundData() const override { return m_variableId; }
  // The selected entry's id (the first entry's without a selection) into the bound id; a selection
  // beyond the list changes nothing.
  bool CommitChange() override;

 private:
  const CBaseSPCVarList& m_list;
  uint16_t* m_variableId;
};
