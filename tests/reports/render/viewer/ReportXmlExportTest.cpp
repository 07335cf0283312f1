/*
 * Exports small report models to XML and checks the result both as text and through the external
 * program xmllint, which has to be installed for these tests. One test validates a document
 * against the grammar below, another feeds in characters that XML forbids and reads the surviving
 * text back by XPath. The models are built in memory from columns made by two helpers, and the XML
 * goes through a temporary folder to the checker. The last test covers number formatting under
 * another locale.
 */
#include <clocale>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportTextData.h"
#include "reports/render/viewer/ReportXmlExport.h"

namespace {

namespace fs = std::filesystem;

// The element table of the format as a RELAX NG grammar.
constexpr char kSchema[] = R"(<grammar xmlns="http://relaxng.org/ns/structure/1.0">
  <start><element name="reportmodel"><ref name="title"/><zeroOrMore><ref name="reporttype"/></zeroOrMore></element></start>
  <define name="title"><element name="title"><text/></element></define>
  <define name="items"><zeroOrMore><choice>
    <element name="text"><text/></element>
    <element name="table"><optional><ref name="title"/></optional><zeroOrMore>
      <element name="tablecolumn"><attribute name="column"><data type="integer" datatypeLibrary="http://www.w3.org/2001/XMLSchema-datatypes"/></attribute>
        <optional><ref name="title"/></optional>
        <zeroOrMore><choice><element name="string"><text/></element><element name="number"><text/></element></choice></zeroOrMore>
      </element></zeroOrMore></element>
    <element name="option_table"><optional><ref name="title"/></optional>
      <zeroOrMore><element name="parameter"><attribute name="name"/><text/></element></zeroOrMore></element>
    <element name="graph"><ref name="title"/><element name="subtitle"><text/></element><zeroOrMore>
      <element name="curve"><ref name="title"/>
        <element name="curvedata"><attribute name="axistitle"/><zeroOrMore><element name="number"><text/></element></zeroOrMore></element>
        <element name="curvedata"><attribute name="axistitle"/><zeroOrMore><element name="number"><text/></element></zeroOrMore></element>
      </element></zeroOrMore></element>
    <element name="header"><ref name="items"/></element>
    <element name="image"><attribute name="type"><choice><value>bitmapdata</value><value>metafile</value></choice></attribute><text/></element>
  </choice></zeroOrMore></define>
  <define name="reporttype"><element name="reporttype"><attribute name="name"/><ref name="items"/></element></define>
</grammar>
)";

// Takes the vector by value so that callers can pass a braced list; its length becomes the row
// count.
std::shared_ptr<CDataSetColumn> Numbers(std::vector<double> values) {
  auto column = CDataSetColumn::Create();
  column->SetNumbers(values.data(), values.size());
  return column;
}

std::shared_ptr<CDataSetColumn> XmlTexts(const std::vector<std::u16string>& cells) {
  auto column = CDataSetColumn::Create();
  for (const auto& cell : cells) column->AppendText(cell);
  return column;
}

