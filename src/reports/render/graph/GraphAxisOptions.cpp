/*
 * Holds the scaling choice of one axis and moves it to and from an archive. SetDefaults takes the
 * limits from the number definitions, so these must be in place first. Loading and saving share
 * one sequence of transfers, which makes their order the record layout.
 */
#include "reports/render/graph/GraphAxisOptions.h"

namespace {
constexpr uint32_t kLinearTextId = 3594;
constexpr uint32_t kLogarithmicTextId = 3593;
constexpr uint32_t kNoValueTextId = 3433;

// Keeps the number's definition and takes the stored value as it stands.
void TransferNumber(CDataArchive& archive, TFormattedNumeric<double>& number) {
  double value = number.GetValue();
  archive.Transfer(value);
  // Only loading writes back; on saving, the local value is just the copy handed to the archive.
  if (archive.IsLoading()) number = TFormattedNumeric<double>(number.GetDefinitionPtr(), value);
}
}  // namespace

CStr GetLogLinearAxisText(uint16_t value) {
  switch (value) {
    case kAxisLinear: return CStr::CStrFromId(kLinearTextId);
    case kAxisLogarithmic: return CStr::CStrFromId(kLogarithmicTextId);
    default: return CStr::CStrFromId(kNoValueTextId);
  }
}

// The automatic flag and the linear scale come from the member initialisers; m_flag starts at 0
// here, but at 1 in a default-constructed object.
CGraphAxisOptions::CGraphAxisOptions(const TFormattedNumeric<double>& limits)
    : m_minimum(limits), m_maximum(limits), m_flag(0) {}

CGraphAxisOptions::CGraphAxisOptions(const CGraphAxisOptions& other)
    : CDataContainer(other),
      m_automatic(other.m_automatic),
      m_minimum(other.m_minimum),
      m_maximum(other.m_maximum),
      m_scale(other.m_scale),
      m_flag(other.m_flag) {}

CGraphAxisOptions& CGraphAxisOptions::operator=(const CGraphAxisOptions& other) {
  if (this == &other) return *this;
  m_automatic = other.m_automatic;
  m_minimum = other.m_minimum;
  m_maximum = other.m_maximum;
  m_scale = other.m_scale;
  m_flag = other.m_flag;
  return *this;
}

void CGraphAxisOptions::SetDefaults() {
  m_automatic = 1;
  m_minimum.SetValue(m_minimum.GetDefinition().minimum);
  m_maximum.SetValue(m_maximum.GetDefinition().maximum);
  m_scale = kAxisLinear;
}

void CGraphAxisOptions::SerializeMembers(CDataArchive& archive, uint8_t version) {
  archive.Transfer(m_automatic);
  TransferNumber(archive, m_minimum);
  TransferNumber(archive, m_maximum);
  // Records before version 2 hold no scale, so reading one would run past their end.
  if (archive.IsLoading() && version < 2) {
    m_scale = kAxisLinear;
    return;
  }
  archive.Transfer(m_scale);
}
