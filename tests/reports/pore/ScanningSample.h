// The points of a measurement with scanning curves over the step kernel of a DFT model file, for the
// tests of the differential hysteresis report and its window.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "calc/DFTModelWriter.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"

namespace hysteresis_test {

// The points of a measurement with scanning curves: the isotherm of a step kernel over a fixed
// distribution, up to a model pressure and down to a low one, then loops up to higher pressures.
struct SScanningSample {
  calctest::SDFTModelFile file = calctest::StepKernel(90, 8);
  std::vector<double> areas{1, 5, 20, 40, 10, 10, 30, 5};
  std::vector<double> pressures;
  std::vector<double> quantities;

  SScanningSample() {
    // Relative pressures 0.02 (index 64), 0.27, 0.43 and 0.98.
    const size_t low = 64;
    Add(0, 80, 1);
    Add(79, low, -1);
    // Each loop holds more in the pores the loop before reached, a third of the first distribution more.
    double scale = 1;
    for (size_t top : {85, 89}) {
      scale += 1.0 / 3;
      Add(low + 1, top, 1, scale);
      Add(top - 1, low, -1, scale);
    }
  }
  void Add(size_t from, size_t to, int step, double scale = 1) {
    for (size_t i = from;; i += static_cast<size_t>(step)) {
      double q = 0;
      for (size_t j = 0; j < areas.size(); ++j) q += file.kernel[i][j] * areas[j] * scale;
      pressures.push_back(file.pressures[i]);
      quantities.push_back(q);
      if (i == to) break;
    }
  }
};

// The isotherm and differential hysteresis types as the default report list with the report options'
// factories, and the scans' model file written into the folder's "models" and listed alone.
inline bool InstallScanningReports(const std::filesystem::path& folder, const SScanningSample& scans) {
  auto list = std::make_unique<CReportListBase>();
  list->SetOwnsTypes(true);
  list->Add(new CIsothermReportType(nullptr));
  list->Add(new CDiffHysteresisReport(nullptr));
  SetDefaultReportList(std::move(list));
  InstallReportOptionsFactories();
  std::filesystem::create_directories(folder / "models");
  std::ofstream(folder / "models" / "STEP.DF2", std::ios::binary) << scans.file.Bytes();
  CDFTModelList::GetInstance().Clear();
  return CDFTModelList::GetInstance().ScanFolder(CStr::FromUtf8((folder / "models").string())) &&
         CDFTModelList::GetInstance().GetCount() == 1;
}

}  // namespace hysteresis_test
