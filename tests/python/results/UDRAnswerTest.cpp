// A run's answer taken: the error stream's output alone as one entry, else the lists.
#include <gtest/gtest.h>

#include "platform/resources/Resources.h"
#include "python/results/PyJson.h"
#include "python/results/UDRAnswer.h"

using pytest::Py;

namespace {

// A complete good answer with printed text, one graph and one checkbox. Tables and summaries stay
// at their defaults, and each test changes only the part it is about.
SUDRScriptAnswer Answer() {
  SUDRScriptAnswer answer;
  answer.standardOutput = CStr(u"printed\n");
  answer.graphs = Py(R"([{"title": "G", "xlabel": "X", "ylabel": "Y", "yylabel": "", "xlinear": true,
      "ylinear": true, "yylinear": true, "xinvert": false, "yinvert": false, "yyinvert": false,
      "xrange": [null, null], "yrange": [null, null], "yyrange": [null, null], "xbars_id": "",
      "graph": [{"name": "c", "x": [1], "y": [2], "yaxis": true, "color": -1, "linestyle": 0, "marker": 10,
                 "graphtype": 3, "lininterp": false}]}])");
  answer.controls = Py(R"([{"set id": "s", "control set": [{"type": "checkbox", "id": "c", "value": true}]}])");
  return answer;
}

// Holds the targets TakeUserReportAnswer fills: the results, the two control sets and the error
// text.
class UDRAnswer : public ::testing::Test {
 protected:
  void SetUp() override { platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources"); }
  TUDRResultList results;
  CUDRControlSet first, second;
  CStr error;
};

}  // namespace

TEST_F(UDRAnswer, OnlyPrintedOutputTakesTheLists) {
  ASSERT_TRUE(TakeUserReportAnswer(Answer(), CStr(u"P: "), results, first, second, error));
  ASSERT_EQ(results.size(), 1u);
  // The prefix is put before the script's own title as it stands, so "P: " and "G" give "P: G".
  EXPECT_EQ(results[0].graph->title, CStr(u"P: G"));
  EXPECT_EQ(first.checkBoxes.size(), 1u);
  EXPECT_TRUE(error.IsEmpty());
}

TEST_F(UDRAnswer, TheErrorStreamGivesOneOutputEntryAndNothingElse) {
  SUDRScriptAnswer answer = Answer();
  answer.standardError = CStr(u"RuntimeWarning: overflow\n");
  // The call fails, yet error stays empty: the messages are handed over as a result entry instead.
  // The good graph and checkbox are dropped.
  EXPECT_FALSE(TakeUserReportAnswer(answer, CStr(u"P:"), results, first, second, error));
  ASSERT_EQ(results.size(), 1u);
  const SUDROutput& output = *results[0].output;
  EXPECT_EQ(output.title, CStr(u"P:").Concat(CStr::CStrFromId(3070)));
  // Guards the check above, which would also pass if the string were missing and both sides were
  // just "P:".
  EXPECT_FALSE(CStr::CStrFromId(3070).IsEmpty());
  // The combined text is the standard output followed by the error stream, while each is also kept
  // apart.
  EXPECT_EQ(output.combined, CStr(u"printed\nRuntimeWarning: overflow\n"));
  EXPECT_EQ(output.standardOutput, CStr(u"printed\n"));
  EXPECT_TRUE(first.order.empty());
  EXPECT_TRUE(error.IsEmpty());
}

TEST_F(UDRAnswer, AControlThatCannotBeReadFailsAfterTheResults) {
  SUDRScriptAnswer answer = Answer();
  // The checkbox has no "id". Results are read before the controls, so the graph is already taken
  // when the KeyError ends the call.
  answer.controls = Py(R"([{"set id": "s", "control set": [{"type": "checkbox", "value": true}]}])");
  EXPECT_FALSE(TakeUserReportAnswer(answer, CStr(), results, first, second, error));
  EXPECT_EQ(error, CStr(u"KeyError: 'id'"));
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(UDRAnswer, TheWorkersAnswerHoldsTheFourListsInATuple) {
  const SUDRScriptAnswer lists = Answer();
  SPyJobAnswer answer;
  answer.ran = true;
  answer.standardOutput = "printed\n";
  answer.output = CPyValue::Tuple({lists.graphs, lists.tables, lists.summaries, lists.controls});
  ASSERT_TRUE(TakeUserReportAnswer(answer, CStr(), results, first, second, error)) << error.ToUtf8();
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(first.checkBoxes.size(), 1u);

  // With two of the four lists the read past the end fails, and the message is worded as Python's
  // own.
  answer.output = CPyValue::Tuple({lists.graphs, lists.tables});
  EXPECT_FALSE(TakeUserReportAnswer(answer, CStr(), results, first, second, error));
  EXPECT_EQ(error, CStr(u"IndexError: tuple index out of range"));
  answer.standardError = "warning\n";
  // Emptied so that the count below covers the next call only. The tuple is still too short, but
  // with an error stream the output entry is the sole result.
  results.clear();
  EXPECT_FALSE(TakeUserReportAnswer(answer, CStr(), results, first, second, error));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].output->standardError, CStr(u"warning\n"));
}
