/*
 * Holds a text item's template, context and look. Setters store and notify without comparing, so
 * setting an equal value notifies too; GetText renders anew at each call.
 */
#include "reports/render/text/ReportTextData.h"

#include "reports/render/style/ReportStyle.h"

void CReportTextData::SetText(const SUnitAwareText& text) {
  m_text = text;
  NotifyViews(kChangeContent);
}

void CReportTextData::CenterText() {
  m_alignment = kAlignCenter;
  NotifyViews(kChangeContent);
}

void CReportTextData::LeftAlignText() {
  m_alignment = kAlignLeft;
  NotifyViews(kChangeContent);
}

void CReportTextData::SetOption1(bool on) {
  m_option1 = on;
  NotifyViews(kChangeContent);
}

void CReportTextData::SetOption2(bool on) {
  m_option2 = on;
  NotifyViews(kChangeContent);
}

void CReportTextData::SetOption3(bool on) {
  m_option3 = on;
  NotifyViews(kChangeContent);
}

void CReportTextData::SetUnitsContext(std::shared_ptr<CUnitsContext> context) {
  m_context = std::move(context);
  NotifyViews(kChangeContent);
}

void CReportTextData::SetFontId(int32_t fontId) {
  m_fontId = fontId;
  NotifyViews(kChangeContent);
}

CStr CReportTextData::GetText() const { return FormatWithContext(m_context, m_text); }

// Rounds once, after multiplying by the lines. Size 10 gives k = 1.4589 and 22.589 per line, so
// one line is 23 and two are 45, not 46. Above size 15 the factor is a constant 1.25.
int32_t TextHeightForLines(int32_t fontSize, int lines) {
  const double s = fontSize;
  const double k = s > 15 ? 1.25 : 0.0313 * s * s - 0.0008 * s * s * s - 0.42 * s + 3.3289;
  return static_cast<int32_t>((k * s + 8) * lines + 0.5);
}

void CReportTextData::FitHeightToLines(int lines, bool notify) {
  SetSize(GetWidth(), TextHeightForLines(GetFontHeight(m_fontId), lines), notify);
}
