// The preparation-unit chain of an analyzer unit as the unit's instrument system makes it: a maker
// installed by the degas subsystem at start-up; the chain itself stays opaque to the maker's callers.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/runtime/ServiceSlot.h"
#include "foundation/text/Str.h"

class CGasAdsOndrixChain;

class CPrepUnitChainMaker : public TServiceSlot<CPrepUnitChainMaker> {
 public:
  CPrepUnitChainMaker(const CPrepUnitChainMaker&) = delete;
  CPrepUnitChainMaker& operator=(const CPrepUnitChainMaker&) = delete;
  virtual ~CPrepUnitChainMaker() = default;

  // The chain reached at the address's TCP port, its units' commands from the command base on.
  virtual std::shared_ptr<CGasAdsOndrixChain> MakeGasAdsOndrixChain(int32_t commandBase, uint16_t unitNumber,
                                                                    uint16_t port, const CStr& address) = 0;

 protected:
  CPrepUnitChainMaker() = default;
};
