// The texts of the built-in Python modules, each a file of this folder compiled in as it stands (every one
// ends with a line break).
#pragma once

#include <string_view>

// The module "hvl": the base text, then one text per kind of data, then the parameter controls.
extern const std::string_view kHvlBaseText;
extern const std::string_view kHvlSampleInfoText;
extern const std::string_view kHvlGasAdsText;
extern const std::string_view kHvlChemText;
extern const std::string_view kHvlDynChemText;
extern const std::string_view kHvlMercuryText;
extern const std::string_view kHvlParticleSizingText;
extern const std::string_view kHvlPycnometryText;
extern const std::string_view kHvlSampleControlText;
// The service-test functions, joined to the base text instead of the others.
extern const std::string_view kHvlServiceTestText;
// The exchange module "hvlSimple" of the built-in programs.
extern const std::string_view kHvlSimpleText;
