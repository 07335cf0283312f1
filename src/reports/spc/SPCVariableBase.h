// The bases of statistical process control variables: a variable (an id and two values), the table
// that a variable list keeps, and the list itself, made with a prototype of its entries.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/numbers/TypedNumber.h"
#include "foundation/text/Str.h"

class CBaseSPCVariable {
 public:
  CBaseSPCVariable(uint16_t id, double first, double second) : m_id(id), m_first(first), m_second(second) {}
  virtual ~CBaseSPCVariable() = default;

  // The variable's value as a typed number of its quantity.
  virtual TFormattedNumeric<double> GetNumeric(double value) const = 0;
  virtual std::unique_ptr<CBaseSPCVariable> Clone() const = 0;
  // The label of a form of the SPC lists and charts.
  virtual CStr GetLabel(int form) const = 0;
  virtual bool IsValidId(uint16_t id) const = 0;
  virtual bool IsSpecial() const { return false; }

  uint16_t GetId() const { return m_id; }
  void SetId(uint16_t id) { m_id = id; }
  double GetFirst() const { return m_first; }
  double GetSecond() const { return m_second; }
  void SetValues(double first, double second) {
    m_first = first;
    m_second = second;
  }

 private:
  uint16_t m_id;
  double m_first;
  double m_second;
};

// The variables of a list: the prototype the list was made with, and the entries.
class CSPCVarTable {
 public:
  explicit CSPCVarTable(std::unique_ptr<CBaseSPCVariable> prototype) : m_prototype(std::move(prototype)) {}
  const CBaseSPCVariable& GetPrototype() const { return *m_prototype; }
  size_t GetCount() const { return m_entries.size(); }
  const CBaseSPCVariable* GetAt(size_t i) const { return i < m_entries.size() ? m_entries[i].get() : nullptr; }
  void Append(std::unique_ptr<CBaseSPCVariable> variable) { m_entries.push_back(std::move(variable)); }
  void Clear() { m_entries.clear(); }

 private:
  std::unique_ptr<CBaseSPCVariable> m_prototype;
  std::vector<std::unique_ptr<CBaseSPCVariable>> m_entries;
};

class CBaseSPCVarList {
 public:
  explicit CBaseSPCVarList(std::unique_ptr<CBaseSPCVariable> prototype) : m_table(std::move(prototype)) {}
  virtual ~CBaseSPCVarList() = default;

  virtual CStr Title() const = 0;
  virtual int GetSPCKind() const = 0;
  uint8_t GetVersion() const { return 1; }

  // Back to no variables.
  void ResetToDefaults() { m_table.Clear(); }
  // The entry of the id; none when the list lacks it.
  const CBaseSPCVariable* Find(uint16_t id) const;
  // A copy of the prototype with the id and values appended.
  void Append(uint16_t id, double first, double second);
  const CSPCVarTable& GetTable() const { return m_table; }

 private:
  CSPCVarTable m_table;
};

// The values of one sample for SPC: its text, its time, its file and one value per variable id.
class CSPCData {
 public:
  explicit CSPCData(const CFileSpec& spec) : file(spec) {}
  bool IsEmpty() const { return values.empty(); }

  CFileSpec file;
  CStr text;
  int64_t time = 0;
  std::map<uint16_t, double> values;
};
