// The script's output lists read into typed results: incomplete descriptions dropped, curves cut to the
// shorter list, marker codes translated, and every bad key or type failing with Python's wording.
#include <gtest/gtest.h>

#include "foundation/text/Json.h"
#include "python/results/PyJson.h"
#include "python/results/UDRResultReader.h"

using pytest::Py;

namespace {

// Stands for a kind of result the script did not produce, so that a test gives only the lists it
// is about.
const CPyValue kEmpty = CPyValue::List();

// A graph description as the module makes it, with its curves.
std::string Graph(const std::string& curves, const std::string& title = "G") {
  // The curves are pasted in as they are: an empty string makes an empty list, and several curves
  // need their commas from the caller. Neighbouring flags differ and each range has its own
  // pattern of nulls, so a reader that mixed up two keys would be noticed.
  return R"({"title": ")" + title +
         R"(", "xlabel": "X", "ylabel": "Y", "yylabel": "YY", "xlinear": true, "ylinear": false,
             "yylinear": true, "xinvert": false, "yinvert": true, "yyinvert": false, "xrange": [null, null],
             "yrange": [0.5, null], "yyrange": [null, 2], "xbars_id": "bars", "graph": [)" +
         curves + "]}";
}

// By default x has three values and y two, so an ordinary curve already tests the cut to the
// shorter list. Both are raw JSON, which lets a case put a number or a string where a list
// belongs.
std::string Curve(const std::string& name = "c", const std::string& x = "[1, 2, 3]", const std::string& y = "[4, 5]",
                  int marker = 10, int color = -1) {
  return R"({"name": ")" + name + R"(", "x": )" + x + R"(, "y": )" + y + R"(, "yaxis": true, "color": )" +
         std::to_string(color) + R"(, "linestyle": 1, "marker": )" + std::to_string(marker) +
         R"(, "graphtype": 2, "lininterp": true})";
}

// The list of one graph description whose key holds the value instead.
std::string GraphWith(const std::string& key, const std::string& json) {
  // The complete description is parsed, one key is overwritten and the whole is turned back into
  // text, because the cases are kept as strings. Everything but that key stays valid, so an error
  // can be put down to it.
  CPyValue graph = Py(Graph(Curve()));
  graph.Set(key, Py(json));
  rapidjson::Document document;
  EXPECT_TRUE(CPyValue::List({graph}).ToJson(document, document.GetAllocator()));
  return JsonToString(document);
}

// Reads lists that must succeed, under the title prefix "Report: ". A failure is recorded with the
// reader's message and the function still returns what was read, since gtest's ASSERT macros
// cannot be used in a function that returns a value.
TUDRResultList Read(const CPyValue& graphs, const CPyValue& tables = kEmpty, const CPyValue& summaries = kEmpty) {
  TUDRResultList results;
  CStr error;
  EXPECT_TRUE(ReadUserReportResults(graphs, tables, summaries, CStr(u"Report: "), results, error)) << error.ToUtf8();
  return results;
}

// The counterpart for lists that must fail, returning the error text. Through kept, a caller can
// also look at the results that were finished before the error.
std::string Failure(const CPyValue& graphs, const CPyValue& tables = kEmpty, const CPyValue& summaries = kEmpty,
                    TUDRResultList* kept = nullptr) {
  TUDRResultList results;
  CStr error;
  EXPECT_FALSE(ReadUserReportResults(graphs, tables, summaries, CStr(), results, error));
  if (kept) *kept = results;
  return error.ToUtf8();
}

}  // namespace

// Follows one full description into the typed graph, where a null bound means automatic and a
// number switches automatic off for that end alone.
TEST(UDRResultReader, AGraphWithItsAxesAndACurveCutToTheShorterList) {
  const TUDRResultList results = Read(Py("[" + Graph(Curve()) + "]"));
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(results[0].GetKind(), SUDRResultEntry::kGraph);
  const SUDRGraph& graph = *results[0].graph;
  // The prefix passed by Read is put before the script's title "G".
  EXPECT_EQ(graph.title, CStr(u"Report: G"));
  EXPECT_EQ(graph.xbarId, CStr(u"bars"));
  EXPECT_FALSE(graph.yLinear);
  EXPECT_TRUE(graph.yInverted);
  EXPECT_TRUE(graph.xRange.minimumAutomatic && graph.xRange.maximumAutomatic);
  EXPECT_FALSE(graph.yRange.minimumAutomatic);
  EXPECT_DOUBLE_EQ(graph.yRange.minimum, 0.5);
  EXPECT_TRUE(graph.yRange.maximumAutomatic);
  EXPECT_FALSE(graph.yyRange.maximumAutomatic);
  EXPECT_DOUBLE_EQ(graph.yyRange.maximum, 2.0);
  ASSERT_EQ(graph.curves.size(), 1u);
  const SUDRCurve& curve = graph.curves[0];
  // Three x and two y values give two points, and the x value 3 has no partner and is dropped.
  EXPECT_EQ(curve.points, (std::vector<std::pair<double, double>>{{1, 4}, {2, 5}}));
  EXPECT_EQ(curve.penStyle, 1);
  EXPECT_EQ(curve.drawStyle, 2);
  // The flag is turned round on the way: lininterp true means not smooth.
  EXPECT_FALSE(curve.smooth);
}

