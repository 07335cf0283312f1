// CDiagDataKTR: a degas unit's diagnostics (subset 1616 of its state file): the roughing pump's service due
// and the manifold's outgas rate, which the unit reports as its unit value, graded against the degas
// unit's limit.
#pragma once

#include <memory>

#include "degas/unit/OperKTRSrc.h"
#include "instrument/model/DiagData.h"

class CInstConfigQ41;

class CDiagDataKTR : public CDiagData, public COperKTRSnk {
 public:
  enum : int { kServiceDue = 0, kOutgasRate = 1 };
  static constexpr uint32_t kTextServiceName = 2931, kTextServiceDescription = 2932, kTextOutgasName = 2933;

  CDiagDataKTR(std::shared_ptr<CInstConfigQ41> config, COperKTRSrc* source);
  ~CDiagDataKTR() override;

  // The gas quantity (cm3 STP) of 50 cm3 at 1/6000 mmHg and 300 K.
  static float GetOutgasLimit();
  // A rate of 0 is no measurement.
  void OnUnitValue(float value) override;
};
