// The free spaces of a sample tube handed to the calculations (cm3 STP per 760 mmHg): warm (whole tube
// at ambient temperature) and cold (cold zone at the analysis temperature), with the free-space factor
// and a term the callers may add to either.
#pragma once

class CTemperatureInfo;

// The part of a port's calibrated volume that the free space of a tube does not hold: 0 for a volume not
// above 0, else the volume less the 2.77 cm3 of the port itself.
inline double PortVolumeCorrection(double portVolume) { return portVolume > 0.0 ? portVolume - 2.77 : 0.0; }

class CFreeSpace {
 public:
  CFreeSpace(double warm, double cold, double factor, double additional)
      : m_warm(warm), m_cold(cold), m_factor(factor), m_additional(additional) {}
  virtual ~CFreeSpace() = default;

  double GetWarmFreeSpace(bool withAdditional) const { return m_warm + (withAdditional ? m_additional : 0.0); }
  double GetColdFreeSpace(bool withAdditional) const { return m_cold + (withAdditional ? m_additional : 0.0); }
  double GetFreeSpaceFactor() const { return m_factor; }
  double GetAdditionalFreeSpace() const { return m_additional; }

 protected:
  double m_warm;
  double m_cold;
  double m_factor;
  double m_additional;
};

// Typed by the user.
class CEnteredFreeSpace : public CFreeSpace {
 public:
  using CFreeSpace::CFreeSpace;
};

// Measured during the analysis.
class CMeasuredFreeSpace : public CFreeSpace {
 public:
  using CFreeSpace::CFreeSpace;
};

// The empty tube's free spaces less the sample's own volume (mass / density) at each temperature.
class CCalculatedFreeSpace : public CFreeSpace {
 public:
  // A density of 0 or less counts as no sample volume; a source temperature of 0 or less (a failed
  // model's) subtracts nothing from that free space.
  CCalculatedFreeSpace(const CTemperatureInfo& temperatures, double emptyWarm, double emptyCold, double mass,
                       double density, double factor, double additional);
};
