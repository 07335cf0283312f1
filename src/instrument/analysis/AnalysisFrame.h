// The analysis windows of an analyzer unit: CAnalysisUnitController binds an analysis kind's unit command
// (through its CAnalysisController) and opens CAnalysisFrame (CPCPAnalysisFrame for the PCP kind);
// InstallAnalysisControllerFactory gives every analyzer unit its analysis controllers when its instrument
// has answered.
#pragma once

#include <memory>

#include "instrument/analysis/frame/AnalysisWizardFrame.h"
#include "instrument/units/InstrumentController.h"
#include "instrument/units/InstrumentSystemFrame.h"

class CAnalysisController;
class CAnalysisWizardNormal;
class CInstConfigK614;
class CInstrumentSystemK614;

class CAnalysisUnitController : public CInstrumentControllerBase {
 public:
  CAnalysisUnitController(CInstrumentSystemK614& system, std::shared_ptr<CInstConfigK614> config, int32_t kind);
  ~CAnalysisUnitController() override;

  CInstrumentSystemFrame* CreateOperationFrame() override;
  void UpdateCommandState(uint32_t commandId) override;
  void OnUnavailableCommand(uint32_t commandId) override;
  CAnalysisController& GetAnalysis() const { return *m_analysis; }
  CAnalysisWizardNormal& GetAnalysisWizard() const;

 private:
  CInstrumentSystemK614& m_system;
  std::shared_ptr<CInstConfigK614> m_config;
  std::unique_ptr<CAnalysisController> m_analysis;
};

// Installs the factory that gives each analyzer unit its six analysis controllers.
void InstallAnalysisControllerFactory();
