// The port operations of a connected degas unit: its model, its diagnostics and the unit-menu controllers
// of its wizards, diagnostics window, calibration dialogs and script calibrations.
#pragma once

#include <memory>

class CCalKTRCommands;
class CCalSystemKTR;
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
  std::unique_ptr<CCalKTRCommands> calibrationCommands;
};

// Both over the instrument's parts and the system's log; the controllers join the system.
std::unique_ptr<SDegasOperationsQ41> CreateDegasOperations(CInstrumentSystemBase& system,
                                                           const std::shared_ptr<CInstrumentKTR>& instrument,
                                                           CCalSystemKTR* calibration);

// The pressure-zero and servo calibrations, run as scripts (the calibration system has the instrument).
void AddScriptCalibrations(CInstrumentSystemBase& system, CCalSystemKTR* calibration);
