// The binding to the fluid-property evaluator (platform/fluid): the fluid files of the settings
// directory's "fluids/" folder and one fluid set up at a time. Pressures in mmHg at this interface, kPa
// at the evaluator's; temperatures in K; liquid molar volumes in cm3 per mole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "platform/fluid/FluidEvaluator.h"

class CNISTRefProp {
 public:
  // A fluid file found by ListFluids.
  struct SFluidFile {
    CStr formula;
    CStr stem;
    std::string path;  // as the folder listed it
  };

  // Starts the evaluator when IsRefPropAvailable, lists the fluids and sets up "N2".
  CNISTRefProp();
  CNISTRefProp(const CNISTRefProp&) = delete;
  CNISTRefProp& operator=(const CNISTRefProp&) = delete;
  virtual ~CNISTRefProp();

  bool IsLoaded() const { return m_library != nullptr; }
  const std::vector<SFluidFile>& GetFluidList() const { return m_fluids; }

  bool ListFluids();
  void SetupFluid(const CStr& stem);
  // Leaves the outputs as they are when the fluid is not set up.
  void GetFluidInfo(const CStr& stem, double& molarMass, double& tripleTemperature, double& criticalTemperature,
                    double& criticalPressure);
  // Z on the vapour side, or -1.
  double CalcZ(const CStr& stem, double pressure, double temperature);
  // Both leave their outputs as they are when they answer false.
  bool CalcSaturationPressureAt(const CStr& stem, double temperature, double& pressure, double& liquidMolarVolume,
                                bool solid);
  bool CalcSaturationTemperatureAt(const CStr& stem, double& temperature, double pressure, bool solid);
  // The stem of the first fluid whose formula or stem is the name, ignoring case; empty when none.
  CStr FindFluidFile(const CStr& gasName) const;

 private:
  CStr m_currentFluid;
  std::unique_ptr<platform::fluid::FluidEvaluator> m_library;
  std::vector<SFluidFile> m_fluids;
};

// The folder "fluids/" exists in the settings directory.
bool IsRefPropAvailable();
// The name other subsystems ask by.
inline bool IsFluidLibraryUsable() { return IsRefPropAvailable(); }
// The process-wide binding, made on first use.
CNISTRefProp& GetRefProp();
CStr FindFluidFile(const CStr& gasName);
// The name and version of the fluid-property evaluator.
CStr GetFluidLibraryVersionText();
