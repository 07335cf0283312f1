/*
 * Turns the rows of a shared data column into cell text or numbers. NumberAt is the gate for
 * numeric cells: GetCellText and GetCellNumber both go through it, so missing values and the
 * mirror rule are handled once, in stored units, before conversion to the display unit. Text cells
 * and headings are rendered by the units context instead. The setters switch between a copied
 * number definition and a followed one, and m_displayDefinition being set decides which of the two
 * formats the text.
 */
#include "reports/render/tables/TableColumnInfo.h"

#include <cmath>
#include <limits>

// Null data is replaced by a fresh column, so m_data is never null and the other methods use it
// unchecked.
CTableColumnInfo::CTableColumnInfo(const SUnitAwareText& heading, std::shared_ptr<CDataSetColumn> data,
                                   std::shared_ptr<CUnitsContext> context)
    : m_heading(heading),
      m_numberDef(CUnitList(), SNumberFormat(5, 2), SNumberFormat(5, 2)),
      m_context(std::move(context)),
      m_data(data ? std::move(data) : CDataSetColumn::Create()) {}

bool CTableColumnInfo::NumberAt(size_t row, double& x) const {
  if (m_data->GetKind() != CDataSetColumn::kNumbers || row >= m_data->GetNumbers().size()) return false;
  x = m_data->GetNumbers()[row];
  if (std::isnan(x)) return false;
  // The mirror acts on the stored value, so the base must be in the stored unit too: base 100
  // turns 30 into 70.
  if (m_mirrorSelection && m_mirrorSelection->GetSelectedId() == m_mirrorChoice) x = m_mirrorBase - x;
  return true;
}

CStr CTableColumnInfo::GetCellText(size_t row) const {
  if (m_data->GetKind() == CDataSetColumn::kNumbers) {
    double x = 0;
    if (!NumberAt(row, x)) return CStr();
    return m_displayDefinition ? FormatDisplayed(x) : m_numberDef.FormatDoubleText(x);
  }
  if (m_data->GetKind() == CDataSetColumn::kTexts && row < m_data->GetTexts().size())
    return FormatWithContext(m_context, m_data->GetTexts()[row]);
  return CStr();
}

double CTableColumnInfo::GetCellNumber(size_t row) const {
  double x = 0;
  if (!NumberAt(row, x)) return std::numeric_limits<double>::quiet_NaN();
  return m_numberDef.units.ToDisplay(x);
}

CStr CTableColumnInfo::GetHeadingText(bool withUnit) const {
  CStr text = FormatWithContext(m_context, m_heading);
  if (withUnit && !m_displayDefinition) {
    const CStr label = GetUnitLabel();
    // With heading "Size" and label "mm" this gives "Size", a blank, the character U+0008 and
    // "(mm)".
    if (!label.IsEmpty()) text.AppendText(u" \b(").Append(label).AppendChar(u')');
  }
  return text;
}

void CTableColumnInfo::SetCellText(size_t row, const CStr& text) {
  if (m_data->GetKind() != CDataSetColumn::kTexts || row >= m_data->GetTexts().size()) return;
  // The data column is shared, so its other holders see the new text as well.
  m_data->GetTexts()[row] = SUnitAwareText(text);
}

void CTableColumnInfo::SetPlainFormat(const SNumberFormat& format) {
  // Must be cleared: while it is set, GetCellText ignores m_numberDef and the heading leaves out
  // the unit.
  m_displayDefinition = nullptr;
  m_numberDef = CTypedNumberDefBase(CUnitList(), format, format);
}

void CTableColumnInfo::ResetUnits(int32_t decimals) { SetPlainFormat(SNumberFormat(0, decimals)); }

void CTableColumnInfo::ResetUnitsStyle1(int32_t decimals) {
  SetPlainFormat(SNumberFormat(0, decimals, SNumberFormat::kScientific));
}

void CTableColumnInfo::ResetUnitsStyle2(int32_t decimals, double upperBound, double lowerBound,
                                        int32_t alternateDecimals) {
  SetPlainFormat(SNumberFormat(0, decimals, SNumberFormat::kAutomatic, upperBound, lowerBound, alternateDecimals));
}

void CTableColumnInfo::SetNumberDefinition(const CTypedNumberDefBase& definition) {
  m_displayDefinition = nullptr;
  m_numberDef = CTypedNumberDefBase(definition.units, definition.fieldFormat, definition.textFormat);
}

void CTableColumnInfo::SetDisplayDefinition(const CTypedNumberDefBase& definition) {
  // Keeps the address, not a copy, so that FormatDisplayed reads the definition anew at each call.
  m_displayDefinition = &definition;
  m_numberDef = CTypedNumberDefBase(definition.units, definition.fieldFormat, definition.textFormat);
}

CStr CTableColumnInfo::FormatDisplayed(double x) const {
  const CTypedNumberDefBase& d = *m_displayDefinition;
  const SNumberFormat f = MakeWidthNumberFormat(d, d.textFormat);
  // Automatic notation in every case, which the width rule leaves as it is: fixed has no bounds, and
  // scientific shows zero fixed.
  SNumberFormat shown(0, f.decimals, SNumberFormat::kAutomatic, std::numeric_limits<double>::infinity(), 0.0,
                      f.decimals);
  // Fixed keeps the infinite upper bound set above, which no finite magnitude exceeds. Automatic
  // carries over its own bounds and alternate decimals, and scientific puts both bounds at 0.
  if (f.notation == SNumberFormat::kAutomatic)
    shown = SNumberFormat(0, f.decimals, SNumberFormat::kAutomatic, f.upperBound, f.lowerBound, f.alternateDecimals);
  else if (f.notation == SNumberFormat::kScientific)
    shown = SNumberFormat(0, f.decimals, SNumberFormat::kAutomatic, 0.0, 0.0, f.decimals);
  return CTypedNumberDefBase(d.units, shown, shown).FormatDoubleText(x);
}

// A null selection switches the mirror off, since NumberAt tests it first.
void CTableColumnInfo::SetMirror(std::shared_ptr<CUnitSelection> selection, int32_t choice, double base) {
  m_mirrorSelection = std::move(selection);
  m_mirrorChoice = choice;
  m_mirrorBase = base;
}
