/*
 * Sets the defaults of the pressure options and serializes them with one routine for both
 * directions, where the version decides which groups of members the stream holds.
 */
#include "conditions/GasAdsPressureOpt.h"

#include "persistence/containers/DataArchive.h"

void CGasAdsPressureOpt::SetDefaults() {
  m_lowPressureDoseSwitch = 0;
  m_lowPressureDose = kDefaultDose;
  m_volumeIncrementSwitch = 0;
  m_maxVolumeIncrement = 25.0;
  m_absoluteTolerance = 5.0;
  m_relativeTolerance = 5.0;
  m_secondDoseSwitch = 0;
  m_secondDose = kDefaultDose;
  m_rangeStart = 0.0;
  m_rangeEnd = 999.0;
  m_maxDecants = kDefaultDecants;
  m_highPressureDelay = kDefaultDelay;
}

void CGasAdsPressureOpt::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool loading = archive.IsLoading();
  const uint8_t v = loading ? version : kVersion;
  // Members an older layout lacks take their defaults.
  if (loading) SetDefaults();
  archive.Transfer(m_secondDoseSwitch);
  archive.Transfer(m_secondDose);
  archive.Transfer(m_rangeStart);
  archive.Transfer(m_rangeEnd);
  if (v >= 2) {
    archive.Transfer(m_lowPressureDoseSwitch);
    archive.Transfer(m_lowPressureDose);
    // A loaded dose of 0 gives way to the default; saving writes the member as it stands.
    if (loading && m_lowPressureDose == 0.0) m_lowPressureDose = kDefaultDose;
  }
  if (v >= 3) {
    archive.Transfer(m_volumeIncrementSwitch);
    archive.Transfer(m_maxVolumeIncrement);
    archive.Transfer(m_absoluteTolerance);
    archive.Transfer(m_relativeTolerance);
  }
  // The decants came a version later than the delay but precede it in the stream: version 4 holds
  // the delay alone, version 5 the decants and then the delay.
  if (v >= 5) archive.Transfer(m_maxDecants);
  if (v >= 4) archive.Transfer(m_highPressureDelay);
}
