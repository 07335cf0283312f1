// A product capability set: a byte flag and an integer value per capability id, and the product names that
// share the set in the registry (persistence/subsets/ProductCaps.h).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/text/Str.h"

class CSubsetOptions {
 public:
  CSubsetOptions() = default;

  // A set with both maps copied from the set registered under the name; empty when the name is unknown.
  // The name list is not copied.
  static CSubsetOptions CSubsetOptionsFromName(const CStr& productName);

  // Copies both maps and the name list.
  void Assign(const CSubsetOptions& other);

  // The flag of the id; 0 when absent.
  uint8_t HasCapability(uint32_t id) const;
  // The value of the id; 0 when absent.
  int32_t GetValue(uint32_t id) const;
  // Whether either map holds the id.
  bool HasEntry(uint32_t id) const;

  void SetFlag(uint32_t id, uint8_t flag) { m_flags[id] = flag; }
  void SetValue(uint32_t id, int32_t value) { m_values[id] = value; }
  // Inserts the other set's flags and values where this set lacks the id; present entries keep theirs.
  void MergeMissing(const CSubsetOptions& other);
  // Appends the name unless the list holds it.
  void AddProductName(const CStr& name);

  const std::map<uint32_t, uint8_t>& GetFlags() const { return m_flags; }
  const std::map<uint32_t, int32_t>& GetValues() const { return m_values; }
  const std::vector<CStr>& GetProductNames() const { return m_productNames; }

  bool operator==(const CSubsetOptions& other) const = default;

 private:
  std::map<uint32_t, uint8_t> m_flags;
  std::map<uint32_t, int32_t> m_values;
  std::vector<CStr> m_productNames;
};
