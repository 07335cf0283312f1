/*
 * Stores a gas with its factor in a stream and looks up and lists the items of a metal record's
 * table.
 */
#include "gas/adsorptive/StoichiometryItem.h"

#include <istream>
#include <ostream>

#include "persistence/containers/DataArchive.h"

bool StoichiometryItem::Read(std::istream& in) {
  // When the gas cannot be loaded, the factor is not read and keeps its former value.
  if (!m_gas.Load(in)) return false;
  CDataArchive archive(in);
  archive.Transfer(m_factor);
  return archive.IsGood();
}

bool StoichiometryItem::Write(std::ostream& out) const {
  if (!m_gas.Save(out)) return false;
  CDataArchive archive(out);
  // Transfer serves reading and writing through one modifiable reference, so this const method
  // hands it a copy.
  double factor = m_factor;
  archive.Transfer(factor);
  return archive.IsGood();
}

const StoichiometryItem& GetDefaultStoichiometryItem() {
  static const StoichiometryItem kDefault;
  return kDefault;
}

const StoichiometryItem& CStoichiometryTable::GetStoichiometryItem(uint16_t position) const {
  return position < kItems ? m_items[position] : GetDefaultStoichiometryItem();
}

std::vector<std::pair<std::string, double>> CStoichiometryTable::GetScriptEntries() const {
  std::vector<std::pair<std::string, double>> entries;
  for (const StoichiometryItem& item : m_items) {
    CStr name = item.GetGas().GetMnemonic();
    if (!name.IsEmpty()) entries.emplace_back("stoichiometry " + name.ToUtf8(), item.GetFactor());
  }
  return entries;
}
