// The units context of the gas-library graphs, shared by every graph item that takes it.
#pragma once

#include <memory>

class CUnitsContext;

// The context named "UnitsContextGasLib", made on first use.
const std::shared_ptr<CUnitsContext>& GetGasLibUnitsContext();
