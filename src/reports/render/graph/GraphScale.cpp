#include "reports/render/graph/GraphScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace NGraphScale {

namespace {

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

std::string Printf(const char* format, double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

}  // namespace

double FloorToMultiple(double v, double step) { return step * std::floor(v / step * (v > 0.0 ? kAbove : kBelow)); }

double CeilToMultiple(double v, double step) { return step * std::ceil(v / step * (v > 0.0 ? kBelow : kAbove)); }

double RoundUpToStep(double v, double step) {
  double m = 0.0;
  const int e = Decade(v, m);
  if (m == 1.0) return std::pow(10.0, e);
  return std::ceil(m / step * kBelow) * step * std::pow(10.0, e);
}

double RoundDownToStep(double v, double step) {
  double m = 0.0;
  const int e = Decade(v, m);
  const double snapped = std::floor(m / step * kAbove) * step;
  return snapped < 1.0 ? std::pow(10.0, e) : snapped * std::pow(10.0, e);
}

bool NeedsExponentForm(double min, double max, double step) {
  const int h = DecadeOr(step, 0);
  const auto outside = [](int e) { return e < -5 || e > 8; };
  return outside(h) || outside(DecadeOr(max, h)) || outside(DecadeOr(min, h));
}

CStr FormatGroupedNumber(double v, int decimals) {
  if (std::isnan(v)) return CStr(u"nan");
  if (std::isinf(v)) return CStr(v < 0 ? u"-inf" : u"inf");
  const int d = std::max(decimals, 0);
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

void FormatTickLabel(double v, double step, CStr& label, CStr& exponentText, bool linear, bool exponentForm,
                     bool mantissa) {
  exponentText.Empty();
  if (!linear && v > 0.0 && step > 0.0) step = std::pow(10.0, std::floor(std::log10(v))) * std::min(step, 1.0);
  if (!(step > 0.0) || !std::isfinite(v)) {
    label = CStr(u"????");
    return;
  }
  if (exponentForm) {
    const int h = static_cast<int>(std::floor(std::log10(step)));
    const int l = v == 0.0 ? h : static_cast<int>(std::floor(std::log10(std::fabs(v))));
    const double m = v == 0.0 ? 0.0 : std::pow(10.0, std::log10(std::fabs(v)) - l);
    if (mantissa) {
      const std::string format = std::string(v < 0.0 ? "-" : "") + "%." + std::to_string(std::max(0, l - h)) + "f x 10";
      label = CStr::FromUtf8(Printf(format.c_str(), m));
    } else {
      label = CStr(u"10");
    }
    exponentText = CStr::FromUtf8(std::to_string(l));
    return;
  }
  const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(std::log10(1.0 / step)));
  label = FormatGroupedNumber(v, decimals);
}

}  // namespace NGraphScale
