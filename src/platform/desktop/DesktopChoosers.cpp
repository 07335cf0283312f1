/*
 * Shows Qt font and file dialogs in place of the platform's native ones and translates between
 * their values and the win choice structures. Control arrives through the two handlers registered
 * at the end. Each dialog starts from the caller's choice and writes back to it only after the
 * user accepts, so a cancel returns false with the choice unchanged.
 */
#include "platform/desktop/DesktopChoosers.h"

#include <cmath>
#include <QFileDialog>
#include <QFont>
#include <QFontDialog>
#include <QFontInfo>
#include <QStringList>

#include "platform/picture/GuiApplication.h"

namespace platform::desktop {

namespace {

QString Q(const std::u16string& text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

constexpr double kPointsPerInch = 72.0;

// The dialog lists sizes in points; the choice holds pixels at its resolution.
QFont StartFont(const win::FontChoice& choice) {
  QFont font(Q(choice.face));
  const int ppi = choice.ppiY > 0 ? choice.ppiY : 96;
  // The sign of the height is dropped: -16 pixels at 96 per inch gives 16 * 72 / 96 = 12 points. A
  // height of 0 keeps Qt's default size.
  if (choice.height != 0) font.setPointSizeF(std::abs(choice.height) * kPointsPerInch / ppi);
  font.setWeight(choice.weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(choice.italic);
  font.setUnderline(choice.underline);
  font.setStrikeOut(choice.strikeOut);
  if (!choice.styleName.empty()) font.setStyleName(Q(choice.styleName));
  return font;
}

}  // namespace

bool RunFontDialog(win::Hwnd /*owner*/, win::FontChoice& choice) {
  // Qt widgets need an application object to exist before they are constructed.
  picture::EnsureGuiApplication();
  QFontDialog dialog(StartFont(choice));
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  const int ppi = choice.ppiY > 0 ? choice.ppiY : 96;
  // Qt reports a non-positive point size for a font sized in pixels, so the pixel size is
  // converted to points instead.
  const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pixelSize() * kPointsPerInch / ppi;
  choice.face = chosen.family().toStdU16String();
  // Reverses StartFont with the same resolution fallback and stores the height as negative: 12
  // points at 96 per inch becomes -16. A positive height passed in therefore comes back negative.
  choice.height = -static_cast<int>(std::lround(points * ppi / kPointsPerInch));
  choice.weight = chosen.weight();
  choice.italic = chosen.italic();
  choice.underline = chosen.underline();
  choice.strikeOut = chosen.strikeOut();
  choice.styleName = QFontInfo(chosen).styleName().toStdU16String();
  return true;
}

bool RunOpenFileDialog(win::Hwnd /*owner*/, win::OpenFileChoice& choice) {
  picture::EnsureGuiApplication();
  QFileDialog dialog(nullptr, Q(choice.title), Q(choice.folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  QStringList filters;
  // Patterns arrive separated by semicolons, while Qt expects spaces inside the parentheses:
  // "*.xls;*.xml" becomes "(*.xls *.xml)".
  for (const auto& [name, patterns] : choice.filters)
    // The dialog reads the patterns from the parentheses: the name's own are replaced by the filter's.
    filters << Q(std::u16string(win::FilterNameWithoutPatterns(name))) + QStringLiteral(" (") +
                   Q(patterns).replace(u';', u' ') + QStringLiteral(")");
  // Without filters the dialog keeps its own default.
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  // ExistingFile mode allows one selection, so the first entry is the whole answer.
  choice.path = chosen.front().toStdU16String();
  return true;
}

void InstallDesktopChoosers() {
  win::SetChooseFontHandler(RunFontDialog);
  win::SetChooseOpenFileHandler(RunOpenFileDialog);
}

}  // namespace platform::desktop
