// The process-wide script variable tables (variant 0: the analyzer's, 1: the preparation unit's), each a
// sorted set of (library name or none, value) pairs, and the two interfaces of a unit's configuration that
// the scripts call: the report interface, which registers the unit's libraries and fills its library
// set, and the instrument-specific libraries.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "foundation/text/Str.h"

class CScrVariableTable {
 public:
  using Entry = std::pair<std::optional<CStr>, int32_t>;

  // Inserts the pair once; a repeat changes nothing.
  void InsertNamedValue(std::optional<CStr> name, int32_t value) { m_libraries.emplace(std::move(name), value); }
  bool Contains(const std::optional<CStr>& name, int32_t value) const { return m_libraries.count({name, value}) != 0; }
  const std::set<Entry>& GetLibraries() const { return m_libraries; }
  void Clear() { m_libraries.clear(); }

 private:
  std::set<Entry> m_libraries;
};

// Variant 1 gives the preparation unit's table, any other the analyzer's.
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
