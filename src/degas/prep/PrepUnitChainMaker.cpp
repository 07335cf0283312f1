/*
 * Registers the maker that builds preparation-unit chains and, in the same call, the units' status
 * window.
 */
#include "degas/prep/PrepUnitChainMaker.h"

#include "degas/prep/OndrixChain.h"
#include "degas/prep/OndrixStatus.h"
#include "degas/PrepUnitChain.h"

namespace {
class CGasAdsOndrixChainMaker : public CPrepUnitChainMaker {
 public:
  std::shared_ptr<CGasAdsOndrixChain> MakeGasAdsOndrixChain(int32_t commandBase, uint16_t unitNumber, uint16_t port,
                                                            const CStr& address) override {
    return std::make_shared<CGasAdsOndrixChain>(commandBase, unitNumber, port, address);
  }
};
}  // namespace

void InstallPrepUnitChainMaker() {
  // Static because Install receives its address, which must stay valid after this function
  // returns.
  static CGasAdsOndrixChainMaker maker;
  CPrepUnitChainMaker::Install(&maker);
  InstallOndrixStatusWindow();
}
