/*
 * Converts the measured saturation pressure of one gas into the Po of another in two steps:
 * reading to bath temperature through the first gas, then bath temperature to pressure through the
 * second. The base class keeps the raw readings and does the interpolation and averaging, and the
 * overrides pass its results through both steps. The gases are held as plain pointers that are not
 * deleted here, so they must outlive this object.
 */
#include "gas/po/PoFromPsat.h"

#include <utility>

#include "gas/models/GasCompressibilityBase.h"
#include "gas/po/EnteredPo.h"
#include "gas/po/PsatVsT.h"

CPoFromPsat::CPoFromPsat(std::vector<double> readings, std::vector<uint32_t> times, CGasCompressibilityBase* poGas,
                         CGasCompressibilityBase* analysisGas, double ambient)
    : CMeasuredPo(std::move(readings), std::move(times), ambient), m_poModel(poGas), m_analysisModel(analysisGas) {
  // The base constructor has stored the readings by now, so the mean is available; a null Po gas
  // gives 0.
  m_analysis = poGas ? SaturationTemperatureOf(*poGas, MeanReading()) : 0.0;
}

CPoFromPsat::CPoFromPsat(std::vector<double> readings, std::vector<uint32_t> times, const CPsatVsT* poGas,
                         const CPsatVsT* analysisGas, double ambient)
    : CMeasuredPo(std::move(readings), std::move(times), ambient), m_poTable(poGas), m_analysisTable(analysisGas) {
  m_analysis = poGas ? TableTemperatureAt(*poGas, MeanReading()) : 0.0;
}

CPoFromPsat::CPoFromPsat(std::vector<double> readings, std::vector<uint32_t> times, double analysis,
                         CGasCompressibilityBase* poGas, CGasCompressibilityBase* analysisGas, double ambient)
    : CMeasuredPo(std::move(readings), std::move(times), analysis, ambient),
      m_poModel(poGas),
      m_analysisModel(analysisGas) {}

CPoFromPsat::CPoFromPsat(std::vector<double> readings, std::vector<uint32_t> times, double analysis,
                         const CPsatVsT* poGas, const CPsatVsT* analysisGas, double ambient)
    : CMeasuredPo(std::move(readings), std::move(times), analysis, ambient),
      m_poTable(poGas),
      m_analysisTable(analysisGas) {}

// A constructor sets either the tables or the models, so the order of the tests only matters for
// null pointers.
double CPoFromPsat::BathTemperatureOf(double reading) const {
  if (m_poTable) return TableTemperatureAt(*m_poTable, reading);
  if (m_poModel) return SaturationTemperatureOf(*m_poModel, reading);
  return 0;
}

double CPoFromPsat::PoOf(double reading) const {
  double bath = BathTemperatureOf(reading);
  if (m_analysisTable) return TablePressureAt(*m_analysisTable, bath);
  if (m_analysisModel) return SaturationPressureOf(*m_analysisModel, bath);
  return 0;
}

double CPoFromPsat::GetPoAt(const uint32_t& elapsedMs) const { return PoOf(ReadingAt(elapsedMs)); }

// The mean is taken before the conversion, which is not linear, so this can differ from the mean
// of the converted readings.
double CPoFromPsat::GetPo() const { return PoOf(MeanReading()); }

double CPoFromPsat::GetBathTemperatureAt(uint32_t elapsedMs) const { return BathTemperatureOf(ReadingAt(elapsedMs)); }
