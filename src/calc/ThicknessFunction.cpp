/*
 * Turns a relative pressure into a film thickness by switching on the rule type. The closed-form
 * rules share three constants, while the table rule asks an interpolation object built from two
 * parallel point arrays. That object is a separate state, so a change to the arrays has no effect
 * on the thickness until RebuildTable runs. Callers must check for the negative failure value of
 * the table and Broekhoff-de Boer rules.
 */
#include "calc/ThicknessFunction.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct SDefaults {
  double a, b, c;
};
// Indexed by EType, so the rows must keep the enum's order. The row of zeros holds the table
// rule's place and is not read, because SetDefaults returns before the lookup.
constexpr SDefaults kDefaults[] = {
    {-5.0, 3.54, 0.333},       {13.99, 0.034, 0.5}, {0.88, 6.45, 2.98},
    {-16.11, 0.1682, -0.1137}, {0, 0, 0},           {60.65, 0.03071, 0.3968},
};

}  // namespace

CThicknessFunction::CThicknessFunction(int32_t type) : m_type(type) { SetDefaults(); }

void CThicknessFunction::SetDefaults() {
  if (m_type == kTable) {
    RebuildTable();
    return;
  }
  if (m_type < 0 || m_type > kKrukJaroniecSayari) return;
  m_a = kDefaults[m_type].a;
  m_b = kDefaults[m_type].b;
  m_c = kDefaults[m_type].c;
}

double CThicknessFunction::GetConstant(int32_t field) const {
  return field == kFieldA ? m_a : field == kFieldB ? m_b : field == kFieldC ? m_c : 0;
}

void CThicknessFunction::SetConstant(int32_t field, double value) {
  if (field == kFieldA) m_a = value;
  if (field == kFieldB) m_b = value;
  if (field == kFieldC) m_c = value;
}

void CThicknessFunction::SetTable(const CDoubleArray& pressures, const CDoubleArray& thicknesses) {
  m_pressures = pressures;
  m_thicknesses = thicknesses;
  RebuildTable();
}

// Fewer than two points leave no interpolation: an emptied table must not answer from its old points.
void CThicknessFunction::RebuildTable() {
  if (m_pressures.GetCount() >= 2)
    m_table.SetPoints(m_pressures, m_thicknesses);
  else
    m_table.SetPoints(0, nullptr, nullptr);
}

bool CThicknessFunction::IsUsable() const {
  if (m_type < 0 || m_type > kKrukJaroniecSayari) return false;
  return m_type != kTable || m_table.GetCount() > 0;
}

double CThicknessFunction::Thickness(double x) const {
  switch (m_type) {
    case kHalsey:
      // Written as a negation so that NaN also gives 0. With the default constants, x = 0.5 gives
      // 3.54·(−5 / −0.693)^0.333, about 6.83 Å.
      if (!(x >= 1e-10)) return 0;
      return m_b * std::pow(m_a / std::log(x), m_c);
    case kHarkinsJura:
    case kKrukJaroniecSayari:
      if (!(x >= 1e-10)) return 0;
      return std::pow(m_a / (m_b - std::log10(x)), m_c);
    case kCarbonBlack: return (m_a * x + m_b) * x + m_c;
    case kBroekhoffDeBoer: return BroekhoffDeBoer(x);
    case kTable: {
      const uint32_t n = m_table.GetCount();
      if (n == 0) return kFailed;
      const CDoubleArray& px = m_table.GetX();
      // The margin of 1e-7 accepts a pressure that rounding has put just past an end point;
      // farther out the table does not extrapolate.
      if (x < px[0] - 1e-7 || x > px[n - 1] + 1e-7) return kFailed;
      return m_table.ValueAt(x);
    }
    default: return 0;
  }
}

double CThicknessFunction::BroekhoffDeBoer(double x) const {
  const double l = std::log10(std::max(x, 1e-10));
  // At or below saturation log10(x) is not positive, so with a positive m_b the equation has no
  // root for a positive m_a.
  if (-m_a < 0) return kFailed;
  // Newton's method on (log10 x − b·e^(c·t))·t² = a. A root counts once the residual is under
  // 1e-6, unless t has run beyond 1e6.
  const auto newton = [&](double t) -> std::optional<double> {
    for (int i = 0; i < 10000; ++i) {
      bool failed = std::fabs(t) > 1e6;
      const double e = std::exp(m_c * t);
      const double f = (l - m_b * e) * t * t - m_a;
      if (std::fabs(f) < 1e-6) return failed ? std::nullopt : std::optional<double>(t);
      const double df = 2 * t * l - m_b * t * e * (m_c * t + 2);
      if (df == 0) failed = true;
      t -= f / df;
      if (failed) return std::nullopt;
    }
    return std::nullopt;
  };
  // The start at 5 Å serves ordinary films; the one at 1000 is tried when the first finds no root.
  if (const auto t = newton(5)) return *t;
  if (const auto t = newton(1000)) return *t;
  return kFailed;
}

CStr CThicknessFunction::TypeName(int32_t type) {
  static constexpr uint32_t kIds[] = {8770, 8771, 8772, 8773, 3615, 8774};
  return CStr::CStrFromId(type >= 0 && type <= kKrukJaroniecSayari ? kIds[type] : 3433);
}

CStr CThicknessFunction::FieldName(int32_t field) {
  if (field < kFieldA || field > kFieldC) return CStr::CStrFromId(3433);
  static const char16_t* const kSuffix[] = {u" 0", u" 1", u" 2"};
  return CStr::CStrFromId(3475) + CStr(kSuffix[field]);
}
