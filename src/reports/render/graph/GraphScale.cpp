/*
 * Does the arithmetic and the texts of axis ticks, without keeping state. The rounding functions
 * snap values to multiples of a step, or to steps of the mantissa within a decade.
 * NeedsExponentForm picks the notation from the whole range, and FormatTickLabel builds one label,
 * leaving the plain form to FormatGroupedNumber.
 */
#include "reports/render/graph/GraphScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace NGraphScale {

namespace {

// Nudges applied before floor and ceil, so a value already on a step stays there: 0.3 / 0.1 lands
// just below 3 and would floor to 2.
constexpr double kBelow = 0.99999999;
constexpr double kAbove = 1.00000001;

// The decade exponent and the mantissa of v > 0.
int Decade(double v, double& mantissa) {
  const double l = std::log10(v);
  const double e = std::floor(l);
  mantissa = std::pow(10.0, l - e);
  return static_cast<int>(e);
}

int DecadeOr(double v, int fallback) {
  return v == 0.0 || !std::isfinite(v) ? fallback : static_cast<int>(std::floor(std::log10(std::fabs(v))));
}

// floor(log10 v) for v > 0, safe against a logarithm that lands a hair below a whole decade.
int DecadeOf(double v) { return static_cast<int>(std::floor(std::log10(v) + 1e-9)); }

std::string Printf(const char* format, double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

}  // namespace

// Below zero the smaller factor is the one that moves the quotient up: -3.0000000001 becomes about
// -2.99999997 and floors to -3, not -4.
double FloorToMultiple(double v, double step) { return step * std::floor(v / step * (v > 0.0 ? kAbove : kBelow)); }

double CeilToMultiple(double v, double step) { return step * std::ceil(v / step * (v > 0.0 ? kBelow : kAbove)); }

double RoundUpToStep(double v, double step) {
  double m = 0.0;
  const int e = Decade(v, m);
  // A whole decade stays put; with step 2, 100 would otherwise become 200.
  if (m == 1.0) return std::pow(10.0, e);
  // For v 230 and step 0.5, the mantissa 2.3 rises to 2.5 and the result is 250.
  return std::ceil(m / step * kBelow) * step * std::pow(10.0, e);
}

double RoundDownToStep(double v, double step) {
  double m = 0.0;
  const int e = Decade(v, m);
  const double snapped = std::floor(m / step * kAbove) * step;
  // A step above the mantissa snaps to 0, so the decade itself is the lower limit: 150 with step 2
  // gives 100.
  return snapped < 1.0 ? std::pow(10.0, e) : snapped * std::pow(10.0, e);
}

bool NeedsExponentForm(double min, double max, double step) {
  const int h = DecadeOr(step, 0);
  const auto outside = [](int e) { return e < -5 || e > 8; };
  // A limit of 0 has no decade and falls back to that of the step, so it never forces the exponent
  // form.
  return outside(h) || outside(DecadeOr(max, h)) || outside(DecadeOr(min, h));
}

CStr FormatGroupedNumber(double v, int decimals) {
  if (std::isnan(v)) return CStr(u"nan");
  if (std::isinf(v)) return CStr(v < 0 ? u"-inf" : u"inf");
  const int d = std::max(decimals, 0);
  // Adding half of the last place here lets the digits below be cut off: 1234.567 with 2 decimals
  // becomes 1234.572 and prints as 1,234.57.
  const double w = std::fabs(v) + 0.5 * std::pow(10.0, -d);
  const double whole = std::floor(w);
  const std::string digits = Printf("%.0f", whole);
  std::string out = v < 0.0 ? "-" : "";
  const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out += digits.substr(0, lead);
  for (size_t i = lead; i < digits.size(); i += 3) out += "," + digits.substr(i, 3);
  if (d > 0) {
    out += '.';
    double fraction = w - whole;
    for (int i = 0; i < d; ++i) {
      fraction *= 10.0;
      const int digit = std::clamp(static_cast<int>(fraction), 0, 9);
      out += static_cast<char>('0' + digit);
      fraction -= digit;
    }
  }
  return CStr::FromUtf8(out);
}

int TickResolution(double first, double step) {
  constexpr int kMostExtraDigits = 12;
  const int top = DecadeOf(step);
  if (!std::isfinite(first) || first == 0.0) return top;
  // For first 2.5 and step 1, k 0 fails but k -1 gives 25 whole units, so the result is -1.
  for (int k = top; k > top - kMostExtraDigits; --k) {
    const double units = first / std::pow(10.0, k);
    if (std::fabs(units - std::round(units)) <= 1e-6) return k;
  }
  return top - kMostExtraDigits;
}

void FormatTickLabel(double v, double step, CStr& label, CStr& exponentText, bool linear, bool exponentForm,
                     bool mantissa) {
  exponentText.Empty();
  // Off a linear scale the precision follows the tick's own decade: with step 1, 0.02 gets a step
  // of 0.01 and two decimals.
  if (!linear && v > 0.0 && step > 0.0) step = std::pow(10.0, std::floor(std::log10(v))) * std::min(step, 1.0);
  if (!(step > 0.0) || !std::isfinite(v)) {
    label = CStr(u"????");
    return;
  }
  // A tick that is zero but for the rounding of its walk reads 0.
  if (std::fabs(v) < step * 1e-6) v = 0.0;
  const int h = DecadeOf(step);
  if (exponentForm) {
    int l = v == 0.0 ? h : DecadeOf(std::fabs(v));
    double m = v == 0.0 ? 0.0 : std::fabs(v) / std::pow(10.0, l);
    // A mantissa that rounds up to 10 moves to the next decade.
    if (m >= 10.0 - 0.5 * std::pow(10.0, -std::max(0, l - h))) {
      m /= 10.0;
      ++l;
    }
    if (mantissa) {
      // The decimals reach down to the step's decade: 25000 with step 5000 gives "2.5 x 10" and
      // exponent 4.
      const std::string format = std::string(v < 0.0 ? "-" : "") + "%." + std::to_string(std::max(0, l - h)) + "f x 10";
      label = CStr::FromUtf8(Printf(format.c_str(), m));
    } else {
      label = CStr(u"10");
    }
    exponentText = CStr::FromUtf8(std::to_string(l));
    return;
  }
  label = FormatGroupedNumber(v, std::max(0, -h));
}

}  // namespace NGraphScale
