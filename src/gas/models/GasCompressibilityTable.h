// The tabulated gas model: Z over a pressure axis and a temperature axis, the saturation, sublimation,
// surface-tension and liquid-molar-volume curves over the temperature axis, and the fluid's constants.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include <rapidjson/fwd.h>

#include "foundation/files/BaseDataContainer.h"
#include "foundation/text/Str.h"
#include "gas/models/DoubleMatrix.h"
#include "gas/models/GasCompressibilityBase.h"
#include "persistence/containers/DoubleArray.h"

using CJsonAllocator = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;

class CGasCompressibilityTable : public CGasCompressibilityBase, public NMeta::IsDataContainer {
 public:
  static constexpr uint8_t kStreamVersion = 7;
  // Size of the instrument block and its slot counts.
  static constexpr size_t kPackedSize = 154'008;
  static constexpr uint32_t kPackedPressures = 250;
  static constexpr uint32_t kPackedTemperatures = 150;

  CGasCompressibilityTable() = default;

  double CalcCompressibility(double pressure, double temperature) override;
  bool CalcSaturationPressure(double& pressure, double temperature, bool solid) override;
  bool CalcSaturationTemperature(double& temperature, double pressure, bool solid) override;
  double CalcLiquidMolarVolume(double temperature) override;
  int32_t GetNumberOfAtoms() override { return m_atoms; }
  double GetMolarMass() override { return m_molarMass; }
  double GetCriticalTemperature() override { return m_criticalTemperature; }
  double GetCriticalPressure() override { return m_criticalPressure; }
  double GetTriplePointTemperature() override { return m_tripleTemperature; }

  bool IsTableEmpty() const { return m_pressures.IsEmpty() || m_temperatures.IsEmpty(); }
  // The scalars to their construction values and the four curves to one 0 per temperature; the axes
  // and Z stay.
  void Reset();

  // Version 7 written; versions 1 to 7 read. A matrix that is not pressures x temperatures is refused.
  // Both answer whether the stream is still good.
  bool ReadBinary(std::istream& in);
  bool WriteBinary(std::ostream& out) const;
  // The properties object of the exchange file. The reader answers false, changing nothing, for a
  // member of the wrong type or a grid whose shape does not match its axes.
  bool ReadJson(const rapidjson::Value& object);
  void WriteJson(rapidjson::Value& object, CJsonAllocator& allocator) const;
  // Writes the instrument form into a block of kPackedSize bytes; false, writing nothing, when an
  // axis has more points than its slots.
  bool PackForInstrument(unsigned char* block) const;

  // Sets the grid; the curves are resized to the temperature count. False, changing nothing, when
  // the matrix is not pressures x temperatures.
  bool SetGrid(const CDoubleArray& pressures, const CDoubleArray& temperatures, const CDoubleMatrix& z);

  // Replaces Z; false, changing nothing, when it is not pressures x temperatures.
  bool SetZMatrix(const CDoubleMatrix& z) {
    return SetGrid(CDoubleArray(m_pressures), CDoubleArray(m_temperatures), z);
  }

  int32_t GetAtoms() const { return m_atoms; }
  void SetNumberOfAtoms(int32_t atoms) { m_atoms = atoms; }
  double GetMolarMassValue() const { return m_molarMass; }
  void SetMolarMass(double value) { m_molarMass = value; }
  double GetMfcGasConstant() const { return m_mfcConstant; }
  void SetMfcGasConstant(double value) { m_mfcConstant = value; }
  int32_t GetUseKalrez() const { return m_useKalrez; }
  void SetUseKalrez(int32_t value) { m_useKalrez = value; }
  double GetValue3486() const { return m_value3486; }
  void SetValue3486(double value) { m_value3486 = value; }
  double GetValue3503() const { return m_value3503; }
  void SetValue3503(double value) { m_value3503 = value; }
  double GetSpecificHeatCapacity() const { return m_heatCapacity; }
  void SetSpecificHeatCapacity(double value) { m_heatCapacity = value; }
  double GetCriticalTemperatureValue() const { return m_criticalTemperature; }
  double GetCriticalPressureValue() const { return m_criticalPressure; }
  double GetTriplePointTemperatureValue() const { return m_tripleTemperature; }
  double GetTriplePointPressure() const { return m_triplePressure; }
  void SetCriticalPoint(double temperature, double pressure) {
    m_criticalTemperature = temperature;
    m_criticalPressure = pressure;
  }
  void SetTriplePoint(double temperature, double pressure) {
    m_tripleTemperature = temperature;
    m_triplePressure = pressure;
  }

  const CDoubleArray& GetPressures() const { return m_pressures; }
  const CDoubleArray& GetTemperatures() const { return m_temperatures; }
  const CDoubleMatrix& GetZMatrix() const { return m_z; }
  // The curves, one value per temperature.
  CDoubleArray& GetSaturationPressures() { return m_saturation; }
  const CDoubleArray& GetSaturationPressures() const { return m_saturation; }
  CDoubleArray& GetSublimationPressures() { return m_sublimation; }
  const CDoubleArray& GetSublimationPressures() const { return m_sublimation; }
  CDoubleArray& GetSurfaceTensions() { return m_surfaceTension; }
  const CDoubleArray& GetSurfaceTensions() const { return m_surfaceTension; }
  CDoubleArray& GetLiquidMolarVolumes() { return m_liquidVolume; }
  const CDoubleArray& GetLiquidMolarVolumes() const { return m_liquidVolume; }

  // Kept in memory and copied; never stored.
  const CStr& GetName() const { return m_name; }
  void SetName(const CStr& name) { m_name = name; }

  // Equal stored contents (the name and the search hints are not compared).
  bool HasSameData(const CGasCompressibilityTable& other) const;

  // Interval index on an ascending axis for x, starting from the hint; brackets x inside the axis,
  // 0 below it and count - 2 above it.
  static uint32_t FindInterval(double x, const CDoubleArray& axis, uint32_t hint);

 private:
  void ResetScalars();
  void ResizeCurves();
  // ln P = a + b / T through points i and i + 1 of the curve.
  bool FitTwoPoints(uint32_t index, const CDoubleArray& curve, double& a, double& b) const;

  int32_t m_atoms = 1;
  double m_molarMass = 0;
  double m_mfcConstant = 1.0;
  int32_t m_useKalrez = 0;
  double m_value3486 = 0;
  double m_value3503 = 0;
  double m_heatCapacity = 1.0;
  double m_criticalTemperature = 0;
  double m_criticalPressure = 0;
  double m_tripleTemperature = 0;
  double m_triplePressure = 0;
  CDoubleArray m_pressures;
  CDoubleArray m_temperatures;
  CDoubleArray m_saturation;
  CDoubleArray m_sublimation;
  CDoubleArray m_surfaceTension;
  CDoubleArray m_liquidVolume;
  CDoubleMatrix m_z;
  uint32_t m_pressureHint = 0;
  uint32_t m_temperatureHint = 0;
  CStr m_name;
};

// A JSON array of numbers as doubles after start zeros; false when the value is not an array or an
// element is not a number.
bool ReadJsonDoubleArray(const rapidjson::Value& array, size_t start, std::vector<double>& values);
