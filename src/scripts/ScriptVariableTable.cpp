/*
 * Holds one script library per unit variant, with its step prototypes and recordable variables,
 * and hands out the two process-wide tables.
 */
#include "scripts/ScriptVariableTable.h"

#include "foundation/text/Format.h"
#include "scripts/library/ScrAnlStep.h"

CStr SScriptVariableRef::GetFormat() const {
  return FormatStr(CStr(exponent == 1 ? u"%%%1%.%2%e" : u"%%%1%.%2%f"), width, decimals);
}

CScrVariableTable::CScrVariableTable() = default;
// Defined here because destroying the prototypes needs the complete CScrAnlStep, which the header
// only declares.
CScrVariableTable::~CScrVariableTable() = default;

void CScrVariableTable::SetSteps(const CStr& name, uint16_t version,
                                 std::vector<std::unique_ptr<CScrAnlStep>> prototypes) {
  m_name = name;
  m_version = version;
  // Destroys the earlier prototypes, so pointers obtained from GetStepPrototype become invalid.
  m_steps = std::move(prototypes);
}

void CScrVariableTable::AddVariables(const std::vector<SScriptVariableRef>& variables) {
  m_variables.insert(m_variables.end(), variables.begin(), variables.end());
}

const CScrAnlStep* CScrVariableTable::GetStepPrototype(uint16_t type) const {
  return type < m_steps.size() ? m_steps[type].get() : nullptr;
}

const SScriptVariableRef& CScrVariableTable::At(size_t position) const {
  // Static, so the returned reference outlives the call.
  static const SScriptVariableRef empty;
  return position < m_variables.size() ? m_variables[position] : empty;
}

CScrVariableTable& GetScriptVariableTable(int variant) {
  static CScrVariableTable tables[2];
  // Runs once, on the first call, so variant 1 has its patterns before a caller gets the table.
  static const bool patterns = [] {
    tables[1].SetFilePatterns({CStr(u"*.SVT-Q41"), CStr(u"*.SAC-Q41"), CStr(u"*.SRO-Q41")}, 1620);
    return true;
  }();
  (void)patterns;
  return tables[variant == 1 ? 1 : 0];
}
