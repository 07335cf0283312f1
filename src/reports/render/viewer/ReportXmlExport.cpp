/*
 * Builds an XML tree from a report model and returns it as bytes. ReportModelXml walks the pages
 * and passes each item to WriteItemXml, which picks a writer by the item's dynamic type and calls
 * itself for the children of a header. Model text passes through XmlUtf8 before it enters the
 * tree. Numbers take one of two routes: table cells use a fixed locale, curve points the current
 * one.
 */
#include "reports/render/viewer/ReportXmlExport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <pugixml.hpp>

#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/images/ReportImageData.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/render/text/ReportTextData.h"

namespace {

// True for a UTF-16 code unit XML 1.0 allows on its own: tab, line feed, carriage return, and from the
// space up, less the two non-characters U+FFFE and U+FFFF (surrogates are judged in pairs).
bool AllowedInXml(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c < 0xFFFE); }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// Copies the text unit by unit and leaves out what XML cannot hold. A high surrogate is kept
// together with the low one after it; D83D DE00 survives, while D83D followed by a letter loses
// the D83D and keeps the letter.
std::string XmlUtf8(const CStr& text) {
  const std::u16string& in = text.Text();
  std::u16string kept;
  kept.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const char16_t c = in[i];
    if (IsHighSurrogate(c)) {
      if (i + 1 < in.size() && IsLowSurrogate(in[i + 1])) {
        kept += c;
        kept += in[++i];
      }
      continue;
    }
    if (!IsLowSurrogate(c) && AllowedInXml(c)) kept += c;
  }
  // Units are dropped but not replaced, so equal lengths mean nothing changed and the original can
  // be converted directly.
  return kept.size() == in.size() ? text.ToUtf8() : CStr(kept).ToUtf8();
}

