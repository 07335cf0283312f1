// The collected data's face with settable capabilities and reference model id; no scan subsets.
#pragma once

#include <set>
#include <string>

#include "conditions/parts/GasCollPoAndT.h"
#include "conditions/pressure/PressureData.h"
#include "sample/collected/GasAdsCollectedDataFace.h"

namespace conditionstest {

// Stands in for collected data in tests, which set the public fields directly and have the
// overridden methods answer from them. NotifyListeners only counts its calls in m_notices, and
// opening a scan segment gives null for every subset type.
class CFakeCollectedData : public CGasAdsCollectedDataFace {
 public:
  CPressureTable& GetCollectedPoints() override { return m_points; }
  CGasCollPoAndT& GetPoAndT() override { return m_poAndT; }
  CGasCompressibilityBase* GetCompressibilitySource() override { return m_model; }
  bool HasReferenceModelId() const override { return m_reference; }
  void NotifyListeners() override { ++m_notices; }
  bool HasCapability(uint32_t id) const override { return m_caps.count(id) != 0; }
  // Compares the text, not the pointer; model must not be null.
  bool HasFileModel(const char* model) const override { return m_fileModel == model; }
  std::shared_ptr<CReadSegment> OpenScanSegment(uint16_t /*subsetType*/) override { return nullptr; }

  CPressureTable m_points;
  CGasCollPoAndT m_poAndT;
  // Not owned: whoever sets it keeps the object alive while this is in use. Null until then.
  CGasCompressibilityBase* m_model = nullptr;
  bool m_reference = false;
  int m_notices = 0;
  std::set<uint32_t> m_caps;
  std::string m_fileModel;
};

}  // namespace conditionstest
