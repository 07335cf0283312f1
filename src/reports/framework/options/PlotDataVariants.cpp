#include "reports/framework/options/PlotDataVariants.h"

void CBJHPlotData::SetDefaults() {
  OverlayPlotData<BJHPlotDataEnum>::SetDefaults();
  m_xAxis = 0;
  m_yQuantity = kBJHPlotCumulativeVolume;
}

void CBJHPlotData::SerializeMembers(CDataArchive& archive, uint8_t version) {
  OverlayPlotData<BJHPlotDataEnum>::SerializeMembers(archive, version);
  archive.Transfer(m_xAxis);
  // A version-1 record leaves the y quantity as it was.
  if (archive.IsStoring() || version > 1) archive.Transfer(m_yQuantity);
}

void CBJHPlotData::ConvertOldOptions(const SOldPlotBlock& block) {
  CPlotData::ConvertOldOptions(block);
  m_xAxis = block.byte1 != 0 ? kPlotXLinear : kPlotXLog;
}

void CDubXIsoPlotData::SerializeMembers(CDataArchive& archive, uint8_t version) {
  CPlotData::SerializeMembers(archive, version);
  if (archive.IsLoading() && version == 1) {
    archive.Transfer(m_oldPoint.x);
    archive.Transfer(m_oldPoint.y);
  }
}

CUnitList CBJHPlotData::GetYUnits() const {
  switch (m_yQuantity) {
    case 2:
    case 4: return GetUT_Volume();
    case 3: return GetUT_DifferentialVolume();
    case 5:
    case 7: return GetUT_SurfaceArea();
    case 6: return GetUT_DifferentialArea();
    default: return GetUT_InvalidUnits();
  }
}

CUnitList HKPlotData::GetYUnitType() const { return GetYQuantity() == 3 ? GetUT_DifferentialVolume() : GetUT_Volume(); }

CUnitList MPPlotData::GetYUnits() const {
  switch (GetYQuantity()) {
    case 2: return GetUT_Volume();
    case 3: return GetUT_DifferentialVolume();
    case 4: return GetUT_SurfaceArea();
    case 5: return GetUT_DifferentialArea();
    default: return GetUT_InvalidUnits();
  }
}
