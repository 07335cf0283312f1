/*
 * Keeps a variable's centre line and limits as two kinds and four numbers, and stores, compares
 * and replaces them. SetValues leaves the kinds as they are, so a caller that changes what a limit
 * is based on sets its kind as well.
 */
#include "reports/spc/SPCControlData.h"

namespace {

// The stored value as it was, without the range snap of SetValue.
template <typename D>
void TransferValue(CDataArchive& archive, D& number) {
  double value = number.GetValue();
  // Transfer works in both directions: when storing it writes the value, and when loading a failed
  // read leaves the number as it was.
  archive.Transfer(value);
  if (archive.IsLoadingAndGood()) number = D(value);
}

}  // namespace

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
  TransferValue(archive, m_center);
  TransferValue(archive, m_sigma);
  TransferValue(archive, m_upper);
  TransferValue(archive, m_lower);
}

bool CSPCControlData::operator==(const CSPCControlData& other) const {
  return m_limitKind == other.m_limitKind && m_centerKind == other.m_centerKind && GetCenter() == other.GetCenter() &&
         GetSigmaFactor() == other.GetSigmaFactor() && GetUpperLimit() == other.GetUpperLimit() &&
         GetLowerLimit() == other.GetLowerLimit();
}

void CSPCControlData::SetValues(double center, double sigma, double upper, double lower) {
  m_center = DGeneric(center);
  m_sigma = DNSigma(sigma);
  m_upper = DGeneric(upper);
  m_lower = DGeneric(lower);
}
