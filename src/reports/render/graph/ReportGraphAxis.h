// One axis of a report graph: its place, title, units, the set range and the data range, all kept in
// internal units and shown through the unit list (and the mirror rule when it is active).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/numbers/UnitSelection.h"
#include "reports/render/text/UnitAwareText.h"
#include "reports/render/text/UnitsContext.h"

struct SReportGraphAxis {
  enum EKind : int { kBottom = 0, kTop = 1, kLeft = 2, kRight = 3, kDepth = 4, kDepthOther = 5 };

  SReportGraphAxis(int axisKind, int axisId) : kind(axisKind), id(axisId) {}

  void SetRange(double min, double max);
  void SetAutoRange(bool autoMin, bool autoMax);
  void SetScale(bool isLinear, bool autoMin, bool autoMax, double min, double max);
  void StoreOriginalRange();
  void RestoreOriginalRange();
  void SetDataRange(double min, double max);

  // The mirror selection's current choice is the mirror choice.
  bool IsMirrored() const;
  double ToDisplay(double x) const;
  double FromDisplay(double v) const;
  double GetDisplayMinimum() const;
  double GetDisplayMaximum() const;
  double GetDisplayDataMinimum() const;
  double GetDisplayDataMaximum() const;
  void SetRangeFromDisplay(double vMin, double vMax);

  CStr GetUnitLabel() const { return units.GetLabel(); }
  CStr GetTitleText(bool withUnit) const;
  // Font escapement in tenths of a degree: 900 for left axes, 2700 for right ones.
  int GetTitleEscapement() const;

  int kind;
  int id;
  SUnitAwareText title;
  std::shared_ptr<CUnitsContext> context;
  CUnitList units;
  // The title names the unit itself (a placeholder of its text): none is appended to it.
  bool titleNamesUnit = false;
  std::shared_ptr<CUnitSelection> mirrorSelection;
  int32_t mirrorChoice = 0;
  double mirrorBase = 0.0;
  uint8_t linear = 1;
  uint8_t logPermitted = 1;
  uint8_t autoMinimum = 1;
  uint8_t autoMaximum = 1;
  double minimum = 0.1;
  double maximum = 1.0;
  uint8_t reversed = 0;
  uint8_t gridWanted = 1;
  int32_t titleColor = 0;
  uint8_t rangeStored = 0;
  double storedMinimum = 0.0;
  double storedMaximum = 0.0;
  uint8_t storedAutoMinimum = 0;
  uint8_t storedAutoMaximum = 0;
  uint8_t shown = 1;
  double dataMinimum = 0.1;
  double dataMaximum = 1.0;
  double smallestSpan = 0.0;  // the narrowest range zooming may give, axis units
};
