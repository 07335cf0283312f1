/*
 * Holds degas steps in a vector of at most five and stores them as a count followed by equal-sized
 * steps. Create prefers a table from the installed factory and falls back on this vector-based
 * one. FlavourOfKind links a document's ramp-rate kind to an index into a step's rates.
 */
#include "sample/degascond/DegasStepTable.h"

#include <istream>
#include <ostream>

#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/DataArchive.h"

namespace {

// A static inside the function exists from the first call on, so a factory can be installed even
// while other globals are still being constructed.
CDegasStepTable::Factory& InstalledFactory() {
  static CDegasStepTable::Factory factory;
  return factory;
}

// 8 + 2 + 8 * 4 = 42 bytes a step, so a full table takes 2 + 5 * 42 = 212 bytes with its count.
constexpr uint64_t kStoredStepSize = 8 + 2 + 8 * SDegasStep::kFlavours;

}  // namespace

// Kinds 1 and 2 share a flavour, and any kind above 3 counts as preparation, so the result is a
// valid index into rampRates.
int CDegasStepTable::FlavourOfKind(uint16_t kind) {
  switch (kind) {
    case 0: return 0;
    case 1:
    case 2: return 1;
    case 3: return 2;
    default: return 3;
  }
}

void CDegasStepTable::SetFactory(Factory factory) { InstalledFactory() = std::move(factory); }

std::unique_ptr<CDegasStepTable> CDegasStepTable::Create(uint16_t rampRateKind) {
  // A factory may decline by returning null. The fallback does not need the kind, since its steps
  // carry all four rates.
  if (InstalledFactory())
    if (auto table = InstalledFactory()(rampRateKind)) return table;
  return std::make_unique<CDegasStepTableStandIn>();
}

SDegasStep CDegasStepTableStandIn::GetDefaultStep() const {
  SDegasStep step;
  step.soakTemp = DSoakTemp().GetValue();
  step.soakTime = UISoakTime().GetValue();
  step.rampRates[0] = DOXRampRate().GetValue();
  step.rampRates[1] = DQZRampRate().GetValue();
  step.rampRates[2] = DHeatingMantleRampRate().GetValue();
  step.rampRates[3] = DPrepRampRate().GetValue();
  return step;
}

SDegasStep CDegasStepTableStandIn::GetStep(uint16_t index) const {
  return index < m_steps.size() ? m_steps[index] : GetDefaultStep();
}

bool CDegasStepTableStandIn::InsertStep(uint16_t index, const SDegasStep& step) {
  if (m_steps.size() >= kMaxSteps) return false;
  // An index past the end appends: with two steps, index 9 inserts at 2.
  if (index > m_steps.size()) index = static_cast<uint16_t>(m_steps.size());
  m_steps.insert(m_steps.begin() + index, step);
  return true;
}

bool CDegasStepTableStandIn::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  uint16_t count = 0;
  archive.Transfer(count);
  // The count is checked before any step is created, so a refused count leaves the present steps
  // as they were. A failure further on leaves the new, partly filled steps behind.
  if (!archive.IsGood() || count > kMaxSteps || !archive.CheckCount(count, kStoredStepSize)) return false;
  m_steps.assign(count, SDegasStep());
  for (SDegasStep& step : m_steps) {
    archive.Transfer(step.soakTemp);
    archive.Transfer(step.soakTime);
    for (double& rate : step.rampRates) archive.Transfer(rate);
  }
  return archive.IsGood();
}

bool CDegasStepTableStandIn::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  uint16_t count = GetStepCount();
  archive.Transfer(count);
  for (SDegasStep& step : m_steps) {
    archive.Transfer(step.soakTemp);
    archive.Transfer(step.soakTime);
    for (double& rate : step.rampRates) archive.Transfer(rate);
  }
  return archive.IsGood();
}
