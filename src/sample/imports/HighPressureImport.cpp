/*
 * Turns the raw pressures and temperatures of one port into an isotherm of pressure against
 * quantity. ReadHighPressureData takes the free volumes from the helium companion, then reads the
 * data file, makes a gas model for the gas it names and reduces the points with PointValues. Doses
 * accumulate, so points must be handled in file order. Two result codes, one for helium and one
 * for data, carry the outcome, and GetImportErrorText turns them into a message. The installed
 * model factory is shared by the whole process.
 */
#include "sample/imports/HighPressureImport.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <string>

#include "foundation/text/Format.h"
#include "gas/models/NISTRefProp.h"
#include "gas/models/NISTRefPropCompressibility.h"
#include "sample/imports/CompanionFile.h"

namespace NZerith {

namespace {

constexpr double kStandardTemperature = 273.1499938964844;
constexpr double kDefaultHeliumTemperature = 298.0;
constexpr double kVersion6Leak = 0.000013332237;
constexpr int kCompactLength = 54;

// A static inside the function is built on first use, so it does not depend on the order in which
// globals are initialised. It starts empty.
GasModelFactory& Factory() {
  static GasModelFactory factory;
  return factory;
}

// Tells whether a point uses the second set of readings (elements 1, 4 and 10) instead of the
// first (2, 6 and 8). Both 1 and 10 must be nonzero, and versions below 6 never qualify.
bool IsSplit(const SPointRecord& p, int32_t version) { return version >= 6 && p.m_d[1] != 0.0 && p.m_d[10] != 0.0; }

// Local time of the header date "month-day-year" and the port time "h:m:s"; daylight saving as the
// system decides; never negative.
int64_t CollectionTime(const std::string& date, const std::string& time) {
  std::tm fields{};
  int month = 1;
  // All three date numbers are required, or the answer is 0. The time is optional: parts that do
  // not parse stay at zero, which means midnight.
  if (std::sscanf(date.c_str(), "%d-%d-%d", &month, &fields.tm_mday, &fields.tm_year) != 3) return 0;
  std::sscanf(time.c_str(), "%d:%d:%d", &fields.tm_hour, &fields.tm_min, &fields.tm_sec);
  fields.tm_mon = month - 1;
  // The tm structure counts months from 0 and years from 1900, so "3-15-2012" becomes month 2 and
  // year 112.
  fields.tm_year -= 1900;
  fields.tm_isdst = -1;
  const int64_t result = std::mktime(&fields);
  return result < 0 ? 0 : result;
}

CStr Compact(const CFileSpec& file) { return file.GetCompactPath(kCompactLength); }

}  // namespace

namespace {

// A gas answered by the fluid-property evaluator.
class CFluidLibraryGasModel : public CHighPressureGasModel {
 public:
  explicit CFluidLibraryGasModel(const CStr& gasName) : m_model(gasName) {}
  CStr GetFluidName() const override { return m_model.GetFluid(); }
  double GetCompressibilityFactor(double pressure, double temperature) const override {
    return m_model.CalcCompressibility(pressure, temperature);
  }
  bool GetSaturationPressure(double& pressure, double temperature) const override {
    return m_model.CalcSaturationPressure(pressure, temperature, false);
  }
  double GetMolarMass() const override { return m_model.GetMolarMass(); }
  double GetCriticalTemperature() const override { return m_model.GetCriticalTemperature(); }

