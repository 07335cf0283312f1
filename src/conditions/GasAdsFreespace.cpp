/*
 * Sets the defaults of the free-space options and serializes them in a layout that depends on the
 * version. Saving uses kVersion, while loading starts from the defaults, reads the newer or older
 * order and then bounds the values of the oldest records.
 */
#include "conditions/GasAdsFreespace.h"

#include "persistence/containers/DataArchive.h"

namespace {

// Both bounds are inclusive; a NaN fails the comparisons and gives the fallback.
double InRangeOr(double value, double low, double high, double fallback) {
  return value >= low && value <= high ? value : fallback;
}

}  // namespace

void CGasAdsFreespace::SetDefaults() {
  m_type = 0;
  m_evacuateSwitch = 1;
  m_evacuationTime = kDefaultEvacuation;
  m_outgasSwitch = 0;
  m_outgasDuration = kDefaultOutgas;
  m_warm = kDefaultWarm;
  m_cold = kDefaultCold;
  m_secondEvacuationTime = kDefaultEvacuation;
  m_secondWarm = kDefaultWarm;
  m_secondCold = kDefaultCold;
}

void CGasAdsFreespace::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (!archive.IsLoading()) version = kVersion;
  if (archive.IsLoading()) SetDefaults();
  archive.Transfer(m_type);
  archive.Transfer(m_evacuateSwitch);
  // The older layout differs in order and in type numbering: a stored type 1 becomes 2, while 0
  // stays 0. It lacks the second set of values, which keep their defaults.
  if (version >= 4) {
    archive.Transfer(m_evacuationTime);
    archive.Transfer(m_outgasSwitch);
    for (double* value : {&m_outgasDuration, &m_warm, &m_cold, &m_secondEvacuationTime, &m_secondWarm, &m_secondCold})
      archive.Transfer(*value);
  } else {
    // The older layout numbers the types from one lower.
    if (m_type != 0) ++m_type;
    uint16_t outgasSeconds = 0;
    archive.Transfer(m_evacuationTime);
    archive.Transfer(m_warm);
    archive.Transfer(m_cold);
    archive.Transfer(m_outgasSwitch);
    archive.Transfer(outgasSeconds);
    m_outgasDuration = outgasSeconds;
  }
  if (version <= 1) {
    m_evacuationTime = InRangeOr(m_evacuationTime, 0.0, 999.99, kDefaultEvacuation);
    m_outgasDuration = InRangeOr(m_outgasDuration, 60.0, 99999.0, kDefaultOutgas);
    m_warm = InRangeOr(m_warm, 0.0, 9999.0, kDefaultWarm);
    m_cold = InRangeOr(m_cold, 0.0, 9999.0, kDefaultCold);
  }
  // This trailing word is read only to keep the archive position right for what follows.
  if (version == 3 || version == 4) {
    uint16_t dropped = 0;
    archive.Transfer(dropped);
  }
}
