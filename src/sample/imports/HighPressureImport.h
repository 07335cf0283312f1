// Reduces the chosen port of a high-pressure data file and its helium companion to an isotherm
// with a gas model of the fluid-property library.
#pragma once

#include <functional>
#include <memory>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "sample/imports/HighPressureData.h"
#include "sample/imports/HighPressureFile.h"

namespace NZerith {

// What the import asks of a gas model; pressures in mmHg, temperatures in K.
class CHighPressureGasModel {
 public:
  virtual ~CHighPressureGasModel() = default;
  // Blank when the gas name matched no fluid.
  virtual CStr GetFluidName() const = 0;
  virtual double GetCompressibilityFactor(double pressure, double temperature) const = 0;
  virtual bool GetSaturationPressure(double& pressure, double temperature) const = 0;
  virtual double GetMolarMass() const = 0;
  virtual double GetCriticalTemperature() const = 0;
};

// Makes the model of a gas name; null when none can be made. Without an installed factory the model
// comes from the fluid-property evaluator, when it is available.
using GasModelFactory = std::function<std::unique_ptr<CHighPressureGasModel>(const CStr& gasName)>;
void SetGasModelFactory(GasModelFactory factory);
std::unique_ptr<CHighPressureGasModel> MakeRefPropModel(const CStr& gasName);

// mmHg per bar.
constexpr double kMmHgPerBar = 100000.0 / 133.322387415;

// P * V / (Z * T) * 273.15 / 760 with Z from the model (1 when not positive).
double GasVolumeAtSTP(double pressure, double volume, double temperature, const CHighPressureGasModel& gas);

struct SPointValues {
  double m_pressure = 0.0;
  double m_increment = 0.0;
  double m_freeGas = 0.0;
  double m_temperature = 0.0;
};
SPointValues PointValues(const SPointRecord& point, const SPortRecord& port, int32_t version, double referenceVolume,
                         const CHighPressureGasModel& gas);
// Never negative.
double HeliumFreeVolume(const SPointRecord& point, const SPortRecord& port, int32_t version, double referenceVolume,
                        const CHighPressureGasModel& helium);

// The import of one port (data results as in EReadResult); the companion's path used is kept for the
// message.
struct SImport {
  SData m_data;
  CFileSpec m_companion;
};
SImport ReadHighPressureData(const CFileSpec& dataFile, uint16_t portIndex);
// The message of a failed import; empty when there is none.
CStr GetImportErrorText(const SImport& import, const CFileSpec& dataFile);

}  // namespace NZerith
