/*
 * Interpolates Z on a pressure and temperature grid, derives saturation values and liquid volumes
 * from curves on the same temperature axis, and moves the data through a versioned binary stream,
 * a JSON object and a fixed instrument block. SetGrid keeps the matrix shape equal to the axes and
 * gives each curve one value per temperature. Both readers fill a temporary table and assign it
 * last, so refused input leaves the current table as it was.
 */
#include "gas/models/GasCompressibilityTable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include <rapidjson/document.h>

#include "persistence/containers/DataArchive.h"
#include "persistence/containers/InterpolationTable.h"

namespace {

// The 32-bit float nearest to 273.15, widened to double; it lies about 0.000006 below the decimal
// value.
constexpr double kStandardTemperature = 273.1499938964844;

// Row value of the grid at row r between columns j and j + 1.
double RowValue(const CDoubleMatrix& z, uint32_t r, uint32_t j, double fraction) {
  // A Z not above 0 marks a missing cell. Cells 0.9 and 1.0 with fraction 0.5 give 0.95; if the
  // second is missing the result is 0.9, unblended, and if both are missing it is -1.
  double z1 = z.GetAt(r, j);
  double z2 = z.GetAt(r, j + 1);
  if (z1 > 0 && z2 > 0) return z1 + (z2 - z1) * fraction;
  if (z1 > 0) return z1;
  if (z2 > 0) return z2;
  return -1;
}

// Stores a 32-bit float, low byte first on any host, because the shifts work on the integer value:
// 1.0 has the bits 0x3F800000 and becomes 00 00 80 3F.
void PutFloat(unsigned char* block, size_t offset, double value) {
  uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(value));
  for (int i = 0; i < 4; ++i) block[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Same byte order for a count: 250 becomes FA 00 00 00.
void PutUnsigned(unsigned char* block, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) block[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Elements before start are left out; WriteJson uses this to drop the leading zero pressure.
rapidjson::Value JsonArray(const std::vector<double>& values, size_t start, CJsonAllocator& allocator) {
  rapidjson::Value array(rapidjson::kArrayType);
  for (size_t i = start; i < values.size(); ++i) array.PushBack(rapidjson::Value(values[i]), allocator);
  return array;
}

// A missing member gives a curve of zeros, not the previous curve. A short array is padded with
// zeros; a long one is refused, as its tail would have no temperature.
bool ReadCurve(const rapidjson::Value& object, const char* name, uint32_t count, CDoubleArray& curve) {
  auto member = object.FindMember(name);
  std::vector<double> values;
  if (member != object.MemberEnd() && !ReadJsonDoubleArray(member->value, 0, values)) return false;
  if (values.size() > count) return false;
  values.resize(count, 0.0);
  curve = CDoubleArray(std::move(values));
  return true;
}

// A missing member counts as success and keeps the value passed in, so the caller must preload it.
bool ReadNumber(const rapidjson::Value& object, const char* name, double& value) {
  auto member = object.FindMember(name);
  if (member == object.MemberEnd()) return true;
  if (!member->value.IsNumber()) return false;
  value = member->value.GetDouble();
  return true;
}

}  // namespace

bool ReadJsonDoubleArray(const rapidjson::Value& array, size_t start, std::vector<double>& values) {
  if (!array.IsArray()) return false;
  // Collected apart, so that a bad element leaves values untouched. With start 1 the array 10, 20
  // becomes 0, 10, 20.
  std::vector<double> read(start, 0.0);
  for (const rapidjson::Value& element : array.GetArray()) {
    if (!element.IsNumber()) return false;
    read.push_back(element.GetDouble());
  }
  values = std::move(read);
  return true;
}

uint32_t CGasCompressibilityTable::FindInterval(double x, const CDoubleArray& axis, uint32_t hint) {
  uint32_t n = axis.GetCount();
  // A hint without a full interval to its right is dropped; the 64-bit sum keeps a large hint from
  // wrapping. On the axis 0, 100, 200, 300 with hint 0, x = 150 walks to 1, and x = 500 stops at
  // 2, the last full interval. An axis of fewer than two points gives 0.
  uint32_t i = (uint64_t{hint} + 2 > n) ? 0 : hint;
  while (i > 0 && axis.GetAt(i) > x) --i;
  while (uint64_t{i} + 2 < n && x > axis.GetAt(i + 1)) ++i;
  return i;
}

double CGasCompressibilityTable::CalcCompressibility(double pressure, double temperature) {
  // Without a full interval on both axes the gas is treated as ideal.
  if (m_pressures.GetCount() < 2 || m_temperatures.GetCount() < 2) return 1.0;
  uint32_t i = FindInterval(pressure, m_pressures, m_pressureHint);
  uint32_t j = FindInterval(temperature, m_temperatures, m_temperatureHint);
  // Kept as the next starting point, so nearby queries walk few steps. Because a lookup writes
  // here, calls on one table from several threads need outside locking.
  m_pressureHint = i;
  m_temperatureHint = j;
  double t0 = m_temperatures.GetAt(j);
  double t1 = m_temperatures.GetAt(j + 1);
  // Outside the axis the fraction leaves the range 0 to 1 and the end interval is extrapolated: 50
  // K on an interval of 100 to 200 K gives -0.5.
  double fraction = t1 != t0 ? (temperature - t0) / (t1 - t0) : 0.0;
  double low = RowValue(m_z, i, j, fraction);
  double high = RowValue(m_z, i + 1, j, fraction);
  // A row without a usable value yields to the other row, with no pressure interpolation; -1
  // reports that neither has one, which makes GetCompressibilityFactor try the saturation
  // temperature.
  if (low <= 0) return high > 0 ? high : -1;
  if (high <= 0) return low;
  double p0 = m_pressures.GetAt(i);
  double p1 = m_pressures.GetAt(i + 1);
  if (p1 == p0) return low;
  // Row values 0.98 at pressure 100 and 0.96 at 200 give 0.97 at 150.
  return low + (pressure - p0) * (high - low) / (p1 - p0);
}

bool CGasCompressibilityTable::FitTwoPoints(uint32_t index, const CDoubleArray& curve, double& a, double& b) const {
  if (uint64_t{index} + 1 >= m_temperatures.GetCount()) return false;
  double t0 = m_temperatures.GetAt(index);
  double t1 = m_temperatures.GetAt(index + 1);
  double c0 = curve.GetAt(index);
  double c1 = curve.GetAt(index + 1);
  // Zero temperatures and equal ones would divide by zero, and a pressure not above 0 has no
  // logarithm. Equal pressures would make b 0, which leaves nothing to solve for a temperature.
  if (t0 == 0 || t1 == 0 || t0 == t1 || c0 <= 0 || c1 <= 0 || c0 == c1) return false;
  // Pressures 10 at 100 K and 100 at 200 K give b = 2.303 / (0.005 - 0.01) = -460.5 and a = 2.303
  // + 4.605 = 6.908. At 150 K that yields a pressure of about 46.4, where a straight line would
  // give 55.
  b = (std::log(c1) - std::log(c0)) / (1 / t1 - 1 / t0);
  a = std::log(c0) - b / t0;
  return true;
}

bool CGasCompressibilityTable::CalcSaturationPressure(double& pressure, double temperature, bool solid) {
  if (IsTableEmpty() || temperature > m_criticalTemperature || temperature <= 0) return false;
  // A temperature off the axis, yet not above the critical one, is extrapolated from the end
  // interval.
  uint32_t i = FindInterval(temperature, m_temperatures, 0);
  double a = 0;
  double b = 0;
  if (!FitTwoPoints(i, solid ? m_sublimation : m_saturation, a, b)) return false;
  pressure = std::exp(a + b / temperature);
  return true;
}

bool CGasCompressibilityTable::CalcSaturationTemperature(double& temperature, double pressure, bool solid) {
  if (IsTableEmpty() || pressure > m_criticalPressure || pressure <= 0) return false;
  const CDoubleArray* curve = &m_saturation;
  uint32_t i = 0;
  if (solid) {
    // The sublimation curve serves only where both ends of the interval hold data. For a curve 1,
    // 10, 0, 0 a pressure of 5 stays in interval 0 and uses it; a pressure of 50 walks on into the
    // zeros and falls back to the saturation curve.
    i = FindInterval(pressure, m_sublimation, 0);
    if (m_sublimation.GetAt(i) != 0 && m_sublimation.GetAt(i + 1) != 0) curve = &m_sublimation;
  }
  // The interval is searched anew, since an index found on one curve's pressures does not bracket
  // the pressure on the other.
  if (curve == &m_saturation) i = FindInterval(pressure, m_saturation, 0);
  double a = 0;
  double b = 0;
  if (!FitTwoPoints(i, *curve, a, b)) return false;
  double denominator = std::log(pressure) - a;
  // Solves ln P = a + b / T for T: with a = 6.908, b = -460.5 and P = 46.4 the result is about 150
  // K. A zero denominator has no finite solution, so a fixed temperature is returned.
  temperature = denominator == 0 ? kStandardTemperature : b / denominator;
  return true;
}

double CGasCompressibilityTable::CalcLiquidMolarVolume(double temperature) {
  uint32_t n = m_temperatures.GetCount();
  uint32_t first = 0;
  while (first < n && !(m_liquidVolume.GetAt(first) > 0)) ++first;
  CDoubleArray x;
  CDoubleArray y;
  // Takes just the first unbroken run of positive volumes: from 0, 0, 30, 31, 0, 40 it keeps 30
  // and 31.
  for (uint32_t k = first; k < n && m_liquidVolume.GetAt(k) > 0; ++k) {
    x.Add(m_temperatures.GetAt(k));
    y.Add(m_liquidVolume.GetAt(k));
  }
  // Emptiness is tested first because the last index needs at least one point. Above the run's
  // last temperature the answer is 0; below its first one the interpolation table decides.
  if (x.IsEmpty() || temperature > x.GetAt(x.GetCount() - 1)) return 0;
  return CInterpolationTable(x, y, CInterpolationTable::kLinear).ValueAt(temperature);
}

// Repeats the member initializers of the class; a changed default has to be changed in both
// places.
void CGasCompressibilityTable::ResetScalars() {
  m_atoms = 1;
  m_molarMass = 0;
  m_mfcConstant = 1.0;
  m_useKalrez = 0;
  m_value3486 = 0;
  m_value3503 = 0;
  m_heatCapacity = 1.0;
  m_criticalTemperature = 0;
  m_criticalPressure = 0;
  m_tripleTemperature = 0;
  m_triplePressure = 0;
}

// Values are kept by index, not by temperature, so after a change of axis the curves have to be
// filled again.
void CGasCompressibilityTable::ResizeCurves() {
  uint32_t n = m_temperatures.GetCount();
  m_saturation.SetCount(n);
  m_sublimation.SetCount(n);
  m_surfaceTension.SetCount(n);
  m_liquidVolume.SetCount(n);
}

void CGasCompressibilityTable::Reset() {
  ResetScalars();
  for (CDoubleArray* curve : {&m_saturation, &m_sublimation, &m_surfaceTension, &m_liquidVolume}) {
    // Emptied first, because SetCount alone would keep the old values.
    curve->RemoveAll();
    curve->SetCount(m_temperatures.GetCount());
  }
}

bool CGasCompressibilityTable::SetGrid(const CDoubleArray& pressures, const CDoubleArray& temperatures,
                                       const CDoubleMatrix& z) {
  // Lets a matrix without rows pass when one axis still has points: with no pressures, 5
  // temperatures and a 0 x 0 matrix, the column comparison below would otherwise refuse it.
  bool emptyGrid = z.GetRowCount() == 0 && (pressures.IsEmpty() || temperatures.IsEmpty());
  if (!emptyGrid && (z.GetRowCount() != pressures.GetCount() || z.GetColumnCount() != temperatures.GetCount()))
    return false;
  m_pressures = pressures;
  m_temperatures = temperatures;
  m_z = z;
  // Positions found on the old axes say nothing about the new ones.
  m_pressureHint = 0;
  m_temperatureHint = 0;
  ResizeCurves();
  return true;
}

bool CGasCompressibilityTable::ReadBinary(std::istream& in) {
  CDataArchive archive(in);
  uint8_t version = 0;
  archive.Transfer(version);
  if (!archive.IsGood()) return false;
  // The version decides which fields follow, so an unknown one is refused before anything else is
  // read.
  if (version < 1 || version > kStreamVersion) {
    archive.SetFail();
    return false;
  }
  CGasCompressibilityTable read;
  // The name is not taken from the stream; without this copy the final assignment would blank it.
  read.m_name = m_name;
  // Fields come in stream order, each guarded by the first version that holds it, and absent ones
  // keep their defaults. A version 4 stream supplies the molar mass but leaves the atoms at 1 and
  // the heat capacity at 1.0.
  if (version >= 7) archive.Transfer(read.m_atoms);
  if (version >= 3) archive.Transfer(read.m_molarMass);
  if (version >= 4) archive.Transfer(read.m_mfcConstant);
  if (version >= 5) archive.Transfer(read.m_useKalrez);
  if (version >= 3) archive.Transfer(read.m_value3486);
  if (version >= 6) archive.Transfer(read.m_value3503);
  if (version >= 7) archive.Transfer(read.m_heatCapacity);
  if (version >= 3) {
    archive.Transfer(read.m_criticalTemperature);
    archive.Transfer(read.m_criticalPressure);
    archive.Transfer(read.m_tripleTemperature);
    archive.Transfer(read.m_triplePressure);
  }
  CDoubleArray pressures;
  CDoubleArray temperatures;
  CDoubleMatrix z;
  archive.Transfer(pressures);
  archive.Transfer(temperatures);
  if (archive.IsGood()) RealMatrixRead(in, z);
  if (!archive.IsGood()) return false;
  // Must come before the curves are read, as it sizes them to the axis and so gives version 1 its
  // zero curves.
  if (!read.SetGrid(pressures, temperatures, z)) {
    archive.SetFail();
    return false;
  }
  // Only version 2 has a name here; it is read to reach the curves behind it and then dropped.
  if (version == 2) {
    CStr name;
    archive.Transfer(name);
  }
  if (version >= 2) archive.Transfer(read.m_saturation);
  if (version >= 3) archive.Transfer(read.m_sublimation);
  if (version >= 2) {
    archive.Transfer(read.m_surfaceTension);
    archive.Transfer(read.m_liquidVolume);
  }
  if (!archive.IsGood()) return false;
  // A stored curve may be shorter or longer than the temperature axis; this restores one value per
  // temperature.
  read.ResizeCurves();
  *this = std::move(read);
  return true;
}

bool CGasCompressibilityTable::WriteBinary(std::ostream& out) const {
  CDataArchive archive(out);
  uint8_t version = kStreamVersion;
  // Transfer serves reading too and so takes a modifiable reference, hence the cast in a const
  // method.
  auto& self = const_cast<CGasCompressibilityTable&>(*this);
  archive.Transfer(version);
  // The order must match the version 7 path of ReadBinary; a change of layout needs a new
  // kStreamVersion and a guard there.
  archive.Transfer(self.m_atoms);
  archive.Transfer(self.m_molarMass);
  archive.Transfer(self.m_mfcConstant);
  archive.Transfer(self.m_useKalrez);
  archive.Transfer(self.m_value3486);
  archive.Transfer(self.m_value3503);
  archive.Transfer(self.m_heatCapacity);
  archive.Transfer(self.m_criticalTemperature);
  archive.Transfer(self.m_criticalPressure);
  archive.Transfer(self.m_tripleTemperature);
  archive.Transfer(self.m_triplePressure);
  archive.Transfer(self.m_pressures);
  archive.Transfer(self.m_temperatures);
  RealMatrixWrite(out, m_z);
  archive.Transfer(self.m_saturation);
  archive.Transfer(self.m_sublimation);
  archive.Transfer(self.m_surfaceTension);
  archive.Transfer(self.m_liquidVolume);
  return archive.IsGood();
}

bool CGasCompressibilityTable::ReadJson(const rapidjson::Value& object) {
  if (!object.IsObject()) return false;
  // Starting from a copy keeps the current value of whatever the object omits, and of members that
  // have no JSON key, such as the molar mass and the name.
  CGasCompressibilityTable read = *this;
  auto kalrez = object.FindMember("use Kalrez");
  // Anything but a JSON true, even the number 1, clears the flag.
  if (kalrez != object.MemberEnd()) read.m_useKalrez = kalrez->value.IsTrue() ? 1 : 0;
  auto atoms = object.FindMember("number of atoms");
  if (atoms != object.MemberEnd()) {
    if (!atoms->value.IsInt()) return false;
    read.m_atoms = atoms->value.GetInt();
  }
  if (!ReadNumber(object, "specific heat capacity", read.m_heatCapacity)) return false;
  auto grid = object.FindMember("compressibility");
  // Critical and triple point, axes and curves are read only along with a grid; without one they
  // are ignored even if present.
  if (grid != object.MemberEnd()) {
    if (!ReadNumber(object, "Tcrit", read.m_criticalTemperature) ||
        !ReadNumber(object, "Pcrit", read.m_criticalPressure) ||
        !ReadNumber(object, "Ttrip", read.m_tripleTemperature) || !ReadNumber(object, "Ptrip", read.m_triplePressure))
      return false;
    std::vector<double> temperatures;
    // The file leaves out zero pressure, so it is put in front here: file pressures 100, 200
    // become 0, 100, 200, and the two file rows become rows 1 and 2.
    std::vector<double> pressures{0.0};
    auto member = object.FindMember("temperature");
    if (member != object.MemberEnd() && !ReadJsonDoubleArray(member->value, 0, temperatures)) return false;
    member = object.FindMember("pressure");
    if (member != object.MemberEnd() && !ReadJsonDoubleArray(member->value, 1, pressures)) return false;
    if (!grid->value.IsArray() || grid->value.Size() + 1 != pressures.size()) return false;
    // Taken now because temperatures is moved away before the curves need the count.
    auto columns = static_cast<uint32_t>(temperatures.size());
    CDoubleMatrix z(static_cast<uint32_t>(pressures.size()), columns);
    // At zero pressure a gas is ideal, so the added row holds Z = 1.
    for (uint32_t c = 0; c < columns; ++c) z.SetAt(0, c, 1.0);
    uint32_t r = 1;
    for (const rapidjson::Value& row : grid->value.GetArray()) {
      std::vector<double> values;
      if (!ReadJsonDoubleArray(row, 0, values) || values.size() != columns) return false;
      for (uint32_t c = 0; c < columns; ++c) z.SetAt(r, c, values[c]);
      ++r;
    }
    if (!read.SetGrid(CDoubleArray(std::move(pressures)), CDoubleArray(std::move(temperatures)), z)) return false;
    if (!ReadCurve(object, "Psat", columns, read.m_saturation) ||
        !ReadCurve(object, "Psub", columns, read.m_sublimation) ||
        !ReadCurve(object, "surface tension", columns, read.m_surfaceTension) ||
        !ReadCurve(object, "liquid molar volume", columns, read.m_liquidVolume))
      return false;
  }
  *this = std::move(read);
  return true;
}

void CGasCompressibilityTable::WriteJson(rapidjson::Value& object, CJsonAllocator& allocator) const {
  // AddMember requires an object. It appends without looking for an equal name, so an object that
  // already has these keys would end up with duplicates.
  if (!object.IsObject()) object.SetObject();
  object.AddMember("use Kalrez", rapidjson::Value(m_useKalrez != 0), allocator);
  object.AddMember("number of atoms", rapidjson::Value(m_atoms), allocator);
  object.AddMember("specific heat capacity", rapidjson::Value(m_heatCapacity), allocator);
  object.AddMember("Tcrit", rapidjson::Value(m_criticalTemperature), allocator);
  object.AddMember("Pcrit", rapidjson::Value(m_criticalPressure), allocator);
  object.AddMember("Ttrip", rapidjson::Value(m_tripleTemperature), allocator);
  object.AddMember("Ptrip", rapidjson::Value(m_triplePressure), allocator);
  object.AddMember("temperature", JsonArray(m_temperatures.Values(), 0, allocator), allocator);
  object.AddMember("Psat", JsonArray(m_saturation.Values(), 0, allocator), allocator);
  object.AddMember("Psub", JsonArray(m_sublimation.Values(), 0, allocator), allocator);
  object.AddMember("surface tension", JsonArray(m_surfaceTension.Values(), 0, allocator), allocator);
  object.AddMember("liquid molar volume", JsonArray(m_liquidVolume.Values(), 0, allocator), allocator);
  // Index 0 is skipped here and in the row loop below, because ReadJson adds the zero pressure and
  // its row of ones itself.
  object.AddMember("pressure", JsonArray(m_pressures.Values(), 1, allocator), allocator);
  rapidjson::Value rows(rapidjson::kArrayType);
  for (uint32_t r = 1; r < m_z.GetRowCount(); ++r)
    rows.PushBack(JsonArray(m_z.GetRow(r).Values(), 0, allocator), allocator);
  object.AddMember("compressibility", rows, allocator);
}

bool CGasCompressibilityTable::PackForInstrument(unsigned char* block) const {
  uint32_t n = m_pressures.GetCount();
  uint32_t m = m_temperatures.GetCount();
  if (n > kPackedPressures || m > kPackedTemperatures) return false;
  // Counts sit at bytes 0 and 4 and the pressures from 8; 250 slots of 4 bytes end at 1008, where
  // the curves start. Unused slots are not written, so the caller has to clear the block
  // beforehand.
  PutUnsigned(block, 0, n);
  PutUnsigned(block, 4, m);
  for (uint32_t i = 0; i < n; ++i) PutFloat(block, 8 + 4 * i, m_pressures.GetAt(i));
  const CDoubleArray* curves[] = {&m_temperatures, &m_saturation, &m_sublimation, &m_surfaceTension, &m_liquidVolume};
  size_t offset = 1008;
  for (const CDoubleArray* curve : curves) {
    for (uint32_t j = 0; j < m && j < curve->GetCount(); ++j) PutFloat(block, offset + 4 * j, curve->GetAt(j));
    // Each curve advances by its full 150 slots, 600 bytes, however few are filled; five of them
    // lead from 1008 to 4008, the start of Z.
    offset += 4 * kPackedTemperatures;
  }
  uint32_t rows = std::min(m_z.GetRowCount(), kPackedPressures);
  uint32_t columns = std::min(m_z.GetColumnCount(), kPackedTemperatures);
  // Row 2, column 3 goes to 4008 + 1200 + 12 = 5220, and 250 rows of 600 bytes end at 154008,
  // which is kPackedSize.
  for (uint32_t r = 0; r < rows; ++r)
    for (uint32_t c = 0; c < columns; ++c) PutFloat(block, 4008 + 600 * size_t{r} + 4 * c, m_z.GetAt(r, c));
  return true;
}

// Doubles are compared exactly, without tolerance. A new stored member must be added here, or
// tables differing only in it would count as equal.
bool CGasCompressibilityTable::HasSameData(const CGasCompressibilityTable& other) const {
  return m_atoms == other.m_atoms && m_molarMass == other.m_molarMass && m_mfcConstant == other.m_mfcConstant &&
         m_useKalrez == other.m_useKalrez && m_value3486 == other.m_value3486 && m_value3503 == other.m_value3503 &&
         m_heatCapacity == other.m_heatCapacity && m_criticalTemperature == other.m_criticalTemperature &&
         m_criticalPressure == other.m_criticalPressure && m_tripleTemperature == other.m_tripleTemperature &&
         m_triplePressure == other.m_triplePressure && m_pressures == other.m_pressures &&
         m_temperatures == other.m_temperatures && m_saturation == other.m_saturation &&
         m_sublimation == other.m_sublimation && m_surfaceTension == other.m_surfaceTension &&
         m_liquidVolume == other.m_liquidVolume && m_z == other.m_z;
}
