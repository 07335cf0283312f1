// The port operations of a connected degas unit: its model and the unit-menu controllers of its wizards.
#pragma once

#include <memory>

class CDegasSystemQ41;
class CInstrumentKTR;
class CInstrumentSystemBase;

// The model over the instrument's parts and the system's log; its wizards' controllers join the system.
std::unique_ptr<CDegasSystemQ41> CreateDegasOperations(CInstrumentSystemBase& system,
                                                       const std::shared_ptr<CInstrumentKTR>& instrument);
