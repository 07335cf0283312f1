// The column sets of the BJH and Dollimore-Heal, Horvath-Kawazoe and MP tabular reports.
#pragma once

#include <vector>

#include "foundation/text/Str.h"
#include "reports/framework/columns/ColumnArray.h"

enum class BJHColumnEnum : uint16_t {
  None = 0,
  AverageWidth = 1,
  IncrementalVolume = 2,
  CumulativeVolume = 3,
  DifferentialVolume = 4,
  LogDifferentialVolume = 5,
  IncrementalArea = 6,
  CumulativeArea = 7,
  DifferentialArea = 8,
  LogDifferentialArea = 9,
  RelativePressure = 10,
  SizeRange = 11,
};

enum class HKColumnEnum : uint16_t {
  None = 0,
  RelativePressure = 1,
  AbsolutePressure = 2,
  QuantityAdsorbed = 3,
  PoreWidth = 4,
  CumulativeVolume = 5,
  DifferentialVolume = 6,
};

enum class MPColumnEnum : uint16_t {
  None = 0,
  IncrementalVolume = 1,
  CumulativeVolume = 2,
  DifferentialVolume = 3,
  IncrementalArea = 4,
  CumulativeArea = 5,
  DifferentialArea = 6,
  Interval = 8,
  MeanThickness = 9,
};

class BJHColumnArray : public CColumnArray<BJHColumnEnum> {
 public:
  static constexpr int kKindCount = 12;

  BJHColumnArray();
  // Size range, average width, incremental and cumulative volume, incremental and cumulative area.
  void SetDefaults() override;
  // The twelve choices, whatever the position; the width and the per-width texts name the current
  // pore-dimension choice and its label.
  void GetColumnTexts(int index, std::vector<CStr>& texts) const override;
  // The name of a column id in member descriptions; the no-value text outside the enumeration.
  static CStr KindText(int kind);
};

class HKColumnArray : public CColumnArray<HKColumnEnum> {
 public:
  static constexpr int kKindCount = 7;

  HKColumnArray();
  // Absolute and relative pressure, quantity, pore width, cumulative volume, dV/dw.
  void SetDefaults() override;
  void GetColumnTexts(int index, std::vector<CStr>& texts) const override;
  static CStr KindText(int kind);
};

// Positions 0 and 1 always hold the interval and the mean thickness; only positions 2-5 are chosen.
class MPColumnArray : public CColumnArray<MPColumnEnum> {
 public:
  MPColumnArray();
  void SetDefaults() override;
  // One text for positions 0 and 1, the seven choices for the others.
  void GetColumnTexts(int index, std::vector<CStr>& texts) const override;
  // A kind above 9 is ignored; positions 0 and 1 keep their fixed columns.
  void SetColumn(int index, int kind) override;
  // 0 (the single choice) for positions 0 and 1.
  int GetColumn(int index) const override;
  static CStr KindText(int kind);
};

// Registers the descriptions of the three column sets once; answers true.
bool RegisterPoreColumnDescriptions();
