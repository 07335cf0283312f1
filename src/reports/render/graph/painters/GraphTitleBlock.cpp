/*
 * Lays out a title and subtitle centred between two edges. Measure chooses the number of title
 * lines and their height, and Draw splits the title again with those results, so Measure and
 * SetRect must come first. Title lines are cut at blanks to fit the width, while the subtitle
 * breaks only at its own line feeds.
 */
#include "reports/render/graph/painters/GraphTitleBlock.h"

#include <algorithm>

#include "reports/render/style/ReportFont.h"

namespace {

// Empty text gives no lines, but a line feed at the end gives a last empty line, which still takes
// up height.
std::vector<std::u16string> SubtitleLines(const CStr& text) {
  std::vector<std::u16string> lines;
  if (text.IsEmpty()) return lines;
  const std::u16string& s = text.Text();
  size_t start = 0;
  for (size_t feed = s.find(u'\n'); feed != std::u16string::npos; feed = s.find(u'\n', start)) {
    lines.push_back(s.substr(start, feed - start));
    start = feed + 1;
  }
  lines.push_back(s.substr(start));
  return lines;
}

std::u16string Trimmed(std::u16string s) { return CStr(s).Trim().Text(); }

}  // namespace

// Aims at equal lengths and moves each cut forward to the next blank, or cuts inside a word if
// none follows. "Monthly sales by region" has 23 characters, so for two lines the search starts at
// 11, finds the blank at 13 and gives "Monthly sales" and "by region".
std::vector<std::u16string> CGraphTitleBlock::SplitTitle(const std::u16string& text, int lines) {
  if (lines <= 1) return {text};
  std::vector<size_t> cuts;
  size_t from = 0;
  for (int i = 1; i < lines; ++i) {
    // Never starts before the previous cut, so the cuts stay in order; two equal cuts produce an
    // empty line.
    const size_t at = std::max(from, text.size() * static_cast<size_t>(i) / static_cast<size_t>(lines));
    const size_t blank = text.find(u' ', at);
    const size_t cut = blank == std::u16string::npos ? at : blank;
    cuts.push_back(cut);
    from = cut;
  }
  std::vector<std::u16string> out;
  size_t start = 0;
  for (size_t cut : cuts) {
    out.push_back(Trimmed(text.substr(start, cut - start)));
    start = cut;
  }
  out.push_back(Trimmed(text.substr(start)));
  return out;
}

void CGraphTitleBlock::Measure(platform::win::DeviceContext& dc, bool& heightChanged, bool& widthChanged) {
  const int oldHeight = m_height;
  const int oldWidth = m_width;
  const CStr title = m_title.GetText();
  {
    CReportFontScope font(m_title.GetFontId(), dc);
    const int width = dc.GetTextExtent(title.View()).cx;
    const int band = m_availableWidth * 3 / 4;
    // With 400 available the band is 300: a width below 300 takes one line, below 600 two, and
    // anything wider three.
    m_lines = width < band ? 1 : (width < 2 * band ? 2 : 3);
    m_lineHeight = dc.GetTextMetrics().height;
    m_titleWidth = 0;
    for (const auto& line : SplitTitle(title.Text(), m_lines))
      m_titleWidth = std::max(m_titleWidth, dc.GetTextExtent(line).cx);
    // Title lines are spaced at one and a half times their height, the same step Draw uses: two
    // lines of 20 take 60.
    m_height = title.IsEmpty() ? 0 : m_lines * m_lineHeight * 3 / 2;
  }
  {
    CReportFontScope font(m_subtitle.GetFontId(), dc);
    m_subtitleWidth = 0;
    for (const auto& line : SubtitleLines(m_subtitle.GetText())) {
      const platform::win::Size size = dc.GetTextExtent(line);
      m_subtitleWidth = std::max(m_subtitleWidth, size.cx);
      // The font height is the minimum, so an empty line still reserves a row.
      m_height += std::max(size.cy, dc.GetTextMetrics().height);
    }
  }
  m_width = std::max(m_titleWidth, m_subtitleWidth);
  // The flags compare with the previous Measure, so a repeat with the same texts, fonts and width
  // reports no change.
  heightChanged = oldHeight != m_height;
  widthChanged = oldWidth != m_width;
}

void CGraphTitleBlock::SetRect(int left, int right, int top) {
  m_left = left;
  m_right = right;
  m_top = top;
}

void CGraphTitleBlock::Draw(platform::win::DeviceContext& dc, int topMargin) const {
  // With centred alignment the x given to TextOut is the middle of the line, so no line width is
  // needed here.
  const unsigned oldAlign = dc.SetTextAlign(platform::win::TA_CENTER | platform::win::TA_TOP);
  const int centre = (m_left + m_right) / 2;
  int y = m_top + topMargin;
  const CStr title = m_title.GetText();
  if (!title.IsEmpty()) {
    CReportFontScope font(m_title.GetFontId(), dc);
    for (const auto& line : SplitTitle(title.Text(), m_lines)) {
      dc.TextOut({centre, y}, line);
      y += m_lineHeight * 3 / 2;
    }
  }
  {
    CReportFontScope font(m_subtitle.GetFontId(), dc);
    const int lineHeight = dc.GetTextMetrics().height;
    for (const auto& line : SubtitleLines(m_subtitle.GetText())) {
      dc.TextOut({centre, y}, line);
      y += lineHeight;
    }
  }
  dc.SetTextAlign(oldAlign);
}
