/*
 * Registers a sink that puts the pictures CReportGraphWin hands it on the platform clipboard.
 */
#include "app/startup/PictureClipboard.h"

#include "platform/win/Clipboard.h"
#include "reports/render/graphwin/ReportGraphWin.h"

void InstallPictureClipboard() {
  CReportGraphWin::SetPictureSink(
      [](const platform::picture::Image& image) { platform::win::clipboard::SetImage(image); });
}
