// A cell's or field's text read back as the typed number N shows it: false for an empty, unreadable or infinite text.
#pragma once

#include <cmath>

#include "foundation/text/Str.h"

template <typename N>
bool ParseShown(const CStr& text, double& value) {
  N number;
  CStr trimmed = text;
  trimmed.Trim();
  int stop = 0;
  double parsed = 0;
  if (trimmed.IsEmpty() || !number.ParseText(trimmed, stop, parsed) || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}
