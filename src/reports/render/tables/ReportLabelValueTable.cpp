/*
 * Builds a two-column table of labels and values, where the row methods turn their arguments into
 * a pair of texts and pass it to AddRow. Numbers are not stored as such: they travel inside a text
 * template whose placeholders are filled when the text is formatted. Layout settings are read
 * once, when the first row creates the table's columns, so they have to be set before any row is
 * added.
 */
#include "reports/render/tables/ReportLabelValueTable.h"

#include "foundation/numbers/TypedNumber.h"
#include "reports/render/model/ReportPageData.h"

namespace {

constexpr uint32_t kHiddenTitleLabelId = 10347;
constexpr uint32_t kYesId = 10348;
constexpr uint32_t kNoId = 10349;

// Values fill the placeholders in order, the first %0 and the second %1. A negative decimals count
// is taken as 0.
SUnitAwareText PlainNumberText(const CStr& templateText, int decimals, std::initializer_list<double> values) {
  SUnitAwareText text(templateText);
  for (double v : values) text.AddValue(TFormattedNumeric<double>(&GetPlainNumberDef(decimals < 0 ? 0 : decimals), v));
  return text;
}

}  // namespace

CReportLabelValueTable::CReportLabelValueTable(CReportPageData* page, const SUnitAwareText& title, int32_t left,
                                               int32_t right)
    : m_labels(CDataSetColumn::Create()), m_values(CDataSetColumn::Create()), m_totalWidth(right - left) {
  MakeTable(page);
  m_table->SetRect(SItemRect{left, 0, right, 50}, true);
  m_table->ResetPlacement();
  m_table->ShowHeadings(false);
  m_table->SetTitle(title);
  // Just the data columns are kept here; the table itself gets no columns until the first AddRow.
  KeepColumn(m_labels);
  KeepColumn(m_values);
}

CReportLabelValueTable::CReportLabelValueTable(bool showTitle, CReportPageData* page, const SUnitAwareText& title,
                                               int32_t left, int32_t right)
    : CReportLabelValueTable(page, title, left, right) {
  // Set here alone, so a later HideTitle or ShowTitleOn changes the title but not how labels are
  // written.
  m_titleHidden = !showTitle;
  m_table->ShowTitle(showTitle);
}

void CReportLabelValueTable::AddRow(const SUnitAwareText& label, const SUnitAwareText& value) {
  // Runs for the first row only. SetLabelFraction, SetNarrowLabels and SetCentredValues have no
  // effect on the columns afterwards.
  if (!m_columnsAdded) {
    m_columnsAdded = true;
    // For a total of 700 and a fraction of 0.25 the label gets 175 and the value the remaining
    // 525. Narrow labels ignore the fraction and split 1/16 to 15/16, here 43 and 656 after
    // integer division.
    const int32_t labelWidth =
        m_narrowLabels ? m_totalWidth / 16 : static_cast<int32_t>(m_totalWidth * m_labelFraction);
    auto labels = m_table->AddColumn(SUnitAwareText(), m_labels);
    labels->width = labelWidth;
    labels->alignment = 2;
    auto values = m_table->AddColumn(SUnitAwareText(), m_values);
    values->width = m_narrowLabels ? 15 * m_totalWidth / 16 : m_totalWidth - labelWidth;
    values->alignment = m_centredValues ? 1 : 0;
  }
  // Both lists grow by one entry per call, which keeps each label level with its value.
  m_labels->AppendUnitAwareText(m_titleHidden ? SUnitAwareText(CStr::CStrFromId(kHiddenTitleLabelId)) : label);
  m_values->AppendUnitAwareText(value);
}

void CReportLabelValueTable::AddTextRow(const CStr& label, const CStr& value) {
  AddRow(SUnitAwareText(label), SUnitAwareText(value));
}

void CReportLabelValueTable::AddTextRowById(uint32_t labelId, const CStr& value) {
  AddTextRow(CStr::CStrFromId(labelId), value);
}

void CReportLabelValueTable::AddTextRowByIds(uint32_t labelId, uint32_t valueId) {
  AddTextRow(CStr::CStrFromId(labelId), CStr::CStrFromId(valueId));
}

void CReportLabelValueTable::AddNumberRow(uint32_t labelId, int decimals, double value, const CStr& suffix) {
  AddNumberRowText(CStr::CStrFromId(labelId), decimals, value, suffix);
}

