// The process-wide script variable tables (variant 0: the analyzer's, 1: the preparation unit's), each a
// sorted set of (library name or none, value) pairs, and the two interfaces of a unit's configuration that
// the scripts call: the report interface, which registers the unit's libraries and fills its library
// set, and the instrument-specific libraries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "foundation/text/Str.h"

class CScrAnlStep;

// A recordable variable of a script library: its name and unit texts and how its values are shown.
struct SScriptVariableRef {
  uint16_t nameTextId = 0;
  uint16_t unitTextId = 0;
  uint16_t width = 0;
  uint16_t decimals = 0;
  uint32_t exponent = 0;  // 1: "%w.de", else "%w.df"
  CStr keyText;

  // The printf format of the values ("%9.4f", "%5.2e").
  CStr GetFormat() const;
};

// Also the script library of the variant: its name and version, the step prototypes by type number and the
// recordable variables by position.
class CScrVariableTable {
 public:
  using Entry = std::pair<std::optional<CStr>, int32_t>;

  CScrVariableTable();
  ~CScrVariableTable();
  CScrVariableTable(const CScrVariableTable&) = delete;
  CScrVariableTable& operator=(const CScrVariableTable&) = delete;

  // Takes the prototypes, in type-number order.
  void SetSteps(const CStr& name, uint16_t version, std::vector<std::unique_ptr<CScrAnlStep>> prototypes);
  void AddVariables(const std::vector<SScriptVariableRef>& variables);
  const CStr& GetLibraryName() const { return m_name; }
  uint16_t GetLibraryVersion() const { return m_version; }
  size_t GetStepCount() const { return m_steps.size(); }
  // Null for a type number outside the library.
  const CScrAnlStep* GetStepPrototype(uint16_t type) const;
  size_t GetVariableCount() const { return m_variables.size(); }
  // The variable at the position; an empty entry outside the table.
  const SScriptVariableRef& At(size_t position) const;
  // The script file patterns of the variant and the text naming them.
  void SetFilePatterns(std::vector<CStr> patterns, uint32_t textId) {
    m_patterns = std::move(patterns);
    m_patternTextId = textId;
  }
  const std::vector<CStr>& GetFilePatterns() const { return m_patterns; }
  uint32_t GetFilePatternTextId() const { return m_patternTextId; }

  // Inserts the pair once; a repeat changes nothing.
  void InsertNamedValue(std::optional<CStr> name, int32_t value) { m_libraries.emplace(std::move(name), value); }
  bool Contains(const std::optional<CStr>& name, int32_t value) const { return m_libraries.count({name, value}) != 0; }
  const std::set<Entry>& GetLibraries() const { return m_libraries; }
  void Clear() { m_libraries.clear(); }

 private:
  std::set<Entry> m_libraries;
  CStr m_name;
  uint16_t m_version = 0;
  std::vector<std::unique_ptr<CScrAnlStep>> m_steps;
  std::vector<SScriptVariableRef> m_variables;
  std::vector<CStr> m_patterns;
  uint32_t m_patternTextId = 0;
};
using SScriptVariableTable = CScrVariableTable;

// Variant 1 gives the degas unit's table, any other the analyzer's.
CScrVariableTable& GetScriptVariableTable(int variant);

class CScrReportIf {
 public:
  virtual ~CScrReportIf() = default;
  virtual void RegisterScriptLibraries() {}
  virtual void FillLibrarySet() {}
};

class CScrInstrumentSpecificLibraries {
 public:
  virtual ~CScrInstrumentSpecificLibraries() = default;
  virtual void RegisterInstrumentLibraries() {}
};
