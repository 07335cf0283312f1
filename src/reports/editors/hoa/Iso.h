// One isotherm of a heat-of-adsorption notebook: a copy of a sample file's adsorption points, kept inside the
// notebook so that it stays usable when the sample file later changes or goes away.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/containers/DoubleArray.h"

namespace NGasNotebook {

using SIsoIdentity = std::array<uint8_t, 16>;

// A random (version 4) identity; all zero when the system's generator fails.
SIsoIdentity NewIsoIdentity();

enum EIsoState : int {
  kIsoUsable = 0,
  kIsoRestored = 1,
  kIsoNoIsotherm = 2,
  kIsoNotRead = 3,
  kIsoNoFile = 4,
  kIsoNotSample = 5,
  kIsoTooFewPoints = 7,
};

// What a sample file gives an isotherm: the analysis temperature and the (absolute pressure, quantity
// adsorbed) points in internal units.
struct SSampleIsotherm {
  double m_temperature = 0;
  std::vector<std::pair<double, double>> m_points;
};

// Reads the isotherm of a sample file that exists; answers kIsoUsable or the failure state.
using SampleIsothermReader = std::function<int(const CFileSpec& file, SSampleIsotherm& isotherm)>;

class CIso : public CDataContainer {
 public:
  static constexpr double kDefaultTemperature = 77.3;
  static constexpr double kDefaultRangeBound = 760;
  static constexpr int kDisplayNameLength = 30;

  // A fresh entry; it reads the sample file at once unless keptWord is non-zero.
  CIso(const CFileSpec& sampleFile, uint16_t keptWord);
  // The form records are read into: empty path, zero identity.
  CIso();

  // Reads name, temperature and points through the installed reader; answers the new state.
  int LoadFromSample();
  // Copies the first n points; nothing happens when fewer are given.
  void SetPoints(const std::vector<std::pair<double, double>>& points, size_t n);

  // The state, with a restored entry's usability worked out from its data.
  int GetEffectiveState() const;
  int GetState() const { return m_state; }
  CStr GetStateText() const;
  const CStr& GetName() const { return m_name; }
  CStr GetDisplayName() const;
  const CFileSpec& GetSampleFile() const { return m_sampleFile; }
  std::vector<std::pair<double, double>> GetPoints() const;
  double GetTemperature() const { return m_temperature; }
  const CDoubleArray& GetPressures() const { return m_pressures; }
  const CDoubleArray& GetQuantities() const { return m_quantities; }
  const SIsoIdentity& GetIdentity() const { return m_identity; }
  uint16_t GetKeptWord() const { return m_keptWord; }
  double GetRangeLow() const { return m_rangeLow; }
  double GetRangeHigh() const { return m_rangeHigh; }

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // The reader of sample files; the default opens them as sample documents.
  static void SetSampleReader(SampleIsothermReader reader);

 private:
  int m_state = kIsoNotRead;
  CFileSpec m_sampleFile;
  CStr m_name;
  SIsoIdentity m_identity{};
  double m_temperature = kDefaultTemperature;
  CDoubleArray m_pressures;
  CDoubleArray m_quantities;
  double m_rangeLow = kDefaultRangeBound;
  double m_rangeHigh = kDefaultRangeBound;
  uint16_t m_keptWord = 0;
};

}  // namespace NGasNotebook
