// The sources of the built-in Python modules as a run compiles them.
#pragma once

#include <string>
#include <string_view>

// The module "hvl" of the gas-adsorption user reports: the base text and the texts of every kind of data.
std::string BuildHvlModuleSource();
// The module "hvl" of the service-test user report: the base text and the service-test text.
std::string BuildHvlServiceTestModuleSource();
// The exchange module "hvlSimple".
std::string_view HvlSimpleModuleSource();