// Goes through the codes 0 to 9, each with a marker of its own, and then some outside that range,
// which all end at 12.
TEST(UDRResultReader, MarkerCodesOfTheModuleAndBeyond) {
  const std::vector<std::pair<int, int>> cases = {{0, 7}, {1, 4},  {2, 8},  {3, 2},   {4, 3},   {5, 5},   {6, 6},
                                                  {7, 9}, {8, 10}, {9, 11}, {10, 12}, {11, 12}, {-1, 12}, {99, 12}};
  for (const auto& [code, marker] : cases) {
    // A new graph is read for each code, with one point so that the curve is not dropped as empty.
    const TUDRResultList results = Read(Py("[" + Graph(Curve("c", "[1]", "[1]", code)) + "]"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].graph->curves[0].marker, marker) << code;
  }
}

TEST(UDRResultReader, OutOfRangeStylesKeepTheirDefaults) {
  // Line style 5 and graph type -1 are out of range and fall back to 0 and 3 without an error. The
  // colour 255 and the two flags are still taken from the same curve, so a bad style does not
  // spoil the rest.
  const TUDRResultList results = Read(Py("[" + Graph(R"({"name": "c", "x": [1], "y": [1], "yaxis": false,
      "color": 255, "linestyle": 5, "marker": 1, "graphtype": -1, "lininterp": false})") +
                                         "]"));
  const SUDRCurve& curve = results.at(0).graph->curves.at(0);
  EXPECT_EQ(curve.penStyle, 0);
  EXPECT_EQ(curve.drawStyle, 3);
  EXPECT_EQ(curve.color, 255);
  EXPECT_FALSE(curve.onFirstYAxis);
  EXPECT_TRUE(curve.smooth);
}

// Missing content is no error: the reader succeeds and simply returns fewer results. Errors are
// kept for wrong keys and types, tested further down.
TEST(UDRResultReader, IncompleteDescriptionsAreDropped) {
  struct SCase {
    const char* what;
    std::string graphs;
    std::string tables;
    std::string summaries;
  };
  // This table and the summary below are the smallest complete descriptions; each case that
  // follows takes away something they have.
  const std::string table = R"({"title": "T", "tables": [{"name": "t", "columns": [["H", "r", "1"]]}]})";
  const std::string summary = R"({"title": "S", "summaries": [{"name": "s", "labels": ["a"], "values": ["1"]}]})";
  // Dropping works upwards: when all the curves, tables or sections inside a description are
  // dropped, the description goes too. The three curves in the third case lack a name, x values
  // and y values in turn. Items that Python counts as false, such as null, {}, 0 or "", are passed
  // over before any key is looked up. A column list holding nothing but empty columns counts as
  // having none.
  const std::vector<SCase> cases = {
      {"no title", "[" + Graph(Curve(), "") + "]", "[]", "[]"},
      {"no curves", "[" + Graph("") + "]", "[]", "[]"},
      {"every curve dropped", "[" + Graph(Curve("") + "," + Curve("c", "[]") + "," + Curve("c", "[1]", "[]")) + "]",
       "[]", "[]"},
      {"false items", "[null, {}, []]", "[null, {}]", "[0, \"\"]"},
      {"table without title", "[]", R"([{"title": "", "tables": [{"name": "t", "columns": [["H"]]}]}])", "[]"},
      {"tables without name or columns", "[]",
       R"([{"title": "T", "tables": [{"name": "", "columns": [["H"]]}, {"name": "t", "columns": []},
           {"name": "u", "columns": [[], []]}]}])",
       "[]"},
      {"sections without name or values", "[]", "[]",
       R"([{"title": "S", "summaries": [{"name": "", "labels": ["a"], "values": ["1"]},
           {"name": "s", "labels": [], "values": ["1"]}, {"name": "s", "labels": ["a"], "values": []}]},
          {"title": "", "summaries": [{"name": "s", "labels": ["a"], "values": ["1"]}]}])"},
  };
  for (const SCase& c : cases) EXPECT_TRUE(Read(Py(c.graphs), Py(c.tables), Py(c.summaries)).empty()) << c.what;
  // The same lists with one complete description each keep it, in the order graphs, tables, summaries.
  const TUDRResultList kept = Read(Py("[null, " + Graph(Curve("") + "," + Curve("kept")) + "]"), Py("[" + table + "]"),
                                   Py("[{}, " + summary + "]"));
  ASSERT_EQ(kept.size(), 3u);
  // Of the two curves given, the one without a name is gone while its graph stays.
  EXPECT_EQ(kept[0].graph->curves.size(), 1u);
  EXPECT_EQ(kept[1].GetKind(), SUDRResultEntry::kTable);
  EXPECT_EQ(kept[2].summary->title, CStr(u"Report: S"));
}

