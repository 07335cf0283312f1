// The title block above a graph: the title in one to three lines by its width, then the subtitle's
// lines, each centred in the block's rectangle.
#pragma once

#include <string>
#include <vector>

#include "platform/win/paint/DeviceContext.h"
#include "reports/render/text/ReportTextData.h"

class CGraphTitleBlock {
 public:
  // availableWidth: the window width, or the printer's horizontal resolution when printing.
  CGraphTitleBlock(const CReportTextData& title, const CReportTextData& subtitle, int availableWidth)
      : m_title(title), m_subtitle(subtitle), m_availableWidth(availableWidth) {}

  // Answers through the flags whether the block's height and width changed.
  void Measure(platform::win::DeviceContext& dc, bool& heightChanged, bool& widthChanged);
  void SetRect(int left, int right, int top);
  void Draw(platform::win::DeviceContext& dc, int topMargin) const;

  // The title split into lines at the first blanks at or after the fractions of its length.
  static std::vector<std::u16string> SplitTitle(const std::u16string& text, int lines);

  int GetTitleLines() const { return m_lines; }
  int GetHeight() const { return m_height; }
  int GetWidth() const { return m_width; }

 private:
  const CReportTextData& m_title;
  const CReportTextData& m_subtitle;
  int m_availableWidth;
  int m_lines = 1;
  int m_height = 0;
  int m_width = 0;
  int m_lineHeight = 0;
  int m_titleWidth = 0;
  int m_subtitleWidth = 0;
  int m_left = 0;
  int m_right = 0;
  int m_top = 0;
};
