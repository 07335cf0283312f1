// The seam through which the summary report reads the pore-size report types: the data-set-0 results
// of the BJH and Dollimore-Heal, Horvath-Kawazoe, MP and DFT types, found on a report type of the
// sample's list, and a maker of a temporary BJH adsorption type that the pore-size types install.
#pragma once

#include <functional>
#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"

class CFileSpec;
class CReportDataItemBase;
class CReportPageData;
class CReportType;

// The ids of the pore-size report types read through these faces; the types' own constants are these.
struct SPoreReportTypeIds {
  static constexpr int kBJHAdsorption = 106;
  static constexpr int kBJHDesorption = 107;
  static constexpr int kHK = 108;
  static constexpr int kMP = 110;
  static constexpr int kDFTPoreSize = 118;
  static constexpr int kDFTSurfaceEnergy = 119;
  static constexpr int kDHAdsorption = 120;
  static constexpr int kDHDesorption = 121;
  static constexpr int kDFTDualModel = 125;
};

// BJH and Dollimore-Heal, adsorption and desorption.
class CBJHSummaryFace {
 public:
  virtual ~CBJHSummaryFace() = default;
  // Data set 0 computed its totals; the values below are 0 otherwise.
  virtual bool IsSummaryAvailable() const = 0;
  virtual DSurfaceArea GetCumulativeArea() const = 0;
  virtual DPoreVolume GetCumulativeVolume() const = 0;
  virtual DPoreWidth3 GetAverageWidth() const = 0;
  // The pore-size bounds of the cumulative range.
  virtual DPoreSize GetLowerSizeLimit() const = 0;
  virtual DPoreSize GetUpperSizeLimit() const = 0;
  // The size of the largest pores filled at the relative pressure; 0 without thickness or adsorptive data.
  virtual double GetPoreSizeAtPressure(double relativePressure, const CStr& adsorptiveName) const = 0;
};

class CHKSummaryFace {
 public:
  virtual ~CHKSummaryFace() = default;
  virtual bool IsSummaryAvailable() const = 0;
  virtual DPoreVolume GetPoreVolume() const = 0;
  // The relative pressure the pore volume belongs to.
  virtual DPressureRel GetPoreVolumePressure() const = 0;
  virtual DPoreWidth3 GetMedianWidth() const = 0;
};

class CMPSummaryFace {
 public:
  virtual ~CMPSummaryFace() = default;
  virtual bool IsSummaryAvailable() const = 0;
  virtual DSurfaceArea GetCumulativeArea() const = 0;
  virtual DPoreVolume GetCumulativeVolume() const = 0;
  // The pore widths of the first and the last point of the distribution.
  virtual DLength GetFirstWidth() const = 0;
  virtual DLength GetLastWidth() const = 0;
  virtual DLength GetAverageWidth() const = 0;
};

// The DFT pore-size, surface-energy and dual-model types append their own summary table.
class CDFTSummaryFace {
 public:
  virtual ~CDFTSummaryFace() = default;
  virtual bool IsSummaryAvailable() const = 0;
  // Appends the table below after and answers its last item.
  virtual CReportDataItemBase* AppendSummaryTable(CReportPageData& page, CReportDataItemBase* after) = 0;
};

// Makes a BJH adsorption type for the sample file in the given hub mode (the summary uses mode 2); the
// caller owns it. Empty until the pore-size types install it.
using BJHAdReportTypeMaker = std::function<std::unique_ptr<CReportType>(const CFileSpec& path, int hubMode)>;
inline BJHAdReportTypeMaker& GetBJHAdReportTypeMaker() {
  static BJHAdReportTypeMaker maker;
  return maker;
}
