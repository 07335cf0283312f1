#include "platform/picture/PdfPathText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <QPainter>

namespace platform::win {

namespace {

// A stand-in's points: (kMarkX, id) and (kMarkX - 1, id), far off any page.
constexpr double kMarkX = -7340033.0;
constexpr std::string_view kMarkStart = "-7340033 ";
constexpr std::string_view kMarkEnd = "-7340034 ";

// Qt's comparisons of coordinates: relative to the smaller, or absolute next to 0.
bool FuzzyEqual(double a, double b) { return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b)); }
bool SamePoint(double ax, double ay, double bx, double by) {
  const auto same = [](double a, double b) {
    return a == 0.0 || b == 0.0 ? std::abs(a - b) <= 1e-12 : FuzzyEqual(a, b);
  };
  return same(ax, bx) && same(ay, by);
}

// The id after a stand-in's first number ("<id> m\n-7340034 <id> l\n"), and the length of what follows
// the first number; 0 when the bytes are not a stand-in's.
uint32_t ParseStandIn(const unsigned char* at, const unsigned char* end, size_t& length) {
  const unsigned char* p = at;
  uint64_t id = 0;
  const unsigned char* digits = p;
  while (p < end && *p >= '0' && *p <= '9' && p - digits < 10) id = id * 10 + static_cast<uint64_t>(*p++ - '0');
  const size_t idLength = static_cast<size_t>(p - digits);
  if (idLength == 0 || id == 0 || id > UINT32_MAX) return 0;
  const auto expect = [&](std::string_view text) {
    if (static_cast<size_t>(end - p) < text.size() || std::memcmp(p, text.data(), text.size()) != 0) return false;
    p += text.size();
    return true;
  };
  if (!expect(" m\n") || !expect(kMarkEnd)) return 0;
  if (static_cast<size_t>(end - p) < idLength || std::memcmp(p, digits, idLength) != 0) return 0;
  p += idLength;
  if (!expect(" l\n")) return 0;
  length = static_cast<size_t>(p - at);
  return static_cast<uint32_t>(id);
}

// Writes a number as AppendPdfNumber does; at most kMostNumberBytes. The engine's way: the decimals are the
// first nine of the fraction, as many cut off at the end as the whole part has digits, trailing zeros kept.
constexpr size_t kMostNumberBytes = 22;  // sign, ten digits, point, nine decimals, space
constexpr uint32_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// "00" to "99".
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the value's digits, count of them (leading zeros kept), ending at the returned pointer.
char* WriteDigits(char* p, uint32_t value, int count) {
  char* const end = p + count;
  char* d = end;
  for (; count >= 2; count -= 2, value /= 100) {
    d -= 2;
    std::memcpy(d, kDigitPairs.data() + 2 * (value % 100), 2);
  }
  if (count == 1) *--d = static_cast<char>('0' + value % 10);
  return end;
}

int DigitCount(uint32_t value) {
  int count = 1;
  while (count < 10 && value >= kPowersOfTen[count]) ++count;
  return count;
}

char* WriteNumber(char* p, double value) {
  if (std::isnan(value)) {
    *p++ = '0';
    *p++ = ' ';
    return p;
  }
  if (value < 0) {
    *p++ = '-';
    value = -value;
  }
  auto whole = static_cast<unsigned int>(value);
  const double fraction = value - static_cast<double>(whole);
  auto decimals = static_cast<uint32_t>(static_cast<int>(fraction * 1000000000));
  if (decimals == 1000000000) {
    ++whole;
    decimals = 0;
  }
  const int digits = whole == 0 ? 0 : DigitCount(whole);
  if (digits == 0)
    *p++ = '0';
  else
    p = WriteDigits(p, whole, digits);
  if (decimals != 0 && digits < 9) {
    decimals /= kPowersOfTen[digits];
    if (decimals != 0) {
      *p++ = '.';
      p = WriteDigits(p, decimals, 9 - digits);
    }
  }
  *p++ = ' ';
  return p;
}

}  // namespace

void AppendPdfNumber(std::string& out, double value) {
  char text[kMostNumberBytes];
  out.append(text, static_cast<size_t>(WriteNumber(text, value) - text));
}

void PdfPath::Clear() {
  elements_.clear();
  elements_.push_back({0.0, 0.0, true});
  start_ = 0;
  requireMove_ = false;
}

void PdfPath::MoveTo(double x, double y) {
  requireMove_ = false;
  if (elements_.back().move)
    elements_.back() = {x, y, true};
  else
    elements_.push_back({x, y, true});
  start_ = elements_.size() - 1;
}

void PdfPath::LineTo(double x, double y) {
  if (requireMove_) {
    SElement move = elements_.back();
    move.move = true;
    elements_.push_back(move);
    requireMove_ = false;
  }
  const SElement& last = elements_.back();
  if (SamePoint(last.x, last.y, x, y)) return;
  elements_.push_back({x, y, false});
}

