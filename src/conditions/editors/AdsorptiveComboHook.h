// The chooser of a local adsorptive file bound to a gas subset, as the preparation and backfill pages
// use it. The adsorptive choosers install the maker at start-up; until then the pages go without.
#pragma once

#include <functional>
#include <memory>

class CGasAdsAdsorptiveData;
class CHVField;

// Makes the chooser on the control for the subset; pureGasesOnly leaves blends out of its list.
using AdsorptiveComboMaker =
    std::function<std::unique_ptr<CHVField>(int controlId, CGasAdsAdsorptiveData& subset, bool pureGasesOnly)>;

void SetAdsorptiveComboMaker(AdsorptiveComboMaker maker);
// Null when no maker is installed or it made nothing.
std::unique_ptr<CHVField> MakeAdsorptiveCombo(int controlId, CGasAdsAdsorptiveData& subset, bool pureGasesOnly);
