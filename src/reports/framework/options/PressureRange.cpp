#include "reports/framework/options/PressureRange.h"

#include "reports/framework/options/OptionDescriptions.h"

CPressureRange::CPressureRange() { RegisterOptionDescriptions(); }

CPressureRange::CPressureRange(double start, double end, uint16_t relative)
    : m_start(start), m_end(end), m_relative(relative) {
  RegisterOptionDescriptions();
}

uint16_t CPressureRange::Set(double start, double end, uint16_t relative) {
  m_start = start;
  m_end = end;
  m_relative = relative;
  return m_relative;
}

void CPressureRange::SerializeMembers(CDataArchive& archive, uint8_t version) {
  archive.Transfer(m_start);
  archive.Transfer(m_end);
  if (archive.IsLoading() && version == 1) {
    uint16_t dropped[2] = {0, 0};
    archive.Transfer(dropped[0]);
    archive.Transfer(dropped[1]);
    m_relative = m_end > 1.5 ? 0 : 1;
    return;
  }
  archive.Transfer(m_relative);
}
