// One column of a table item: a shared data column with its heading, width, alignment and the typed
// number definition that formats its numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/numbers/UnitSelection.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/text/UnitAwareText.h"
#include "reports/render/text/UnitsContext.h"

class CTableColumnInfo {
 public:
  CTableColumnInfo(const SUnitAwareText& heading, std::shared_ptr<CDataSetColumn> data,
                   std::shared_ptr<CUnitsContext> context);

  // The text of a row: numbers formatted in the display unit (empty for NaN), texts rendered by the
  // column's context. A row past the data gives the empty text.
  CStr GetCellText(size_t row) const;
  // The number of a row in the display unit; NaN for a text, a missing value or a row past the data.
  double GetCellNumber(size_t row) const;
  // The heading; with the unit, " \b(" + label + ")" appended when the label is not empty.
  CStr GetHeadingText(bool withUnit) const;
  // Replaces a text cell by the text (values dropped); rows past the data are left alone.
  void SetCellText(size_t row, const CStr& text);

  // A fresh definition: no unit, both formats width 0 with n decimals, fixed, scientific or automatic.
  void ResetUnits(int32_t decimals);
  void ResetUnitsStyle1(int32_t decimals);
  void ResetUnitsStyle2(int32_t decimals, double upperBound, double lowerBound, int32_t alternateDecimals);
  // Takes the unit list and both formats of the definition.
  void SetNumberDefinition(const CTypedNumberDefBase& definition);
  // Numbers in the definition's current display unit with its text format's decimals at that unit,
  // unpadded and fixed at every magnitude its notation allows, so that the cells follow a change of
  // units. The heading names the unit itself (a placeholder of its text): none is appended. The
  // definition is one of the typed numbers' own and outlives the column.
  void SetDisplayDefinition(const CTypedNumberDefBase& definition);
  CStr GetUnitLabel() const { return m_numberDef.GetUnitLabelText(); }
  const CTypedNumberDefBase& GetNumberDefinition() const { return m_numberDef; }

  // Shows numbers as base - x while the selection's selected choice is the given choice.
  void SetMirror(std::shared_ptr<CUnitSelection> selection, int32_t choice, double base);

  const std::shared_ptr<CDataSetColumn>& GetData() const { return m_data; }
  const SUnitAwareText& GetHeading() const { return m_heading; }
  void SetHeading(const SUnitAwareText& heading) { m_heading = heading; }
  void SetUnitsContext(std::shared_ptr<CUnitsContext> context) { m_context = std::move(context); }
  const std::shared_ptr<CUnitsContext>& GetUnitsContext() const { return m_context; }

  int32_t alignment = 0;  // 0 left, 1 centred (numbers on the decimal point), 2 right
  bool visible = true;
  bool secondFlag = true;
  int32_t width = 100;  // hundredths of an inch

 private:
  // The value of a numeric row after the mirror rule; false for NaN or no such row.
  bool NumberAt(size_t row, double& x) const;
  void SetPlainFormat(const SNumberFormat& format);
  CStr FormatDisplayed(double x) const;

  SUnitAwareText m_heading;
  CTypedNumberDefBase m_numberDef;
  const CTypedNumberDefBase* m_displayDefinition = nullptr;
  std::shared_ptr<CUnitSelection> m_mirrorSelection;
  int32_t m_mirrorChoice = 0;
  double m_mirrorBase = 0;
  std::shared_ptr<CUnitsContext> m_context;
  std::shared_ptr<CDataSetColumn> m_data;
};
