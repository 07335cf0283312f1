/*
 * Resets one variable's control settings and transfers them to or from an archive. The order of
 * the transfers is the stored layout, so reordering them would misread existing records.
 */
#include "reports/spc/charts/SPCControlData.h"

#include "conditions/NumberTransfer.h"

void CSPCControlData::SetDefaults() {
  limitKind = kNoLimits;
  centerKind = kNoCenter;
  center = DGeneric();
  n = DNSigma();
  upper = DGeneric();
  lower = DGeneric();
}

void CSPCControlData::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(limitKind);
  archive.Transfer(centerKind);
  TransferNumber(archive, center);
  TransferNumber(archive, n);
  TransferNumber(archive, upper);
  TransferNumber(archive, lower);
}