 private:
  mutable CNISTRefPropCompressibility m_model;
};

}  // namespace

// Installing an empty function brings back the fluid-property library.
void SetGasModelFactory(GasModelFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<CHighPressureGasModel> MakeRefPropModel(const CStr& gasName) {
  // An installed factory decides alone; when it answers null, the library is not tried.
  if (Factory()) return Factory()(gasName);
  if (!IsRefPropAvailable()) return nullptr;
  return std::make_unique<CFluidLibraryGasModel>(gasName);
}

double GasVolumeAtSTP(double pressure, double volume, double temperature, const CHighPressureGasModel& gas) {
  double z = gas.GetCompressibilityFactor(pressure, temperature);
  // Written as a negation so that NaN falls back to 1 as well. With z = 1, a volume of 10 at 760
  // mmHg and 273.15 K stays about 10.
  if (!(z > 0.0)) z = 1.0;
  if (temperature == 0.0) return 0.0;
  return pressure * volume / (z * temperature) * kStandardTemperature / 760.0;
}

// Derives three pressures from a point. The increment is the gas at a less the gas at b, both in
// the port's volume; c is the point's pressure, and the free gas is what c leaves in the reference
// volume. Up to version 5, c has its own reading; later it equals b.
SPointValues PointValues(const SPointRecord& p, const SPortRecord& port, int32_t version, double referenceVolume,
                         const CHighPressureGasModel& gas) {
  const auto& d = p.m_d;
  const auto& e = p.m_e;
  const bool late = version >= 7;
  double a = 0, b = 0, c = 0;
  double volume = port.m_va;
  if (version <= 5) {
    a = d[6];
    b = d[8];
    c = d[10] - d[4];
  } else if (!IsSplit(p, version)) {
    // Element 2 is subtracted from both readings as an offset: 10 bar with 0.1 in element 2 gives
    // 9.9 bar, about 7425.6 mmHg after conversion. Version 7 keeps the second reading in the extra
    // values.
    a = d[6] - d[2];
    b = (late ? e[0] : d[8]) - d[2];
    c = b;
  } else {
    a = d[1] - d[4];
    b = (late ? e[1] : d[10]) - d[4];
    c = b;
    // The second set of readings belongs to the second volume, so pressures and volume must switch
    // together.
    volume = port.m_vb;
  }
  a *= kMmHgPerBar;
  b *= kMmHgPerBar;
  c *= kMmHgPerBar;
  const double tb = late ? e[2] : d[9];
  SPointValues values;
  values.m_pressure = c;
  values.m_increment = GasVolumeAtSTP(a, volume, d[7], gas) - GasVolumeAtSTP(b, volume, tb, gas);
  values.m_freeGas = GasVolumeAtSTP(c, referenceVolume, tb, gas);
  values.m_temperature = late ? e[3] : d[11];
  return values;
}

double HeliumFreeVolume(const SPointRecord& p, const SPortRecord& port, int32_t version, double referenceVolume,
                        const CHighPressureGasModel& helium) {
  const auto& d = p.m_d;
  const auto& e = p.m_e;
  // Stricter than in PointValues: a version 7 point whose extra temperature is zero falls back to
  // the main readings.
  const bool late = version >= 7 && e[2] != 0.0;
  double a = 0, b = 0;
  if (IsSplit(p, version)) {
    a = d[1] - d[4];
    b = (late ? e[1] : d[10]) - d[4];
  } else {
    a = d[6] - d[2];
    b = (late ? e[0] : d[8]) - d[2];
  }
  double c = version >= 6 ? b : d[10] - d[4];
  a *= kMmHgPerBar;
  b *= kMmHgPerBar;
  c *= kMmHgPerBar;
  const double volume = version >= 6 ? port.m_vb : port.m_va;
  const double tc = late ? e[2] : d[9];
  const double za = helium.GetCompressibilityFactor(a, d[7]);
  const double zb = helium.GetCompressibilityFactor(b, tc);
  const double zc = helium.GetCompressibilityFactor(c, tc);
  // A reading that would divide by zero gives no volume.
  if (c == 0.0 || d[7] == 0.0 || tc == 0.0 || volume == 0.0 || za == 0.0 || zb == 0.0 || zc == 0.0) return 0.0;
  // With all temperatures 273.15, all factors 1, a = 2c, b = c, a volume of 10 and a reference
  // volume of 3.5, this gives (2 - 1 - 0.35) * 10 = 6.5.
  const double result =
      (tc / (d[7] * za) * (a / c) - b / (zb * c) - referenceVolume / (zc * volume)) * (273.15 / tc) * volume;
  // Infinite, undefined and negative results all become 0.
  return std::isfinite(result) && result > 0.0 ? result : 0.0;
}

SImport ReadHighPressureData(const CFileSpec& dataFile, uint16_t portIndex) {
  SImport import;
  SData& data = import.m_data;
  data.m_portIndex = portIndex;
  CFileSpec companion = dataFile;
  companion.SetExtension(CStr(u"HiHe"));
  import.m_companion = FindFileIgnoringCase(companion);
  if (!dataFile.FileExists()) {
    data.m_dataResult = kFileMissing;
    return import;
  }
  std::unique_ptr<CHighPressureGasModel> helium = MakeRefPropModel(CStr(u"He"));
  if (!helium) {
    // Both codes are set, so the helium test in GetImportErrorText already finds the reason.
    data.m_heliumResult = data.m_dataResult = kNoFluidLibrary;
    return import;
  }

  SFileContents heliumFile;
  data.m_heliumResult = ReadHighPressureFile(import.m_companion, portIndex, heliumFile);
  // Kept for the message in case the companion is refused; the data file's version replaces it
  // later.
  data.m_fileVersion = heliumFile.m_version;
  // A missing companion is no failure: the import goes on with free volumes of 0. An unreadable or
  // too old one stops it here, with the data result still kNotRead.
  if (data.m_heliumResult == kReadFailure || data.m_heliumResult == kOldVersion) return import;
  // The two free volumes need exactly two helium points; with any other number the defaults stay.
  if (data.m_heliumResult == kImported && heliumFile.m_port.m_points.size() == 2) {
    data.m_heliumTemperature = heliumFile.m_port.m_secondTemperature;
    for (int i = 0; i < 2; ++i)
      data.m_heliumFreeVolume[i] =
          HeliumFreeVolume(heliumFile.m_port.m_points[static_cast<size_t>(i)], heliumFile.m_port, heliumFile.m_version,
                           heliumFile.m_referenceVolume, *helium);
  }

  SFileContents file;
  data.m_dataResult = ReadHighPressureFile(dataFile, portIndex, file);
  data.m_fileVersion = file.m_version;
  if (data.m_dataResult != kImported) return import;
  data.m_gasName = CStr::FromAnsi(file.m_port.m_gasName);
  data.m_portCount = file.m_portCount;
  data.m_referenceVolume = file.m_referenceVolume;
  data.m_factor = file.m_factor;
  data.m_descriptions[0] = CStr::FromAnsi(file.m_headerText[1]);
  data.m_descriptions[1] = CStr::FromAnsi(file.m_blockTexts[0]);
  data.m_descriptions[2] = CStr::FromAnsi(file.m_blockTexts[1]);
  data.m_collectionTime = CollectionTime(file.m_dateText, file.m_port.m_time);

  std::unique_ptr<CHighPressureGasModel> gas = MakeRefPropModel(data.m_gasName);
  // The data result was already kImported at this point, so it must be overwritten or the
  // half-filled data would count as imported.
  if (!gas) {
    data.m_dataResult = kNoFluidLibrary;
    return import;
  }
  if (gas->GetFluidName().IsBlank()) {
    data.m_dataResult = kUnknownFluid;
    return import;
  }
  data.m_molarMass = gas->GetMolarMass();
  double dosed = 0.0;
  double temperatureSum = 0.0;
  double previousPressure = 0.0;
  for (size_t i = 0; i < file.m_port.m_points.size(); ++i) {
    SPointValues values =
        PointValues(file.m_port.m_points[i], file.m_port, file.m_version, file.m_referenceVolume, *gas);
    // Takes off an amount proportional to the previous point's pressure: after 10000 mmHg the
    // increment drops by about 0.133. The first point has no predecessor and is left alone.
    if (i > 0 && file.m_version == 6) values.m_increment -= previousPressure * kVersion6Leak;
    dosed += values.m_increment;
    temperatureSum += values.m_temperature;
    data.m_pressures.push_back(values.m_pressure);
    // The quantity is the gas dosed so far less the gas still free at this point. Increments of 5
    // and 4 with free gas of 2 and 3 give 3 and 6.
    data.m_quantities.push_back(dosed - values.m_freeGas);
    previousPressure = values.m_pressure;
  }
  // The comparison includes equality, so the last of equal maxima wins: pressures 1, 5, 5, 2 give
  // index 2.
  for (uint32_t i = 0; i < data.m_pressures.size(); ++i)
    if (data.m_pressures[i] >= data.m_pressures[data.m_highestPressureIndex]) data.m_highestPressureIndex = i;
  // Without points there is nothing to average, and the default temperature stays.
  if (!data.m_pressures.empty())
    data.m_analysisTemperature = temperatureSum / static_cast<double>(data.m_pressures.size());
  // A fluid has a saturation pressure only below its critical temperature. At or above it, the
  // default of 760 stays and m_poValid remains 0.
  if (data.m_analysisTemperature < gas->GetCriticalTemperature()) {
    double po = data.m_po;
    data.m_poValid = gas->GetSaturationPressure(po, data.m_analysisTemperature) ? 1 : 0;
    data.m_po = po;
  }
  return import;
}

// Helium results come first, because a helium failure ends the import before the data file is
// read. A missing companion matches none of the helium tests and falls through to the data result.
CStr GetImportErrorText(const SImport& import, const CFileSpec& dataFile) {
  const SData& data = import.m_data;
  const CStr version = CStr::FromUtf8(std::to_string(data.m_fileVersion));
  if (data.m_heliumResult > kImported) return CStr();
  if (data.m_heliumResult == kReadFailure) return FormatId(6638, Compact(import.m_companion));
  if (data.m_heliumResult == kOldVersion) return FormatId(6639, Compact(import.m_companion), version);
  if (data.m_heliumResult == kNoFluidLibrary || data.m_heliumResult == kUnknownFluid) return CStr::CStrFromId(6637);
  if (data.m_dataResult == kFileMissing || data.m_dataResult == kReadFailure) return FormatId(6638, Compact(dataFile));
  if (data.m_dataResult == kNoFluidLibrary) return CStr::CStrFromId(6637);
  if (data.m_dataResult == kUnknownFluid) return FormatId(6640, data.m_gasName);
  if (data.m_dataResult == kOldVersion) return FormatId(6639, Compact(dataFile), version);
  return CStr();
}

}  // namespace NZerith
