// Po sources of one value: a typed Po (the analysis temperature typed or derived from it), and a Po
// derived from a typed analysis temperature.
#pragma once

#include "gas/po/PoAndT.h"

class CGasCompressibilityBase;
class CPsatVsT;

// The fields and answers the two sources share.
class CSinglePo : public CPoAndT {
 public:
  double GetPoAt(const uint32_t& /*elapsedMs*/) const override { return m_po; }
  double GetPo() const override { return m_po; }
  double GetAmbientTemperature() const override { return m_ambient; }
  double GetAnalysisTemperature() const override { return m_analysis; }

 protected:
  CSinglePo(double po, double ambient, double analysis) : m_po(po), m_ambient(ambient), m_analysis(analysis) {}

  double m_po;
  double m_ambient;
  double m_analysis;
};

class CEnteredPo : public CSinglePo {
 public:
  // The analysis temperature is the model's saturation temperature at Po (solid branch), 0 when the
  // model fails.
  CEnteredPo(double po, CGasCompressibilityBase& model, double ambient);
  // The analysis temperature from the table (its end temperature outside it).
  CEnteredPo(double po, const CPsatVsT& table, double ambient);
  CEnteredPo(double po, double analysis, double ambient) : CSinglePo(po, ambient, analysis) {}
};

class CPoFromT : public CSinglePo {
 public:
  // Po is the model's vapour pressure at T, else its sublimation pressure, else 0.
  CPoFromT(double analysis, CGasCompressibilityBase& model, double ambient);
  // Po from the table (its end pressure outside it).
  CPoFromT(double analysis, const CPsatVsT& table, double ambient);
};

// The model's saturation temperature at P (solid branch), 0 when it fails.
double SaturationTemperatureOf(CGasCompressibilityBase& model, double pressure);
// The model's vapour pressure at T, else its sublimation pressure, else 0.
double SaturationPressureOf(CGasCompressibilityBase& model, double temperature);
// The table's look-ups, whose end values serve outside it.
double TableTemperatureAt(const CPsatVsT& table, double pressure);
double TablePressureAt(const CPsatVsT& table, double temperature);
