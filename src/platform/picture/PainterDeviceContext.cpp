#include "platform/picture/PainterDeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygon>
#include <QPrinter>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/os/files/ReplaceFile.h"
#include "platform/os/OsText.h"
#include "platform/picture/CanvasImage.h"
#include "platform/picture/GuiApplication.h"
#include "platform/picture/ImageDeviceContext.h"
#include "platform/picture/PainterFontMetrics.h"
#include "platform/picture/PdfDeflate.h"
#include "platform/picture/PdfFreeType.h"
#include "platform/picture/PdfGlyphRuns.h"
#include "platform/picture/PdfPathText.h"
#include "platform/picture/PolygonBars.h"

namespace platform::win {

namespace {

enum class Target { Image, Pdf, Printer };

QColor ToQColor(ColorRef c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

QString ToQString(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

std::u16string ToU16(const QString& s) { return s.toStdU16String(); }

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

QImage ToQImage(const picture::Image& image) {
  QImage out(image.Width(), image.Height(), QImage::Format_ARGB32);
  if (out.isNull()) return out;
  const auto* from = image.Pixels().data();
  for (int row = 0; row < image.Height(); ++row)
    std::copy_n(from + static_cast<std::ptrdiff_t>(row) * image.Width(), image.Width(),
                reinterpret_cast<picture::Argb*>(out.scanLine(row)));
  return out;
}

picture::Image FromQImage(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  picture::Image out(argb.width(), argb.height());
  for (int row = 0; row < out.Height(); ++row)
    out.SetRow(row, reinterpret_cast<const picture::Argb*>(argb.constScanLine(row)));
  return out;
}

// The dash patterns of 1-pixel pens, in pixels (on, off, ...).
QList<qreal> DashPattern(int style) {
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    default: return {9, 3, 3, 3, 3, 3};  // PS_DASHDOTDOT
  }
}

Qt::BrushStyle HatchPattern(int hatch) {
  switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    case HS_DIAGCROSS: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

std::optional<QPageSize::PageSizeId> PageSizeOfPaperCode(int code) {
  switch (code) {
    case 1: return QPageSize::Letter;
    case 3: return QPageSize::Tabloid;
    case 5: return QPageSize::Legal;
    case 8: return QPageSize::A3;
    case 9: return QPageSize::A4;
    case 11: return QPageSize::A5;
    default: return std::nullopt;
  }
}

QPolygon ToQPolygon(std::span<const Point> points) {
  QPolygon poly;
  poly.reserve(static_cast<qsizetype>(points.size()));
  for (const Point& p : points) poly << QPoint(p.x, p.y);
  return poly;
}

}  // namespace

struct PainterDeviceContext::Impl {
  Target target = Target::Image;
  QImage image;
  std::unique_ptr<QPdfWriter> pdf;
  std::unique_ptr<QPrinter> printer;
  QPaintDevice* device = nullptr;
  QPainter painter;
  // A PDF file, or a printer's file output: the document is made in memory and written to a new file
  // beside outputPath, which replaces it only when the whole document is on the disk.
  std::string outputPath;
  QBuffer buffer;
  ReplacingFile replacing;
  int errorCode = 0;  // the errno value of the last file failure
  bool monochrome = false;
  bool docStarted = false;
  bool pageOpen = false;
  int pages = 0;
  std::u16string error;
  const State* state = nullptr;  // the owner's
  // The Qt font, its metrics on the device and the widths of texts measured before, per font description
  // and resolution: every scope that selects a font makes a new handle for the same font, and metrics made
  // anew look the font up again.
  struct SFontKey {
    FontDesc desc;
    int dpi = 0;
    friend bool operator==(const SFontKey&, const SFontKey&) = default;
  };
  struct SFontKeyHash {
    size_t operator()(const SFontKey& key) const {
      const FontDesc& d = key.desc;
      size_t h = std::hash<std::u16string>()(d.face);
      for (const int v : {d.pointSize, d.pixelHeight, d.weight, int(d.italic), int(d.underline), int(d.strikeOut),
                          d.escapement, d.charSet, key.dpi})
        h = h * 1000003u ^ static_cast<size_t>(v);
      return h;
    }
  };
  struct STextHash {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library's name
    size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
  };
  struct SFontEntry {
    QFont font;
    QFontMetrics metrics;
    int height = 0;  // the metrics' height and ascent, which look the font up again at each call
    int ascent = 0;
    std::unordered_map<std::u16string, int, STextHash, std::equal_to<>> widths;
    // A PDF page's texts: drawn once (no runs yet), or laid out when drawn again.
    std::unordered_map<QString, std::optional<QList<QGlyphRun>>> runs;
  };
  mutable std::unordered_map<SFontKey, SFontEntry, SFontKeyHash> fonts;
  mutable FontHandle entryOf;
  mutable SFontEntry* entry = nullptr;
  static constexpr size_t kMostCachedWidths = 50000;
  // The Qt pen of the last pen pass and the solid brush of the last fill, kept for the next shape with the
  // same pen or colour (a plot draws thousands of markers with one of each); the outline path of a polygon.
  Pen passPenOf{PS_NULL, -1, 0};
  QPen passPen;
  ColorRef solidBrushOf = 0;
  QBrush solidBrush;
  // The markers' and lines' paths of a PDF page, and the texts of their stand-ins.
  PdfPath pdfPath;
  PdfPathTexts pathTexts;

  ~Impl() {
    if (target == Target::Image || !docStarted) return;
    painter.end();  // an unfinished document is dropped with its temporary file
  }

  // A PDF writer over the memory buffer.
  void MakePdfWriter(const std::string& path) {
    outputPath = path;
    buffer.open(QIODevice::WriteOnly);
    pdf = std::make_unique<QPdfWriter>(&buffer);
    device = pdf.get();
  }

  QColor Color(ColorRef c) const {
    if (!monochrome) return ToQColor(c);
    const int grey = qGray(ToQColor(c).rgb());
    return QColor(grey, grey, grey);
  }

  bool Active() const { return painter.isActive(); }

  SFontEntry& FontEntry() const {
    if (entryOf != state->font) {
      const SFontKey key{state->font->desc, state->font->dpi};
      auto found = fonts.find(key);
      if (found == fonts.end()) {
        QFont font = picture::ToQFont(*state->font);
        // A PDF holds outlines: hinting them for the device's grid only costs time.
        if (pdf) font.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetrics metrics(font, device);
        found = fonts.emplace(key, SFontEntry{font, metrics, metrics.height(), metrics.ascent(), {}, {}}).first;
      }
      entry = &found->second;
      entryOf = state->font;
    }
    return *entry;
  }

  const QFont& CurrentQFont() const { return FontEntry().font; }

  // The advance of a text in the current font; the same labels and names are measured again and again.
  int Advance(std::u16string_view text) const {
    auto& widths = FontEntry().widths;
    const auto found = widths.find(text);
    if (found != widths.end()) return found->second;
    const int width = FontEntry().metrics.horizontalAdvance(ToQString(text));
    if (widths.size() >= kMostCachedWidths) widths.clear();
    widths.emplace(std::u16string(text), width);
    return width;
  }

  void BeginPainting() {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    ApplyClip();
  }

  void ApplyClip() {
    if (!Active() || state == nullptr) return;
    if (state->clip)
      painter.setClipRect(ToQRect(*state->clip));
    else
      painter.setClipping(false);
  }

  QPen MakeQPen(ColorRef color) const {
    const int width = std::max(1, state->pen.width);
    QPen q(Color(color), width);
    // Thin pens leave out the end pixel of a line as GDI does; wide pens have GDI's round ends and joins.
    q.setCapStyle(width == 1 ? Qt::FlatCap : Qt::RoundCap);
    q.setJoinStyle(width == 1 ? Qt::MiterJoin : Qt::RoundJoin);
    return q;
  }

  // The painter's pen and brush change only when they differ: each change costs a new graphics state in
  // a PDF page.
  void UsePen(const QPen& q) {
    if (painter.pen() != q) painter.setPen(q);
  }
  void UseBrush(const QBrush& b) {
    if (painter.brush() != b) painter.setBrush(b);
  }

  bool IsDashed() const {
    const Pen& pen = state->pen;
    return std::max(1, pen.width) == 1 && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT;
  }

  // The pen's own pass: its colour, with the dash pattern of a dashed pen.
  const QPen& PenPass() {
    if (!(passPenOf == state->pen)) {
      passPen = MakeQPen(state->pen.color);
      if (IsDashed()) passPen.setDashPattern(DashPattern(state->pen.style));
      passPenOf = state->pen;
    }
    return passPen;
  }

  const QBrush& SolidBrush(ColorRef color) {
    if (solidBrush.style() != Qt::SolidPattern || solidBrushOf != color) {
      solidBrush = QBrush(Color(color));
      solidBrushOf = color;
    }
    return solidBrush;
  }

  // Strokes with the pen: draw() is called once per pass (the opaque gaps of a dashed pen first).
  template <typename Draw>
  void Stroke(Draw draw) {
    const Pen& pen = state->pen;
    if (pen.style == PS_NULL || !Active()) return;
    UseBrush(Qt::NoBrush);
    if (IsDashed() && state->bkMode == OPAQUE) {
      UsePen(MakeQPen(state->bkColor));
      draw();
    }
    UsePen(PenPass());
    draw();
  }

  // A shape whose fill and outline are one path: with a solid or no brush and a pen of one pass, one
  // drawing fills and strokes it; false when the brush or pen needs passes of their own.
  bool FillAndStroke(const PdfPath& path, Qt::FillRule rule) {
    if (!Active()) return true;
    if (!UseFillAndStroke()) return false;
    DrawPath(path, rule);
    return true;
  }
  bool UseFillAndStroke() {
    const Brush& brush = state->brush;
    if (brush.style == BS_HATCHED || (IsDashed() && state->bkMode == OPAQUE && state->pen.style != PS_NULL))
      return false;
    if (state->pen.style == PS_NULL)
      UsePen(QPen(Qt::NoPen));
    else
      UsePen(PenPass());
    if (brush.style == BS_SOLID)
      UseBrush(SolidBrush(brush.color));
    else
      UseBrush(QBrush(Qt::NoBrush));
    return true;
  }

  // Draws the path with the painter's pen and brush; on a PDF page through a stand-in (PdfPathText.h).
  void DrawPath(const PdfPath& path, Qt::FillRule rule) {
    DrawPdfPath(painter, pdf ? &pathTexts : nullptr, path, rule);
  }

  // Copies of one shape drawn as one path look as they do one by one on a PDF page when every copy is
  // stroked and filled in the pen's colour (or not filled): what a later copy covers is of the same colour.
  bool CopiesAsOnePath() const {
    if (!Active() || target == Target::Image || IsDashed()) return false;
    const Brush& brush = state->brush;
    if (brush.style == BS_NULL) return true;
    return brush.style == BS_SOLID && (state->pen.style == PS_NULL || state->pen.color == brush.color);
  }

  // Copies filled in the pen's colour by a solid 1-pixel pen, which a PDF page may hold as the area the
  // fill and outline cover together.
  bool FilledInPenColour() const {
    const Pen& pen = state->pen;
    return CopiesAsOnePath() && state->brush.style == BS_SOLID && pen.style != PS_NULL && std::max(1, pen.width) == 1;
  }

  // Strokes the lines in the pen's colour at the width with the caps.
  void StrokeWide(const PdfPath& lines, qreal width, Qt::PenCapStyle cap) {
    QPen wide(Color(state->pen.color), width);
    wide.setCapStyle(cap);
    wide.setJoinStyle(Qt::MiterJoin);
    UseBrush(Qt::NoBrush);
    UsePen(wide);
    DrawPath(lines, Qt::OddEvenFill);
  }

  // Copies of a polygon that crosses itself, filled by the even-odd rule and all of one colour: copies whose
  // boxes lie apart share a path. Offsets in grid cells wider than a copy's box, of one parity each way,
  // are apart unless in one cell; the n-th copy of a cell goes to the n-th path of its parity.
  void CrossingCopies(std::span<const Point> points, std::span<const Point> offsets) {
    int left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (const Point& p : points) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    const int64_t cell = int64_t{std::max(right - left, bottom - top)} + 1;
    const auto cellOf = [&](int v) { return v >= 0 ? v / cell : -((-int64_t{v} + cell - 1) / cell); };
    std::unordered_map<int64_t, size_t> copiesInCell;
    std::vector<PdfPath> paths;
    for (const Point& o : offsets) {
      const int64_t cx = cellOf(o.x), cy = cellOf(o.y);
      const size_t layer = copiesInCell[cx * 0x100000000LL + (cy & 0xFFFFFFFF)]++;
      const size_t index = layer * 4 + static_cast<size_t>((cx & 1) * 2 + (cy & 1));
      if (index >= paths.size()) paths.resize(index + 1);
      PdfPath& path = paths[index];
      path.MoveTo(points[0].x + o.x, points[0].y + o.y);
      for (size_t i = 1; i < points.size(); ++i) path.LineTo(points[i].x + o.x, points[i].y + o.y);
      path.CloseSubpath();
    }
    for (const PdfPath& path : paths)
      if (!path.IsEmpty()) FillAndStroke(path, Qt::OddEvenFill);
  }

  void Fill(const QPainterPath& path) {
    const Brush& brush = state->brush;
    if (brush.style == BS_NULL || !Active()) return;
    const Qt::BrushStyle pattern = brush.style == BS_HATCHED ? HatchPattern(brush.hatch) : Qt::SolidPattern;
    if (pattern != Qt::SolidPattern && state->bkMode == OPAQUE) painter.fillPath(path, Color(state->bkColor));
    painter.fillPath(path, QBrush(Color(brush.color), pattern));
  }

  // The glyphs of a text in the font as the painter's text drawing places them, laid out when it is drawn
  // the second time (a report draws the same labels, names and headings on every page, and many a number
  // once); null the first time.
  const QList<QGlyphRun>* GlyphRuns(SFontEntry& font, const QString& text) {
    if (font.runs.size() >= kMostCachedWidths && !font.runs.contains(text)) font.runs.clear();
    const auto [found, first] = font.runs.try_emplace(text);
    if (first) return nullptr;
    if (!found->second) found->second = LayOutGlyphRuns(text, font.font, device);
    return &*found->second;
  }

  void DrawTextLine(const QString& text, int x, int y, SFontEntry& font, int width) {
    if (state->bkMode == OPAQUE) painter.fillRect(QRect(x, y, width, font.height), Color(state->bkColor));
    // A PDF page's text takes only the pen's colour: a solid pen of that colour stays, as every change of
    // pen is written to the page (and changed back for the next line).
    const QColor colour = Color(state->textColor);
    const QPen& pen = painter.pen();
    if (target == Target::Image || pen.style() != Qt::SolidLine || pen.color() != colour) painter.setPen(colour);
    const QPointF baseline(x, y + font.ascent);
    if (const QList<QGlyphRun>* runs = pdf ? GlyphRuns(font, text) : nullptr) {
      for (const QGlyphRun& run : *runs) painter.drawGlyphRun(baseline, run);
      return;
    }
    painter.setFont(font.font);
    painter.drawText(baseline, text);
  }

  bool Fail(std::u16string text) {
    error = std::move(text);
    return false;
  }

  // "The file "path" <what>" with the system's reason.
  bool FailFile(const char16_t* what, int code) {
    errorCode = code;
    std::u16string text = u"The file \"" + OutputName() + u"\" " + what;
    if (code != 0) {
      const std::string reason = os::ErrorText(code);
      text += u": " + std::u16string(reason.begin(), reason.end());
    }
    return Fail(text + u".");
  }

  std::u16string OutputName() const {
    if (!outputPath.empty()) return std::filesystem::path(outputPath).u16string();
    return printer ? ToU16(printer->printerName()) : std::u16string();
  }
};

PainterDeviceContext::PainterDeviceContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  impl_->state = &state_;
  impl_->ApplyClip();
}
PainterDeviceContext::~PainterDeviceContext() = default;

std::unique_ptr<PainterDeviceContext> PainterDeviceContext::OverImage(int width, int height, ColorRef fill, int dpi) {
  picture::EnsureGuiApplication();
  auto impl = std::make_unique<Impl>();
  impl->target = Target::Image;
  impl->image = picture::NewCanvasImage(std::max(1, width), std::max(1, height));
  impl->image.fill(ToQColor(fill));
  const int dotsPerMetre = static_cast<int>(std::lround(std::max(1, dpi) / 0.0254));
  impl->image.setDotsPerMeterX(dotsPerMetre);
  impl->image.setDotsPerMeterY(dotsPerMetre);
  impl->device = &impl->image;
  impl->painter.begin(&impl->image);
  impl->BeginPainting();
  return std::unique_ptr<PainterDeviceContext>(new PainterDeviceContext(std::move(impl)));
}

std::unique_ptr<PainterDeviceContext> PainterDeviceContext::OverScaledImage(int width, int height, double pixelRatio,
                                                                            ColorRef fill) {
  const double ratio = std::clamp(pixelRatio, 1.0, 8.0);
  // The device pixels at 96 dpi in device-independent pixels (fonts measure as on a plain image), then
  // painted in device-independent pixels.
  auto dc = OverImage(static_cast<int>(std::ceil(std::max(1, width) * ratio)),
                      static_cast<int>(std::ceil(std::max(1, height) * ratio)), fill);
  if (ratio == 1.0) return dc;
  Impl& impl = *dc->impl_;
  impl.painter.end();
  impl.image.setDevicePixelRatio(ratio);
  impl.painter.begin(&impl.image);
  impl.BeginPainting();
  return dc;
}

double PainterDeviceContext::PixelRatio() const {
  return impl_->target == Target::Image ? impl_->image.devicePixelRatio() : 1.0;
}

std::unique_ptr<PainterDeviceContext> PainterDeviceContext::OverPdf(const PdfTarget& target) {
  picture::EnsureGuiApplication();
  auto impl = std::make_unique<Impl>();
  impl->target = Target::Pdf;
  impl->MakePdfWriter(target.path);
  impl->pdf->setResolution(std::max(1, target.dpi));
  impl->pdf->setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
  return std::unique_ptr<PainterDeviceContext>(new PainterDeviceContext(std::move(impl)));
}

std::unique_ptr<PainterDeviceContext> PainterDeviceContext::OverPrinter(const PrinterTarget& target) {
  picture::EnsureGuiApplication();
  auto impl = std::make_unique<Impl>();
  impl->target = Target::Printer;
  impl->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrinter& printer = *impl->printer;
  if (!target.outputFile.empty())
    printer.setOutputFormat(QPrinter::PdfFormat);
  else if (!target.printerName.empty())
    printer.setPrinterName(ToQString(target.printerName));
  printer.setResolution(std::max(1, target.dpi));
  if (auto id = PageSizeOfPaperCode(target.paperCode)) printer.setPageSize(QPageSize(*id));
  printer.setPageOrientation(target.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (target.monochrome) printer.setColorMode(QPrinter::GrayScale);
  impl->monochrome = target.monochrome;
  impl->device = impl->printer.get();
  if (!target.outputFile.empty()) {
    // The file output keeps the printer's page layout and resolution, drawn by a PDF writer in memory.
    const QPageLayout layout = printer.pageLayout();
    impl->MakePdfWriter(target.outputFile);
    impl->pdf->setResolution(printer.resolution());
    impl->pdf->setPageLayout(layout);
    impl->printer.reset();
  }
  return std::unique_ptr<PainterDeviceContext>(new PainterDeviceContext(std::move(impl)));
}

picture::Image PainterDeviceContext::Bits() const {
  return impl_->target == Target::Image ? FromQImage(impl_->image) : picture::Image();
}

picture::Argb PainterDeviceContext::BitsPixel(int x, int y) const {
  const QImage& image = impl_->image;
  if (impl_->target != Target::Image || x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
  return image.pixel(x, y);
}

void PainterDeviceContext::DrawOnto(QPainter& painter) const {
  if (impl_->target == Target::Image) painter.drawImage(QPoint(0, 0), impl_->image);
}

bool PainterDeviceContext::SavePng(const std::string& path) const {
  return impl_->target == Target::Image && impl_->image.save(QString::fromStdString(path), "PNG");
}

void PainterDeviceContext::FillRect(const Rect& r, ColorRef c) {
  if (impl_->Active() && !r.IsEmpty()) impl_->painter.fillRect(ToQRect(r), impl_->Color(c));
}

void PainterDeviceContext::FrameRect(const Rect& r, ColorRef c) {
  if (r.IsEmpty()) return;
  FillRect({r.left, r.top, r.right, r.top + 1}, c);
  FillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
  FillRect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, c);
  FillRect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, c);
}

void PainterDeviceContext::DrawFocusRect(const Rect& r) {
  if (!impl_->Active() || r.IsEmpty()) return;
  QPen dots(Qt::black, 1);
  dots.setDashPattern({1, 1});
  dots.setCapStyle(Qt::FlatCap);
  impl_->painter.setPen(dots);
  impl_->painter.setBrush(Qt::NoBrush);
  const QPoint corners[] = {
      {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
  impl_->painter.drawPolyline(corners, 5);
}

void PainterDeviceContext::ClipChanged() { impl_->ApplyClip(); }

void PainterDeviceContext::LineTo(Point p) {
  const QPoint from(state_.position.x, state_.position.y), to(p.x, p.y);
  impl_->Stroke([&] { impl_->painter.drawLine(from, to); });
  state_.position = p;
}

void PainterDeviceContext::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return;
  if (impl_->pdf) {
    PdfPath& path = impl_->pdfPath;
    path.Clear();
    path.MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) path.LineTo(points[i].x, points[i].y);
    impl_->Stroke([&] { impl_->DrawPath(path, Qt::OddEvenFill); });
    return;
  }
  const QPolygon poly = ToQPolygon(points);
  impl_->Stroke([&] { impl_->painter.drawPolyline(poly); });
}

void PainterDeviceContext::Polygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  PdfPath& area = impl_->pdfPath;
  area.Clear();
  area.MoveTo(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) area.LineTo(points[i].x, points[i].y);
  area.CloseSubpath();
  if (impl_->FillAndStroke(area, Qt::OddEvenFill)) return;
  impl_->Fill(area.ToPainterPath(Qt::OddEvenFill));
  QPolygon poly = ToQPolygon(points);
  poly << poly.front();
  impl_->Stroke([&] { impl_->painter.drawPolyline(poly); });
}

void PainterDeviceContext::Ellipse(const Rect& r) {
  if (r.IsEmpty()) return;
  QPainterPath area;
  area.addEllipse(QRectF(r.left, r.top, r.Width(), r.Height()));
  impl_->Fill(area);
  // The outline of a thin pen covers the pixels from left to right - 1 and top to bottom - 1.
  const QRectF outline(r.left, r.top, r.Width() - 1, r.Height() - 1);
  impl_->Stroke([&] { impl_->painter.drawEllipse(outline); });
}

void PainterDeviceContext::PolygonCopies(std::span<const Point> points, std::span<const Point> offsets) {
  if (points.size() < 2 || !impl_->CopiesAsOnePath()) {
    DeviceContext::PolygonCopies(points, offsets);
    return;
  }
  if (impl_->FilledInPenColour())
    if (const std::optional<PolygonBars> bars = PolygonAsBars(points)) {
      PdfPath& lines = impl_->pdfPath;
      lines.Clear();
      for (const Point& o : offsets)
        for (const PolygonBars::Line& line : bars->lines) {
          lines.MoveTo(line.x0 + o.x, line.y0 + o.y);
          lines.LineTo(line.x1 + o.x, line.y1 + o.y);
        }
      impl_->StrokeWide(lines, bars->width, Qt::FlatCap);
      return;
    }
  // A filled polygon that crosses itself is filled by the even-odd rule, which one path of overlapping
  // copies would not keep; copies of a simple one wind one way, so the nonzero rule fills their union.
  if (state_.brush.style != BS_NULL && !IsSimplePolygon(points)) {
    impl_->CrossingCopies(points, offsets);
    return;
  }
  PdfPath& area = impl_->pdfPath;
  area.Clear();
  for (const Point& o : offsets) {
    area.MoveTo(points[0].x + o.x, points[0].y + o.y);
    for (size_t i = 1; i < points.size(); ++i) area.LineTo(points[i].x + o.x, points[i].y + o.y);
    area.CloseSubpath();
  }
  impl_->FillAndStroke(area, Qt::WindingFill);
}

void PainterDeviceContext::EllipseCopies(const Rect& r, std::span<const Point> offsets) {
  if (r.IsEmpty() || !impl_->CopiesAsOnePath()) {
    DeviceContext::EllipseCopies(r, offsets);
    return;
  }
  const int w = r.Width(), h = r.Height();
  if (w == h && w >= 3 && impl_->FilledInPenColour()) {
    // The fill covers a circle as wide as r and the outline one a pixel smaller, a pixel wide, covers one as
    // wide half a pixel up and left: a round-capped line between their centres covers both (and at most
    // 0.125 / w pixels more beside the middle of the line).
    PdfPath& lines = impl_->pdfPath;
    lines.Clear();
    for (const Point& o : offsets) {
      lines.MoveTo(r.left + o.x + (w - 1) / 2.0, r.top + o.y + (h - 1) / 2.0);
      lines.LineTo(r.left + o.x + w / 2.0, r.top + o.y + h / 2.0);
    }
    impl_->StrokeWide(lines, w, Qt::RoundCap);
    return;
  }
  QPainterPath area, outline;
  area.setFillRule(Qt::WindingFill);
  for (const Point& o : offsets) {
    area.addEllipse(QRectF(r.left + o.x, r.top + o.y, r.Width(), r.Height()));
    outline.addEllipse(QRectF(r.left + o.x, r.top + o.y, r.Width() - 1, r.Height() - 1));
  }
  impl_->Fill(area);
  impl_->Stroke([&] { impl_->painter.drawPath(outline); });
}

void PainterDeviceContext::Rectangle(const Rect& r) {
  if (r.IsEmpty()) return;
  QPainterPath area;
  area.addRect(QRectF(r.left, r.top, r.Width(), r.Height()));
  impl_->Fill(area);
  const QPoint corners[] = {
      {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
  impl_->Stroke([&] { impl_->painter.drawPolyline(corners, 5); });
}

void PainterDeviceContext::RoundRect(const Rect& r, int ellipseWidth, int ellipseHeight) {
  if (r.IsEmpty()) return;
  const qreal rx = std::max(0, ellipseWidth) / 2.0, ry = std::max(0, ellipseHeight) / 2.0;
  QPainterPath area;
  area.addRoundedRect(QRectF(r.left, r.top, r.Width(), r.Height()), rx, ry);
  impl_->Fill(area);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1), rx, ry);
  impl_->Stroke([&] { impl_->painter.drawPath(outline); });
}

bool PainterDeviceContext::ReadPixels(const Rect& r, picture::Image& out) const {
  if (impl_->target != Target::Image || r.IsEmpty() || impl_->image.devicePixelRatio() != 1.0) return false;
  out = FromQImage(impl_->image.copy(ToQRect(r)));
  return true;
}

void PainterDeviceContext::WritePixels(Point at, const picture::Image& pixels) {
  if (!impl_->Active() || pixels.IsNull() || impl_->target != Target::Image) return;
  impl_->painter.save();
  impl_->painter.setCompositionMode(QPainter::CompositionMode_Source);
  impl_->painter.drawImage(QPoint(at.x, at.y), ToQImage(pixels));
  impl_->painter.restore();
}

void PainterDeviceContext::StretchPicture(const Rect& dest, const picture::Image& image) {
  if (!impl_->Active() || dest.IsEmpty() || image.IsNull()) return;
  impl_->painter.drawImage(ToQRect(dest), ToQImage(image));
}

void PainterDeviceContext::AlphaBlendPicture(const Rect& dest, const picture::Image& image, int constantAlpha) {
  if (!impl_->Active() || dest.IsEmpty() || image.IsNull()) return;
  const qreal opacity = impl_->painter.opacity();
  impl_->painter.setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
  impl_->painter.drawImage(ToQRect(dest), ToQImage(image));
  impl_->painter.setOpacity(opacity);
}

void PainterDeviceContext::BitBlt(const Rect& dest, DeviceContext& src, Point srcOrigin) {
  if (!impl_->Active() || dest.IsEmpty()) return;
  const QRect from(srcOrigin.x, srcOrigin.y, dest.Width(), dest.Height());
  QImage part;
  if (auto* painterSrc = dynamic_cast<PainterDeviceContext*>(&src);
      painterSrc != nullptr && painterSrc->impl_->target == Target::Image) {
    // A scaled source gives its device pixels of the area (and keeps its ratio, so it lands at dest's size).
    const qreal r = painterSrc->impl_->image.devicePixelRatio();
    part = painterSrc->impl_->image.copy(QRect(static_cast<int>(from.x() * r), static_cast<int>(from.y() * r),
                                               static_cast<int>(std::ceil(from.width() * r)),
                                               static_cast<int>(std::ceil(from.height() * r))));
  } else if (auto* imageSrc = dynamic_cast<ImageDeviceContext*>(&src))
    part = ToQImage(imageSrc->Bits().Copy(from.x(), from.y(), from.width(), from.height()));
  if (part.isNull()) return;
  impl_->painter.save();
  impl_->painter.setCompositionMode(QPainter::CompositionMode_Source);
  impl_->painter.drawImage(QPoint(dest.left, dest.top), part);
  impl_->painter.restore();
}

void PainterDeviceContext::TextOut(Point p, std::u16string_view text) {
  if (!impl_->Active() || text.empty()) return;
  const QString s = ToQString(text);
  Impl::SFontEntry& font = impl_->FontEntry();
  const Size extent{impl_->Advance(text), font.height};
  const Point offset = TextBoxOffset(state_.align, extent, font.ascent);
  const int escapement = state_.font->desc.escapement;
  if (escapement % 3600 == 0) {  // level: no painter state to keep, as a legend or a scale puts many
    impl_->DrawTextLine(s, p.x + offset.x, p.y + offset.y, font, extent.cx);
    return;
  }
  QPainter& painter = impl_->painter;
  painter.save();
  painter.translate(p.x, p.y);
  painter.rotate(-escapement / 10.0);  // counter-clockwise on the page
  impl_->DrawTextLine(s, offset.x, offset.y, font, extent.cx);
  painter.restore();
}

int PainterDeviceContext::DrawText(std::u16string_view text, Rect& r, unsigned format) {
  Impl::SFontEntry& font = impl_->FontEntry();
  const auto measure = [&](std::u16string_view t) { return impl_->Advance(t); };
  int total = 0;
  std::vector<TextLine> lines = LayoutText(text, r, format, font.height, measure, total);
  if (!impl_->Active() || lines.empty()) return total;
  QPainter& painter = impl_->painter;
  painter.save();
  if (!(format & DT_NOCLIP)) painter.setClipRect(ToQRect(r), state_.clip ? Qt::IntersectClip : Qt::ReplaceClip);
  for (const TextLine& line : lines) {
    QString s = ToQString(line.text);
    int width = line.box.Width();
    if ((format & DT_END_ELLIPSIS) && width > r.Width()) {
      s = font.metrics.elidedText(s, Qt::ElideRight, r.Width());
      width = font.metrics.horizontalAdvance(s);
    }
    impl_->DrawTextLine(s, line.box.left, line.box.top, font, width);
  }
  painter.restore();
  return total;
}

bool PainterDeviceContext::StartDoc(std::u16string_view docName) {
  Impl& d = *impl_;
  if (d.target == Target::Image) return true;
  if (d.docStarted) return d.Fail(u"A document is already being written.");
  if (d.printer && d.outputPath.empty() && !d.printer->isValid())
    return d.Fail(u"The printer \"" + d.OutputName() + u"\" is not available.");
  if (d.pdf)
    d.pdf->setTitle(ToQString(docName));
  else
    d.printer->setDocName(ToQString(docName));
  d.error.clear();
  d.errorCode = 0;
  d.pathTexts.Clear();
  if (!d.outputPath.empty()) {
    if (const int code = d.replacing.Begin(d.outputPath)) return d.FailFile(u"cannot be written", code);
    d.buffer.close();
    d.buffer.setData(QByteArray());
    d.buffer.open(QIODevice::WriteOnly);
  }
  if (!d.painter.begin(d.device)) {
    if (!d.outputPath.empty()) return d.FailFile(u"cannot be written", 0);
    return d.Fail(u"The printer \"" + d.OutputName() + u"\" cannot print.");
  }
  d.docStarted = true;
  d.pageOpen = false;
  d.pages = 0;
  d.BeginPainting();
  return true;
}

bool PainterDeviceContext::StartPage() {
  Impl& d = *impl_;
  if (d.target == Target::Image) return true;
  if (!d.docStarted) return d.Fail(u"No document is being written.");
  if (d.pageOpen) return true;
  if (d.pages > 0) {
    const PdfDeflateScope wholeStreams(d.pdf != nullptr, &d.pathTexts);  // the finished page is written out
    const bool ok = d.pdf ? d.pdf->newPage() : d.printer->newPage();
    if (!ok) return d.Fail(u"A new page cannot be started.");
    d.ApplyClip();
  }
  d.pageOpen = true;
  ++d.pages;
  return true;
}

bool PainterDeviceContext::EndPage() {
  Impl& d = *impl_;
  if (d.target == Target::Image) return true;
  if (!d.pageOpen) return d.Fail(u"No page is open.");
  d.pageOpen = false;
  return true;
}

bool PainterDeviceContext::EndDoc() {
  Impl& d = *impl_;
  if (d.target == Target::Image) return true;
  if (!d.docStarted) return d.Fail(u"No document is being written.");
  d.docStarted = false;
  d.pageOpen = false;
  bool ended = false;
  {
    const PdfDeflateScope wholeStreams(d.pdf != nullptr, &d.pathTexts);  // the last page and the fonts
    const PdfFreeTypeScope fonts(d.pdf != nullptr);                      // the embedded fonts' maps and glyphs
    ended = d.painter.end();
  }
  d.pathTexts.Clear();
  if (d.outputPath.empty()) return ended ? true : d.Fail(u"The document could not be printed.");
  const QByteArray& bytes = d.buffer.data();
  if (!ended || !bytes.trimmed().endsWith("%%EOF")) {
    d.replacing.Discard();
    return d.FailFile(u"could not be made", 0);
  }
  if (const int code = d.replacing.Commit(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
    return d.FailFile(u"could not be written", code);
  return true;
}

std::u16string PainterDeviceContext::LastError() const { return impl_->error; }
int PainterDeviceContext::LastErrorCode() const { return impl_->errorCode; }

Size PainterDeviceContext::GetTextExtent(std::u16string_view text) const {
  return {impl_->Advance(text), impl_->FontEntry().height};
}

TextMetrics PainterDeviceContext::GetTextMetrics() const {
  const QFontMetrics& metrics = impl_->FontEntry().metrics;
  TextMetrics m;
  m.ascent = metrics.ascent();
  m.descent = metrics.descent();
  m.height = metrics.height();
  m.internalLeading = std::max(0, m.height - impl_->CurrentQFont().pixelSize());
  m.externalLeading = std::max(0, metrics.leading());
  m.aveCharWidth = metrics.averageCharWidth();
  m.maxCharWidth = metrics.maxWidth();
  m.weight = state_.font->desc.weight <= 0 ? 400 : state_.font->desc.weight;
  return m;
}

int PainterDeviceContext::GetDpiX() const { return impl_->device->logicalDpiX(); }
int PainterDeviceContext::GetDpiY() const { return impl_->device->logicalDpiY(); }
bool PainterDeviceContext::IsRasterPrinter() const { return impl_->target == Target::Printer; }
int PainterDeviceContext::GetColorCount() const { return impl_->monochrome ? 2 : -1; }
Size PainterDeviceContext::GetDeviceSize() const {
  if (impl_->target == Target::Image) {
    const QSizeF logical = impl_->image.deviceIndependentSize();
    return {static_cast<int>(std::lround(logical.width())), static_cast<int>(std::lround(logical.height()))};
  }
  return {impl_->device->width(), impl_->device->height()};
}

}  // namespace platform::win
