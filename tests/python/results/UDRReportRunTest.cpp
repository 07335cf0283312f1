// User report scripts run on the build's worker program with the module "hvl" as the program builds it:
// their graphs, tables and summaries arrive as typed results, their errors as the module's message.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/PyWorkerPath.h"
#include "python/engine/PyEngine.h"
#include "python/modules/HvlModuleSource.h"
#include "python/parts/UDRScriptBase.h"
#include "python/results/PyJson.h"
#include "python/results/UDRAnswer.h"

namespace {

// Carries one script to the worker and keeps what comes back: typed results and controls in the
// public members, an error as text. The strings and parameters are held until BuildRequest copies
// them into the request.
class CReportJob : public CPyScriptBase {
 public:
  CReportJob(std::string source, std::string script, CPyValue parameters)
      : m_source(std::move(source)), m_script(std::move(script)), m_parameters(std::move(parameters)) {}
  CStr GetName() const override { return CStr(u"User report"); }
  bool BuildRequest(SPyJobRequest& request) override {
    request.kind = "report";
    request.moduleName = "hvl";
    request.moduleSource = m_source;
    request.program = m_script;
    request.input = m_parameters;
    return true;
  }
  bool TakeAnswer(const SPyJobAnswer& answer) override {
    // A script that did not run to its end has a traceback to format; otherwise its lists are
    // read, which can still fail and set m_error.
    if (!answer.ran) {
      m_error = FormatPythonTraceback(answer.traceback.value_or(""), CStr(u"  Script"));
      return false;
    }
    return TakeUserReportAnswer(answer, CStr(u"Report 1: "), results, first, second, m_error);
  }
  void TakeFailure(const CStr& text) override { m_error = text; }
  CStr GetErrorText() const override { return m_error; }

  TUDRResultList results;
  CUDRControlSet first, second;

 private:
  std::string m_source;
  std::string m_script;
  CPyValue m_parameters;
  CStr m_error;
};

// The first and third rows of "Isotherm" come back as p and q of hvl.isotherm(), 3 as the number
// of points, 0.125 as the mass.
const char kParameters[] = R"({"DataType": "Physisorption",
    "Isotherm": [[0.05, 0.1, 0.2], [38, 76, 152], [10.5, 12.0, 14.25], [11, 13, 15], [1, 1, 1], 3, 15.2, 45.1, 0.125,
                 "Alumina"]})";

}  // namespace

class UDRReportRun : public ::testing::Test {
 protected:
  // Submits the job and waits, so its results are complete on return. The error text goes to the
  // fixture and is empty after a good run.
  std::shared_ptr<CReportJob> Run(const std::string& script, const std::string& source = BuildHvlModuleSource()) {
    auto job = std::make_shared<CReportJob>(source, script, pytest::Py(kParameters));
    engine.Submit(job);
    error = engine.Wait(job).ToUtf8();
    return job;
  }

  CPyEngine engine{testsupport::PythonWorkerOptions()};
  std::string error;
};

TEST_F(UDRReportRun, AScriptsGraphTableAndSummaryBecomeTypedResults) {
  auto job = Run(R"(import hvl
import numpy as np
p, q, n, ambient, analysis, mass, description = hvl.isotherm()
hvl.graph('Isotherm', 'Relative pressure', 'Quantity').add('', p, q, color='#4169e1', marker='o').addyy('Doubled', p,
                                                                                                         2 * q)
hvl.table('Points').addtable('').addcolumn('P/Po', p).addcolumn('Mass', [mass] * n, align='l')
hvl.summary('Sample').add('Facts', ['Description', 'Points'], [description, n])
print('only printed')
)");
  ASSERT_EQ(error, "");
  ASSERT_EQ(job->results.size(), 3u);
  const SUDRGraph& graph = *job->results[0].graph;
  EXPECT_EQ(graph.title, CStr(u"Report 1: Isotherm"));
  ASSERT_EQ(graph.curves.size(), 2u);
  // The curve was added with an empty name and gets a numbered one; the table added without a name
  // is treated alike.
  EXPECT_EQ(graph.curves[0].name, CStr(u"Data Set 1"));
  // Red is the lowest byte: #4169e1 has 0x41 = 65, 0x69 = 105 and 0xe1 = 225.
  EXPECT_EQ(graph.curves[0].color, 65 + 256 * 105 + 65536 * 225);
  EXPECT_EQ(graph.curves[0].marker, 4);
  EXPECT_EQ(graph.curves[0].points, (std::vector<std::pair<double, double>>{{0.05, 10.5}, {0.1, 12.0}, {0.2, 14.25}}));
  // addyy puts its curve on the second y axis; the values are doubled in the script, so the last
  // point is 2 * 14.25 = 28.5.
  EXPECT_FALSE(graph.curves[1].onFirstYAxis);
  EXPECT_DOUBLE_EQ(graph.curves[1].points[2].second, 28.5);
  const SUDRTable::STable& table = job->results[1].table->tables.at(0);
  EXPECT_EQ(table.name, CStr(u"Table 1"));
  // A column is stored flat as header, alignment and then the values as text, with "r" if the
  // script names no alignment. The first value is therefore at index 2, as used for the mass
  // below.
  EXPECT_EQ(table.columns.at(0),
            (SUDRTable::TColumn{CStr(u"P/Po"), CStr(u"r"), CStr(u"0.05"), CStr(u"0.1"), CStr(u"0.2")}));
  EXPECT_EQ(table.columns.at(1)[2], CStr(u"0.125"));
  EXPECT_EQ(
      job->results[2].summary->sections.at(0).rows,
      (std::vector<std::pair<CStr, CStr>>{{CStr(u"Description"), CStr(u"Alumina")}, {CStr(u"Points"), CStr(u"3")}}));
}

