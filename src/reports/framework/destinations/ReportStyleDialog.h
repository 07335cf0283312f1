// The report style dialog: header title and logo, report fonts 1 to 9, curve and frame line widths,
// bar fill pattern and graph grid lines. It edits the process-wide style in place and tells the report
// windows of every change; OK writes the style file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/win/paint/DeviceContext.h"
#include "reports/render/style/ReportFont.h"
#include "ui/dialogs/MessageFormDlg.h"

struct zEvent;

inline constexpr uint32_t kReportStyleTemplateId = 1057;
inline constexpr uint32_t kStyleSaveFailedStringId = 2767;

// What the font chooser starts from and gives back: the font (negative height: character height in
// pixels), its style name and colour.
struct SReportFontChoice {
  SReportFontDesc font;
  CStr styleName;
  platform::win::ColorRef color = 0;
};

// A style font's height in hundredths of an inch from a character height in pixels (negative, as the
// font descriptions carry it): the height that converts back to the same pixels.
int32_t ReportFontHeightFromPixels(int32_t pixelHeight, int ppiY);
// "Bold Italic", "Bold", "Italic" or "Regular".
CStr ReportFontStyleName(bool bold, bool italic);

class CReportStyleDialog : public CMessageFormDlg {
 public:
  static constexpr int kFirstFontButton = 1130;
  static constexpr int kFirstPreview = 1150;
  static constexpr int kFontButtons = 9;
  static constexpr int kLogoBrowse = 1178;
  static constexpr int kFillPattern = 1559;

  // The font dialog the font buttons open: true when the user chose a font. The desktop installs its
  // own; without one the buttons change nothing.
  using TFontChooser = std::function<bool(platform::win::Hwnd owner, SReportFontChoice& choice, int ppiY)>;
  static void SetFontChooser(TFontChooser chooser);

  explicit CReportStyleDialog(platform::win::Hwnd parent);

  // The style font that font button i (0 to 8) edits: 2 to 9, then 1.
  static int FontOfButton(int index) { return index == kFontButtons - 1 ? 1 : index + 2; }
  const platform::win::FontHandle& GetPreviewFont(int index) const { return m_previewFonts[index]; }

  void SetModified(bool modified) override;
  void OnCancel() override;

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  bool OnFontButton(zEvent* e);
  bool OnBrowseLogo(zEvent* e);
  int DialogPpiY() const;
  void MakePreviewFont(int index);

  std::array<platform::win::FontHandle, kFontButtons> m_previewFonts;
};

// Runs the dialog modally over the parent; true for OK.
bool RunReportStyleEditor(platform::win::Hwnd parent);
// Makes the report viewer's style button run this dialog.
void InstallReportStyleDialog();
