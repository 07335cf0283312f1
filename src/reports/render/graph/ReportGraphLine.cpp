/*
 * Evaluates a polynomial kept as pairs of power and coefficient, with straight lines taking over
 * at its enabled bounds.
 */
#include "reports/render/graph/ReportGraphLine.h"

#include <algorithm>
#include <cmath>

SPolynomialFunction::SPolynomialFunction(const std::vector<double>& coefficients) {
  for (size_t i = 0; i < coefficients.size(); ++i) AddTerm(static_cast<int16_t>(i), coefficients[i]);
}

SPolynomialFunction SPolynomialFunction::StraightLine(double intercept, double slope) {
  return SPolynomialFunction({intercept, slope});
}

double SPolynomialFunction::ValueAt(double x) const {
  // The bound itself belongs to the extension: with bound 2, slope 3 and intercept 1, x = 2 gives
  // 7 whatever the terms are.
  if (lower.enabled && x <= lower.bound) return lower.slope * x + lower.intercept;
  if (upper.enabled && x >= upper.bound) return upper.slope * x + upper.intercept;
  double sum = 0.0;
  for (const auto& [power, coefficient] : terms) sum += power == 0 ? coefficient : coefficient * std::pow(x, power);
  return sum;
}

double SPolynomialFunction::GetCoefficient(int16_t power) const {
  for (const auto& term : terms)
    if (term.first == power) return term.second;
  return 0.0;
}

int16_t SPolynomialFunction::GetHighestPower() const {
  // Starting at 0 treats an empty term list as a constant.
  int16_t highest = 0;
  for (const auto& term : terms) highest = std::max(highest, term.first);
  return highest;
}
