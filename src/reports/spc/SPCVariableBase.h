// The bases of statistical process control variables: a variable (an id and two values), the table
// that a variable list keeps, and the list itself, made with a prototype of its entries; and the SPC
// record of one sample.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/numbers/TypedNumber.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "platform/win/WindowTypes.h"

// Stored whole, without a version byte: u16 id, f64 parameter, f64 reserved.
class CBaseSPCVariable {
 public:
  static constexpr size_t kBinarySize = 18;

  CBaseSPCVariable(uint16_t id, double first, double second) : m_id(id), m_first(first), m_second(second) {}
  virtual ~CBaseSPCVariable() = default;

  // The variable's value as a typed number of its quantity.
  virtual TFormattedNumeric<double> GetNumeric(double value) const = 0;
  virtual std::unique_ptr<CBaseSPCVariable> Clone() const = 0;
  // The label of a form of the SPC lists and charts.
  virtual CStr GetLabel(int form) const = 0;
  virtual bool IsValidId(uint16_t id) const = 0;
  virtual bool IsSpecial() const { return false; }

  // The binary form by the archive's direction; an id with bit 15 set reads as 0.
  void TransferBinary(CDataArchive& archive);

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

// The variables of a list: the prototype the list was made with, and the entries (ids unique, in the
// order they were added). Record version 2: u32 count and the variables; version 1: u16 count, then
// per entry a u16 marker and, only for marker 0, the variable.
class CSPCVarTable : public CDataContainer {
 public:
  explicit CSPCVarTable(std::unique_ptr<CBaseSPCVariable> prototype) : m_prototype(std::move(prototype)) {}

  uint8_t GetVersion() const override { return 2; }
  // Only the none variable (id 0).
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  const CBaseSPCVariable& GetPrototype() const { return *m_prototype; }
  size_t GetCount() const { return m_entries.size(); }
  const CBaseSPCVariable* GetAt(size_t i) const { return i < m_entries.size() ? m_entries[i].get() : nullptr; }
  const std::vector<std::shared_ptr<const CBaseSPCVariable>>& GetEntries() const { return m_entries; }
  // A clone of the variable, unless its id is listed or the prototype refuses the id.
  void AddVariable(const CBaseSPCVariable& variable);
  void Clear() { m_entries.clear(); }

 private:
  std::unique_ptr<CBaseSPCVariable> m_prototype;
  std::vector<std::shared_ptr<const CBaseSPCVariable>> m_entries;
};

// Record version 1: the table's record.
class CBaseSPCVarList : public CDataContainer {
 public:
  explicit CBaseSPCVarList(std::unique_ptr<CBaseSPCVariable> prototype) : m_table(std::move(prototype)) {}

  virtual CStr Title() const = 0;
  virtual int GetSPCKind() const = 0;
  // The application's dialog choosing the variables; true when confirmed.
  virtual bool Edit(platform::win::Hwnd /*parent*/) { return false; }

  uint8_t GetVersion() const override { return 1; }
  void SetDefaults() override { m_table.SetDefaults(); }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // Back to the defaults: the none variable alone.
  void ResetToDefaults() { SetDefaults(); }
  // The entry of the id; none when the list lacks it.
  const CBaseSPCVariable* FindVariable(uint16_t id) const;
  // A copy of the prototype with the id and values, unless the id is listed or not valid.
  void Append(uint16_t id, double first, double second);
  void AddVariable(const CBaseSPCVariable& variable) { m_table.AddVariable(variable); }
  // The ids in table order (id 0 included).
  std::vector<uint16_t> GetIds() const;
  // The variables in table order, shared with the table.
  std::vector<std::shared_ptr<const CBaseSPCVariable>> GetVariables() const { return m_table.GetEntries(); }
  const CSPCVarTable& GetTable() const { return m_table; }

 private:
  CSPCVarTable m_table;
};

// The values of one sample for SPC: its text, its time, its file and one value per variable id.
// Record version 1: the 18-byte time (all zero when unset), the text, the file, u16 count and per
// value in ascending id order u16 id and f64.
class CSPCData : public CDataContainer {
 public:
  // The fewest bytes of a stored record, its version byte included (a text and a file of one byte).
  static constexpr uint64_t kMinStoredBytes = 1 + 18 + 1 + 1 + 2;

  CSPCData() = default;
  explicit CSPCData(const CFileSpec& spec) : file(spec) {}

  bool IsEmpty() const { return values.empty(); }
  void SetDefaults() override { Clear(); }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  // Unsets the time and empties the values.
  void Clear();

  CFileSpec file;
  CStr text;
  int64_t time = 0;  // seconds since 1970; 0 unset
  std::map<uint16_t, double> values;
};
