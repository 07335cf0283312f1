// The seam through which the analysis run gives an analyzer unit its analysis controllers. When the unit's
// instrument has answered, its system asks the installed factory to make them (kinds 0, 2, 1, 3, 4 and 5, each
// a CInstrumentControllerBase added with CInstrumentSystemBase::AddController, binding its own commands of the
// unit menu, e.g. first + 30 "Start Analysis"). Without a factory the unit has no analysis controllers and those
// commands stay greyed.
#pragma once

#include "foundation/runtime/ServiceSlot.h"

class CInstrumentSystemK614;

class CAnalysisControllerFactory : public TServiceSlot<CAnalysisControllerFactory> {
 public:
  CAnalysisControllerFactory(const CAnalysisControllerFactory&) = delete;
  CAnalysisControllerFactory& operator=(const CAnalysisControllerFactory&) = delete;
  virtual ~CAnalysisControllerFactory() = default;

  // The system has its instrument, status source and standard windows.
  virtual void CreateAnalysisControllers(CInstrumentSystemK614& system) = 0;

 protected:
  CAnalysisControllerFactory() = default;
};
