// The start check: the questions it asks and the problems it collects, case by case.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "instrument/analysis/AnalysisStartCheck.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/helpers/AnalysisRig.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "ui/dialogs/PostErrorDlg.h"

namespace startcheck_test {

using Edit = std::function<void(CGasAdsSample&, CGasAdsAnalysisCond&)>;

// Runs the start check on sample files shaped by Edit functions, each of which changes one sample
// and its analysis conditions before the file is made. Every case gets a fresh wizard and new
// files, so only the recorded boxes, the prepared replies and the posted dialogs carry over; the
// loop clears these itself. A question shows up as a recorded box, a problem as text in the
// wizard's collected errors and in a posted dialog.
class AnalysisStartCheckTest : public analysisrig::CAnalysisRig {
 protected:
  // The texts of the visible posted error dialogs, which are closed.
  static std::vector<std::u16string> TakePostedErrors() {
    // Closing what was found makes each call return only the dialogs posted since the last one,
    // which lets the loop count them per case.
    platform::win::WindowSystem& s = platform::win::System();
    std::vector<std::u16string> posted;
    for (platform::win::Hwnd h : s.TopLevelWindows())
      if (s.FindHandler<CHVPostErrorDlg>(h) && s.IsWindowVisible(h)) {
        posted.push_back(s.GetWindowText(s.GetDlgItem(h, kPostErrorTextId)));
        s.DestroyWindow(h);
      }
    return posted;
  }
  // An adsorptive with a compressibility table around the run's Po and bath temperature.
  static Edit Gas(const char16_t* name) {
    return [name](CGasAdsSample&, CGasAdsAnalysisCond& cond) {
      CAdsorptiveDataSubset& gas = cond.GetAnalysisAdsorptive();
      gas.SetMnemonic(name);
      gas.SetCompressibilityCorrection(false);
      // The first axis is pressure, the second temperature: the cases' 760 lies within 0 to 1000
      // and 77.35 within 60 to 100, so the table raises no problem of its own.
      gas.GetCompressibilityTable().SetGrid({0, 1000}, {60, 100}, CDoubleMatrix(2, 2));
    };
  }
  static Edit Targets(int n) {
    return [n](CGasAdsSample& s, CGasAdsAnalysisCond& cond) {
      Gas(u"N2")(s, cond);
      std::vector<double> t;
      // The step is small enough to keep the targets rising and below 1: 2000 of them end at 0.8
      // and 2001 at 0.8004, so the two cases differ only in the count.
      for (int i = 0; i < n; ++i) t.push_back(0.0004 * (i + 1));
      SetTargets(cond, t);
    };
  }
  // The question depends on mass times increment: 0.5 x 0.3 = 0.15 and 1 x 0.2 = 0.2 bring it up,
  // 1 x 0.25 = 0.25 does not.
  static Edit Doses(double mass, double increment) {
    return [=](CGasAdsSample& s, CGasAdsAnalysisCond& cond) {
      Gas(u"N2")(s, cond);
      s.GetGasAdsSmpInfo()->GetMass().sampleMass = DSampleMass(mass);
      cond.SetCollectType(1);
      auto entry = std::make_unique<CGasAdsDoseOptEntry>();
      entry->SetDoseAmount(increment);
      entry->SetPressure(0.1);
      cond.GetDoseOptions().InsertEntry(std::move(entry), 0);
    };
  }
  static Edit Table(uint32_t pressures) {
    return [=](CGasAdsSample&, CGasAdsAnalysisCond& cond) {
      CAdsorptiveDataSubset& gas = cond.GetAnalysisAdsorptive();
      gas.SetMnemonic(u"N2");
      gas.SetCompressibilityCorrection(false);
      // No pressures means a table that was reset, which leads to a question, while too many
      // pressures are an error.
      if (pressures == 0) {
        gas.ResetCompressibilityTable();
        return;
      }
      CDoubleArray p, t{60, 100};
      // Pressures rise by 10 from 0, so 251 of them end at 2500 and still enclose 760; the number
      // of rows is what the case is about.
      for (uint32_t i = 0; i < pressures; ++i) p.Add(10.0 * i);
      gas.GetCompressibilityTable().SetGrid(p, t, CDoubleMatrix(pressures, 2));
    };
  }
};

TEST_F(AnalysisStartCheckTest, QuestionsAndErrorsCaseByCase) {
  const struct {
    const char* name;
    std::vector<Edit> ports;  // one sample per port given
    // Also set in cases that expect no question and a true result, such as 2000 points: a question
    // asked there by mistake would get a No.
    bool answerNo;
    bool result;
    std::vector<uint32_t> asked;   // the texts asked (by id)
    std::vector<uint32_t> errors;  // texts in the collected problems
    std::vector<uint32_t> absent;  // texts not in them
  } cases[] = {
      {"no sample", {}, false, false, {}, {2632}, {}},
      {"a good sample", {Gas(u"N2")}, false, true, {}, {}, {}},
      {"gas not connected", {Gas(u"CO2")}, false, false, {}, {8194}, {}},
      {"same gas in other letters", {Gas(u"N2"), Gas(u"n2")}, false, true, {}, {}, {30138}},
      {"two gases", {Gas(u"N2"), Gas(u"Ar")}, false, false, {}, {30138}, {}},
      {"2001 points, No", {Targets(2001)}, true, false, {30429}, {}, {}},
      {"2000 points", {Targets(2000)}, true, true, {}, {}, {}},
      {"0.5 g x 0.3", {Doses(0.5, 0.3)}, true, false, {30428}, {}, {}},
      {"1 g x 0.2 is still below", {Doses(1.0, 0.2)}, true, false, {30428}, {}, {}},
      {"1 g x 0.25", {Doses(1.0, 0.25)}, true, true, {}, {}, {}},
      {"251 pressures", {Table(251)}, true, false, {}, {6617}, {}},
      {"empty table, No", {Table(0)}, true, false, {30433}, {}, {}},
  };
  int n = 0;
  // Dialogs left over from before must not count towards the first case.
  TakePostedErrors();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAnalysisWizardNormal wizard(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, 0);
    wizard.Record().poPressure = 760.0;
    wizard.Record().bathTemperature = 77.35;
    // The number n runs on across the cases, so no case meets a sample file of an earlier one.
    for (size_t port = 0; port < c.ports.size(); ++port)
      ASSERT_TRUE(wizard.GetSamplesData()->AssignSampleFile(
          static_cast<uint32_t>(port), MakeSample("s" + std::to_string(n++) + ".SMP", {0.1, 0.2}, c.ports[port])));
    m_record->boxes.clear();
    // Enough for four questions; what is left over is cleared after the check so that it cannot
    // answer for the next case.
    if (c.answerNo) m_logUi->replies.assign(4, SMessageReply::kNo);
    EXPECT_EQ(c.result, wizard.CheckSamplesBeforeStart());
    m_logUi->replies.clear();
    std::string asked;
    for (const SMessageItem& box : m_record->boxes) asked += box.text.ToUtf8() + "\n";
    for (uint32_t id : c.asked) {
      // Only the start of the text is compared, at most 12 characters and only up to the first
      // '%', since the shown text has values in place of its placeholders.
      const std::string head = CStr().LoadString(id).ToUtf8().substr(0, 12);
      EXPECT_NE(std::string::npos, asked.find(head.substr(0, head.find('%')))) << id << " in " << asked;
    }
    const std::string errors = wizard.GetLastStartErrors().ToUtf8();
    // The same cut at the first '%', but here the whole text before it has to be found.
    const auto contains = [&](uint32_t id) {
      const std::string text = CStr().LoadString(id).ToUtf8();
      return errors.find(text.substr(0, text.find('%'))) != std::string::npos;
    };
    for (uint32_t id : c.errors) EXPECT_TRUE(contains(id)) << id << " in " << errors;
    for (uint32_t id : c.absent) EXPECT_FALSE(contains(id)) << id << " in " << errors;
    if (c.result) {
      EXPECT_TRUE(errors.empty()) << errors;
    }
    // Problems stand in one visible posted error dialog; a start that may go on, or a No, shows none.
    const std::vector<std::u16string> posted = TakePostedErrors();
    if (errors.empty()) {
      EXPECT_TRUE(posted.empty());
    } else {
      ASSERT_EQ(1u, posted.size());
      EXPECT_EQ(wizard.GetLastStartErrors(), CStr(posted.front()));
    }
  }
}

}  // namespace startcheck_test
