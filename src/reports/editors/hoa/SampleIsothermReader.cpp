/*
 * Opens a sample file and copies its temperature and collected points into a notebook isotherm.
 */
#include "reports/editors/hoa/SampleIsothermReader.h"

#include "sample/collected/GasAdsCollectedData.h"
#include "sample/document/GasAdsSample.h"

namespace NGasNotebook {

int ReadSampleIsotherm(const CFileSpec& file, SSampleIsotherm& isotherm) {
  std::unique_ptr<CCoordSubset> document = NewGasAdsSample(file, kHVISharingEditing);
  auto* sample = dynamic_cast<CGasAdsSample*>(document.get());
  if (!sample || !sample->IsLoaded()) return kIsoNotSample;
  CGasAdsCollectedData* data = sample->GetCollectedData();
  if (!data) return kIsoNotSample;
  const uint32_t n = data->GetPointCount();
  // A single point is refused as well, so n is at least 2 from here on.
  if (n <= 1) return kIsoTooFewPoints;
  SIsothermRecord record;
  if (data->FillIsothermRecord(record).m_status == 1) return kIsoNoIsotherm;
  // The loop reads n points by index, so a shorter record is refused before the isotherm has been
  // touched.
  if (record.m_points.size() < n) return kIsoNoIsotherm;
  isotherm.m_temperature = data->GetAnalysisTemperature();
  isotherm.m_points.clear();
  for (uint32_t i = 0; i < n; ++i) {
    CPressureData& point = record.m_points[i];
    isotherm.m_points.emplace_back(*point.ValueAt(3), *point.ValueAt(4));
  }
  return kIsoUsable;
}

}  // namespace NGasNotebook
