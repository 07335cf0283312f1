// The port operations of a connected degas unit: its model, its diagnostics and the unit-menu controllers
// of its wizards and diagnostics window.
#pragma once

#include <memory>

class CDegasSystemQ41;
class CDiagDataKTR;
class CInstrumentKTR;
class CInstrumentSystemBase;

struct SDegasOperationsQ41 {
  SDegasOperationsQ41();
  ~SDegasOperationsQ41();
  SDegasOperationsQ41(const SDegasOperationsQ41&) = delete;
  SDegasOperationsQ41& operator=(const SDegasOperationsQ41&) = delete;

  std::unique_ptr<CDegasSystemQ41> model;
  std::shared_ptr<CDiagDataKTR> diagnostics;
};

// Both over the instrument's parts and the system's log; the controllers join the system.
std::unique_ptr<SDegasOperationsQ41> CreateDegasOperations(CInstrumentSystemBase& system,
                                                           const std::shared_ptr<CInstrumentKTR>& instrument);
