// The metal-composition dictionaries of chemisorption data: the hooks through which a chemisorption job fills
// the parameter "Metals". The jobs of this program supply no metals.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "python/engine/PyValue.h"

// One active metal of a sample, its values internal.
struct SUDRActiveMetal {
  struct SStoichiometry {
    std::string gasName;  // 8-bit; empty: the slot is unused
    double factor = 0.0;
  };
  std::string name;  // 8-bit
  double atomicWeight = 0.0;
  double crossSectionalArea = 0.0;
  double percentOfSampleMass = 0.0;
  double percentReduced = 0.0;
  uint16_t metalAtoms = 0;
  uint16_t oxygenAtoms = 0;
  double density = 0.0;
  std::array<SStoichiometry, 12> stoichiometry;
};

// A sample record's list of active metals.
struct SUDRMetalSample {
  std::vector<SUDRActiveMetal> activeMetals;
};

// Stores the metal's dictionary in the target under the metal's name (a later metal of that name replaces it).
void AddMetalDictionary(CPyValue& target, const SUDRActiveMetal& metal);
bool AddMetals(CPyValue& target, const std::vector<SUDRActiveMetal>& metals);
bool AddMetalsOfSample(CPyValue& target, const SUDRMetalSample& sample);
