/*
 * Turns the sample's volume into a gas amount at standard temperature and takes it from each
 * empty-tube free space, divided by that zone's temperature, so a colder zone loses more.
 */
#include "gas/models/FreeSpace.h"

#include "gas/models/GasLaw.h"
#include "gas/po/PoAndT.h"

namespace {
double LessSample(double empty, double sampleTerm, double temperature) {
  return temperature > 0 ? empty - sampleTerm / temperature : empty;
}
}  // namespace

CCalculatedFreeSpace::CCalculatedFreeSpace(const CTemperatureInfo& temperatures, double emptyWarm, double emptyCold,
                                           double mass, double density, double factor, double additional)
    : CFreeSpace(emptyWarm, emptyCold, factor, additional) {
  // The base already holds the empty-tube values; both are overwritten below.
  double volume = density > 0 ? mass / density : 0.0;
  double term = volume * NGasLaw::kStandardTemperature;
  m_warm = LessSample(emptyWarm, term, temperatures.GetAmbientTemperature());
  m_cold = LessSample(emptyCold, term, temperatures.GetAnalysisTemperature());
}
