/*
 * Edits the program-wide report style in a dialog: title, logo, fonts, line widths, fill pattern
 * and grid. The fields are bound directly to the shared style object, so changes apply while the
 * dialog is still open, and listeners are notified to pick them up. OK saves the style, and a
 * failed save is reported in a message. Fonts go through a replaceable chooser function, and
 * InstallReportStyleDialog must run first to supply it and to register the dialog's runner.
 */
#include "reports/framework/destinations/ReportStyleDialog.h"

#include <memory>

#include "foundation/messages/UserMessage.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/style/ReportDefaultsNotify.h"
#include "reports/render/style/ReportFontChooser.h"
#include "reports/render/style/ReportStyle.h"
#include "reports/render/viewer/ReportStyleDialogRunner.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/ByteFieldData.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/lists/ComboBoxField.h"

using namespace platform::win;

namespace {

constexpr int kTitleShow = 1174;
constexpr int kTitleText = 1175;
constexpr int kLogoShow = 1176;
constexpr int kLogoPath = 1177;
constexpr int kLogoHeight = 1179;
constexpr int kLogoHeightUnit = 1180;
constexpr int kLogoWidthLabel = 1210;
constexpr int kLogoWidth = 1211;
constexpr int kLogoWidthUnit = 1212;
constexpr int kLineWidth = 1557;
constexpr int kFrameWidth = 1561;
constexpr int kPathLength = 260;
constexpr int kTitleLength = 255;

// Grid check boxes in the order of the style's grid bytes: major and minor of linear x, log x,
// linear y, log y.
constexpr std::array<int, 8> kGridBoxes = {1111, 1110, 1119, 1118, 1113, 1112, 1121, 1120};

// Fill patterns in list order: the string and the hatch style stored (-1 a solid brush).
struct SHatchEntry {
  uint32_t stringId;
  int32_t hatch;
};
// The list order differs from the numeric order, so the hatch value is stored and not the
// position: the third entry stores 4.
constexpr std::array<SHatchEntry, 7> kHatchEntries = {
    {{2881, -1}, {2885, 2}, {2883, 4}, {2884, 5}, {2882, 3}, {2886, 0}, {2887, 1}}};

// Created on first use and empty until SetFontChooser is called, so callers have to test it before
// calling it.
CReportStyleDialog::TFontChooser& Chooser() {
  static CReportStyleDialog::TFontChooser chooser;
  return chooser;
}

class CStyleDialogRunner : public CReportStyleDialogRunner {
 public:
  bool RunReportStyleDialog(Hwnd parent) override { return RunReportStyleEditor(parent); }
};

}  // namespace

// Converts pixels to hundredths of an inch and returns the result negated. The loops correct the
// integer division so that converting back gives the same pixels. For 16 pixels at 96 ppi the
// division gives 16, which converts back to only 15, so r rises to 17 and the result is -17.
int32_t ReportFontHeightFromPixels(int32_t pixelHeight, int ppiY) {
  // Guards the division; a resolution of zero or less gives height 0.
  if (ppiY <= 0) return 0;
  int32_t r = pixelHeight * 100 / ppiY;
  while (ppiY * r / 100 > pixelHeight) --r;
  while (ppiY * r / 100 < pixelHeight) ++r;
  return -r;
}

CStr ReportFontStyleName(bool bold, bool italic) {
  if (bold && italic) return CStr(u"Bold Italic");
  if (bold) return CStr(u"Bold");
  if (italic) return CStr(u"Italic");
  return CStr(u"Regular");
}

void CReportStyleDialog::SetFontChooser(TFontChooser chooser) { Chooser() = std::move(chooser); }

