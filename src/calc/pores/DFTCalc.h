// DFT fit of a model kernel to one isotherm (or a dual model to two) by non-negative least squares,
// optionally with a smoothness penalty; incremental and cumulative pore area and volume over width.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/pores/DFTModel.h"

// The system a DFT fit solves: data rows of the used pressures over the used widths, then the penalty
// rows when λ ≠ 0 and three or more widths are used.
struct SDFTSystem {
  CDoubleMatrix m_matrix;
  CDoubleArray m_rhs;
  std::vector<uint32_t> m_columns;  // model width indexes
  std::vector<uint32_t> m_rows;     // model pressure indexes
  bool m_zeroLogDivisor = false;
};
SDFTSystem BuildDFTSystem(const CDFTModelBase& model, double lambda, bool logSpacing);

class CNumNNLS;
// Sets the solver of the system up as the fit does: its start, tolerances and iteration cap.
void SetUpDFTSolver(CNumNNLS& nnls, const SDFTSystem& system);

struct SDFTInput {
  std::vector<double> m_pressures1;
  std::vector<double> m_quantities1;
  SDFTModelHeader m_model1;
  CStr m_gas1;
  double m_temperature1 = 0;
  std::vector<double> m_pressures2;
  std::vector<double> m_quantities2;
  SDFTModelHeader m_model2;  // read: a dual calculation
  CStr m_gas2;
  double m_temperature2 = 0;
  double m_regularisation = 0;  // λ
  uint8_t m_logSpacing = 0;
};
// The input of one DFT calculation as the report types fill it.
using SDFTCalcInput = SDFTInput;

class CDFTCalc {
 public:
  enum EStatus : int32_t {
    kComputed = 0,
    kNoModel = 1,
    kDualFailed = 2,  // also a zero logarithmic penalty divisor (the fit goes on, the result is invalid)
    kPreparationFailed = 4,
    kGasMismatch = 5,
    kTemperatureMismatch = 6,
    kGas2Mismatch = 7,
    kTemperature2Mismatch = 8,
    kRepeatedWidth = 9,
  };

  explicit CDFTCalc(const SDFTInput& input);
  // Fits a model already in memory (made by a script, or read and checked by the caller).
  CDFTCalc(CDFTModel& model, const std::vector<double>& pressures, const std::vector<double>& quantities,
           double regularisation, bool logSpacing);

  bool IsValid() const { return m_status == kComputed || m_status == kRepeatedWidth; }
  const CDoubleArray& GetWidths() const { return m_widths; }
  const CDoubleArray& GetAreaIncrements() const { return m_areaIncrements; }
  const CDoubleArray& GetVolumeIncrements() const { return m_volumeIncrements; }
  const CDoubleArray& GetCumulativeArea() const { return m_cumulativeArea; }
  const CDoubleArray& GetCumulativeVolume() const { return m_cumulativeVolume; }
  const std::vector<double>& GetModelWidths() const { return m_modelWidths; }
  double AreaPerWidth(uint32_t i) const { return PerWidth(m_areaIncrements, i); }
  double VolumePerWidth(uint32_t i) const { return PerWidth(m_volumeIncrements, i); }
  double AreaPerLogWidth(uint32_t i) const { return PerLogWidth(m_areaIncrements, i); }
  double VolumePerLogWidth(uint32_t i) const { return PerLogWidth(m_volumeIncrements, i); }
  double TotalVolume() const;
  double TotalArea() const;
  double FitStandardDeviation() const;
  double Residual(uint32_t i) const { return m_fitTargets.GetAt(i) - m_fitQuantities.GetAt(i); }
  double RelativeResidual(uint32_t i) const;

  double m_lambda = 0;
  int32_t m_kind = 0;
  uint8_t m_dual = 0;
  int32_t m_status = kNoModel;
  int32_t m_pointCount = 0;
  int32_t m_firstModelRows = 0;
  CDoubleArray m_measuredPressures;
  CDoubleArray m_measuredQuantities;
  CDoubleArray m_fitPressures;
  CDoubleArray m_fitTargets;
  CDoubleArray m_fitQuantities;
  CDoubleArray m_widths;
  CDoubleArray m_areaIncrements;
  CDoubleArray m_volumeIncrements;
  CDoubleArray m_cumulativeArea;
  CDoubleArray m_cumulativeVolume;
  std::vector<double> m_modelWidths;
  uint8_t m_widerExcluded = 0;
  double m_areaBeyond = 0;
  uint8_t m_narrowerExcluded = 0;
  double m_volumeBelow = 0;
  double m_roughness = 0;

 private:
  // Increment over the bin width; NaN for a bin of no width.
  double PerWidth(const CDoubleArray& values, uint32_t i) const;
  double PerLogWidth(const CDoubleArray& values, uint32_t i) const;
  void Fit(CDFTModel& model, bool logSpacing);
};

// The logarithmic bin width of width i: 1 for an empty array or past the end.
double LogBinWidth(const CDoubleArray& widths, uint32_t i);
double LogRoughness(const CDoubleArray& widths, const CDoubleArray& values);
