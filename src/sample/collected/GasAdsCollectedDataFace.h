// What the analysis conditions use of a sample's collected data: its points, Po and temperature part,
// compressibility source, listeners, product capabilities and its scan subset. The collected data
// (sample/collected/GasAdsCollectedData.h) implements it.
#pragma once

#include <cstdint>
#include <memory>

class CPressureTable;
class CGasCollPoAndT;
class CGasCompressibilityBase;
class CReadSegment;

class CGasAdsCollectedDataFace {
 public:
  virtual ~CGasAdsCollectedDataFace() = default;

  // The collected points; each point's time word is in minutes.
  virtual CPressureTable& GetCollectedPoints() = 0;
  virtual CGasCollPoAndT& GetPoAndT() = 0;
  // A linked source when the model id is the reference one, else the data's own table; may be null.
  virtual CGasCompressibilityBase* GetCompressibilitySource() = 0;
  virtual bool HasReferenceModelId() const = 0;
  // Calls the registered listeners unless notifications are suspended.
  virtual void NotifyListeners() = 0;
  virtual bool HasCapability(uint32_t id) const = 0;
  // True when the instrument model attribute of the data's subset file is the given one.
  virtual bool HasFileModel(const char* /*model*/) const { return false; }
  // The scan subset of that type opened for reading in the data's subset file; null when the data has
  // no open file or the file no such subset.
  virtual std::shared_ptr<CReadSegment> OpenScanSegment(uint16_t subsetType) = 0;
};
