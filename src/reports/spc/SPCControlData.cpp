#include "reports/spc/SPCControlData.h"

#include "conditions/NumberTransfer.h"

void CSPCControlData::SetDefaults() {
  m_limitKind = kNoLimits;
  m_centerKind = kNoCenter;
  m_center = DGeneric();
  m_sigma = DNSigma();
  m_upper = DGeneric();
  m_lower = DGeneric();
}

void CSPCControlData::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_limitKind);
  archive.Transfer(m_centerKind);
  TransferNumber(archive, m_center);
  TransferNumber(archive, m_sigma);
  TransferNumber(archive, m_upper);
  TransferNumber(archive, m_lower);
}

void CSPCControlData::SetValues(double center, double sigma, double upper, double lower) {
  m_center = DGeneric(center);
  m_sigma = DNSigma(sigma);
  m_upper = DGeneric(upper);
  m_lower = DGeneric(lower);
}
