#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/picture/GuiApplication.h"
#include "platform/picture/PdfPathText.h"

namespace platform::win {
namespace {

// The page streams of a PDF, inflated.
std::vector<std::string> PageStreams(const QByteArray& pdf) {
  std::vector<std::string> out;
  const std::string data = pdf.toStdString();
  for (size_t at = data.find("stream\n"); at != std::string::npos; at = data.find("stream\n", at + 1)) {
    const size_t start = at + 7, end = data.find("endstream", start);
    if (end == std::string::npos || (at > 0 && data[at - 1] == 'd')) continue;
    std::string inflated(1 << 20, '\0');
    uLongf length = static_cast<uLongf>(inflated.size());
    if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                   reinterpret_cast<const Bytef*>(data.data() + start), end - start) != Z_OK)
      continue;
    inflated.resize(length);
    out.push_back(inflated);
  }
  return out;
}

// What the PDF engine writes for a path on a page of its own, between the page's set-up and the painting
// operator.
std::string EngineText(const QPainterPath& path) {
  picture::EnsureGuiApplication();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    QPainter painter(&pdf);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPath(path);
  }
  for (const std::string& page : PageStreams(bytes)) {
    const size_t op = page.rfind("\nS\n");
    if (op == std::string::npos) continue;
    // The path starts at its first move, the line after the last graphics state ("... d").
    const size_t dash = page.rfind(" d\n", op);
    if (dash != std::string::npos) return page.substr(dash + 3, op + 1 - (dash + 3));
  }
  return "no path on the page";
}

// A path as the drawing gives it: moves, lines and closes, in both kinds of path.
struct SStep {
  char kind;  // 'm', 'l' or 'h'
  double x = 0.0;
  double y = 0.0;
};

// The engine's own text of a path and the text of the same steps here agree byte for byte: numbers (whole,
// halves, long fractions, negative, nines that round up), moves after moves, lines to the same point, closes
// that add a line, closes of a closed subpath, and a close at the very end.
TEST(PdfPathTextTest, PathTextIsWhatTheEngineWrites) {
  const std::vector<std::vector<SStep>> paths = {
      {{'m', 127, 917},
       {'l', 135, 917},
       {'l', 127, 909},
       {'h'},
       {'m', 134, 908},
       {'l', 142, 908},
       {'l', 134, 900},
       {'h'}},
      {{'m', 127.5, 958.5}, {'l', 128, 959}, {'m', -3.25, 0}, {'l', 0.000000001, 5.242640687119285}},
      {{'m', 10, 10}, {'m', 20, 20}, {'l', 20, 20}, {'l', 30, 25}, {'l', 30, 25}, {'l', 20, 20}},
      {{'m', 5, 5}, {'l', 9, 5}, {'l', 9, 9}, {'l', 5, 5}, {'h'}, {'m', 1, 1}, {'l', 2.999999999999, 1}},
      {{'m', 0.9999999999, 3}, {'l', 1e6 + 0.1, 2}, {'l', 4, 4.999999999}, {'h'}},
      {{'m', 123456789.5, 4000000000.25}, {'l', 0.5, 7.609375}, {'l', 99999.999999999, 1}, {'l', 12345678.75, 0}},
  };
  for (size_t i = 0; i < paths.size(); ++i) {
    QPainterPath qt;
    PdfPath ours;
    for (const SStep& step : paths[i]) {
      if (step.kind == 'm') {
        qt.moveTo(step.x, step.y);
        ours.MoveTo(step.x, step.y);
      } else if (step.kind == 'l') {
        qt.lineTo(step.x, step.y);
        ours.LineTo(step.x, step.y);
      } else {
        qt.closeSubpath();
        ours.CloseSubpath();
      }
    }
    std::string text;
    ours.AppendText(text);
    EXPECT_EQ(text, EngineText(qt)) << "path " << i;
    const QPainterPath rebuilt = ours.ToPainterPath(Qt::OddEvenFill);
    ASSERT_EQ(rebuilt.elementCount(), qt.elementCount()) << "path " << i;
    for (int e = 0; e < qt.elementCount(); ++e) {
      EXPECT_EQ(rebuilt.elementAt(e).x, qt.elementAt(e).x) << "path " << i << " element " << e;
      EXPECT_EQ(rebuilt.elementAt(e).y, qt.elementAt(e).y) << "path " << i << " element " << e;
      EXPECT_EQ(rebuilt.elementAt(e).type, qt.elementAt(e).type) << "path " << i << " element " << e;
    }
  }
}

// The text the engine writes for a stand-in: its two points.
std::string StandInText(const QPainterPath& standIn) {
  std::string text;
  for (int e = 0; e < standIn.elementCount(); ++e) {
    AppendPdfNumber(text, standIn.elementAt(e).x);
    AppendPdfNumber(text, standIn.elementAt(e).y);
    text += e == 0 ? "m\n" : "l\n";
  }
  return text;
}

TEST(PdfPathTextTest, StandInsTakeTheirTextsOnceAndOthersStayAsWritten) {
  PdfPathTexts texts;
  PdfPath a, b;
  a.MoveTo(1, 2);
  a.LineTo(3, 4);
  b.MoveTo(5, 6);
  b.LineTo(7, 8);
  b.CloseSubpath();
  const std::string standA = StandInText(texts.StandIn(a, Qt::WindingFill));
  const std::string standB = StandInText(texts.StandIn(b, Qt::OddEvenFill));
  // A stand-in of no text of this document, one cut short and one whose second id differs stay as they are.
  const std::string unknown = "-7340033 99 m\n-7340034 99 l\n";
  const std::string cut = "-7340033 1 m\n-7340034 1";
  const std::string mixed = "-7340033 2 m\n-7340034 1 l\n";
  const std::string page = "q\n" + standA + "B\n" + unknown + mixed + "S\n" + standB + standA + "B*\n" + cut;
  std::vector<unsigned char> stream(page.begin(), page.end());
  texts.Substitute(stream);
  const std::string expected =
      "q\n1 2 m\n3 4 l\nB\n" + unknown + mixed + "S\n5 6 m\n7 8 l\n5 6 l\nh\n" + standA + "B*\n" + cut;
  EXPECT_EQ(std::string(stream.begin(), stream.end()), expected) << "each text in place once";
  EXPECT_TRUE(texts.Empty());
  std::vector<unsigned char> none(page.begin(), page.end());
  texts.Substitute(none);
  EXPECT_EQ(std::string(none.begin(), none.end()), page) << "no texts left, the stream stays";
}

}  // namespace
}  // namespace platform::win
