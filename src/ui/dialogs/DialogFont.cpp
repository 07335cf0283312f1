/*
 * Supplies dialog fonts with their metrics, and measures dialog templates. There are two separate
 * stores: one plain font, made on first use, and a cache of heavy fonts by DPI. The cache starts
 * from a base entry made on the main window's device context, and entries for other DPI values are
 * derived from its description and height. Both stores last until their free function is called.
 */
#include "ui/dialogs/DialogFont.h"

#include <map>
#include <memory>

#include "foundation/messages/UserMessage.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"

namespace win = platform::win;

namespace {

constexpr int kBaseDpi = 96;
constexpr const char16_t* kDialogFace = u"MS Shell Dlg 2";

// One font with its measurements. logicalHeight is held as a negative number, the Windows way of
// giving a character height instead of a cell height.
struct SFontEntry {
  win::FontHandle font;
  win::TextMetrics metrics;
  int logicalHeight = 0;
};

// The single dialog font.
SFontEntry* g_dialogFont = nullptr;
// The heavy fonts by DPI, and the DPI of the entry made on the main window's device context.
std::map<int, std::unique_ptr<SFontEntry>> g_fontCache;
int g_baseDpi = 0;

// A device context of the main window, or a plain one at 96 DPI when there is none.
std::unique_ptr<win::DeviceContext> MainWindowDc() {
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  if (main != win::kNoWindow) {
    if (std::unique_ptr<win::DeviceContext> dc = s.GetDC(main)) return dc;
  }
  return std::make_unique<win::RecordingDeviceContext>(kBaseDpi);
}

// The entry made on the main window's device context belongs to that context's DPI (96 on a plain screen), so
// that the screen's font is the one made for it.
SFontEntry& BaseEntry() {
  // The DPI found on first use stays the base until the cache is freed, even if the main window's
  // DPI changes meanwhile.
  if (g_baseDpi != 0)
    if (const auto found = g_fontCache.find(g_baseDpi); found != g_fontCache.end() && found->second)
      return *found->second;
  std::unique_ptr<win::DeviceContext> dc = MainWindowDc();
  g_baseDpi = dc->GetDpiY() > 0 ? dc->GetDpiY() : kBaseDpi;
  win::FontDesc desc;
  desc.face = kDialogFace;
  desc.pointSize = 8;
  desc.weight = 900;
  auto entry = std::make_unique<SFontEntry>();
  entry->font = win::CreateFont(desc, dc->GetDpiY());
  entry->logicalHeight = -entry->font->PixelHeight();
  // The metrics are those of the font selected in the context, so the selection has to come first.
  dc->SelectFont(entry->font);
  entry->metrics = dc->GetTextMetrics();
  std::unique_ptr<SFontEntry>& slot = g_fontCache[g_baseDpi];
  slot = std::move(entry);
  return *slot;
}

SFontEntry& EntryForDpi(int dpi) {
  // Called first so that the base DPI's slot is already filled: a request for that DPI returns the
  // base entry itself. The reference stays valid while another slot is added, because std::map
  // does not move its elements.
  SFontEntry& base = BaseEntry();
  if (dpi <= 0) dpi = kBaseDpi;
  std::unique_ptr<SFontEntry>& slot = g_fontCache[dpi];
  if (!slot) {
    // The base font's height scaled by its DPI / DPI: the quotient truncated, then 0.5 added and truncated.
    const int quotient = base.logicalHeight * g_baseDpi / dpi;
    const int height = static_cast<int>(quotient + 0.5);
    win::FontDesc desc = base.font->desc;
    // The description takes the height without its sign; the entry keeps the signed value.
    desc.pixelHeight = height < 0 ? -height : height;
    auto entry = std::make_unique<SFontEntry>();
    entry->logicalHeight = height;
    entry->font = win::CreateFont(desc, dpi);
    entry->metrics = win::GetFontMetricsModel().Metrics(*entry->font);
    slot = std::move(entry);
  }
  return *slot;
}

// Made once at the main window's DPI of that moment and not remade when the DPI changes. It shares
// nothing with the cache, so freeing one store leaves the other intact.
SFontEntry& DialogFontEntry() {
  if (!g_dialogFont) {
    std::unique_ptr<win::DeviceContext> dc = MainWindowDc();
    win::FontDesc desc;
    desc.face = kDialogFace;
    desc.pointSize = 8;
    g_dialogFont = new SFontEntry;
    g_dialogFont->font = win::CreateFont(desc, dc->GetDpiY());
    g_dialogFont->logicalHeight = -g_dialogFont->font->PixelHeight();
    dc->SelectFont(g_dialogFont->font);
    g_dialogFont->metrics = dc->GetTextMetrics();
  }
  return *g_dialogFont;
}

}  // namespace

win::FontHandle CreateDialogFont() { return DialogFontEntry().font; }

// The reference points into the stored entry and is valid only until FreeDialogFont.
const win::TextMetrics& GetDialogTextMetrics() { return DialogFontEntry().metrics; }

int GetScreenDpi() {
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  if (main == win::kNoWindow) return kBaseDpi;
  std::unique_ptr<win::DeviceContext> dc = s.GetDC(main);
  return dc ? dc->GetDpiY() : kBaseDpi;
}

win::FontHandle GetDialogFontForDpi(int dpi) { return EntryForDpi(dpi).font; }

// The reference is valid only until FreeDialogFontCache. A DPI of 0 or less is taken as 96.
const win::TextMetrics& GetDialogTextMetricsForDpi(int dpi) { return EntryForDpi(dpi).metrics; }

int GetDialogFontHeightForDpi(int dpi) { return EntryForDpi(dpi).logicalHeight; }

win::FontHandle GetDialogFont() { return GetDialogFontForDpi(GetScreenDpi()); }

const win::TextMetrics& GetDialogTextMetricsForDpi() { return GetDialogTextMetricsForDpi(GetScreenDpi()); }

// May be called with no font made; the next request creates a new one.
void FreeDialogFont() {
  delete g_dialogFont;
  g_dialogFont = nullptr;
}

// With the base DPI reset as well, the next request measures the main window afresh.
void FreeDialogFontCache() {
  g_fontCache.clear();
  g_baseDpi = 0;
}

// Finds the size by really creating the dialog, reading its window rectangle, frame included, and
// destroying it again. A missing template and a failed creation end alike: message 1771 and an
// extent whose created flag has not been set.
SDialogExtent GetDialogTemplateSize(uint32_t templateId) {
  SDialogExtent extent;
  win::WindowSystem& s = win::System();
  std::optional<win::DialogTemplate> t = platform::resources::FindDialogTemplate(templateId);
  win::Hwnd dialog = win::kNoWindow;
  if (t) {
    // Without this a template marked visible would flash on the screen while it is measured.
    t->style &= ~static_cast<uint32_t>(win::WS_VISIBLE);
    dialog = win::CreateDialogIndirect(*t, s.GetMainWindow(), nullptr);
  }
  if (dialog == win::kNoWindow) {
    NotifyMessageId(1771, kSeverityNormal);
    return extent;
  }
  const win::Rect r = s.GetWindowRect(dialog);
  extent.width = r.Width();
  extent.height = r.Height();
  extent.created = true;
  s.DestroyWindow(dialog);
  return extent;
}