namespace {

void AddText(pugi::xml_node parent, const char* name, const CStr& text) {
  parent.append_child(name).text().set(XmlUtf8(text).c_str());
}

// The table number by a classic stream: six significant digits, a full stop.
std::string ClassicNumber(double value) {
  std::ostringstream out;
  // The stream would otherwise take the global locale, whose separators could differ from the full
  // stop.
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

CStr Trimmed(const CStr& text) {
  CStr copy = text;
  copy.TrimLeft();
  copy.TrimRight();
  return copy;
}

void WriteItemXml(const CReportDataItemBase& item, pugi::xml_node parent);

// Writes one element per visible column, with the cells below it in row order. A column without
// data still gets its element and heading.
void WriteTableXml(const CReportTableData& table, pugi::xml_node parent) {
  pugi::xml_node node = parent.append_child("table");
  if (table.IsTitleShown()) AddText(node, "title", table.GetTitleText());
  const auto& columns = table.GetColumns();
  for (size_t i = 0; i < columns.size(); ++i) {
    const CTableColumnInfo* column = columns[i].get();
    if (!column || !column->visible) continue;
    pugi::xml_node columnNode = node.append_child("tablecolumn");
    // The index counts hidden columns too, so visible columns 0 and 2 are written as 0 and 2.
    columnNode.append_attribute("column").set_value(static_cast<int>(i));
    if (table.AreHeadingsShown()) {
      std::u16string heading = column->GetHeadingText(true).Text();
      // XmlUtf8 would drop a backspace and join the words on either side, so it becomes a space
      // first.
      std::replace(heading.begin(), heading.end(), u'\b', u' ');
      AddText(columnNode, "title", CStr(heading));
    }
    const CDataSetColumn* data = column->GetData().get();
    if (!data) continue;
    for (size_t j = 0; j < data->GetCount(); ++j) {
      if (data->GetKind() == CDataSetColumn::kTexts) {
        AddText(columnNode, "string", column->GetCellText(j));
        continue;
      }
      const double value = column->GetCellNumber(j);
      // A missing number is written as an empty string element, which keeps the later cells at
      // their row position.
      if (std::isnan(value))
        columnNode.append_child("string");
      else
        columnNode.append_child("number").text().set(ClassicNumber(value).c_str());
    }
  }
}

// Pairs column 0 as names with column 1 as values, one parameter per row, up to the shorter
// column. Without both columns and their data the element holds at most its title.
void WriteOptionTableXml(const CReportTableData& table, pugi::xml_node parent) {
  pugi::xml_node node = parent.append_child("option_table");
  if (table.IsTitleShown()) AddText(node, "title", table.GetTitleText());
  const auto labels = table.GetColumn(0);
  const auto values = table.GetColumn(1);
  if (!labels || !values || !labels->GetData() || !values->GetData()) return;
  const size_t rows = std::min(labels->GetData()->GetCount(), values->GetData()->GetCount());
  for (size_t i = 0; i < rows; ++i) {
    CStr label = Trimmed(labels->GetCellText(i));
    // Trimming comes first so that the colon is the last character: "Speed: " becomes "Speed". One
    // colon is removed, so "Speed::" keeps the other.
    if (!label.IsEmpty() && label.Text().back() == u':') label = label.Left(label.GetLength() - 1);
    pugi::xml_node parameter = node.append_child("parameter");
    parameter.append_attribute("name").set_value(XmlUtf8(label).c_str());
    parameter.text().set(XmlUtf8(Trimmed(values->GetCellText(i))).c_str());
  }
}

// Writes the x and y values as two parallel curvedata elements, x first; a reader tells them apart
// by this order. A null axis gives an empty axis title and unconverted numbers.
void WriteCurveXml(const SReportCurve& curve, pugi::xml_node parent, const SReportGraphAxis* xAxis,
                   const SReportGraphAxis* yAxis) {
  const auto x = curve.GetXColumn();
  const auto y = curve.GetYColumn();
  if (!x || !y) return;
  pugi::xml_node node = parent.append_child("curve");
  AddText(node, "title", curve.GetNameText());
  pugi::xml_node xData = node.append_child("curvedata");
  xData.append_attribute("axistitle").set_value(xAxis ? XmlUtf8(xAxis->GetTitleText(true)).c_str() : "");
  pugi::xml_node yData = node.append_child("curvedata");
  yData.append_attribute("axistitle").set_value(yAxis ? XmlUtf8(yAxis->GetTitleText(true)).c_str() : "");
  // Points are pairs, so surplus numbers in the longer column are left out: 5 x values and 3 y
  // values give 3 points.
  const size_t m = std::min(x->GetNumbers().size(), y->GetNumbers().size());
  for (size_t i = 0; i < m; ++i) {
    const double xv = xAxis ? xAxis->ToDisplay(x->GetNumbers()[i]) : x->GetNumbers()[i];
    const double yv = yAxis ? yAxis->ToDisplay(y->GetNumbers()[i]) : y->GetNumbers()[i];
    xData.append_child("number").text().set(FormatFixed(xv).c_str());
    yData.append_child("number").text().set(FormatFixed(yv).c_str());
  }
  // The twin becomes a curve element beside this one, on the same axes. Its own twin follows in
  // turn, so the chain has to end with a null link.
  if (const SReportCurve* twin = curve.GetLinkedTwin()) WriteCurveXml(*twin, parent, xAxis, yAxis);
}

// Writes the item as a child of parent, by the first type that matches. An item of another type
// adds nothing.
void WriteItemXml(const CReportDataItemBase& item, pugi::xml_node parent) {
  if (const auto* text = dynamic_cast<const CReportTextData*>(&item)) {
    AddText(parent, "text", text->GetText());
  } else if (const auto* table = dynamic_cast<const CReportTableData*>(&item)) {
    if (table->IsOptionTable())
      WriteOptionTableXml(*table, parent);
    else
      WriteTableXml(*table, parent);
  } else if (const auto* graph = dynamic_cast<const CReportGraphData*>(&item)) {
    pugi::xml_node node = parent.append_child("graph");
    AddText(node, "title", graph->GetTitle().GetText());
    AddText(node, "subtitle", graph->GetSubtitle().GetText());
    for (const auto& curve : graph->GetCurves())
      if (curve)
        WriteCurveXml(*curve, node, graph->FindAxis(curve->GetXAxisId()), graph->FindAxis(curve->GetYAxisId()));
  } else if (const auto* header = dynamic_cast<const CReportHeaderData*>(&item)) {
    pugi::xml_node node = parent.append_child("header");
    for (const CReportDataItemBase* child : header->GetChildren())
      if (child) WriteItemXml(*child, node);
  } else if (const auto* image = dynamic_cast<const CReportImageData*>(&item)) {
    pugi::xml_node node = parent.append_child("image");
    node.append_attribute("type").set_value(image->IsBitmap() ? "bitmapdata" : "metafile");
    node.text().set(XmlUtf8(image->GetFileName()).c_str());
  }
}

}  // namespace

std::string FormatFixed(double value) {
  char buffer[512];
  // snprintf returns the length the full text needs, which may exceed the buffer, hence the clamp
  // to 511. The largest double takes 309 digits, a separator and 6 decimals, so it fits.
  const int n = std::snprintf(buffer, sizeof buffer, "%f", value);
  return n < 0 ? std::string() : std::string(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

std::string ReportModelXml(const CReportModel& model) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("reportmodel");
  AddText(root, "title", model.GetTitle());
  for (const auto& page : model) {
    pugi::xml_node node = root.append_child("reporttype");
    node.append_attribute("name").set_value(XmlUtf8(page->GetName()).c_str());
    for (const auto& item : *page) WriteItemXml(*item, node);
  }
  std::ostringstream out;
  // The tree is saved with tab indents and a byte-order mark, both already in the stream when the
  // line ends are changed below.
  document.save(out, "\t", pugi::format_write_bom, pugi::encoding_utf8);
  // Text mode: each line feed is written as CR LF.
  std::string lines;
  // This works on the finished bytes, so line feeds written inside item texts gain a carriage
  // return as well. In UTF-8 the byte of a line feed never occurs within a longer character.
  for (const char c : out.str()) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return lines;
}
