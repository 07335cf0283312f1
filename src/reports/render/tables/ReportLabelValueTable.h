// The builder of two-column label/value tables, the common options table of report producers.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/Str.h"
#include "reports/render/tables/ReportStdTable.h"
#include "reports/render/text/UnitAwareText.h"

class CReportPageData;

class CReportLabelValueTable : public CReportStdTable {
 public:
  // The table is added to the page, or held for the caller (TakeTable) without one; it spans left to
  // right, is free, hides its headings and has the title.
  CReportLabelValueTable(CReportPageData* page, const SUnitAwareText& title, int32_t left, int32_t right);
  // As above; with showTitle false the table hides its title and every label becomes string 10347.
  CReportLabelValueTable(bool showTitle, CReportPageData* page, const SUnitAwareText& title, int32_t left,
                         int32_t right);
  static std::unique_ptr<CReportLabelValueTable> CReportLabelValueTableShowTitle(bool showTitle, CReportPageData* page,
                                                                                 const SUnitAwareText& title,
                                                                                 int32_t left, int32_t right) {
    return std::make_unique<CReportLabelValueTable>(showTitle, page, title, left, right);
  }

  void AddRow(const SUnitAwareText& label, const SUnitAwareText& value);
  void AddTextRow(const CStr& label, const CStr& value);
  void AddTextRowById(uint32_t labelId, const CStr& value);
  void AddTextRowByIds(uint32_t labelId, uint32_t valueId);
  // A dimensionless value with the decimals, followed by the suffix when one is given.
  void AddNumberRow(uint32_t labelId, int decimals, double value, const CStr& suffix = CStr());
  void AddNumberRowText(const CStr& label, int decimals, double value, const CStr& suffix = CStr());
  void AddNumberPlusMinusRow(uint32_t labelId, int decimals, double value, double error, const CStr& suffix = CStr());
  // "value ± error" of two typed numbers in their display units, followed by the unit text, or by the
  // value's unit label without one; it follows unit changes.
  void AddValueWithErrorRow(const CStr& label, const TFormattedNumeric<double>& value,
                            const TFormattedNumeric<double>& error, const CStr& unitText = CStr());
  void AddValueWithErrorRowById(uint32_t labelId, const TFormattedNumeric<double>& value,
                                const TFormattedNumeric<double>& error, const CStr& unitText = CStr());
  // "first to second" of two typed numbers, followed by the unit text, or by the first's unit label.
  void AddRangeRow(const CStr& label, const TFormattedNumeric<double>& first, const TFormattedNumeric<double>& second,
                   const CStr& unitText = CStr());
  void AddRangeRowById(uint32_t labelId, const TFormattedNumeric<double>& first,
                       const TFormattedNumeric<double>& second, const CStr& unitText = CStr());
  void AddYesNoRow(uint32_t labelId, bool yes);
  void AddYesNoRowText(const CStr& label, bool yes);
  void AddBlankRow();
  void AddRowWithNote(const SUnitAwareText& label, const SUnitAwareText& value, const SUnitAwareText& note);

  void SetLabelFraction(double fraction) { m_labelFraction = fraction; }
  void SetNarrowLabels(bool on) { m_narrowLabels = on; }
  void SetCentredValues(bool on) { m_centredValues = on; }
  void SetTitle(const SUnitAwareText& title) { m_table->SetTitle(title); }
  void ShowTitleOn() { m_table->ShowTitle(true); }
  void HideTitle() { m_table->ShowTitle(false); }
  void SetFlagB(bool on) { m_table->SetFlagB(on); }
  void ClearRows();
  void SetRect(const SItemRect& rect) { m_table->SetRect(rect, true); }
  // Anchors the table 12 below the item when there is one; answers the table.
  CReportTableData* PlaceAfter(CReportDataItemBase* item);

  const std::shared_ptr<CDataSetColumn>& GetLabelData() const { return m_labels; }
  const std::shared_ptr<CDataSetColumn>& GetValueData() const { return m_values; }

 private:
  std::shared_ptr<CDataSetColumn> m_labels;
  std::shared_ptr<CDataSetColumn> m_values;
  int32_t m_totalWidth;
  bool m_narrowLabels = false;
  bool m_centredValues = false;
  double m_labelFraction = 0.5;
  bool m_columnsAdded = false;
  bool m_titleHidden = false;
};

// The options table of the report types and analysis conditions.
using CReportOptionsTable = CReportLabelValueTable;

// Gap between a table made by the builders and the item above it.
inline constexpr int32_t kBuilderTableGap = 12;
