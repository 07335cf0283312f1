// Statistical thickness t (Å) of the adsorbed layer at a relative pressure, by one of six rules.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "persistence/containers/DoubleArray.h"
#include "persistence/containers/InterpolationTable.h"

class CThicknessFunction {
 public:
  enum EType : int32_t {
    kHalsey = 0,
    kHarkinsJura = 1,
    kCarbonBlack = 2,
    kBroekhoffDeBoer = 3,
    kTable = 4,
    kKrukJaroniecSayari = 5,
  };
  enum EField : int32_t { kFieldA = 0, kFieldB = 1, kFieldC = 2 };

  // The failure value of the table and Broekhoff-de Boer rules.
  static constexpr double kFailed = -1.0;

  explicit CThicknessFunction(int32_t type = kHalsey);
  virtual ~CThicknessFunction() = default;
  CThicknessFunction(const CThicknessFunction&) = default;
  CThicknessFunction& operator=(const CThicknessFunction&) = default;

  // The rule's default constants; for the table rule, the interpolation over the table instead.
  void SetDefaults();
  double Thickness(double x) const;
  void SetTable(const CDoubleArray& pressures, const CDoubleArray& thicknesses);
  void RebuildTable();
  bool IsUsable() const;

  int32_t GetType() const { return m_type; }
  double GetConstant(int32_t field) const;
  void SetConstant(int32_t field, double value);
  const CDoubleArray& GetTablePressures() const { return m_pressures; }
  const CDoubleArray& GetTableThicknesses() const { return m_thicknesses; }

  static CStr TypeName(int32_t type);
  static CStr FieldName(int32_t field);

 protected:
  double m_a = 0;
  double m_b = 0;
  double m_c = 0;
  CDoubleArray m_pressures;
  CDoubleArray m_thicknesses;
  int32_t m_type;
  CInterpolationTable m_table{CInterpolationTable::kAkima};

 private:
  double BroekhoffDeBoer(double x) const;
};
