#include "platform/win/DeviceContext.h"

#include <algorithm>

namespace platform::win {

Rect Rect::Union(const Rect& o) const {
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

ColorRef GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return Rgb(255, 255, 255);
    case COLOR_MENU: return Rgb(240, 240, 240);
    case COLOR_WINDOWTEXT: return Rgb(0, 0, 0);
    case COLOR_HIGHLIGHT: return Rgb(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return Rgb(255, 255, 255);
    case COLOR_BTNFACE: return Rgb(240, 240, 240);
    case COLOR_BTNSHADOW: return Rgb(160, 160, 160);
    case COLOR_GRAYTEXT: return Rgb(109, 109, 109);
    case COLOR_BTNTEXT: return Rgb(0, 0, 0);
    default: return 0;
  }
}

int Font::PixelHeight() const {
  if (desc.pixelHeight > 0) return desc.pixelHeight;
  return (desc.pointSize * dpi + 36) / 72;  // rounded
}

FontHandle CreateFont(const FontDesc& desc, int dpi) {
  auto f = std::make_shared<Font>();
  f->desc = desc;
  f->dpi = dpi > 0 ? dpi : 96;
  return f;
}

TextMetrics FixedFontMetrics::Metrics(const Font& font) const {
  TextMetrics m;
  const int px = font.PixelHeight();
  m.ascent = px;
  m.descent = 2;
  m.height = px + 2;
  m.aveCharWidth = CharWidth(font, u'x');
  m.maxCharWidth = m.aveCharWidth;
  m.weight = font.desc.weight;
  return m;
}

int FixedFontMetrics::CharWidth(const Font& font, char16_t) const {
  return (font.PixelHeight() + 1) / 2 + (font.desc.weight >= 700 ? 1 : 0);
}

namespace {
const FixedFontMetrics kFixedMetrics;
const FontMetricsModel* gModel = &kFixedMetrics;
}  // namespace

const FontMetricsModel& GetFontMetricsModel() { return *gModel; }
void SetFontMetricsModel(const FontMetricsModel* model) { gModel = model ? model : &kFixedMetrics; }

FontHandle DefaultGuiFont() {
  static const FontHandle font = CreateFont(FontDesc{});
  return font;
}

int TextWidth(const Font& font, std::u16string_view text) {
  int w = 0;
  for (char16_t c : text) w += gModel->CharWidth(font, c);
  return w;
}

std::vector<std::u16string> WrapText(const Font& font, std::u16string_view text, int width, unsigned format) {
  std::vector<std::u16string> lines;
  if (format & DT_SINGLELINE) {
    std::u16string one;
    for (char16_t c : text)
      if (c != u'\r' && c != u'\n') one += c;
    lines.push_back(one);
    return lines;
  }
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(u'\n', start);
    std::u16string_view para = text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    if (!para.empty() && para.back() == u'\r') para.remove_suffix(1);
    if (!(format & DT_WORDBREAK)) {
      lines.emplace_back(para);
    } else {
      std::u16string line;
      std::size_t i = 0;
      while (i <= para.size()) {
        std::size_t sp = para.find(u' ', i);
        std::u16string_view word = para.substr(i, sp == std::u16string_view::npos ? std::u16string_view::npos : sp - i);
        std::u16string candidate = line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
        if (!line.empty() && TextWidth(font, candidate) > width) {
          lines.push_back(line);
          line = std::u16string(word);
        } else {
          line = candidate;
        }
        if (sp == std::u16string_view::npos) break;
        i = sp + 1;
      }
      lines.push_back(line);
    }
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

RecordingDeviceContext::RecordingDeviceContext(int dpi) : dpi_(dpi) { state_.font = DefaultGuiFont(); }

int RecordingDeviceContext::SaveDC() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool RecordingDeviceContext::RestoreDC(int saved) {
  if (saved_.empty()) return false;
  std::size_t index = saved < 0 ? saved_.size() - 1 : static_cast<std::size_t>(saved - 1);
  if (index >= saved_.size()) return false;
  state_ = saved_[index];
  saved_.resize(index);
  return true;
}

FontHandle RecordingDeviceContext::SelectFont(FontHandle font) {
  FontHandle old = state_.font;
  if (font) state_.font = std::move(font);
  return old;
}

ColorRef RecordingDeviceContext::SetTextColor(ColorRef c) { return std::exchange(state_.textColor, c); }
ColorRef RecordingDeviceContext::SetBkColor(ColorRef c) { return std::exchange(state_.bkColor, c); }
int RecordingDeviceContext::SetBkMode(int mode) { return std::exchange(state_.bkMode, mode); }

RecordingDeviceContext::Call RecordingDeviceContext::Make(Op op, const Rect& r) const {
  Call c;
  c.op = op;
  c.rect = r;
  c.color = state_.textColor;
  c.bkColor = state_.bkColor;
  c.bkMode = state_.bkMode;
  c.font = state_.font;
  return c;
}

void RecordingDeviceContext::FillRect(const Rect& r, ColorRef color) {
  Call c = Make(Op::FillRect, r);
  c.color = color;
  calls_.push_back(std::move(c));
}

void RecordingDeviceContext::FrameRect(const Rect& r, ColorRef color) {
  Call c = Make(Op::FrameRect, r);
  c.color = color;
  calls_.push_back(std::move(c));
}

void RecordingDeviceContext::DrawFocusRect(const Rect& r) { calls_.push_back(Make(Op::FocusRect, r)); }

void RecordingDeviceContext::MoveTo(Point p) { state_.pen = p; }

void RecordingDeviceContext::LineTo(Point p) {
  calls_.push_back(Make(Op::Line, Rect{state_.pen.x, state_.pen.y, p.x, p.y}));
  state_.pen = p;
}

void RecordingDeviceContext::TextOut(Point p, std::u16string_view text) {
  Size s = GetTextExtent(text);
  Call c = Make(Op::Text, Rect{p.x, p.y, p.x + s.cx, p.y + s.cy});
  c.text = std::u16string(text);
  calls_.push_back(std::move(c));
}

int RecordingDeviceContext::DrawText(std::u16string_view text, Rect& r, unsigned format) {
  const Font& font = *state_.font;
  const int lineHeight = GetTextMetrics().height;
  std::vector<std::u16string> lines = WrapText(font, text, r.Width(), format);
  int widest = 0;
  for (const auto& l : lines) widest = std::max(widest, TextWidth(font, l));
  const int total = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    r.right = r.left + widest;
    r.bottom = r.top + total;
    return total;
  }
  int y = r.top;
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = r.top + (r.Height() - lineHeight) / 2;
  else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) y = r.bottom - lineHeight;
  for (const auto& l : lines) {
    const int w = TextWidth(font, l);
    int x = r.left;
    if (format & DT_CENTER) x = r.left + (r.Width() - w) / 2;
    else if (format & DT_RIGHT) x = r.right - w;
    Call c = Make(Op::Text, Rect{x, y, x + w, y + lineHeight});
    c.text = l;
    c.format = format;
    calls_.push_back(std::move(c));
    y += lineHeight;
  }
  return total;
}

void RecordingDeviceContext::BitBlt(const Rect& dest, DeviceContext&, Point srcOrigin) {
  Call c = Make(Op::BitBlt, dest);
  c.text.clear();
  c.format = static_cast<unsigned>(srcOrigin.x) ^ (static_cast<unsigned>(srcOrigin.y) << 16);
  calls_.push_back(std::move(c));
}

Size RecordingDeviceContext::GetTextExtent(std::u16string_view text) const {
  return {TextWidth(*state_.font, text), GetTextMetrics().height};
}

TextMetrics RecordingDeviceContext::GetTextMetrics() const { return gModel->Metrics(*state_.font); }

}  // namespace platform::win
