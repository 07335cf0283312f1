// Qt's PDF engine writes every number of a path through its buffered device, some hundreds of instructions
// a number; the markers and lines of a page of plots cost more there than in all the rest of the drawing.
// A PDF drawing gives the engine a two-point stand-in for such a path instead, whose numbers name the path's
// own text, written here as the engine writes a path; the page's stream, deflated whole (PdfDeflate.h), gets
// the path's text in place of the stand-in's when it is deflated. The engine still writes the states and the
// painting operator after the stand-in's points, so the page holds what the engine would have written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <QPainterPath>

class QPainter;
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::win {

// The elements of a path as QPainterPath keeps them (a move after a move replaces it, a line to the last
// point adds nothing, a closed subpath ends at its start), kept as plain numbers.
class PdfPath {
 public:
  PdfPath() { Clear(); }
  void Clear();
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void CloseSubpath();
  // Nothing but the start point every path has.
  bool IsEmpty() const { return elements_.size() == 1 && elements_[0].move; }
  // The same elements in a QPainterPath.
  QPainterPath ToPainterPath(Qt::FillRule rule) const;
  // The elements as the PDF engine writes them (points, "m", "l" and "h"), before the painting operator.
  void AppendText(std::string& out) const;

 private:
  struct SElement {
    double x = 0.0;
    double y = 0.0;
    bool move = false;
  };
  std::vector<SElement> elements_;
  size_t start_ = 0;  // the current subpath's move
  bool requireMove_ = false;
};

// Appends a number as the PDF engine writes it: up to nine decimals cut off, not rounded, and a space.
void AppendPdfNumber(std::string& out, double value);

// The texts of one document's stand-in paths, each put in place of its stand-in once.
class PdfPathTexts {
 public:
  // A stand-in path of the fill rule for the path's text.
  QPainterPath StandIn(const PdfPath& path, Qt::FillRule rule);
  // Puts the texts in place of their stand-ins in a stream; a text put in place is dropped.
  void Substitute(std::vector<unsigned char>& stream);
  bool Empty() const { return texts_.empty(); }
  void Clear();

 private:
  std::unordered_map<uint32_t, std::string> texts_;
  uint32_t next_ = 1;
  std::vector<unsigned char> spare_;
};

// Draws the path with the painter's pen and brush: with a document's texts through a stand-in when the PDF
// engine writes the path's points as given (a solid opaque pen or none, a solid opaque brush or none, no
// transformation), otherwise as a QPainterPath.
void DrawPdfPath(QPainter& painter, PdfPathTexts* texts, const PdfPath& path, Qt::FillRule rule);

}  // namespace platform::win