void PdfPath::CloseSubpath() {
  if (IsEmpty()) return;
  requireMove_ = true;
  const SElement first = elements_[start_];
  SElement& last = elements_.back();
  if (first.x == last.x && first.y == last.y) return;
  if (FuzzyEqual(first.x, last.x) && FuzzyEqual(first.y, last.y)) {
    last.x = first.x;
    last.y = first.y;
  } else {
    elements_.push_back({first.x, first.y, false});
  }
}

QPainterPath PdfPath::ToPainterPath(Qt::FillRule rule) const {
  QPainterPath path;
  path.setFillRule(rule);
  path.reserve(static_cast<int>(elements_.size()));
  for (const SElement& e : elements_) {
    if (e.move)
      path.moveTo(e.x, e.y);
    else
      path.lineTo(e.x, e.y);
  }
  return path;
}

void PdfPath::AppendText(std::string& out) const {
  // Per element two numbers and its operator, and before a move the close of the subpath before it.
  constexpr size_t kMostElementBytes = 2 * kMostNumberBytes + 4;
  const size_t old = out.size();
  out.resize(old + elements_.size() * kMostElementBytes + 2);
  char* const first = out.data() + old;
  char* p = first;
  // A subpath that ends at its start is closed ("h") before the next one and at the end.
  const auto close = [&p](const SElement& start, const SElement& last) {
    if (start.x == last.x && start.y == last.y) {
      *p++ = 'h';
      *p++ = '\n';
    }
  };
  size_t start = 0;
  bool started = false;
  for (size_t i = 0; i < elements_.size(); ++i) {
    const SElement& e = elements_[i];
    if (e.move) {
      if (started) close(elements_[start], elements_[i - 1]);
      start = i;
      started = true;
    }
    p = WriteNumber(p, e.x);
    p = WriteNumber(p, e.y);
    *p++ = e.move ? 'm' : 'l';
    *p++ = '\n';
  }
  if (started) close(elements_[start], elements_.back());
  out.resize(old + static_cast<size_t>(p - first));
}

QPainterPath PdfPathTexts::StandIn(const PdfPath& path, Qt::FillRule rule) {
  if (next_ == UINT32_MAX) next_ = 1;  // ids of texts long put in place come round again
  const uint32_t id = next_++;
  std::string& text = texts_[id];
  text.clear();
  path.AppendText(text);
  QPainterPath standIn;
  standIn.setFillRule(rule);
  standIn.moveTo(kMarkX, id);
  standIn.lineTo(kMarkX - 1, id);
  return standIn;
}

void PdfPathTexts::Substitute(std::vector<unsigned char>& stream) {
  if (texts_.empty() || stream.size() < kMarkStart.size()) return;
  std::vector<unsigned char>& out = spare_;
  out.clear();
  const unsigned char* const begin = stream.data();
  const unsigned char* const end = begin + stream.size();
  const unsigned char* copied = begin;
  const unsigned char* from = begin;
  bool changed = false;
  while (const void* found = memmem(from, static_cast<size_t>(end - from), kMarkStart.data(), kMarkStart.size())) {
    const auto* mark = static_cast<const unsigned char*>(found);
    from = mark + kMarkStart.size();
    size_t length = 0;
    const uint32_t id = ParseStandIn(from, end, length);
    const auto text = id != 0 ? texts_.find(id) : texts_.end();
    if (text == texts_.end()) continue;
    if (!changed) out.reserve(stream.size() + stream.size() / 2);
    changed = true;
    out.insert(out.end(), copied, mark);
    out.insert(out.end(), text->second.begin(), text->second.end());
    texts_.erase(text);
    from += length;
    copied = from;
    if (texts_.empty()) break;
  }
  if (!changed) return;
  out.insert(out.end(), copied, end);
  stream.swap(out);
}

namespace {

bool WritesPathAsGiven(const QPainter& painter) {
  const QPen& pen = painter.pen();
  const QBrush& brush = painter.brush();
  if (brush.style() != Qt::NoBrush && (brush.style() != Qt::SolidPattern || !brush.isOpaque())) return false;
  if (pen.style() != Qt::NoPen &&
      (pen.isCosmetic() || pen.widthF() <= 0 || pen.brush().style() != Qt::SolidPattern || !pen.brush().isOpaque()))
    return false;
  return painter.opacity() == 1.0 && painter.worldTransform().isIdentity();
}

}  // namespace

void DrawPdfPath(QPainter& painter, PdfPathTexts* texts, const PdfPath& path, Qt::FillRule rule) {
  if (texts != nullptr && !path.IsEmpty() && WritesPathAsGiven(painter))
    painter.drawPath(texts->StandIn(path, rule));
  else
    painter.drawPath(path.ToPainterPath(rule));
}

void PdfPathTexts::Clear() {
  texts_.clear();
  next_ = 1;
}

}  // namespace platform::win
