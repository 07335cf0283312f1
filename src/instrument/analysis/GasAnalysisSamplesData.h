// CGasAnalysisSamplesData: the samples of a gas-adsorption analysis run (document type 300), one per
// port; its record is the base's followed by the byte 1.
#pragma once

#include <cstdint>
#include <memory>

#include "sample/samples/AnalysisSamplesData.h"

class CGasAdsSample;

class CGasAnalysisSamplesData : public CAnalysisSamplesData {
 public:
  static constexpr uint16_t kDocumentType = 300;
  static constexpr uint8_t kTrailer = 1;

  CGasAnalysisSamplesData(uint32_t portCount, uint32_t usedStatusMask, uint32_t acceptedStatusMask)
      : CAnalysisSamplesData(kDocumentType, portCount, usedStatusMask, acceptedStatusMask) {}

  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  // The port's loaded sample when it is a gas-adsorption sample; empty otherwise.
  std::weak_ptr<CGasAdsSample> GetPortGasSample(uint32_t port) const;
  // The port's sample as a plain pointer (null without one).
  CGasAdsSample* GetGasSamplePtr(uint32_t port) const;
};
