// The values that the summary computes itself from a data set's isotherm (single-point surface area,
// single-point total pore volume, average pore width 4V/A), the two values derived from results and
// sample data (nanoparticle size, porosity), and the outcome of a pass/fail test with its rows. All
// values are in internal units: m²/g, cm³/g, cm³/g STP, ångström, p/p°.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "gas/models/HVPoint.h"
#include "reports/isotherm/summary/SummaryPassFail.h"

// The point (relative pressure, quantity) within [low, high] nearest to pressure: a point at exactly
// pressure at once, otherwise the first of the nearest in table order. pressure and quantity receive
// that point's; false, with both unchanged, when no point lies in the range.
bool FindNearestIsothermPoint(const std::vector<CHVPoint>& points, double low, double high, double& pressure,
                              double& quantity);

// The quantity at pressure over the points within [low, high]: a point at exactly pressure; with two
// points or more and pressure between the first and the last of them, the Akima interpolation over
// them; otherwise, with two points or more, the nearer end point, whose pressure becomes pressure.
// False with fewer than two points and no exact one.
bool FindQuantityAtPressure(const std::vector<CHVPoint>& points, double low, double high, double& pressure,
                            double& quantity);

// The one-point BET surface area (1 − p)·V·σ·N_A / 22414 cm³ per mole, σ in nm².
double SinglePointSurfaceArea(double relativePressure, double quantity, double crossSectionNm2);
// 4V/A in ångström from a pore volume and a surface area; 0 for a zero area.
double AveragePoreWidth4VA(double poreVolume, double surfaceArea);

// 6/(S·ρ) in ångström; 0 when S·ρ is 0.
DNanoparticleSize MakeNanoparticleSize(double surfaceArea, double density);
// 100·V/(1/ρ + V) percent; 0 when ρ or the sum is 0.
DPctPorosity MakePorosity(double poreVolume, double density);

// How a pass/fail test came out: no limit switched on, below the lower limit, above the upper limit,
// or passed. Comparisons are strict and use the values as rounded for display.
enum class EPassFailOutcome { NoLimits, BelowLower, AboveUpper, Passed };

struct SPassFailVerdict {
  EPassFailOutcome outcome = EPassFailOutcome::NoLimits;
  TFormattedNumeric<double> margin;  // shortfall or excess in the limit's typed number, clamped into its range
};

// Tests value (internal units of the kind) against the entry's limits; the lower limit first.
SPassFailVerdict EvaluatePassFail(const CSummaryPassFail& entry, double value);

struct SPassFailRow {
  CStr label;
  CStr value;
};

// The test's name: the kind's name, for the single-point pore volumes followed by the entry's pressure.
CStr GetPassFailTestName(const CSummaryPassFail& entry);
// The rows of one enabled test: one row when there is no limit or the test passed; on a failure the
// row with the limit and the margin, then the fail message under a blank label, or the name again with
// a blank value when the message is empty. A disabled entry gives no rows.
std::vector<SPassFailRow> MakePassFailRows(const CSummaryPassFail& entry, double value);
