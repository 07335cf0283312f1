// The evacuate and backfill wizards without their window: the ticked free ports go to one request with the
// values, a port that became busy stops the start with its text, and the values' record of both versions.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/model/DegasSystemQ41.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/wizards/EvacBackfill.h"

namespace evacbackfill_test {

// Runs the evacuate and backfill wizard against a model that only notes what it is asked to do.
// Rig joins this model, a unit configuration and the wizard, and collects the problem texts. Each
// request becomes one string, so a case compares lists of text, and the open flag shows whether
// the wizard still claims the unit. Ports count from zero in the code and from one in the
// messages. The last test leaves the wizard out and reads and writes the stored values alone.
struct SFakeModel : CDegasSystemInterfaceQ41 {
  bool open = false;
  std::vector<std::string> calls;
  void SetFlag(bool wizardOpen) override { open = wizardOpen; }
  bool CanStartOperation() const override { return !open; }
  void StartDegasOnPorts(const PortConditions&, bool) override { calls.push_back("degas"); }
  // Ports 1 and 4 with 10.01 give "evacuate 1 4 @10.010000", as to_string writes six decimals.
  static std::string List(const char* name, const std::vector<int>& ports, double value) {
    std::string text = name;
    for (int p : ports) text += " " + std::to_string(p);
    return text + " @" + std::to_string(value);
  }
  // The three values go in as one sum, so a single number shows a change in any one of them,
  // unless another makes up for it.
  void EvacuatePorts(const std::vector<int>& ports, const SEvacBackfillValues& v) override {
    calls.push_back(List("evacuate", ports, v.evacRate + v.unrestrictedEvac + v.vacuumLevel));
  }
  void BackfillPorts(const std::vector<int>& ports, const SEvacBackfillValues& v) override {
    calls.push_back(List("backfill", ports, v.backfillPressure));
  }
};

struct Rig {
  // The body runs after the members are set up in their order, so the folder and the default
  // settings exist before the configuration is made.
  explicit Rig(bool evacuate) {
    config = std::make_shared<CInstConfigQ41>(1);
    type =
        std::make_shared<CWizTypeEvacBackfillQ41>(&model, std::make_shared<CEvacBackfillConfigQ41>(evacuate, config));
    type->SetProblemReporter([this](const CStr& text) { problems.push_back(text.ToUtf8()); });
    wizard = std::make_unique<CWizConfMonWizard>(type);
  }
  testsupport::TempFolder folder{"evacbackfill"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  std::shared_ptr<CInstConfigQ41> config;
  SFakeModel model;
  std::shared_ptr<CWizTypeEvacBackfillQ41> type;
  std::unique_ptr<CWizConfMonWizard> wizard;
  std::vector<std::string> problems;
};

TEST(EvacBackfill, StartSendsOneRequestForTheTickedFreePorts) {
  // A port can be busy at two moments. Busy before Begin, it does not count towards enabling
  // Start; busy after it, Start is still enabled and the press itself has to notice.
  const struct {
    const char* name;
    bool evacuate;
    std::vector<int> ticked, busyAtBegin, busyAtStart;
    bool startEnabled;
    std::vector<std::string> calls;
    std::string problem;
    int stateAfter;
  } cases[] = {
      {"evacuate ports 2 and 5", true, {1, 4}, {}, {}, true, {SFakeModel::List("evacuate", {1, 4}, 10.01)}, "", 0},
      {"backfill port 3 busy at start", false, {2}, {}, {2}, true, {}, "Port 3 has become busy.\r\n", 1},
      {"no port ticked", true, {}, {}, {}, false, {}, "", 1},
      {"every port busy", false, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, {}, false, {}, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.evacuate);
    for (int p : c.ticked) rig.type->GetConfig().PortFlag(p) = 1;
    for (int p : c.busyAtBegin) rig.config->SetPortBusy(p);
    rig.wizard->Begin();
    EXPECT_TRUE(rig.model.open);
    EXPECT_EQ(c.startEnabled, rig.type->IsStartEnabled());
    for (int p : c.busyAtStart) rig.config->SetPortBusy(p);
    // Pressed even where Start is disabled, to show that the handler itself sends nothing and
    // stays in state 1.
    rig.wizard->OnButton0();
    EXPECT_EQ(c.calls, rig.model.calls);
    EXPECT_EQ(c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.problem}, rig.problems);
    // A port that became busy also loses its tick, so the user has to choose it again.
    for (int p : c.busyAtStart) EXPECT_EQ(0, rig.type->GetConfig().PortFlag(p));
    EXPECT_EQ(c.stateAfter, rig.wizard->GetState());
    // State 0 is idle: a start that went through clears the open flag, a refused one leaves the
    // wizard open and the flag set.
    EXPECT_EQ(c.stateAfter != 0, rig.model.open);
  }
}

TEST(EvacBackfill, AVersionOneRecordKeepsTheGasName) {
  NEvacBackfill::CCond cond;
  // Set before reading, because a version 1 record has no gas name and must leave this one alone.
  cond.gasName = CStr(u"Ar");
  std::string v1(1, '\1');
  // After the version byte come four doubles in the machine's own byte order, 33 bytes in all; the
  // third is the vacuum level, the last the backfill pressure.
  for (double value : {2.0, 3.0, 0.5, 700.0}) v1.append(reinterpret_cast<const char*>(&value), sizeof value);
  std::istringstream in(v1);
  ASSERT_TRUE(cond.Read(in));
  EXPECT_DOUBLE_EQ(2.0, cond.evacRate.GetValue());
  EXPECT_DOUBLE_EQ(700.0, cond.backfillPressure.GetValue());
  EXPECT_EQ("Ar", cond.gasName.ToUtf8());
  std::ostringstream out;
  ASSERT_TRUE(cond.Write(out));
  // No name is set on this one, so "Ar" shows that the record written, now version 2, carries it.
  NEvacBackfill::CCond back;
  std::istringstream again(out.str());
  ASSERT_TRUE(back.Read(again));
  EXPECT_EQ(2, out.str()[0]);
  EXPECT_EQ("Ar", back.gasName.ToUtf8());
  EXPECT_DOUBLE_EQ(0.5, back.vacuumLevel.GetValue());
}

}  // namespace evacbackfill_test