// Short content inside a complete description is kept as far as it goes.
TEST(UDRResultReader, TableColumnsAndSummaryRows) {
  const TUDRResultList results =
      Read(kEmpty, Py(R"([{"title": "T", "tables": [{"name": "t", "columns": [["Name", "x"], [], ["Name"]]}]}])"),
           Py(R"([{"title": "S", "summaries": [{"name": "s", "labels": ["a", "b", "c"], "values": ["1", "2"]}]}])"));
  ASSERT_EQ(results.size(), 2u);
  const SUDRTable::STable& table = results[0].table->tables.at(0);
  // The empty column disappears, but one with just a heading is passed on unpadded, so whoever
  // uses the columns must check their length.
  EXPECT_EQ(table.columns, (std::vector<SUDRTable::TColumn>{{CStr(u"Name"), CStr(u"x")}, {CStr(u"Name")}}));
  const SUDRSummary::SSection& section = results[1].summary->sections.at(0);
  // Labels and values are paired up to the shorter list: three labels and two values give two
  // rows, and "c" is lost.
  EXPECT_EQ(section.rows, (std::vector<std::pair<CStr, CStr>>{{CStr(u"a"), CStr(u"1")}, {CStr(u"b"), CStr(u"2")}}));
}

// The texts are compared whole, since they are what a user would know from Python itself.
TEST(UDRResultReader, BadKeysAndTypesFailWithPythonsWording) {
  struct SCase {
    std::string graphs;
    std::string tables;
    const char* error;
  };
  // A description with a title alone fails at xlabel, which shows the order in which keys are
  // read. In the overflow case the first curve is valid and the second has the colour 99999999999,
  // beyond the 2147483647 a 32-bit int can hold. A string is refused as x values although Python
  // could iterate over it. The items [1] and "graph" count as true, so unlike empty ones they are
  // read and fail on the key lookup.
  const std::vector<SCase> cases = {
      {R"([{"title": "G"}])", "[]", "KeyError: 'xlabel'"},
      {GraphWith("title", "3"), "[]", "TypeError: expected str instance, int found"},
      {"[" + Graph(Curve("c", R"([1, "2"])", "[1, 2]")) + "]", "[]", "TypeError: must be real number, not str"},
      {"[" + Graph(R"({"name": "c", "x": [1], "y": [1], "yaxis": true, "color": 1.5, "linestyle": 0, "marker": 0,
                      "graphtype": 0, "lininterp": true})") +
           "]",
       "[]", "TypeError: 'float' object cannot be interpreted as an integer"},
      {"[" + Graph(Curve("c", "[1]", "[1]", 1, 0) + R"(, {"name": "d", "x": [1], "y": [1], "yaxis": true,
                      "color": 99999999999, "linestyle": 0, "marker": 0, "graphtype": 0, "lininterp": true})") +
           "]",
       "[]", "OverflowError: Python int too large to convert to C int"},
      {"[" + Graph(Curve("c", "5")) + "]", "[]", "TypeError: 'int' object is not iterable"},
      {"[" + Graph(Curve("c", "\"12\"")) + "]", "[]", "TypeError: expected list, not str"},
      {GraphWith("xrange", "[]"), "[]", "IndexError: list index out of range"},
      {GraphWith("xrange", "null"), "[]", "TypeError: 'NoneType' object is not subscriptable"},
      {"[[1]]", "[]", "TypeError: list indices must be integers or slices, not str"},
      {"[\"graph\"]", "[]", "TypeError: string indices must be integers, not 'str'"},
      {"7", "[]", "TypeError: 'int' object is not iterable"},
      {"[]", R"([{"title": "T", "tables": [{"name": "t", "columns": [["H", 1]]}]}])",
       "TypeError: expected str instance, int found"},
  };
  // Both inputs are printed on failure, as the cases have no names.
  for (const SCase& c : cases) EXPECT_EQ(Failure(Py(c.graphs), Py(c.tables)), c.error) << c.graphs << c.tables;
}

// Graphs are read before tables, so the graph is finished when the table without its "tables" key
// fails. The call reports the error but does not empty the list.
TEST(UDRResultReader, EntriesReadBeforeTheErrorStay) {
  TUDRResultList kept;
  EXPECT_EQ(Failure(Py("[" + Graph(Curve()) + "]"), Py(R"([{"title": "T"}])"), kEmpty, &kept), "KeyError: 'tables'");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].GetKind(), SUDRResultEntry::kGraph);
}
