// The chooser of a local adsorptive file bound to a gas subset, as the preparation and backfill pages
// use it. Without an installed maker the pages get the local adsorptive chooser.
#pragma once

#include <functional>
#include <memory>

class CGasAdsAdsorptiveData;
class CHVField;

// Makes the chooser on the control for the subset; pureGasesOnly leaves blends out of its list.
using AdsorptiveComboMaker =
    std::function<std::unique_ptr<CHVField>(int controlId, CGasAdsAdsorptiveData& subset, bool pureGasesOnly)>;

void SetAdsorptiveComboMaker(AdsorptiveComboMaker maker);
// Null when the installed maker made nothing.
std::unique_ptr<CHVField> MakeAdsorptiveCombo(int controlId, CGasAdsAdsorptiveData& subset, bool pureGasesOnly);
