// A small persistent holder of an adsorptive record with a binary form of its own (the gas of a
// stoichiometry item, for instance).
#pragma once

#include <iosfwd>
#include <memory>

#include "foundation/files/BaseDataContainer.h"
#include "foundation/text/Str.h"
#include "gas/adsorptive/AdsorptiveData.h"

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class GasDescription : public CBaseDataContainer {
 public:
  static constexpr uint8_t kMarker = 0xE0;
  static constexpr uint8_t kVersion = 7;

  // The built-in default gas's name and mnemonic, compressibility data at their defaults.
  GasDescription();
  GasDescription(const CStr& gasName, const CStr& mnemonic);
  GasDescription(const GasDescription& other);
  GasDescription& operator=(const GasDescription& other);
  ~GasDescription() override;

  virtual void SetDefaults();
  void Clear() override { SetDefaults(); }
  // Defaults first; then the marked form of versions 1 to 7, or the older unmarked form (name and
  // mnemonic only).
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;
  virtual DActiveGasPctConc GetActiveConcentration() const { return m_record->activeGasConcentration; }

  CStr GetMnemonic() const { return m_record->mnemonic; }
  const CStr& GetGasName() const { return m_record->gasName; }
  SAdsorptiveData& GetRecord() { return *m_record; }
  const SAdsorptiveData& GetRecord() const { return *m_record; }

 private:
  std::unique_ptr<SAdsorptiveData> m_record;
};

// The process-wide default gas description.
const GasDescription& GetDefaultGasDescription();
