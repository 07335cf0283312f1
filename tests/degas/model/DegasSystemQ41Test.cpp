// The degas-unit model over the in-process link against bare unit sides of the operation and manual channels:
// the degas request built from conditions, the ports' ends by the unit's codes with the sample's status and
// log, the front panel's requests, evacuate and backfill, and a restart from the unit's state file.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/helpers/KTRFilesRig.h"
#include "degas/helpers/KTRTestSupport.h"
#include "degas/link/ComKTRMan.h"
#include "degas/link/ComKTROp.h"
#include "degas/link/ManualKTRSrc.h"
#include "degas/link/ScrScriptKTR.h"
#include "degas/model/DegasSamplesData.h"
#include "degas/model/DegasSystemQ41.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/OperKTRSrc.h"
#include "degas/wizards/EvacBackfill.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/helpers/DemoUnitsFixture.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/model/InstLog.h"
#include "instrument/model/InstLogConfig.h"
#include "instrument/units/InstrumentOperation.h"
#include "persistence/files/FileManager.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "sample/log/SampleLog.h"
#include "sample/SampleDocument.h"
#include "security/instlog/InstLogFile.h"

namespace degassystem_test {

using ktrtest::KTRUnitEnd;
using ktrtest::Pump;

// The files come first, as the base, then both channels, then the sources, and the model last. The
// model works with plain pointers to the parts before it, so it has to be the first to go.
struct Rig : ktrtest::CKTRFilesRig {
  CCommPhysicalLocal local;
  CCommDataLink link{&local};
  CComKTROpFE op{&link};
  CComKTRManFE man{&link};
  // Both unit ends sit on the same instrument link and are told apart by their channel. What the
  // model sends as a request lands in the first, what it sends as a manual script in the second.
  KTRUnitEnd opUnit{&local.GetInstrumentLink(), CComKTROpTypes::kChannel};
  KTRUnitEnd manUnit{&local.GetInstrumentLink(), CComKTRManFE::kChannel};
  std::unique_ptr<COperKTRSrc> source;
  std::unique_ptr<CManualKTRSrc> manual;
  std::unique_ptr<CDegasSystemQ41> model;
  std::shared_ptr<CInstLog> log;
  // The last status the unit reported. Tests change single fields and send the whole record again,
  // and a restart begins from it.
  SKTRStatus status{};

