// The filled contours of a graph map: a Python job that hands the map's grid (x and y shifted by half a
// step) to matplotlib's filled-contour routine and takes back the band polygons with their values.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "python/PyManager.h"
#include "reports/render/graph/ReportSeriesData.h"

class CContourCalc : public CSimplePyScript {
 public:
  static constexpr uint32_t kNameId = 8907;
  using TPolygon = std::vector<std::pair<double, double>>;

  // Copies the map's values.
  explicit CContourCalc(const SReportGraphMap& map);
  CContourCalc(std::vector<double> x, std::vector<double> y, std::vector<std::vector<double>> z);

  CStr GetName() const override;
  std::string GetProgram() const override;
  bool PrepareInput(CPyValue& input) override;
  bool ReadOutput(const CPyValue& output) override;

  // The values and points of each polygon, empty until the output was read.
  const std::vector<double>& GetPolygonValues() const { return m_polygonValues; }
  const std::vector<TPolygon>& GetPolygons() const { return m_polygons; }
  const std::vector<double>& GetX() const { return m_x; }
  const std::vector<double>& GetY() const { return m_y; }
  const std::vector<std::vector<double>>& GetZ() const { return m_z; }
  const std::vector<double>& GetLevels() const { return m_levels; }

  // Adds every polygon with its value to the map (when their counts agree).
  void CopyPolygonsTo(SReportGraphMap& map) const;

  // The first value, then the mean of each value and its predecessor.
  static std::vector<double> HalfStepShift(const std::vector<double>& values);
  // The fixed program of the job.
  static const char* Program();

 private:
  std::vector<double> m_x;
  std::vector<double> m_y;
  std::vector<std::vector<double>> m_z;
  std::vector<double> m_levels;
  std::vector<double> m_polygonValues;
  std::vector<TPolygon> m_polygons;
};

// Runs the job on the map and adds its polygons: false with the text of the failure in error (message
// 1770 when the interpreter lacks NumPy or SciPy, else the job's error text).
bool AddContourPolygons(SReportGraphMap& map, CStr& error);
