// Texts of report items kept as a template with typed values in internal units; a units context
// (UnitsContext.h) renders them when they are shown.
#pragma once

#include <vector>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/text/Str.h"

struct SUnitAwareText {
  SUnitAwareText() = default;
  SUnitAwareText(const CStr& text) : templateText(text) {}      // NOLINT: texts convert implicitly
  SUnitAwareText(const char16_t* text) : templateText(text) {}  // NOLINT
  SUnitAwareText(const CStr& text, std::vector<TFormattedNumeric<double>> numbers)
      : templateText(text), values(std::move(numbers)) {}

  static SUnitAwareText SUnitAwareTextFromValue(const SUnitAwareText& other) { return other; }

  // Appends a value; it becomes placeholder index values.size() - 1.
  SUnitAwareText& AddValue(const TFormattedNumeric<double>& value) {
    values.push_back(value);
    return *this;
  }
  bool IsEmpty() const { return templateText.IsEmpty() && values.empty(); }

  CStr templateText;
  std::vector<TFormattedNumeric<double>> values;
};

// Empties the text: its value list, then its template.
void DestroyTextWithNumbers(SUnitAwareText& text);