void CReportLabelValueTable::AddNumberRowText(const CStr& label, int decimals, double value, const CStr& suffix) {
  // A suffix replaces the unit part: "pcs" gives the template "{%0-v%} pcs", with the space
  // supplied here.
  const CStr templateText = suffix.IsEmpty() ? CStr(u"{%0%}") : CStr(u"{%0-v%} ").Concat(suffix);
  AddRow(SUnitAwareText(label), PlainNumberText(templateText, decimals, {value}));
}

void CReportLabelValueTable::AddNumberPlusMinusRow(uint32_t labelId, int decimals, double value, double error,
                                                   const CStr& suffix) {
  // Without a suffix the unit label is taken from the first number, so it stands once, after the
  // error.
  const CStr templateText =
      suffix.IsEmpty() ? CStr(u"{%0-v%} ± {%1-v%} {%0-u%}") : CStr(u"{%0-v%} ± {%1-v%} ").Concat(suffix);
  AddRow(SUnitAwareText(CStr::CStrFromId(labelId)), PlainNumberText(templateText, decimals, {value, error}));
}

namespace {

// Joins two typed numbers in one text, a as %0 and b as %1. The form ends in a space, so the unit
// can follow directly: the range form with unit text "mm" becomes "{%0-v%} to {%1-v%} mm", and
// with an empty unit text it ends in a's own unit label.
SUnitAwareText PairText(const char16_t* form, const TFormattedNumeric<double>& a, const TFormattedNumeric<double>& b,
                        const CStr& unitText) {
  const CStr base(form);
  return SUnitAwareText(unitText.IsEmpty() ? base.Concat(CStr(u"{%0-u%}")) : base.Concat(unitText), {a, b});
}

}  // namespace

void CReportLabelValueTable::AddValueWithErrorRow(const CStr& label, const TFormattedNumeric<double>& value,
                                                  const TFormattedNumeric<double>& error, const CStr& unitText) {
  AddRow(SUnitAwareText(label), PairText(u"{%0-v%} \u00b1 {%1-v%} ", value, error, unitText));
}

void CReportLabelValueTable::AddValueWithErrorRowById(uint32_t labelId, const TFormattedNumeric<double>& value,
                                                      const TFormattedNumeric<double>& error, const CStr& unitText) {
  AddValueWithErrorRow(CStr::CStrFromId(labelId), value, error, unitText);
}

void CReportLabelValueTable::AddRangeRow(const CStr& label, const TFormattedNumeric<double>& first,
                                         const TFormattedNumeric<double>& second, const CStr& unitText) {
  AddRow(SUnitAwareText(label), PairText(u"{%0-v%} to {%1-v%} ", first, second, unitText));
}

void CReportLabelValueTable::AddRangeRowById(uint32_t labelId, const TFormattedNumeric<double>& first,
                                             const TFormattedNumeric<double>& second, const CStr& unitText) {
  AddRangeRow(CStr::CStrFromId(labelId), first, second, unitText);
}

void CReportLabelValueTable::AddYesNoRow(uint32_t labelId, bool yes) {
  AddYesNoRowText(CStr::CStrFromId(labelId), yes);
}

void CReportLabelValueTable::AddYesNoRowText(const CStr& label, bool yes) {
  AddTextRow(label, CStr::CStrFromId(yes ? kYesId : kNoId));
}

void CReportLabelValueTable::AddBlankRow() { AddTextRow(u"  ", u"  "); }

// Adds three rows: the pair, the note in the value column beside a blank label, and a blank row
// that sets the group apart from what follows.
void CReportLabelValueTable::AddRowWithNote(const SUnitAwareText& label, const SUnitAwareText& value,
                                            const SUnitAwareText& note) {
  AddRow(label, value);
  AddRow(SUnitAwareText(u" "), note);
  AddBlankRow();
}

// Empties the data but leaves the table's two columns and m_columnsAdded alone, so new rows reuse
// those columns at their old widths. Until then both data columns are of kind empty, and
// IsOptionTable answers false.
void CReportLabelValueTable::ClearRows() {
  m_labels->Clear();
  m_values->Clear();
}

CReportTableData* CReportLabelValueTable::PlaceAfter(CReportDataItemBase* item) {
  // A null item leaves the table's placement as it was.
  if (item) m_table->AnchorTo(item, kBuilderTableGap);
  return m_table;
}
