// The shared dialog fonts: one 8-point "MS Shell Dlg 2" font made on the main window's device context,
// and a cache of heavy 8-point fonts by screen DPI. Views, bars, containers, list and grid fields
// measure and draw with them. Also the size of a dialog template, measured by creating it hidden.
#pragma once

#include <cstdint>

#include "platform/win/paint/DeviceContext.h"

// The single dialog font (created on first use) and its text metrics.
platform::win::FontHandle CreateDialogFont();
const platform::win::TextMetrics& GetDialogTextMetrics();

// Vertical pixels per inch of the main window's device context; 96 without one.
int GetScreenDpi();

// The cached heavy dialog font of a DPI, its metrics and its logical height (negative: character
// height). The 96 entry is made first from the main window's device context; others scale its height.
platform::win::FontHandle GetDialogFontForDpi(int dpi);
const platform::win::TextMetrics& GetDialogTextMetricsForDpi(int dpi);
int GetDialogFontHeightForDpi(int dpi);
platform::win::FontHandle GetDialogFont();                       // for GetScreenDpi
const platform::win::TextMetrics& GetDialogTextMetricsForDpi();  // for GetScreenDpi

// Delete the single font and every cached entry (the main frame calls them when it is destroyed).
void FreeDialogFont();
void FreeDialogFontCache();
inline void FreeSharedDialogFont() { FreeDialogFont(); }

// The window size of a dialog template, measured by creating it hidden under the main window.
struct SDialogExtent {
  int width = 0;
  int height = 0;
  bool created = false;
  bool IsValid() const { return created; }
};

// Shows notification 1771 and answers a zero size when the template cannot be created.
SDialogExtent GetDialogTemplateSize(uint32_t templateId);
inline SDialogExtent MeasureDialogTemplate(uint32_t templateId) { return GetDialogTemplateSize(templateId); }
