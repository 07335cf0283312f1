// Running statistics of a series of values in constant space.
#pragma once

class CRunningStatistics {
 public:
  CRunningStatistics() { Reset(); }

  void Reset();
  void Assign(const CRunningStatistics& other) { *this = other; }
  void Add(double x);

  double GetCount() const { return m_count; }
  double GetSum() const { return m_sum; }
  double GetSumOfSquares() const { return m_sumSquares; }
  double GetSumOfCubes() const { return m_sumCubes; }
  double GetSumOfFourthPowers() const { return m_sumFourth; }
  double GetMinimum() const { return m_minimum; }
  double GetMaximum() const { return m_maximum; }

  // 0 without values.
  double GetMean() const;
  // The population standard deviation; 0 without values.
  double GetStandardDeviation() const;
  // Standard deviation / mean (a ratio); 0 without values or when the mean is not positive.
  double GetCoefficientOfVariation() const;

  double Mean() const { return GetMean(); }
  double StandardDeviation() const { return GetStandardDeviation(); }

 private:
  double m_count;
  double m_sum;
  double m_sumSquares;
  double m_sumCubes;
  double m_sumFourth;
  double m_minimum;
  double m_maximum;
};
