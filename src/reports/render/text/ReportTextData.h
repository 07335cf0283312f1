// A block of text on a report page, rendered in the current units when shown.
#pragma once

#include <cstdint>
#include <memory>

#include "reports/render/model/ReportDataItemBase.h"
#include "reports/render/text/UnitAwareText.h"
#include "reports/render/text/UnitsContext.h"

class CReportTextData : public CReportDataItemBase {
 public:
  static constexpr int32_t kAlignLeft = 0;
  static constexpr int32_t kAlignCenter = 1;
  static constexpr int32_t kAlignRight = 2;

  // Each setter notifies code 0.
  void SetText(const SUnitAwareText& text);
  void CenterText();
  void LeftAlignText();
  void SetOption1(bool on);
  void SetOption2(bool on);
  void SetOption3(bool on);
  void SetUnitsContext(std::shared_ptr<CUnitsContext> context);
  void SetFontId(int32_t fontId);

  // The text rendered by the item's context, else the default context.
  CStr GetText() const;
  const SUnitAwareText& GetUnitAwareText() const { return m_text; }
  int32_t GetAlignment() const { return m_alignment; }
  bool GetOption1() const { return m_option1; }
  bool GetOption2() const { return m_option2; }
  bool GetOption3() const { return m_option3; }
  int32_t GetFontId() const { return m_fontId; }
  const std::shared_ptr<CUnitsContext>& GetUnitsContext() const { return m_context; }

  // Sets the height for the number of lines in the item's style font (width kept).
  void FitHeightToLines(int lines, bool notify = true);

 private:
  int32_t m_alignment = kAlignLeft;
  bool m_option1 = false;
  bool m_option2 = false;
  bool m_option3 = false;
  SUnitAwareText m_text;
  std::shared_ptr<CUnitsContext> m_context;
  int32_t m_fontId = 1;
};

// The height of lines of text in a font of size s (hundredths of an inch).
int32_t TextHeightForLines(int32_t fontSize, int lines);