  // Leaves the model unbuilt, so a test can first mark ports busy, write files or create the
  // instrument log, and then see how the model starts with them.
  Rig() : CKTRFilesRig("degassystem") {
    source = std::make_unique<COperKTRSrc>(SKTRStatus{}, &op, config);
    manual = std::make_unique<CManualKTRSrc>(SKTRManualStatus{}, &man);
    Pump();
  }
  ~Rig() {
    // Before the base class takes the file manager and the subset types away, which happens after
    // this body. The operation count is global and would otherwise carry a running degas into the
    // next test.
    model.reset();
    FreeInstrumentOperationCount();
  }
  // The log may still be null here, since only a test that reads the instrument log creates one. A
  // log has to be set before this call to take part.
  void Build() {
    model =
        std::make_unique<CDegasSystemQ41>(CDegasSystemQ41::SUnitParts{config, &op, source.get(), manual.get()}, log);
    Pump();
  }
  // A restart: the model gone without its ports released, a new one over the unit's status.
  void Restart() {
    // The model goes before its source is replaced, since it holds a plain pointer to it. The new
    // source begins with the stored status, so the new model finds the unit's codes already there,
    // as after a real start.
    model.reset();
    FreeInstrumentOperationCount();
    source = std::make_unique<COperKTRSrc>(status, &op, config);
    Build();
  }
  // Sends the full status with one code changed, so the other ports repeat what they last
  // reported. The status goes straight to the source, and the pump then delivers whatever the
  // model sent in reply.
  void Code(int port, int32_t code) {
    status.ports[port].code = code;
    source->OnUnitStatus(status);
    Pump();
  }
  // A new sample (of status 8 unless told) with its file on disk.
  CFileSpec Sample(const std::string& name, uint16_t sampleStatus = kSampleNoData) {
    // This object is gone when the caller gets the path, so the model meets the sample only as a
    // file on disk.
    CGasAdsSample sample(Spec(name), kHVIEditing);
    sample.SetStatus(sampleStatus);
    EXPECT_TRUE(sample.SaveAsFile(CFileSpec()));
    return Spec(name);
  }
  // Picks the messages of one type in the order they arrived. Requests still on the link are not
  // among them, so pump first.
  std::vector<KTRUnitEnd::SMessage> Sent(uint8_t type) const {
    std::vector<KTRUnitEnd::SMessage> found;
    for (const auto& m : opUnit.got)
      if (m.type == type) found.push_back(m);
    return found;
  }
};

// The lines the reader of the port files prints.
std::vector<std::string> PortFiles(const std::vector<std::string>& args) {
  // The files and records are read by a separate Python program, so an error shared by the
  // program's own writer and reader cannot hide itself.
  std::vector<std::string> command{testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/ktr_port_files.py"};
  command.insert(command.end(), args.begin(), args.end());
  const auto result = testsupport::RunProgram(command);
  // A failed run is reported with its output, but the lines so far are still returned. Callers
  // that take the first line with at(0) then get an exception instead of reading outside the list.
  EXPECT_EQ(0, result.exitCode) << result.output;
  std::vector<std::string> lines;
  std::istringstream in(result.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Status and log of a sample file as the struct reader reads it from disk.
struct SSampleOnDisk {
  uint16_t status = 0;
  std::vector<std::string> log;
};
SSampleOnDisk ReadSample(const CFileSpec& file) {
  const std::vector<std::string> lines = PortFiles({"sample", file.GetFullPath().ToUtf8()});
  SSampleOnDisk out;
  // Output without a status line gives status 0 and an empty log, which the callers' checks then
  // report.
  if (lines.empty() || lines[0].rfind("status ", 0) != 0) return out;
  // Skips the seven characters of "status ". The lines after this one are the log entries, oldest
  // first.
  out.status = static_cast<uint16_t>(std::stoi(lines[0].substr(7)));
  out.log.assign(lines.begin() + 1, lines.end());
  return out;
}

// The unit's instrument log as its file's reader prints it.
std::string InstLogTexts(const CInstLog& log) {
  const auto* file = dynamic_cast<const CInstLogFile*>(log.GetStore());
  // An instrument log that is missing its file store gives an empty text, not a crash in the
  // reader.
  if (!file) return {};
  return testsupport::RunProgram({testsupport::kSystemPython,
                                  ALDRANE_SOURCE_DIR "/tests/instrument/data/instlog_read.py",
                                  file->GetFile().GetFullPath().ToUtf8()})
      .output;
}

// Two lower-case digits per byte, high half first, so 31 becomes "1f". This has to match the way
// the Python reader prints its records.
std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (uint8_t b : bytes) {
    out += "0123456789abcdef"[b >> 4];
    out += "0123456789abcdef"[b & 15];
  }
  return out;
}

SKTRDegasProgram ProgramOf(const KTRUnitEnd::SMessage& m) {
  SKTRDegasProgram program{};
  EXPECT_EQ(sizeof program, m.data.size());
  // Copies no more than either side holds. A message that is too short is reported by the check
  // above and leaves zeros at the end, and one that is too long cannot write past the record.
  std::memcpy(&program, m.data.data(), std::min(sizeof program, m.data.size()));
  return program;
}

TEST(DegasSystemQ41, OneDegasRequestForTheFreePortsOfTheConditions) {
  Rig rig;
  rig.Build();
  CDegasCond cond(rig.Spec("a.DEG"), kHVIEditing);
  // The values are picked to show the conversion: 15 is above the unit's ramp range and arrives as
  // 10, 90.7 arrives as 90 and 30.9 minutes as 30, cut off and not rounded.
  cond.evacRampRate.SetValue(15);
  cond.evacTargetTemp.SetValue(90.7);
  cond.evacTime.SetValue(30.9);
  cond.evacRate.SetValue(2.5);
  cond.unrestrictedEvacFrom.SetValue(7.5);
  cond.vacuumSetPoint.SetValue(0.03);
  cond.holdPressure.SetValue(100.6);
  cond.backfill = 1;
  cond.backfillType = 1;
  CDegasTable& table = cond.GetDegasTable();
  while (table.GetCount() < CDegasTable::kMaxSteps) ASSERT_TRUE(table.InsertEntry(CDegasTableEntry(), 0));
  for (uint16_t i = 0; i < table.GetCount(); ++i) {
    // Each step has its own numbers, 100 to 104 for the temperature and 10 to 14 for the time, so
    // steps in the wrong order are noticed.
    table.GetEntry(i)->m_soakTemperature.SetValue(100.0 + i);
    table.GetEntry(i)->m_soakTime.SetValue(static_cast<uint16_t>(10 + i));
    // Not every kind of table need have a ramp rate, hence the test for null. Where there is one
    // it is set to 15 as well, to give several equal clamps for one notice.
    if (auto* rate = table.GetEntry(i)->RampRateOfKind(table.GetKind())) rate->SetValue(15);
  }
  ASSERT_TRUE(cond.SaveAsFile(CFileSpec()));
  // Conditions are given for ports 0, 1 and 3. With port 1 taken beforehand, 0 and 3 remain for
  // the request.
  rig.config->SetPortBusy(1);
  CDegasSystemInterfaceQ41::PortConditions given{&cond, &cond, nullptr, &cond, nullptr, nullptr};
  rig.model->StartDegasOnPorts(given, false);
  Pump();

  const auto sent = rig.Sent(CComKTROpTypes::kStartDegas);
  ASSERT_EQ(1u, sent.size());
  // The whole request against the record packed from the protocol's table and the model's field sources.
  EXPECT_EQ(PortFiles({"degas-request"}).at(0), Hex(sent[0].data));
  const SKTRDegasProgram program = ProgramOf(sent[0]);
  EXPECT_EQ(2, program.count) << "the busy port is left out silently";
  // The ports are packed together: entry 1 of the request is port 3. From here on n counts entries
  // in the request and is not a port number.
  EXPECT_EQ(0, program.ports[0]);
  EXPECT_EQ(3, program.ports[1]);
  for (int n : {0, 1}) {
    const SKTRPortProgram& p = program.programs[n];
    EXPECT_FLOAT_EQ(10.0F, p.rampRate) << "clamped into the unit's range";
    EXPECT_EQ(90u, p.tempTarget);
    EXPECT_EQ(30u, p.evacMinutes);
    EXPECT_EQ(5u, p.stepCount);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(static_cast<uint32_t>(100 + i), p.stepTarget[i]);
      EXPECT_EQ(static_cast<uint32_t>(10 + i), p.stepSoak[i]);
    }
    // Steps after the count are sent as zeros, not with leftovers of the table.
    EXPECT_EQ(0u, p.stepTarget[5]);
    EXPECT_EQ(0u, p.stepSoak[5]);
  }
  // The same goes for the programs after the second: they are compared byte by byte with an empty
  // one.
  const SKTRPortProgram none{};
  EXPECT_EQ(0, std::memcmp(&program.programs[2], &none, sizeof none));
  // One notice per port, each naming an equal clamp once.
  EXPECT_EQ(2, rig.Count("The ramp rate 15.0"));
  for (const auto& item : rig.record->added) {
    const std::string text = item.text.ToUtf8();
    if (text.find("The ramp rate") == std::string::npos) continue;
    EXPECT_EQ(text.find("The ramp rate"), text.rfind("The ramp rate")) << text;
  }
  // Busy from the moment of the request, although the unit has not yet reported any code. This is
  // what keeps a second start away from these ports.
  EXPECT_TRUE(rig.config->IsPortBusy(0));
  EXPECT_TRUE(rig.config->IsPortBusy(3));
  EXPECT_EQ(rig.Spec("a.DEG").GetFullPath().ToUtf8(), rig.source->GetPortText(0).ToUtf8());
  EXPECT_TRUE(IsInstrumentOperationActive());
}

TEST(DegasSystemQ41, TheUnitsCodesEndAndReleaseAPort) {
  const struct {
    const char* name;
    // Code 13 is a running degas, 1 and 2 are its two kinds of end, and 0 is an idle port. The
    // last case goes from 13 straight to 0: the port is released, but the sample stays at
    // "running" because no end was ever reported.
    std::vector<int32_t> codes;
    uint16_t status;
    const char* lastLog;
    const char* instLog;  // the unit's log entry of the end, none without one
    const char* popup;
  } cases[] = {
      {"code 2 then 0",
       {13, 2, 0},
       kSampleDegassed,
       "Degas ended by the unit",
       "Degas ended on",
       ": degassed, the port is free again."},
      {"code 1 then 0",
       {13, 1, 0},
       kSampleDegassed,
       "Degas finished by the unit",
       "Degas finished on",
       ": the port is free again."},
      {"code 0 alone", {13, 0}, kSampleDegasRunning, "Degas started on Kestrova", nullptr, ": the port is free again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // Created before the model is built, since the model receives the log in its constructor.
    rig.log = CreateInstrumentLog(rig.config);
    rig.Build();
    const CFileSpec file = rig.Sample("s.SMP");
    {
      auto cond = OpenSubsetFile(file, kHVIReading, false);
      auto* sample = dynamic_cast<CGasAdsSample*>(cond.get());
      ASSERT_NE(nullptr, sample);
      CDegasSystemInterfaceQ41::PortConditions given{};
      // These conditions belong to the opened sample and live only as long as it does, to the end
      // of this block. The later writes to the sample must therefore go through its file.
      given[2] = sample->GetDegasConditions();
      // A second degas on another port, so that the release of port index 2 leaves one operation
      // running. That shows whether exactly one is taken off the count.
      given[4] = rig.model->GetQuickStartConditions(4);
      rig.model->StartDegasOnPorts(given, false);
    }
    // The sample is marked on disk by the start itself, before the unit has sent any code.
    EXPECT_EQ(kSampleDegasRunning, ReadSample(file).status);
    for (int32_t code : c.codes) rig.Code(2, code);
    const SSampleOnDisk after = ReadSample(file);
    EXPECT_EQ(c.status, after.status);
    ASSERT_FALSE(after.log.empty());
    EXPECT_NE(std::string::npos, after.log.back().find(c.lastLog)) << after.log.back();
    // True for a reported end. Only then is the port cleared at the unit, with one request
    // carrying port 2 as four bytes. A unit that is already idle is not asked again.
    const bool ended = c.codes[1] != 0;
    const auto clears = rig.Sent(CComKTROpTypes::kClearPort);
    ASSERT_EQ(ended ? 1u : 0u, clears.size());
    if (ended) {
      EXPECT_EQ(std::vector<uint8_t>({2, 0, 0, 0}), clears[0].data);
    }
    const std::string unit = rig.config->GetTitle().ToUtf8();
    const std::string instLog = InstLogTexts(*rig.log);
    // Texts for the user count ports from 1, so index 2 is "port 3".
    EXPECT_NE(std::string::npos, instLog.find("Degas started on " + unit + ", port 3")) << instLog;
    if (c.instLog) {
      EXPECT_NE(std::string::npos, instLog.find(std::string(c.instLog) + " " + unit + ", port 3")) << instLog;
    } else {
      // Without a reported end neither of the two end texts may appear, as nothing is known about
      // how the degas went.
      EXPECT_EQ(std::string::npos, instLog.find("Degas ended on")) << instLog;
      EXPECT_EQ(std::string::npos, instLog.find("Degas finished on")) << instLog;
    }
    // Exactly one message for the release, even though the case sends up to three statuses.
    EXPECT_EQ(1, rig.Count(unit + ", port 3: " + file.GetFullPath().ToUtf8() + c.popup));
    EXPECT_TRUE(rig.model->GetSamplesData()->GetPortState(2).IsFree());
    EXPECT_FALSE(rig.config->IsPortBusy(2));
    // One running operation less: port 5's degas still counts, and its end is the last.
    EXPECT_TRUE(IsInstrumentOperationActive());
    // Each status so far has shown this port at code 0, and its degas still counts. An idle code
    // means the end only after another code has been seen, so 13 has to come first.
    rig.Code(4, 13);
    rig.Code(4, 0);
    EXPECT_FALSE(IsInstrumentOperationActive());
  }
}

TEST(DegasSystemQ41, FrontPanelStartsFreePortsAndStopsOnlyDegassingOnes) {
  Rig rig;
  rig.Build();
  CDegasSystemInterfaceQ41::PortConditions first{};
  first[1] = rig.model->GetQuickStartConditions(1);
  rig.model->StartDegasOnPorts(first, false);
  // After the setup port 1 degasses and port 4 evacuates. Both are busy, but only port 1 has a
  // port state, and the stop further down tells them apart by that.
  rig.model->EvacuatePorts({4}, {});
  Pump();
  // Removes the messages of the setup, so the counts below belong to the front panel alone.
  rig.opUnit.got.clear();
  rig.manUnit.got.clear();

  // Port 0 is free and port 1 is not, so the degas request holds port 0 alone. The valve set still
  // names both ports of the list, followed by 6 and 8.
  rig.model->OnPortListA({0, 1});
  Pump();
  const auto sent = rig.Sent(CComKTROpTypes::kStartDegas);
  ASSERT_EQ(1u, sent.size());
  const SKTRDegasProgram program = ProgramOf(sent[0]);
  EXPECT_EQ(1, program.count);
  EXPECT_EQ(0, program.ports[0]);
  EXPECT_EQ("Front panel start, port 1", rig.model->GetSamplesData()->GetPortState(0).GetTitle().ToUtf8());
  CScrScriptKTR expected(CScrKTRTypes::kManualCapacity);
  expected.AddValveSet({0, 1, 6, 8});
  ASSERT_EQ(1u, rig.manUnit.got.size());
  EXPECT_EQ(std::vector<uint8_t>(expected.GetData(), expected.GetData() + expected.GetSize()), rig.manUnit.got[0].data);
  // The expected script above comes from the program's own writer, so the same bytes are also
  // checked against the record packed by the Python reader.
  EXPECT_EQ(PortFiles({"valve-set", "0", "1", "6", "8"}).at(0), Hex(rig.manUnit.got[0].data));

  rig.opUnit.got.clear();
  rig.manUnit.got.clear();
  ASSERT_FALSE(rig.model->GetSamplesData()->GetPortState(1).IsFree());
  // Port 4 comes first in the list and is only evacuating, so a single stop goes out, for port 1.
  // The valve set keeps the order of the list, 4 then 1, and ends with 7 and 8 where the start had
  // 6 and 8.
  rig.model->OnPortListB({4, 1});
  Pump();
  const auto stops = rig.Sent(CComKTROpTypes::kStopPort);
  ASSERT_EQ(1u, stops.size()) << "the evacuating port holds no port state";
  EXPECT_EQ(std::vector<uint8_t>({1, 0, 0, 0}), stops[0].data);
  CScrScriptKTR stopSet(CScrKTRTypes::kManualCapacity);
  stopSet.AddValveSet({4, 1, 7, 8});
  ASSERT_EQ(1u, rig.manUnit.got.size());
  EXPECT_EQ(std::vector<uint8_t>(stopSet.GetData(), stopSet.GetData() + stopSet.GetSize()), rig.manUnit.got[0].data);
  EXPECT_EQ(PortFiles({"valve-set", "4", "1", "7", "8"}).at(0), Hex(rig.manUnit.got[0].data));
}

TEST(DegasSystemQ41, EvacuateAndBackfillSendOneRequestForTheFreeListedPorts) {
  Rig rig;
  rig.Build();
  rig.config->SetPortBusy(3);
  // In order: evacuation rate, unrestricted evacuation limit, vacuum level and backfill target.
  // Evacuation uses the first three and backfill the last.
  SEvacBackfillValues values{2.5, 7.0, 0.01, 700.0};
  // Port 3 is busy and left out, so the request holds 1 and 4. Both are marked busy within this
  // call, which is why the backfill on the next line, with nothing pumped in between, finds port 4
  // taken and keeps only port 0.
  rig.model->EvacuatePorts({1, 3, 4}, values);
  rig.model->BackfillPorts({0, 4}, values);
  Pump();
  const auto evac = rig.Sent(CComKTROpTypes::kStartEvacuate);
  ASSERT_EQ(1u, evac.size());
  SKTREvacuate e{};
  // The size has to be right before the copy, which would otherwise read past the end of the
  // message.
  ASSERT_EQ(sizeof e, evac[0].data.size());
  std::memcpy(&e, evac[0].data.data(), sizeof e);
  EXPECT_EQ(2, e.count);
  EXPECT_EQ(1, e.ports[0]);
  EXPECT_EQ(4, e.ports[1]);
  EXPECT_FLOAT_EQ(2.5F, e.evacRate);
  EXPECT_FLOAT_EQ(7.0F, e.unresEvac);
  EXPECT_FLOAT_EQ(0.01F, e.vacuumLevel);
  const auto fill = rig.Sent(CComKTROpTypes::kStartBackfill);
  ASSERT_EQ(1u, fill.size());
  SKTRBackfill b{};
  ASSERT_EQ(sizeof b, fill[0].data.size());
  std::memcpy(&b, fill[0].data.data(), sizeof b);
  EXPECT_EQ(1, b.count) << "port 4 is busy with the evacuation";
  EXPECT_EQ(0, b.ports[0]);
  EXPECT_FLOAT_EQ(700.0F, b.servoTarget);
  EXPECT_TRUE(rig.model->GetSamplesData()->GetPortState(1).IsFree()) << "no port state for an evacuation";
  // An idle record before the unit took the ports up (a value changed) ends nothing; its end does.
  rig.status.ports[1].x1 = 3;
  rig.Code(1, 0);
  EXPECT_TRUE(rig.config->IsPortBusy(1));
  // Any code other than 0 shows that the unit has taken the port up. The 0 that follows is then
  // the end, and the port becomes free.
  rig.Code(1, 17);
  rig.Code(1, 0);
  EXPECT_FALSE(rig.config->IsPortBusy(1));
}

// The main window's commands, as the unit's instrument system receives them.
struct SCommandSpy : platform::win::WindowHandler {
  // Only command messages are kept, and every message still goes on to the default handling.
  std::vector<platform::win::WParam> commands;
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override {
    if (call.Msg() == platform::win::WM_COMMAND) commands.push_back(call.msg.wParam);
    return call.Default();
  }
};

TEST(DegasSystemQ41, TheEvacuateWizardSendsOneRequestAndOpensTheStatusWindow) {
  Rig rig;
  SCommandSpy spy;
  platform::win::Hmenu bar = platform::win::kNoMenu;
  // The window calls the spy, so it is destroyed by hand at the end, while the spy still exists.
  const platform::win::Hwnd main = demounits::CreateUnitsMainWindow(&spy, bar);
  rig.Build();
  // The wizard type keeps a plain pointer to the model, which therefore has to be built already
  // and to stay until the wizard is done.
  auto type = std::make_shared<CWizTypeEvacBackfillQ41>(rig.model.get(),
                                                        std::make_shared<CEvacBackfillConfigQ41>(true, rig.config));
  CWizConfMonWizard wizard(type);
  NEvacBackfill::CCond& values = type->GetConfig().GetCond();
  values.evacRate.SetValue(12.5);
  values.unrestrictedEvac.SetValue(7.5);
  values.vacuumLevel.SetValue(0.02);
  // Marks ports 1 and 4 for the wizard, the same two that are expected busy afterwards.
  type->GetConfig().PortFlag(1) = type->GetConfig().PortFlag(4) = 1;
  wizard.Begin();
  // From Begin until the wizard is idle again no other operation may start, so that two of them
  // cannot claim the same ports.
  EXPECT_FALSE(rig.model->CanStartOperation()) << "greyed while the wizard is open";
  // This one button sends the request, ends the wizard and posts the command for the status
  // window. The checks below follow these effects.
  wizard.OnButton0();
  Pump();
  const auto sent = rig.Sent(CComKTROpTypes::kStartEvacuate);
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(PortFiles({"evacuate-request"}).at(0), Hex(sent[0].data));
  EXPECT_EQ(CWizConfMonWizard::kIdle, wizard.GetState());
  EXPECT_TRUE(rig.model->CanStartOperation());
  // The status window is the third command of the unit's range, so its number is the first one
  // plus 2. The list also shows that no other command was sent.
  EXPECT_EQ(std::vector<platform::win::WParam>{static_cast<platform::win::WParam>(rig.config->GetFirstCommandId() + 2)},
            spy.commands)
      << "the unit's status window command";
  EXPECT_TRUE(rig.config->IsPortBusy(1));
  EXPECT_TRUE(rig.config->IsPortBusy(4));
  platform::win::System().DestroyWindow(main);
  // Later tests must not find the destroyed window still registered as the main window.
  platform::win::System().SetMainWindow(platform::win::kNoWindow);
}

TEST(DegasSystemQ41, ARestartFindsTheRunningDegasAgainFromTheStateFile) {
  const struct {
    const char* name;
    // What the unit reports when the program comes back. 13 means that it still degasses, 0 that
    // it finished in the meantime.
    int32_t codeAtRestart;
    bool endedBefore;
    bool removeFile;
    bool busyAfter;
    const char* popup;
  } cases[] = {
      {"still degassing", 13, false, false, true, nullptr},
      {"finished meanwhile", 0, false, false, false, ": the port is free again"},
      {"ended with code 2 before", 0, true, false, false, "degassed, the port is free again"},
      {"sample file gone", 13, false, true, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Build();
    const CFileSpec file = rig.Sample("r.SMP");
    {
      auto opened = OpenSubsetFile(file, kHVIReading, false);
      auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
      ASSERT_NE(nullptr, sample);
      CDegasSystemInterfaceQ41::PortConditions given{};
      given[5] = sample->GetDegasConditions();
      rig.model->StartDegasOnPorts(given, false);
    }
    rig.Code(5, 13);
    // The end is reported while the first model still runs and is thus kept in the state file. It
    // makes the difference between "degassed" and a plain "free again" after the restart.
    if (c.endedBefore) rig.Code(5, 2);
    // The configuration object survives this restart, unlike in a real one. Its busy mark is taken
    // off by hand, so that a mark found later can only come from the new model.
    rig.config->ClearPortBusy(5);
    if (c.removeFile) std::filesystem::remove(file.GetFullPath().ToUtf8());
    ResetUserMessagesForTest();
    // Written into the status without sending it, so the old model never learns of it, just as
    // when the unit goes on while the program is closed.
    rig.status.ports[5].code = c.codeAtRestart;
    rig.Restart();
    // Three things have to agree after a restart: the busy mark, the count of running operations
    // and the sample held for the port. All are there for a degas taken up again, and none
    // otherwise.
    EXPECT_EQ(c.busyAfter, rig.config->IsPortBusy(5));
    EXPECT_EQ(c.busyAfter, IsInstrumentOperationActive());
    EXPECT_EQ(c.busyAfter, rig.model->GetSamplesData()->GetPortSample(5) != nullptr);
    if (c.popup) {
      EXPECT_TRUE(rig.Told(c.popup));
    }
    if (c.busyAfter) {
      FreeInstrumentOperationCount();
      // A degas found again has to end like one started in this session. The port is freed even
      // though the operation count was cleared just before.
      rig.Code(5, 0);
      EXPECT_FALSE(rig.config->IsPortBusy(5));
    }
  }
}

TEST(DegasSystemQ41, ARestartFromAStoredStateFileOfEitherVersion) {
  for (const char* version : {"2", "1"}) {
    SCOPED_TRACE(version);
    Rig rig;
    // Only this sample already has the running status on disk. The other two keep the default, as
    // the flag in the state file decides what is told about them.
    const CFileSpec running = rig.Sample("run.SMP", kSampleDegasRunning);
    const CFileSpec ended = rig.Sample("end.SMP"), idle = rig.Sample("idle.SMP");
    const std::string sst = rig.config->GetSettingsFile().GetFullPath().ToUtf8();
    // One port per entry: a flag for a degas already reported as ended, the sample's path and its
    // title. "0||" is a port without a sample.
    const std::string runningState = "0|" + running.GetFullPath().ToUtf8() + "|Running";
    // The entries stand in port order, so index 1 is Idle, 2 is Ended, 3 is Gone, 5 is Running,
    // and 0 and 4 are empty. The file has to be there before the model is built, which reads it on
    // starting.
    PortFiles({"make-states", sst, version, "0||", "0|" + idle.GetFullPath().ToUtf8() + "|Idle",
               "1|" + ended.GetFullPath().ToUtf8() + "|Ended",
               "0|" + rig.Spec("gone.SMP").GetFullPath().ToUtf8() + "|Gone", "0||", runningState});
    // The unit still degasses port 6 (index 5) and the gone file's port; ports 2 and 3 it has finished.
    rig.status.ports[3].code = 13;
    rig.status.ports[5].code = 13;
    CScrLogMonitor monitor(rig.config, nullptr);
    // The source made by the rig starts from an empty status, so it is replaced by one that
    // already knows the codes. The monitor is attached before the build, so the model finds it in
    // place.
    rig.source = std::make_unique<COperKTRSrc>(rig.status, &rig.op, rig.config);
    rig.source->SetLogMonitor(&monitor);
    rig.Build();

    const std::string unit = rig.config->GetTitle().ToUtf8();
    EXPECT_TRUE(rig.config->IsPortBusy(5));
    ASSERT_NE(nullptr, rig.model->GetSamplesData()->GetPortSample(5));
    EXPECT_EQ("Running", rig.model->GetSamplesData()->GetPortState(5).GetTitle().ToUtf8());
    // Index 1 had no end recorded and the unit is idle, so the text says only that the port is
    // free. Index 2 carries the flag 1, and its text adds "degassed".
    EXPECT_EQ(1, rig.Count(unit + ", port 2: Idle: the port is free again."));
    EXPECT_EQ(1, rig.Count(unit + ", port 3: Ended: degassed, the port is free again."));
    EXPECT_EQ(0, rig.Count(unit + ", port 4:")) << "a file gone frees its port silently";
    for (int port : {0, 1, 2, 3, 4}) {
      EXPECT_TRUE(rig.model->GetSamplesData()->GetPortState(port).IsFree()) << port;
      EXPECT_FALSE(rig.config->IsPortBusy(port)) << port;
    }
    // Written back as version 2 with the six conditions beside it.
    EXPECT_EQ(std::vector<std::string>(
                  {"0||", "0||", "0||", "0||", "0||", runningState, "conditions 1386 1387 1388 1389 1390 1391"}),
              PortFiles({"states", sst}));
    // Port 6's sample takes the unit's log texts again, and the unit's end.
    monitor.AddToSampleLog(5, 1706702400, CStr(u"Unit note"));
    rig.Code(5, 2);
    const SSampleOnDisk after = ReadSample(running);
    EXPECT_EQ(kSampleDegassed, after.status);
    // Guards the access to the last entry but one.
    ASSERT_GE(after.log.size(), 2u);
    EXPECT_EQ("Unit note", after.log[after.log.size() - 2]);
    EXPECT_EQ("Degas ended by the unit", after.log.back());
    // Port 6 is counted once: its release ends the last running operation.
    EXPECT_TRUE(IsInstrumentOperationActive());
    // Code 2 alone has recorded the end but has not released the port. The 0 does that, and takes
    // the only running operation off the count.
    rig.Code(5, 0);
    EXPECT_FALSE(IsInstrumentOperationActive());
    EXPECT_EQ(1, rig.Count(unit + ", port 6: Running: degassed, the port is free again."));
  }
}

TEST(DegasSystemQ41, TheQuickStartFileHoldsTheSixConditions) {
  Rig rig;
  const CFileSpec cfg = rig.config->GetConfigurationFile();
  {
    // The block closes the data object, so the reader below sees a finished file.
    NKTR::CQuickStartData data(cfg);
    data.GetConditions(2)->description = CStr(u"Port three");
    data.GetConditions(2)->evacTime.SetValue(45);
    ASSERT_TRUE(data.Save());
  }
  const std::vector<std::string> read = PortFiles({"quick", cfg.GetFullPath().ToUtf8()});
  ASSERT_EQ(7u, read.size());
  EXPECT_EQ("quick 1 1", read[0]) << "a record of version 1 without members";
  EXPECT_EQ("2 Port three 45.0", read[3]);
  // Reads the same file with the program's own class, so both the stored form and the way back are
  // covered.
  NKTR::CQuickStartData again(cfg);
  EXPECT_EQ("Port three", again.GetConditions(2)->description.ToUtf8());
  EXPECT_DOUBLE_EQ(45, again.GetConditions(2)->evacTime.GetValue());
}

// Each record of the unit's files in turn stored but unreadable (its version byte one the program does not know),
// after each port's quick-start conditions were set away from their defaults, or a file that is no subset file at
// all: the file keeps every byte through the unit's start and end, one message names it and the part or the error,
// no degas starts on the ports it leaves without their record (every port for the state file, which keeps the
// ports' states, and for a file not read at all; the damaged port for the quick-start file, whose others were read;
// none for quick-start attributes, which hold no port), and the other ports keep their own conditions.
TEST(DegasSystemQ41, ADamagedFileOfTheUnitIsNeverWrittenAndRefusesItsPorts) {
  const std::vector<int> every{0, 1, 2, 3, 4, 5};
  // The type is the record to damage, with 0 standing for a file replaced as a whole. The part is
  // a text the message has to contain, and the list holds the ports that may not start.
  struct Case {
    bool stateFile;
    uint16_t type;
    std::string part;
    std::vector<int> refused;
  };
  // Record 1385 is expected to refuse all six ports in either file. Records 1386 to 1391 of the
  // quick-start file belong to one port each, so 1389 refuses index 3 alone, while in the state
  // file any of the seven refuses them all.
  std::vector<Case> cases{{false, 1385, "", every}};
  for (int port = 0; port < kKTRPortCount; ++port)
    cases.push_back(
        {false, static_cast<uint16_t>(1386 + port), "Degas conditions of port " + std::to_string(port + 1), {port}});
  for (uint16_t type = 1385; type <= 1391; ++type) cases.push_back({true, type, "", every});
  cases.push_back({false, 0, "The file header is damaged", every});
  cases.push_back({true, 0, "The file header is damaged", every});
  const auto description = [](int port) { return "Quick start of port " + std::to_string(port + 1); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.stateFile ? " of the state file" : " of the quick-start file"));
    Rig rig;
    const CFileSpec cfg = rig.config->GetConfigurationFile();
    {
      NKTR::CQuickStartData data(cfg);
      for (int port = 0; port < kKTRPortCount; ++port) {
        CDegasCond& conditions = *data.GetConditions(port);
        conditions.description = CStr::FromUtf8(description(port));
        // Every value depends on the port, for example 43 minutes, 83 degrees and 203 for index 3.
        // Conditions that were mixed up or fell back to defaults are thus recognised.
        conditions.evacTime.SetValue(40 + port);
        conditions.evacTargetTemp.SetValue(80 + port);
        conditions.holdPressure.SetValue(200 + port);
        conditions.backfill = 0;
      }
      ASSERT_TRUE(data.Save());
    }
    { NKTR::CDegasSamplesData written(rig.config->GetSettingsFile()); }
    const std::filesystem::path path = (c.stateFile ? rig.config->GetSettingsFile() : cfg).GetFullPath().ToUtf8();
    std::string bytes = "not a subset file";
    if (c.type != 0) {
      uint32_t at = 0;
      {
        // The place of the record is looked up in the intact file, and the block closes that file
        // before it is written over.
        CSubsetFile file(CFileSpec(CStr::FromUtf8(path.string())), SHVIIdentity(), CSubsetFile::kModeRead);
        ASSERT_TRUE(file.FindEntry(c.type));
        at = file.FindEntry(c.type)->offset;
      }
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
      // Changes this one byte, the record's version, and nothing else. The file still opens and
      // the entry is still found, so only the reading of this record can fail.
      bytes[at + 18] = '\x7f';
    }
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    // Reads the file anew at every call, since the point is what is on disk now.
    const auto onDisk = [&path] {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    rig.Build();
    // Compared inside EXPECT_TRUE, so that a failure prints the note and not two binary files.
    EXPECT_TRUE(bytes == onDisk()) << "written at the unit's start";
    // One message for the whole file, even when all six ports are refused because of it.
    EXPECT_EQ(1, rig.Count("could not be read"));
    EXPECT_TRUE(rig.Told(path.filename().string()));
    EXPECT_TRUE(rig.Told(c.part));
    for (int port = 0; port < kKTRPortCount; ++port)
      EXPECT_EQ(std::count(c.refused.begin(), c.refused.end(), port) == 1, rig.model->IsPortRefused(port)) << port;
    // The quick-start conditions that were read are each port's own.
    for (int port = 0; port < kKTRPortCount; ++port) {
      // A refused port of the quick-start file has no stored conditions to compare. With a damaged
      // state file the quick-start file is intact, so all six are compared although none may
      // start.
      if (!c.stateFile && rig.model->IsPortRefused(port)) continue;
      const CDegasCond& kept = *rig.model->GetQuickStartData()->GetConditions(port);
      EXPECT_EQ(description(port), kept.description.ToUtf8()) << port;
      EXPECT_DOUBLE_EQ(80 + port, kept.evacTargetTemp.GetValue()) << port;
      EXPECT_DOUBLE_EQ(200 + port, kept.holdPressure.GetValue()) << port;
      EXPECT_EQ(0, kept.backfill) << port;
    }
    // The front panel starts the ports not refused, with their stored quick-start conditions.
    rig.model->OnPortListA(every);
    Pump();
    const auto sent = rig.Sent(CComKTROpTypes::kStartDegas);
    // If every port is refused there is no request at all, not one with a count of zero. Otherwise
    // a single request takes all the others, five of the six for one damaged port.
    ASSERT_EQ(sent.size(), c.refused.size() == kKTRPortCount ? 0u : 1u);
    if (!sent.empty()) {
      const SKTRDegasProgram program = ProgramOf(sent[0]);
      EXPECT_EQ(kKTRPortCount - static_cast<int>(c.refused.size()), program.count);
      for (int n = 0; n < program.count; ++n) {
        EXPECT_EQ(0, std::count(c.refused.begin(), c.refused.end(), program.ports[n]));
        // The program at place n belongs to the port at place n. With port 0 refused the first
        // entry is port 1, and it has to carry 41 minutes.
        EXPECT_EQ(static_cast<uint32_t>(40 + program.ports[n]), program.programs[n].evacMinutes);
      }
    }
    // The model is ended here and not by the rig, so the file can be looked at after the model's
    // last chance to write and before the folder goes away.
    rig.model.reset();
    EXPECT_TRUE(bytes == onDisk()) << "written at the unit's end";
  }
}

}  // namespace degassystem_test
