/*
 * Keeps and stores SPC variables and the values of single samples. A list delegates to its table,
 * which clones its prototype to create entries, so the table needs no knowledge of the concrete
 * variable type. Loaded variables and appended ones both go through AddVariable, which keeps ids
 * unique and valid. The sample record is separate and maps variable ids to values.
 */
#include "reports/spc/SPCVariableBase.h"

#include "foundation/runtime/DateTime.h"

namespace {

constexpr uint16_t kIdFlagBit = 0x8000;
constexpr uint64_t kValueBytes = 2 + 8;

}  // namespace

void CBaseSPCVariable::TransferBinary(CDataArchive& archive) {
  archive.Transfer(m_id);
  archive.Transfer(m_first);
  archive.Transfer(m_second);
  // For example, a stored 0x8005 becomes 0, not 5; the two values are kept.
  if (archive.IsLoading() && (m_id & kIdFlagBit) != 0) m_id = 0;
}

void CSPCVarTable::SetDefaults() {
  m_entries.clear();
  std::shared_ptr<CBaseSPCVariable> none = m_prototype->Clone();
  none->SetId(0);
  none->SetValues(0.0, 0.0);
  m_entries.push_back(std::move(none));
}

// The first entry of an id wins; a later one is dropped silently, even when its values differ.
void CSPCVarTable::AddVariable(const CBaseSPCVariable& variable) {
  for (const auto& entry : m_entries)
    if (entry->GetId() == variable.GetId()) return;
  if (!m_prototype->IsValidId(variable.GetId())) return;
  m_entries.push_back(variable.Clone());
}

void CSPCVarTable::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsStoring()) {
    auto count = static_cast<uint32_t>(m_entries.size());
    archive.Transfer(count);
    // TransferBinary can change the variable and the entries are const, so a clone is written.
    for (const auto& entry : m_entries) entry->Clone()->TransferBinary(archive);
    return;
  }
  // The none variable is not put back here: after loading, the table holds it only if the record
  // supplied it.
  m_entries.clear();
  if (version >= 2) {
    uint32_t count = 0;
    archive.Transfer(count);
    if (!archive.CheckCount(count, CBaseSPCVariable::kBinarySize)) return;
    for (uint32_t i = 0; i < count && archive.IsGood(); ++i) {
      std::unique_ptr<CBaseSPCVariable> variable = m_prototype->Clone();
      variable->TransferBinary(archive);
      if (archive.IsGood()) AddVariable(*variable);
    }
    return;
  }
  uint16_t count = 0;
  archive.Transfer(count);
  // Two bytes per entry, since only the marker is certain to be there.
  if (!archive.CheckCount(count, 2)) return;
  for (uint16_t i = 0; i < count && archive.IsGood(); ++i) {
    uint16_t marker = 0;
    archive.Transfer(marker);
    std::unique_ptr<CBaseSPCVariable> variable = m_prototype->Clone();
    variable->SetId(0);
    variable->SetValues(0.0, 0.0);
    // Any other marker has no data behind it and stands for the none variable; several of them
    // collapse into one entry at most.
    if (marker == 0) variable->TransferBinary(archive);
    if (archive.IsGood()) AddVariable(*variable);
  }
}

void CBaseSPCVarList::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) { archive.Transfer(m_table); }

const CBaseSPCVariable* CBaseSPCVarList::FindVariable(uint16_t id) const {
  for (size_t i = 0; i < m_table.GetCount(); ++i)
    if (m_table.GetAt(i)->GetId() == id) return m_table.GetAt(i);
  return nullptr;
}

void CBaseSPCVarList::Append(uint16_t id, double first, double second) {
  std::unique_ptr<CBaseSPCVariable> variable = m_table.GetPrototype().Clone();
  variable->SetId(id);
  variable->SetValues(first, second);
  m_table.AddVariable(*variable);
}

std::vector<uint16_t> CBaseSPCVarList::GetIds() const {
  std::vector<uint16_t> ids;
  for (size_t i = 0; i < m_table.GetCount(); ++i) ids.push_back(m_table.GetAt(i)->GetId());
  return ids;
}

// The file and the text stay, also when SetDefaults comes through here.
void CSPCData::Clear() {
  time = 0;
  values.clear();
}

void CSPCData::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  if (archive.IsStoring()) {
    CDateTime when;
    if (time > 0)
      when.SetFromTime64(time);
    else
      when.Clear();
    when.WriteBinary(archive.GetOutput());
    archive.Transfer(text);
    file.Write(archive.GetOutput());
    auto count = static_cast<uint16_t>(values.size());
    archive.Transfer(count);
    for (const auto& [key, stored] : values) {
      uint16_t id = key;
      double value = stored;
      archive.Transfer(id);
      archive.Transfer(value);
    }
    return;
  }
  values.clear();
  CDateTime when;
  when.Clear();
  if (!when.ReadBinary(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  time = when.IsClear() ? 0 : when.ToTime64();
  archive.Transfer(text);
  // The file spec reads from the raw input, so an earlier failure has to stop the record here.
  if (!archive.IsGood() || !file.Read(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  uint16_t count = 0;
  archive.Transfer(count);
  if (!archive.CheckCount(count, kValueBytes)) return;
  for (uint16_t i = 0; i < count && archive.IsGood(); ++i) {
    uint16_t id = 0;
    double value = 0.0;
    archive.Transfer(id);
    archive.Transfer(value);
    // A repeated id keeps its last value, unlike in the variable table.
    if (archive.IsGood()) values[id] = value;
  }
}
