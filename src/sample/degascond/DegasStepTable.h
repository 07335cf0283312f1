// The step table of degas conditions as the degas conditions use it: at most five steps, each with a
// soak temperature, a soak time and one ramp rate per ramp-rate kind. The analysis-conditions
// subsystem supplies the table (installed factory); until it does, a least stand-in serves.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "persistence/containers/DataContainer.h"

// One degas step; ramp rates indexed by ramp flavour (0 oven, 1 program, 2 heating mantle, 3 preparation).
struct SDegasStep {
  static constexpr int kFlavours = 4;
  double soakTemp = 0.0;
  uint16_t soakTime = 0;
  double rampRates[kFlavours] = {};
};

class CDegasStepTable : public CDataContainer {
 public:
  static constexpr uint16_t kMaxSteps = 5;

  virtual uint16_t GetStepCount() const = 0;
  // Step i; the default step outside the table.
  virtual SDegasStep GetStep(uint16_t index) const = 0;
  // Inserts at the index (later steps move up); false when the table is full.
  virtual bool InsertStep(uint16_t index, const SDegasStep& step) = 0;
  // The defaults of a new step.
  virtual SDegasStep GetDefaultStep() const = 0;
  virtual std::unique_ptr<CDegasStepTable> Clone() const = 0;

  // The flavour of a ramp-rate kind (0 oven; 1, 2 program; 3 heating mantle; 4 preparation).
  static int FlavourOfKind(uint16_t kind);

  using Factory = std::function<std::unique_ptr<CDegasStepTable>(uint16_t rampRateKind)>;
  static void SetFactory(Factory factory);
  static std::unique_ptr<CDegasStepTable> Create(uint16_t rampRateKind);
};

// The least table: a 16-bit step count (at most 5), then per step the soak temperature, the soak time and
// the four ramp rates.
class CDegasStepTableStandIn : public CDegasStepTable {
 public:
  void SetDefaults() override { m_steps.clear(); }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  uint16_t GetStepCount() const override { return static_cast<uint16_t>(m_steps.size()); }
  SDegasStep GetStep(uint16_t index) const override;
  bool InsertStep(uint16_t index, const SDegasStep& step) override;
  SDegasStep GetDefaultStep() const override;
  std::unique_ptr<CDegasStepTable> Clone() const override { return std::make_unique<CDegasStepTableStandIn>(*this); }

 private:
  std::vector<SDegasStep> m_steps;
};