CReportStyleDialog::CReportStyleDialog(Hwnd parent) : CMessageFormDlg(parent, kReportStyleTemplateId) {
  // This is a reference to the shared style, not a copy. Registering it as a data container puts
  // it under the dialog's handling.
  NRSDefaults::SReportStyleData& style = GetReportStyle();
  NRSDefaults::SRSCommonHeader& header = style.header;
  AddDataContainer(style);

  auto* showTitle = Add(std::make_unique<CHVCheckField>(kTitleShow, MakeByteFieldData(&header.showTitle)));
  showTitle->EnableWhenChecked(AddTextEditField(kTitleText, &header.titleText, kTitleLength));
  auto* showLogo = Add(std::make_unique<CHVCheckField>(kLogoShow, MakeByteFieldData(&header.showLogo)));
  showLogo->EnableWhenChecked(AddTextEditField(kLogoPath, &header.logoPath, kPathLength));
  showLogo->EnableWhenChecked(
      Add(std::make_unique<CHVButtonField>(kLogoBrowse, this, &CReportStyleDialog::OnBrowseLogo)));
  showLogo->EnableWhenChecked(Add(MakeNumericEditField(kLogoHeight, header.logoHeight, 0, kLogoHeightUnit)));
  showLogo->EnableWhenChecked(Add(MakeNumericEditField(kLogoWidth, header.logoWidth, kLogoWidthLabel, kLogoWidthUnit)));

  // All font buttons share one handler, which works out the button from its id, so the ids must be
  // consecutive.
  for (int i = 0; i < kFontButtons; ++i)
    Add(std::make_unique<CHVButtonField>(kFirstFontButton + i, this, &CReportStyleDialog::OnFontButton));

  for (auto [id, member] :
       {std::pair{kLineWidth, &style.defaultLineWidth}, std::pair{kFrameWidth, &style.frameLineWidth}}) {
    // The signed member is edited as its unsigned counterpart (same object representation for 1 to 9).
    auto* field = Add(std::make_unique<CHVNumericEditField<unsigned short>>(
        id, reinterpret_cast<unsigned short*>(member), 1, 0, 0, 0));
    field->SetLimits(1, 9);
  }

  auto* hatch = Add(std::make_unique<CHVComboBoxTypedField<int32_t>>(kFillPattern, &style.hatchStyle));
  for (const SHatchEntry& entry : kHatchEntries) hatch->AddItem(CStr::CStrFromId(entry.stringId), entry.hatch, false);

  // Position i in the table belongs to grid byte i. Box 1119, at index 2, therefore edits
  // gridBytes[2], and reordering the table would swap settings.
  for (size_t i = 0; i < kGridBoxes.size(); ++i)
    Add(std::make_unique<CHVCheckField>(kGridBoxes[i], MakeByteFieldData(&style.gridBytes[i])));
  // Each radio group has just two buttons, for 0 and 1. Larger values are set to 0 in the style
  // itself before the fields are bound, as no button could show them.
  for (int16_t* value : {&style.majorGridDotted, &style.minorGridDotted})
    if (*value >= 2) *value = 0;
  AddRadioField(&style.majorGridDotted, 1114, 1115);
  AddRadioField(&style.minorGridDotted, 1116, 1117);

  SetOnOk([this] {
    if (!SaveReportStyle()) ShowMessageBoxId(kStyleSaveFailedStringId, nullptr, kSeverityNormal);
  });
}

// Falls back to 96 when no device context is available, so callers get a usable resolution.
int CReportStyleDialog::DialogPpiY() const {
  const std::unique_ptr<DeviceContext> dc = System().GetDC(GetEditorWindow());
  return dc ? dc->GetDpiY() : 96;
}

// The preview slot and label go by button index, while the style font comes from FontOfButton. The
// dialog's window must exist, since both the resolution and the label are taken from it.
void CReportStyleDialog::MakePreviewFont(int index) {
  const int ppi = DialogPpiY();
  m_previewFonts[index] = CreateReportFont(MakeReportFontDesc(FontOfButton(index), ppi), ppi);
  const Hwnd label = System().GetDlgItem(GetEditorWindow(), kFirstPreview + index);
  if (label != kNoWindow) System().SetFont(label, m_previewFonts[index], true);
}

