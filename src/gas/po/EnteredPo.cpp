/*
 * Builds the saturation pressure and analysis temperature pair that CSinglePo takes, given either
 * one of them. The missing value comes from a gas model or from a table, through helpers that run
 * before the base is constructed and so use only their arguments.
 */
#include "gas/po/EnteredPo.h"

#include "gas/models/GasCompressibilityBase.h"
#include "gas/po/PsatVsT.h"

double SaturationTemperatureOf(CGasCompressibilityBase& model, double pressure) {
  double t = 0;
  // A failed lookup gives 0, whatever the model left in t.
  return model.CalcSaturationTemperature(t, pressure, true) ? t : 0.0;
}

double SaturationPressureOf(CGasCompressibilityBase& model, double temperature) {
  double p = 0;
  if (model.CalcSaturationPressure(p, temperature, false)) return p;
  // Liquid is tried first and solid second; the reset keeps a value left by the first attempt out
  // of the second.
  p = 0;
  return model.CalcSaturationPressure(p, temperature, true) ? p : 0.0;
}

double TableTemperatureAt(const CPsatVsT& table, double pressure) {
  double t = 0;
  // The table's answer is not checked, so t starts at 0 to have a defined value.
  table.TemperatureFromTable(t, pressure);
  return t;
}

double TablePressureAt(const CPsatVsT& table, double temperature) {
  double p = 0;
  table.PsatFromTable(p, temperature);
  return p;
}

CEnteredPo::CEnteredPo(double po, CGasCompressibilityBase& model, double ambient)
    : CSinglePo(po, ambient, SaturationTemperatureOf(model, po)) {}

CEnteredPo::CEnteredPo(double po, const CPsatVsT& table, double ambient)
    : CSinglePo(po, ambient, TableTemperatureAt(table, po)) {}

CPoFromT::CPoFromT(double analysis, CGasCompressibilityBase& model, double ambient)
    : CSinglePo(SaturationPressureOf(model, analysis), ambient, analysis) {}

CPoFromT::CPoFromT(double analysis, const CPsatVsT& table, double ambient)
    : CSinglePo(TablePressureAt(table, analysis), ambient, analysis) {}
