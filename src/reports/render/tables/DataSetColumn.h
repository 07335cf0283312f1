// One shared column of report data, texts or numbers (internal units, NaN for a missing value), read by
// table columns and graph curves alike.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "reports/render/text/UnitAwareText.h"

class CDataSetColumn {
 public:
  enum EKind : int { kEmpty = 0, kTexts = 1, kNumbers = 2 };

  static std::shared_ptr<CDataSetColumn> Create() { return std::make_shared<CDataSetColumn>(); }

  // Text appends make the kind texts; number appends make it numbers.
  void AppendText(const CStr& text);
  void AppendUnitAwareText(const SUnitAwareText& text);
  void AppendNumber(double x);
  void AppendNumbers(const double* values, size_t n);
  // Both lists emptied, kind numbers, the values copied.
  void SetNumbers(const double* values, size_t n);
  void Clear();

  // The largest or smallest number, NaN entries skipped; 0 without a number.
  double MaxValue() const;
  double MinValue() const;

  EKind GetKind() const { return m_kind; }
  // Entries of the kind's list.
  size_t GetCount() const;
  const std::vector<SUnitAwareText>& GetTexts() const { return m_texts; }
  std::vector<SUnitAwareText>& GetTexts() { return m_texts; }
  const std::vector<double>& GetNumbers() const { return m_numbers; }

 private:
  double Extreme(bool largest) const;

  EKind m_kind = kEmpty;
  std::vector<SUnitAwareText> m_texts;
  std::vector<double> m_numbers;
};
