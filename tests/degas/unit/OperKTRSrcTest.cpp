// The operation-status fan-out: which items a new status record reports to the sinks, in item order, and
// sinks that join or leave while the source is telling.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/OperKTRSrc.h"

namespace operktr_test {

// Records each call as a short text: "s<port>=<code>", "t<port>:<text>", "w<word>", "v<value>", "end".
struct SRecorder : COperKTRSnk {
  std::vector<std::string> calls;
  std::function<void(SRecorder&, int)> onPort;
  void OnPortStatus(int port, int32_t code, const CStr&) override {
    calls.push_back("s" + std::to_string(port) + "=" + std::to_string(code));
    if (onPort) onPort(*this, port);
  }
  void OnPortText(int port, const CStr& text) override {
    calls.push_back("t" + std::to_string(port) + ":" + text.ToUtf8());
  }
  void OnUnitWord(int32_t word) override { calls.push_back("w" + std::to_string(word)); }
  void OnUnitValue(float value) override { calls.push_back("v" + std::to_string(static_cast<int>(value))); }
  void OnChangesEnd() override { calls.push_back("end"); }
  std::string Take() {
    std::string all;
    for (const auto& c : calls) all += (all.empty() ? "" : " ") + c;
    calls.clear();
    return all;
  }
};

struct Rig {
  testsupport::TempFolder folder{"operktr"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  std::shared_ptr<CInstConfigQ41> config = std::make_shared<CInstConfigQ41>(1);
  Rig() { RegisterKTRMessages(); }
};

SKTRStatus Busy() {
  SKTRStatus s{};
  s.ports[2].code = 13;
  s.ports[2].x1 = 1;
  s.ports[2].x4 = 250;
  return s;
}

TEST(OperKTRSrc, ReportsWhatChangedInItemOrder) {
  Rig rig;
  const std::string allIdle = "s0=0 s1=0 s2=0 s3=0 s4=0 s5=0";
  const struct {
    const char* name;
    std::function<void(SKTRStatus&, COperKTRSrc&)> change;
    std::string told;
  } cases[] = {
      // Every port's text is still empty at the first record, even one equal to the initial record.
      {"first record", [](SKTRStatus&, COperKTRSrc&) {}, allIdle + " end"},
      {"same record", [](SKTRStatus&, COperKTRSrc&) {}, ""},
      {"a code", [](SKTRStatus& s, COperKTRSrc&) { s.ports[3].code = 16; }, "s3=16 end"},
      {"a value alone", [](SKTRStatus& s, COperKTRSrc&) { s.ports[3].x2 = 0.5F; }, "s3=16 end"},
      {"the word at 148 alone", [](SKTRStatus& s, COperKTRSrc&) { s.reserved = 77; }, ""},
      {"the unit word", [](SKTRStatus& s, COperKTRSrc&) { s.unitStatus = 5; }, "w5 end"},
      {"a port text given", [](SKTRStatus&, COperKTRSrc& src) { src.SetPortText(4, CStr(u"Degas")); }, "t4:Degas end"},
      {"the unit value given", [](SKTRStatus&, COperKTRSrc& src) { src.SetUnitValue(12.0F); }, "v12 end"},
      {"all at once",
       [](SKTRStatus& s, COperKTRSrc& src) {
         s.ports[0].code = 7;
         s.unitStatus = 6;
         src.SetUnitValue(3.0F);
         src.SetPortText(0, CStr(u"A"));
       },
       "s0=7 t0:A w6 v3 end"},
  };
  COperKTRSrc source(SKTRStatus{}, nullptr, rig.config);
  SRecorder sink;
  sink.Attach(&source);
  sink.Take();
  SKTRStatus status{};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(status, source);
    source.OnUnitStatus(status);
    EXPECT_EQ(c.told, sink.Take());
  }
  EXPECT_EQ("Starting", source.GetPortStatusText(0).ToUtf8());
}

TEST(OperKTRSrc, AJoiningSinkHearsTheCurrentState) {
  Rig rig;
  COperKTRSrc source(Busy(), nullptr, rig.config);
  source.OnUnitStatus(Busy());
  SRecorder late;
  late.Attach(&source);
  EXPECT_EQ("s0=0 s1=0 s2=13 s3=0 s4=0 s5=0 t0: t1: t2: t3: t4: t5: w0 v0 end", late.Take());
  // The status text is the unit's message 2000 + code with the port's values.
  EXPECT_NE(std::string::npos, source.GetPortStatusText(2).ToUtf8().find("Step 1 of 0"))
      << source.GetPortStatusText(2).ToUtf8();
  // A sink that leaves during its refresh hears no more of it.
  SRecorder leaving;
  leaving.onPort = [](SRecorder& self, int port) {
    if (port == 1) self.Detach();
  };
  leaving.Attach(&source);
  EXPECT_EQ("s0=0 s1=0", leaving.Take());
  EXPECT_EQ(1u, source.CountSinks());
}

TEST(OperKTRSrc, SinksLeavingWhileTold) {
  Rig rig;
  COperKTRSrc source(SKTRStatus{}, nullptr, rig.config);
  SRecorder first, second, third;
  first.Attach(&source);
  second.Attach(&source);
  third.Attach(&source);
  first.Take();
  second.Take();
  third.Take();
  // The second sink removes itself at port 0; the first removes the third at port 1.
  second.onPort = [](SRecorder& me, int port) {
    if (port == 0) me.Detach();
  };
  first.onPort = [&third](SRecorder&, int port) {
    if (port == 1) third.Detach();
  };
  source.OnUnitStatus(SKTRStatus{});
  EXPECT_EQ("s0=0 s1=0 s2=0 s3=0 s4=0 s5=0 end", first.Take());
  EXPECT_EQ("s0=0", second.Take());
  // The third still heard port 0 (after the second left, the loop went on with it), then left at port 1.
  EXPECT_EQ("s0=0", third.Take());
  EXPECT_EQ(1u, source.CountSinks());
  // A sink destroyed while attached leaves the list.
  {
    SRecorder brief;
    brief.Attach(&source);
  }
  EXPECT_EQ(1u, source.CountSinks());
}

}  // namespace operktr_test
