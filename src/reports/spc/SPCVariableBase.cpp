#include "reports/spc/SPCVariableBase.h"

const CBaseSPCVariable* CBaseSPCVarList::Find(uint16_t id) const {
  for (size_t i = 0; i < m_table.GetCount(); ++i)
    if (m_table.GetAt(i)->GetId() == id) return m_table.GetAt(i);
  return nullptr;
}

void CBaseSPCVarList::Append(uint16_t id, double first, double second) {
  std::unique_ptr<CBaseSPCVariable> variable = m_table.GetPrototype().Clone();
  variable->SetId(id);
  variable->SetValues(first, second);
  m_table.Append(std::move(variable));
}
