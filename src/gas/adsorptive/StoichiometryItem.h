// A gas with its stoichiometric factor, read and written whole; a metal record holds twelve.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "foundation/files/BaseDataContainer.h"
#include "gas/adsorptive/GasDescription.h"

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class StoichiometryItem : public CBaseDataContainer {
 public:
  StoichiometryItem() = default;
  StoichiometryItem(GasDescription gas, double factor) : m_gas(std::move(gas)), m_factor(factor) {}

  // The gas to its defaults, factor 1.0.
  void Clear() override {
    m_gas.SetDefaults();
    m_factor = 1.0;
  }
  // The gas description's own form, then the factor.
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;

  const GasDescription& GetGas() const { return m_gas; }
  GasDescription& GetGas() { return m_gas; }
  double GetFactor() const { return m_factor; }
  void SetFactor(double factor) { m_factor = factor; }

 private:
  GasDescription m_gas;
  double m_factor = 1.0;
};

// The process-wide default item.
const StoichiometryItem& GetDefaultStoichiometryItem();

// The twelve stoichiometry items of a metal record.
class CStoichiometryTable {
 public:
  static constexpr uint16_t kItems = 12;

  // Item n for n below 12, else the default item.
  const StoichiometryItem& GetStoichiometryItem(uint16_t position) const;
  StoichiometryItem* GetItem(uint16_t position) { return position < kItems ? &m_items[position] : nullptr; }
  // The entries of the report scripts: "stoichiometry " and the gas mnemonic, for every item with one.
  std::vector<std::pair<std::string, double>> GetScriptEntries() const;

 private:
  std::array<StoichiometryItem, kItems> m_items;
};
