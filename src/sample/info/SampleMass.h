// The mass block of the sample information: how the mass is known, the masses and the density.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/DataContainer.h"

class CSampleMass : public CDataContainer {
 public:
  enum EMassType : int32_t { kEntered = 0, kFromTubeMasses = 1 };

  CSampleMass();

  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  // Blank samples: mass 1, tare the smallest mass, gross 1, density 1.
  void ResetForBlank();

  int32_t massType = kEntered;
  DSampleMass sampleMass;
  DSampleMass tareMass;
  DSampleMass grossMass;
  DSampleDensity density;
};
