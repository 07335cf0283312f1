// BJH and Dollimore-Heal mesopore distributions by peeling one isotherm branch from high to low pressure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

#include "calc/pores/PoreDistribution.h"

class CThicknessFunction;

struct SBJHInput {
  std::vector<double> m_pressures;
  std::vector<double> m_quantities;
  const CThicknessFunction* m_thickness = nullptr;
  uint8_t m_bjhMethod = 1;         // 0: Dollimore-Heal
  uint8_t m_adsorptionBranch = 1;  // its points are reversed so that pressure falls
  int32_t m_correction = 0;        // CBJHCalc::ECorrection
  double m_densityFactor = 0;      // cm³ liquid per cm³ STP
  double m_kelvinConstant = 0;     // Å
  double m_openFraction = 0;
  double m_maxDiameter = 0;
  double m_minDiameter = 0;
};

class CBJHCalc {
 public:
  enum ECorrection : int32_t { kNone = 0, kKelvinOffset = 1, kThinningCore = 2 };
  enum EStatus : int32_t {
    kComputed = 0,
    kTooFewPressures = 1,
    kTooFewPoints = 2,
    kNoInterval = 3,
    kNoneInRange = 4,
    kNoThickness = 5,
    kBadKelvinConstant = 6,
    kBadDensityFactor = 7,
    kNotComputed = 8,
  };

  CBJHCalc() = default;
  explicit CBJHCalc(const SBJHInput& input);
  CBJHCalc(const CBJHCalc&) = delete;
  CBJHCalc& operator=(const CBJHCalc&) = delete;

  // The selected intervals: their average diameters, and one more boundary diameter or pressure.
  void GetAverageDiameters(CDoubleArray& out) const;
  void GetBoundaryDiameters(CDoubleArray& out) const;
  void GetBoundaryPressures(CDoubleArray& out) const;
  void GetAreaIncrements(CDoubleArray& out) const { out = m_areaDistribution.GetValues(); }
  void GetVolumeIncrements(CDoubleArray& out) const { out = m_volumeDistribution.GetValues(); }
  bool GetAreaCumulative(CDoubleArray& out, bool forward) const {
    return m_areaDistribution.GetCumulative(out, forward);
  }
  bool GetVolumeCumulative(CDoubleArray& out, bool forward) const {
    return m_volumeDistribution.GetCumulative(out, forward);
  }
  bool GetAreaDifferential(CDoubleArray& out, bool smoothed) const {
    return m_areaDistribution.GetDifferential(out, smoothed);
  }
  bool GetVolumeDifferential(CDoubleArray& out, bool smoothed) const {
    return m_volumeDistribution.GetDifferential(out, smoothed);
  }
  bool GetAreaLogDifferential(CDoubleArray& out, bool smoothed) const {
    return m_areaDistribution.GetLogDifferential(out, smoothed);
  }
  bool GetVolumeLogDifferential(CDoubleArray& out, bool smoothed) const {
    return m_volumeDistribution.GetLogDifferential(out, smoothed);
  }

  int32_t m_correction = kNone;
  uint8_t m_bjhMethod = 1;
  uint8_t m_adsorptionBranch = 1;
  double m_kelvinConstant = 1.0;
  double m_densityFactor = 1.0;
  double m_maxDiameter = 1.0;
  double m_minDiameter = 1.0;
  double m_openFraction = 1.0;
  double m_totalArea = -1;
  double m_totalVolume = -1;
  int32_t m_status = kNotComputed;
  uint16_t m_intervalCount = 0;
  uint16_t m_selectedCount = 0;
  uint16_t m_firstSelected = 0;
  uint16_t m_endSelected = 0;

 private:
  // The run's points and intervals share one block, sized by the input's points before the first of them
  // is made: a run allocates it once, and the heap does not grow and give back memory at every run.
  static size_t BlockBytes(const SBJHInput& input);
  std::pmr::monotonic_buffer_resource m_block;

 public:
  std::pmr::vector<double> m_pressures{&m_block};
  std::pmr::vector<double> m_quantities{&m_block};
  std::pmr::vector<double> m_boundaryDiameters{&m_block};
  std::pmr::vector<double> m_boundaryPressures{&m_block};
  std::pmr::vector<double> m_averageDiameters{&m_block};
  std::pmr::vector<double> m_poreLengths{&m_block};  // cm per gram
  CBJHPoreDistribution m_areaDistribution;
  CBJHPoreDistribution m_volumeDistribution;

 private:
  double KelvinRadius(double p) const;
  double PressureAtKelvinDiameter(double x) const;
  // Thickness at a working point; a failure counts as 0 (only the appended zero point can fail).
  double PointThickness(size_t k) const { return m_pointThickness[k]; }
  double ThicknessAt(double p) const;
  bool Prepare(const std::vector<double>& pressures, const std::vector<double>& quantities);
  void PeelStandard();
  void PeelThinningCore();
  void PeelDollimoreHeal();
  void Select();
  void AddInterval(double boundary, double pressure, double average, double length);

  const CThicknessFunction* m_thickness = nullptr;
  std::pmr::vector<double> m_pointThickness{&m_block};
};

// 2·(t(p) − K / ln p): the report's pore diameter at a relative pressure.
double BJHPoreDiameter(double p, double kelvinConstant, const CThicknessFunction& thickness);