TEST(ReportXmlExportTest, DocumentFollowsTheElementTable) {
  // The title, page name and text hold markup characters, to show that escaping works in element
  // content as well as in attributes.
  CReportModel model(u"Report <1>");
  CReportPageData* page = model.AddPage(u"BET & more");
  page->AddTextItem()->SetText(CStr(u"a < b & c"));
  CReportTableData* table = page->AddTableItem();
  table->SetTitle(u"Numbers");
  // The values cover number forms: 1e6 comes out as 1e+06, a third is cut to six digits, and the
  // NaN has no number element but an empty string element.
  table->AddColumn(u"First", Numbers({1e6, 1.0 / 3, std::numeric_limits<double>::quiet_NaN()}));
  // A hidden column is skipped yet keeps its position, so the visible ones are numbered 0 and 2
  // and column 1 must not appear.
  table->AddColumn(u"Hidden", Numbers({1}))->visible = false;
  table->AddColumn(u"Third", XmlTexts({u"x"}));
  CReportTableData* options = page->AddTableItem();
  // This table, two columns without headings, is expected as parameter elements: the first column
  // gives the name, the second the value. Outer blanks and the closing colon go, so " Gas: " with
  // " N2 " becomes Gas and N2, while an empty name stays as an empty attribute.
  options->ShowHeadings(false);
  options->SetTitle(u"Options");
  options->AddColumn(u"", XmlTexts({u" Gas: ", u"", u"Plain"}));
  options->AddColumn(u"", XmlTexts({u" N2 ", u"v", u"w"}));

  const std::string xml = ReportModelXml(model);
  // The file starts with the UTF-8 byte order mark. Asserting it first also guarantees that a line
  // feed found below has a character before it.
  ASSERT_EQ(xml.substr(0, 3), "\xEF\xBB\xBF");
  for (size_t i = xml.find('\n'); i != std::string::npos; i = xml.find('\n', i + 1)) ASSERT_EQ(xml[i - 1], '\r');
  for (const char* part :
       {"<title>Report &lt;1&gt;</title>", "<reporttype name=\"BET &amp; more\">", "<text>a &lt; b &amp; c</text>",
        "<tablecolumn column=\"0\">", "<tablecolumn column=\"2\">", "<number>1e+06</number>",
        "<number>0.333333</number>", "<string />", "<parameter name=\"Gas\">N2</parameter>",
        "<parameter name=\"\">v</parameter>", "<parameter name=\"Plain\">w</parameter>"})
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
  EXPECT_EQ(xml.find("column=\"1\""), std::string::npos);

  testsupport::TempFolder folder("viewer-xml-");
  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // on disk before xmllint starts. Binary mode keeps the line ends of the document as exported.
  std::ofstream(folder.Path() / "report.rng") << kSchema;
  std::ofstream(folder.Path() / "report.xml", std::ios::binary) << xml;
  const testsupport::ProgramResult check =
      testsupport::RunProgram({"xmllint", "--noout", "--relaxng", (folder.Path() / "report.rng").string(),
                               (folder.Path() / "report.xml").string()});
  // xmllint returns a non-zero code when the document is malformed or does not match the grammar.
  EXPECT_EQ(check.exitCode, 0);
}

// Characters XML 1.0 forbids never reach the file; everything else of the same texts does.
TEST(ReportXmlExportTest, ForbiddenCharactersAreLeftOut) {
  CReportModel model(u"Report\u0007");
  CReportPageData* page = model.AddPage(u"BET\u0001 page");
  const std::u16string lone(1, char16_t(0xD800));
  // The vertical tab, U+001F, the lone surrogate and U+FFFE have to go. The tab, the line feed and
  // the valid surrogate pair of U+1F600 have to stay, so a filter working on single UTF-16 units
  // would fail here.
  page->AddTextItem()->SetText(CStr(u"one\u000Btwo\tthree\u001F " + lone + u"lone \U0001F600 \uFFFEend\nnext"));
  CReportTableData* table = page->AddTableItem();
  table->SetTitle(u"Cells");
  table->AddColumn(u"Head\u0002ing", XmlTexts({u"a\u0008b"}));

  testsupport::TempFolder folder("viewer-xml-");
  const fs::path path = folder.Path() / "report.xml";
  std::ofstream(path, std::ios::binary) << ReportModelXml(model);
  const testsupport::ProgramResult check = testsupport::RunProgram({"xmllint", "--noout", path.string()});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  // Reading back through a parser compares the text after unescaping. Parsers turn a carriage
  // return and line feed into one line feed, and the last line feed expected is the one xmllint
  // prints after its result.
  const std::string text =
      testsupport::RunProgram({"xmllint", "--xpath", "string(//reporttype/text)", path.string()}).output;
  EXPECT_EQ(text, "onetwo\tthree lone \xF0\x9F\x98\x80 end\nnext\n");
  for (const char* xpath : {"string(//reporttype/@name)", "string(/reportmodel/title)", "string(//tablecolumn/title)",
                            "string(//tablecolumn/string)"})
    EXPECT_NE(testsupport::RunProgram({"xmllint", "--xpath", xpath, path.string()}).output, "") << xpath;
  EXPECT_EQ(testsupport::RunProgram({"xmllint", "--xpath", "string(//reporttype/@name)", path.string()}).output,
            "BET page\n");
  // A forbidden character leaves no gap or substitute: the cell with U+0008 between a and b reads
  // ab.
  EXPECT_EQ(testsupport::RunProgram({"xmllint", "--xpath", "string(//tablecolumn/string)", path.string()}).output,
            "ab\n");
}

TEST(ReportXmlExportTest, CurveValuesFollowTheUsersDecimalSeparator) {
  EXPECT_EQ(FormatFixed(1), "1.000000");
  // The name is copied into a string because a later setlocale call may overwrite the buffer it
  // points to. The locale belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // A failed setlocale changes nothing, so skipping here leaves no locale to restore.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  EXPECT_EQ(FormatFixed(1), "1,000000");
  std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
