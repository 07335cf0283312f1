// Reference lines of a report graph: a polynomial function (with optional straight extensions below
// and above its bounds) or a vertical line.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win/WindowTypes.h"

struct SPolynomialFunction {
  struct SExtension {
    bool enabled = false;
    double bound = 0.0;
    double slope = 0.0;
    double intercept = 0.0;
  };

  SPolynomialFunction() = default;
  // Powers 0 to n - 1.
  explicit SPolynomialFunction(const std::vector<double>& coefficients);
  static SPolynomialFunction StraightLine(double intercept, double slope);

  double ValueAt(double x) const;
  double GetCoefficient(int16_t power) const;
  int16_t GetHighestPower() const;
  void AddTerm(int16_t power, double coefficient) { terms.emplace_back(power, coefficient); }

  std::vector<std::pair<int16_t, double>> terms;
  SExtension lower;
  SExtension upper;
};

struct SReportGraphLine {
  enum EKind : int { kFunction = 0, kVertical = 1 };

  SReportGraphLine(int lineKind, int xAxis, int yAxis) : kind(lineKind), xAxisId(xAxis), yAxisId(yAxis) {}

  int kind;
  SPolynomialFunction function;
  double xPosition = 0.0;
  uint8_t shown = 1;
  platform::win::ColorRef color = 0;
  int penStyle = 0;
  int xAxisId;
  int yAxisId;
};
