/*
 * Maps the position code to a band, an arrangement and an origin shift, then picks, sizes and
 * places the curve entries. Measure must run before Draw: it fills m_entries and m_sizes, which
 * Draw walks in step, and it sets the cell size and column count that place grid entries. Both
 * work in the legend font, so the sizes hold for what is drawn.
 */
#include "reports/render/graph/painters/GraphLegendPainter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "reports/render/style/ReportFont.h"

CGraphLegendPainter::EBand CGraphLegendPainter::GetBand() const {
  switch (m_code) {
    case 1:
    case 2: return kBandTop;
    case 3: return kBandLeft;
    case 4: return kBandRight;
    case 5: return kBandBottom;
    default: return kBandNone;
  }
}

CGraphLegendPainter::EArrangement CGraphLegendPainter::GetArrangement() const {
  switch (m_code) {
    case 1:
    case 3:
    case 4: return kList;
    case 2:
    case 5: return kGrid;
    case 6:
    case 7: return kRow;
    default: return kHidden;
  }
}

// Depends on the size found by Measure; until then the shift is zero for each code.
platform::win::Point CGraphLegendPainter::GetOriginShift() const {
  if (m_code == 1 || m_code == 2) return {0, -m_height};
  if (m_code == 4) return {-m_width, 0};
  return {};
}

void CGraphLegendPainter::CollectEntries() {
  m_entries.clear();
  std::vector<CStr> names;  // of the entries, each formatted once
  for (CGraphCurvePainter* painter : m_curves) {
    // The limit is tested before an entry is added, so a maximum of 0 leaves the legend empty.
    // Skipped curves do not count towards it.
    if (static_cast<int>(m_entries.size()) >= m_maximum) break;
    if (!painter || painter->GetPointCount() == 0) continue;
    const SReportCurve& curve = painter->GetCurve();
    CStr name = curve.GetNameText();
    if (name.IsEmpty()) continue;
    bool repeated = false;
    for (size_t i = 0; i < m_entries.size() && !repeated; ++i) {
      const SReportCurve& e = m_entries[i]->GetCurve();
      // names[i] belongs to m_entries[i], so the two lists must grow together. Curves that differ
      // in any one of these properties keep separate entries.
      repeated = e.drawStyle == curve.drawStyle && e.penStyle == curve.penStyle && e.lineColor == curve.lineColor &&
                 e.markerShape == curve.markerShape && names[i] == name;
    }
    if (repeated) continue;
    m_entries.push_back(painter);
    names.push_back(std::move(name));
  }
}

void CGraphLegendPainter::Measure(platform::win::DeviceContext& dc, int availableWidth) {
  CollectEntries();
  m_sizes.clear();
  // Cleared before the hidden case returns, so a hidden legend reports 0 x 0 rather than an
  // earlier size.
  m_width = m_height = 0;
  m_columns = 1;
  m_cellWidth = m_cellHeight = 0;
  if (GetArrangement() == kHidden) return;
  CReportFontScope font(kFontId, dc);
  for (CGraphCurvePainter* entry : m_entries) m_sizes.push_back(entry->MeasureLegendEntry(dc));
  for (const platform::win::Size& size : m_sizes) {
    m_cellWidth = std::max(m_cellWidth, size.cx);
    m_cellHeight = std::max(m_cellHeight, size.cy);
  }
  const int count = static_cast<int>(m_sizes.size());
  switch (GetArrangement()) {
    case kList:
      m_width = m_cellWidth;
      for (const auto& size : m_sizes) m_height += size.cy;
      break;
    case kRow:
      m_height = m_cellHeight;
      for (const auto& size : m_sizes) m_width += size.cx;
      break;
    default: {
      // With 500 available and cells 120 wide there are 4 columns; 6 entries then need (6 + 3) / 4
      // = 2 rows and a width of 480. At least one column is kept, because the row count and Draw
      // divide by it.
      m_columns = std::max(1, m_cellWidth > 0 ? availableWidth / m_cellWidth : 1);
      const int rows = (count + m_columns - 1) / m_columns;
      m_width = std::min(count, m_columns) * m_cellWidth;
      m_height = rows * m_cellHeight;
      break;
    }
  }
}

void CGraphLegendPainter::Draw(platform::win::DeviceContext& dc, int x, int y) const {
  if (GetArrangement() == kHidden) return;
  CReportFontScope font(kFontId, dc);
  int along = 0;
  for (size_t i = 0; i < m_entries.size() && i < m_sizes.size(); ++i) {
    switch (GetArrangement()) {
      case kList:
        m_entries[i]->DrawLegendEntry(dc, x, y + along);
        along += m_sizes[i].cy;
        break;
      case kRow:
        m_entries[i]->DrawLegendEntry(dc, x + along, y);
        along += m_sizes[i].cx;
        break;
      default: {
        const int index = static_cast<int>(i);
        // Fills row by row: with 4 columns, entry 5 lands in column 1 of row 1.
        m_entries[i]->DrawLegendEntry(dc, x + index % m_columns * m_cellWidth, y + index / m_columns * m_cellHeight);
        break;
      }
    }
  }
}
