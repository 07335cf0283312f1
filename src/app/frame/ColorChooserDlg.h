// The colour chooser of the graph windows' colour buttons: the red, green and blue parts of a solid
// colour, each 0 to 255.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "platform/win/WindowTypes.h"
#include "ui/dialogs/FormDialog.h"

class CColorChooserDlg : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplateId = 9223;
  enum : int { kRedId = 100, kGreenId = 101, kBlueId = 102 };
  static constexpr uint32_t kTextBadPart = 9224;

  CColorChooserDlg(platform::win::Hwnd owner, platform::win::ColorRef color);

  platform::win::ColorRef GetColor() const { return m_color; }
  // The part of a text: a whole number 0 to 255 (blanks around it allowed); -1 for anything else.
  static int ParsePart(const CStr& text);

 protected:
  bool ConfirmOk() override;

 private:
  platform::win::ColorRef m_color;
  CStr m_parts[3];
};

// Installs the dialog as the graph windows' colour chooser.
void InstallColorChooser();
