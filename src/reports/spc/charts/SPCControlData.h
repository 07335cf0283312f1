// The centre line and control limits of one charted variable. Record version 1: u16 limit kind, u16
// centre kind, f64 centre, f64 n, f64 upper limit, f64 lower limit. The stored centre and limits are
// compared directly with the chart's display values.
#pragma once

#include <cstdint>

#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/DataContainer.h"

class CSPCControlData : public CDataContainer {
 public:
  enum ELimit : uint16_t { kNoLimits = 0, kNSigma = 1, kStoredLimits = 2 };
  enum ECenter : uint16_t { kNoCenter = 0, kMeanCenter = 1, kStoredCenter = 2 };

  CSPCControlData() { SetDefaults(); }

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // The editor's fields edit these in place.
  uint16_t limitKind = kNoLimits;
  uint16_t centerKind = kNoCenter;
  DGeneric center;
  DNSigma n;
  DGeneric upper;
  DGeneric lower;
};