bool CReportStyleDialog::OnInitDialog(const MessageCall& call) {
  const bool answer = CMessageFormDlg::OnInitDialog(call);
  // The previews are made after the base initialisation, when the label controls can be found.
  for (int i = 0; i < kFontButtons; ++i) MakePreviewFont(i);
  if (m_okField) m_okField->Enable(true);
  return answer;
}

void CReportStyleDialog::SetModified(bool modified) {
  CMessageFormDlg::SetModified(modified);
  // Only a change to modified notifies the listeners; clearing the mark does not.
  if (modified) NotifyReportDefaultsChanged();
}

void CReportStyleDialog::OnCancel() {
  // The base class finishes the cancel first, so listeners read the style as it stands afterwards.
  CMessageFormDlg::OnCancel();
  NotifyReportDefaultsChanged();
}

bool CReportStyleDialog::OnFontButton(zEvent* e) {
  const int index = e->id - kFirstFontButton;
  // Ids outside the button range are turned down before they can index the font arrays.
  if (index < 0 || index >= kFontButtons) return false;
  const int n = FontOfButton(index);
  NRSDefaults::SSingleFontData& font = GetReportStyle().fonts[static_cast<size_t>(n)];
  const int ppi = DialogPpiY();
  SReportFontChoice choice;
  choice.font = MakeReportFontDesc(n, ppi, font.reserved1);
  choice.font.orientation = font.reserved2;
  choice.styleName = ReportFontStyleName(font.bold != 0, font.italic != 0);
  choice.color = Rgb(font.red, font.green, font.blue);
  // If the chooser is missing or answers false, the stored font stays as it was.
  if (Chooser() && Chooser()(GetEditorWindow(), choice, ppi)) {
    // Only a weight of exactly 700 counts as bold, as the style keeps a flag and not the weight.
    font.bold = choice.font.weight == 700 ? 1 : 0;
    font.italic = choice.font.italic ? 1 : 0;
    font.underline = choice.font.underline ? 1 : 0;
    font.strikeOut = choice.font.strikeOut ? 1 : 0;
    font.faceName = CStr(choice.font.faceName);
    // Red is in the lowest byte of the colour: 0x0080FF gives red 255, green 128 and blue 0.
    font.red = static_cast<uint8_t>(choice.color & 0xFF);
    font.green = static_cast<uint8_t>((choice.color >> 8) & 0xFF);
    font.blue = static_cast<uint8_t>((choice.color >> 16) & 0xFF);
    font.reserved1 = choice.font.orientation;
    font.charSet = choice.font.charSet;
    font.height = ReportFontHeightFromPixels(choice.font.height, ppi);
    MakePreviewFont(index);
  }
  // Listeners are notified even when no font was chosen.
  NotifyReportDefaultsChanged();
  return true;
}

bool CReportStyleDialog::OnBrowseLogo(zEvent*) {
  const CFileSpec chosen = SelectImageFile();
  // An empty file spec means that nothing was selected, and the path stays unchanged.
  if (chosen.IsEmpty()) return true;
  GetReportStyle().header.logoPath = chosen.GetFullPath();
  // The path was written straight into the style, so the edit field has to be told to show it.
  if (CHVField* path = FindFieldById(kLogoPath)) path->UpdateControl();
  // Calling the base version avoids this class's override, which would send a second notification
  // besides the one below.
  CMessageFormDlg::SetModified(true);
  NotifyReportDefaultsChanged();
  return true;
}

bool RunReportStyleEditor(Hwnd parent) {
  CReportStyleDialog dialog(parent);
  return dialog.RunModal();
}

void InstallReportStyleDialog() {
  // The runner is registered by address, so it is static and stays valid after this function
  // returns.
  static CStyleDialogRunner runner;
  CReportStyleDialogRunner::Install(&runner);
  // The font buttons use the window layer's font dialog (cancelled where the desktop installs none).
  CReportStyleDialog::SetFontChooser([](Hwnd owner, SReportFontChoice& choice, int ppiY) {
    return ChooseReportFont(owner, choice.font, choice.styleName, choice.color, ppiY);
  });
}
