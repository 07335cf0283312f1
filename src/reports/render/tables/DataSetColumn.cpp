/*
 * Holds report values in two lists, texts and numbers, with a kind that names the list in use. The
 * latest append sets the kind, and counting and the extremes look at that kind's list alone.
 */
#include "reports/render/tables/DataSetColumn.h"

#include <cmath>

void CDataSetColumn::AppendText(const CStr& text) { AppendUnitAwareText(SUnitAwareText(text)); }

void CDataSetColumn::AppendUnitAwareText(const SUnitAwareText& text) {
  m_kind = kTexts;
  m_texts.push_back(text);
}

void CDataSetColumn::AppendNumber(double x) {
  m_kind = kNumbers;
  m_numbers.push_back(x);
}

void CDataSetColumn::AppendNumbers(const double* values, size_t n) {
  m_kind = kNumbers;
  if (values) m_numbers.insert(m_numbers.end(), values, values + n);
}

// With null values or n 0 the column ends as numbers with count 0, unlike Clear, which leaves it
// empty.
void CDataSetColumn::SetNumbers(const double* values, size_t n) {
  m_texts.clear();
  m_numbers.clear();
  AppendNumbers(values, n);
}

void CDataSetColumn::Clear() {
  m_kind = kEmpty;
  m_texts.clear();
  m_numbers.clear();
}

size_t CDataSetColumn::GetCount() const {
  switch (m_kind) {
    case kTexts: return m_texts.size();
    case kNumbers: return m_numbers.size();
    default: return 0;
  }
}

double CDataSetColumn::Extreme(bool largest) const {
  if (m_kind != kNumbers) return 0;
  bool found = false;
  double best = 0;
  for (double x : m_numbers) {
    if (std::isnan(x)) continue;
    // The found flag lets the first real number replace the starting 0: for NaN, -3, -7 the
    // largest is -3.
    if (!found || (largest ? x > best : x < best)) best = x;
    found = true;
  }
  return best;
}

double CDataSetColumn::MaxValue() const { return Extreme(true); }
double CDataSetColumn::MinValue() const { return Extreme(false); }