TEST_F(UDRReportRun, AModuleMessageEndsTheRunWithTheScriptsLine) {
  Run("import hvl\n\nhvl.graph('G')\nhvl.graph.add(\"it's\", [1, 2], [1])\n");
  EXPECT_NE(error.find("Graph (x, y) data must be of the same length."), std::string::npos) << error;
  // The bad call is on the fourth line of the script, counting the blank one. The message follows
  // that frame directly, and frames of the runner itself do not show.
  EXPECT_NE(error.find("line 4, in <module>\r\nGraph (x, y)"), std::string::npos) << error;
  EXPECT_EQ(error.find("aldrane-runner"), std::string::npos) << error;
}

TEST_F(UDRReportRun, TheServiceTestModuleAnswersItsOwnData) {
  Run("import hvl\nhvl.isotherm()\n", BuildHvlServiceTestModuleSource());
  // This module has no isotherm(), so Python itself raises the error. The function called next
  // does exist but refuses the data type given in kParameters.
  EXPECT_NE(error.find("AttributeError"), std::string::npos) << error;
  Run("import hvl\nhvl.get_service_test_log()\n", BuildHvlServiceTestModuleSource());
  EXPECT_NE(error.find("A python call has been made which is not supported by a 'Physisorption' sample."),
            std::string::npos)
      << error;
}

// The job of a user report as the report types make it: a script that only writes to standard error has its
// messages as its result and fails (its hook OnFailure, never OnSuccess) with no error text.
class CCountedUserReport : public CUDRScriptBase {
 public:
  CCountedUserReport(std::shared_ptr<CUDRSubReport> results, const std::string& script)
      : CUDRScriptBase(std::move(results), CStr(u"Report 1: "), CStr::FromUtf8(script)) {}
  CStr GetDataType() const override { return CStr(u"Physisorption"); }
  bool FillParameters(CPyValue& parameters) override {
    // The tree made by Py is a temporary and Find points into it, so the value must be used within
    // this one statement.
    parameters.Set("Isotherm", *pytest::Py(kParameters).Find("Isotherm"));
    return true;
  }
  void OnSuccess() override { ++successes; }
  void OnFailure() override { ++failures; }

  int successes = 0;
  int failures = 0;
};

TEST_F(UDRReportRun, AScriptWritingOnlyToStandardErrorFailsWithItsMessagesAsTheResult) {
  struct SCase {
    const char* script;
    bool succeeds;
  };
  for (const SCase& c : {SCase{"import sys\nsys.stderr.write('only a warning\\n')\n", false},
                         SCase{"import hvl\nhvl.graph('G').add('', [1, 2], [3, 4])\n", true}}) {
    auto results = std::make_shared<CUDRSubReport>();
    auto job = std::make_shared<CCountedUserReport>(results, c.script);
    engine.Submit(job);
    // The error text is empty in both cases, so only the hooks tell success from failure.
    EXPECT_EQ(engine.Wait(job).ToUtf8(), "") << c.script;
    EXPECT_EQ(job->successes, c.succeeds ? 1 : 0) << c.script;
    EXPECT_EQ(job->failures, c.succeeds ? 0 : 1) << c.script;
    // Each case leaves exactly one entry: the output with the messages, or the graph.
    ASSERT_EQ(results->CountResultEntries(), 1u) << c.script;
    const SUDRResultEntry entry = results->GetResultEntry(0);
    if (c.succeeds) {
      EXPECT_TRUE(entry.graph) << c.script;
    } else {
      ASSERT_TRUE(entry.output) << c.script;
      EXPECT_EQ(entry.output->standardError, CStr(u"only a warning\n"));
    }
  }
}
