// One curve of a report graph: its legend name, style, data slots (shared columns with their axis ids),
// line breaks, a chain of twin curves drawn with it and an optional fit line.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/WindowTypes.h"
#include "reports/render/graph/ReportGraphLine.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/text/UnitAwareText.h"
#include "reports/render/text/UnitsContext.h"

// The default colour and marker shape of the curve with index i.
platform::win::ColorRef GetCurveColor(int i);
int GetCurveMarker(int i);

struct SReportCurve {
  enum EDrawStyle : int { kBars = 0, kLine = 1, kMarkers = 2, kLineAndMarkers = 3 };
  enum ESlot : int { kSlotX = 0, kSlotY = 1, kSlotThird = 2, kSlotLabels = 3, kSlotSelection = 4, kSlotCount = 5 };
  static constexpr int kMarkerNone = 11;

  struct SDataSlot {
    bool present = false;
    int axisId = 0;
    std::shared_ptr<CDataSetColumn> column;
  };

  SReportCurve() = default;
  explicit SReportCurve(const SUnitAwareText& curveName) : name(curveName) {}

  void SetName(const SUnitAwareText& text) { name = text; }
  CStr GetNameText() const { return FormatWithContext(context, name); }

  // Style setters; each also restyles the twin chain as far as the twins still had this curve's old value.
  void SetDrawStyle(int style);
  void SetMarkerShape(int shape, int hollow);
  void SetLineColor(platform::win::ColorRef color);
  void SetMarkerColor(platform::win::ColorRef color);
  void SetPenStyle(int style);
  void SetLineOption(int smooth);

  // Shown flag of the curve, its twin chain and its fit line.
  void Show() { SetShown(1); }
  void Hide() { SetShown(0); }
  void SetShown(int on);

  void ApplyDefaultStyle(int style, int index, int shade);

  SReportCurve* AddTwin(const SUnitAwareText& twinName);
  SReportCurve* AttachTwin(std::unique_ptr<SReportCurve> curve);
  SReportCurve* GetLinkedTwin() const { return twin.get(); }

  SReportGraphLine* SetFitLine(double a, double b);

  // A null column marks the slot absent; slots outside 0 to 4 are ignored.
  void SetColumn(int slot, std::shared_ptr<CDataSetColumn> column, int axisId);
  const SDataSlot& GetSlot(int slot) const { return slots[static_cast<size_t>(slot)]; }
  std::shared_ptr<CDataSetColumn> GetXColumn() const { return slots[kSlotX].column; }
  std::shared_ptr<CDataSetColumn> GetYColumn() const { return slots[kSlotY].column; }
  int GetXAxisId() const { return slots[kSlotX].axisId; }
  int GetYAxisId() const { return slots[kSlotY].axisId; }

  void AddPoint(double x, double y);
  void SetPoints(const double* x, const double* y, size_t n);
  void SetPoints(const std::vector<double>& x, const std::vector<double>& y);
  void ClearPoints();
  bool IsEmpty(bool withTwin) const;

  std::shared_ptr<CUnitsContext> context;
  uint8_t exported = 1;
  SUnitAwareText name;
  int drawStyle = kLine;
  int markerShape = 7;
  int hollowMarkers = 0;
  int smoothed = 1;
  int shown = 1;
  platform::win::ColorRef lineColor = 0;
  platform::win::ColorRef fillColor = 0;
  int penStyle = 0;
  uint8_t defaultWidth = 1;
  int lineWidth = 1;
  int labelPosition = 4;
  platform::win::ColorRef labelColor = 0;
  std::array<SDataSlot, kSlotCount> slots;
  std::vector<int> breaks;
  std::unique_ptr<SReportCurve> twin;
  uint8_t appendTwins = 1;
  std::unique_ptr<SReportGraphLine> fitLine;

 private:
  // Both columns of x and y, new ones when absent.
  void EnsurePointColumns();
};
