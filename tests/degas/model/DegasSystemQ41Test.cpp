// The degas-unit model over the in-process link against bare unit sides of the operation and manual channels:
// the degas request built from conditions, the ports' ends by the unit's codes with the sample's status and
// log, the front panel's requests, evacuate and backfill, and a restart from the unit's state file.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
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
#include "foundation/messages/UserMessage.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/units/InstrumentOperation.h"
#include "persistence/files/FileManager.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "sample/log/SampleLog.h"
#include "sample/SampleDocument.h"

namespace degassystem_test {

using ktrtest::KTRUnitEnd;
using ktrtest::Pump;

struct Rig : ktrtest::CKTRFilesRig {
  CCommPhysicalLocal local;
  CCommDataLink link{&local};
  CComKTROpFE op{&link};
  CComKTRManFE man{&link};
  KTRUnitEnd opUnit{&local.GetInstrumentLink(), CComKTROpTypes::kChannel};
  KTRUnitEnd manUnit{&local.GetInstrumentLink(), CComKTRManFE::kChannel};
  std::unique_ptr<COperKTRSrc> source;
  std::unique_ptr<CManualKTRSrc> manual;
  std::unique_ptr<CDegasSystemQ41> model;
  SKTRStatus status{};

  Rig() : CKTRFilesRig("degassystem") {
    source = std::make_unique<COperKTRSrc>(SKTRStatus{}, &op, config);
    manual = std::make_unique<CManualKTRSrc>(SKTRManualStatus{}, &man);
    Pump();
  }
  ~Rig() {
    model.reset();
    FreeInstrumentOperationCount();
  }
  void Build() {
    model = std::make_unique<CDegasSystemQ41>(CDegasSystemQ41::SUnitParts{config, &op, source.get(), manual.get()},
                                              nullptr);
    Pump();
  }
  // A restart: the model gone without its ports released, a new one over the unit's status.
  void Restart() {
    model.reset();
    FreeInstrumentOperationCount();
    source = std::make_unique<COperKTRSrc>(status, &op, config);
    Build();
  }
  void Code(int port, int32_t code) {
    status.ports[port].code = code;
    source->OnUnitStatus(status);
    Pump();
  }
  // A new sample of status 8 with its file on disk.
  CFileSpec Sample(const std::string& name) {
    CGasAdsSample sample(Spec(name), kHVIEditing);
    EXPECT_TRUE(sample.SaveAsFile(CFileSpec()));
    return Spec(name);
  }
  std::vector<KTRUnitEnd::SMessage> Sent(uint8_t type) const {
    std::vector<KTRUnitEnd::SMessage> found;
    for (const auto& m : opUnit.got)
      if (m.type == type) found.push_back(m);
    return found;
  }
};

// Status and log of a sample file as read again from disk.
struct SSampleOnDisk {
  uint16_t status = 0;
  std::vector<std::string> log;
};
SSampleOnDisk ReadSample(const CFileSpec& file) {
  CGasAdsSample sample(file, kHVIReading);
  SSampleOnDisk out{sample.GetStatus(), {}};
  if (const auto& log = sample.GetSampleLog())
    for (const auto& entry : log->GetEntries()) out.log.push_back(entry.GetText().ToUtf8());
  return out;
}

SKTRDegasProgram ProgramOf(const KTRUnitEnd::SMessage& m) {
  SKTRDegasProgram program{};
  EXPECT_EQ(sizeof program, m.data.size());
  std::memcpy(&program, m.data.data(), std::min(sizeof program, m.data.size()));
  return program;
}

TEST(DegasSystemQ41, OneDegasRequestForTheFreePortsOfTheConditions) {
  Rig rig;
  rig.Build();
  CDegasCond cond(rig.Spec("a.DEG"), kHVIEditing);
  cond.evacRampRate.SetValue(15);
  cond.evacTargetTemp.SetValue(90.7);
  cond.evacTime.SetValue(30.9);
  CDegasTable& table = cond.GetDegasTable();
  while (table.GetCount() < CDegasTable::kMaxSteps) ASSERT_TRUE(table.InsertEntry(CDegasTableEntry(), 0));
  for (uint16_t i = 0; i < table.GetCount(); ++i) {
    table.GetEntry(i)->m_soakTemperature.SetValue(100.0 + i);
    table.GetEntry(i)->m_soakTime.SetValue(static_cast<uint16_t>(10 + i));
    if (auto* rate = table.GetEntry(i)->RampRateOfKind(table.GetKind())) rate->SetValue(15);
  }
  ASSERT_TRUE(cond.SaveAsFile(CFileSpec()));
  rig.config->SetPortBusy(1);
  CDegasSystemInterfaceQ41::PortConditions given{&cond, &cond, nullptr, &cond, nullptr, nullptr};
  rig.model->StartDegasOnPorts(given, false);
  Pump();

  const auto sent = rig.Sent(CComKTROpTypes::kStartDegas);
  ASSERT_EQ(1u, sent.size());
  const SKTRDegasProgram program = ProgramOf(sent[0]);
  EXPECT_EQ(2, program.count) << "the busy port is left out silently";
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
    EXPECT_EQ(0u, p.stepTarget[5]);
    EXPECT_EQ(0u, p.stepSoak[5]);
  }
  const SKTRPortProgram none{};
  EXPECT_EQ(0, std::memcmp(&program.programs[2], &none, sizeof none));
  // One notice per port, each naming an equal clamp once.
  EXPECT_EQ(2, rig.Count("The ramp rate 15.0"));
  for (const auto& item : rig.record->added) {
    const std::string text = item.text.ToUtf8();
    if (text.find("The ramp rate") == std::string::npos) continue;
    EXPECT_EQ(text.find("The ramp rate"), text.rfind("The ramp rate")) << text;
  }
  EXPECT_TRUE(rig.config->IsPortBusy(0));
  EXPECT_TRUE(rig.config->IsPortBusy(3));
  EXPECT_EQ(rig.Spec("a.DEG").GetFullPath().ToUtf8(), rig.source->GetPortText(0).ToUtf8());
  EXPECT_TRUE(IsInstrumentOperationActive());
}

TEST(DegasSystemQ41, TheUnitsCodesEndAndReleaseAPort) {
  const struct {
    const char* name;
    std::vector<int32_t> codes;
    uint16_t status;
    const char* lastLog;
    const char* popup;
  } cases[] = {
      {"code 2 then 0", {13, 2, 0}, kSampleDegassed, "Degas ended by the unit", "degassed, the port is free again"},
      {"code 1 then 0", {13, 1, 0}, kSampleDegassed, "Degas finished by the unit", ": the port is free again"},
      {"code 0 alone", {13, 0}, kSampleDegasRunning, "Degas started on Kestrova", ": the port is free again"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Build();
    const CFileSpec file = rig.Sample("s.SMP");
    {
      auto cond = OpenSubsetFile(file, kHVIReading, false);
      auto* sample = dynamic_cast<CGasAdsSample*>(cond.get());
      ASSERT_NE(nullptr, sample);
      CDegasSystemInterfaceQ41::PortConditions given{};
      given[2] = sample->GetDegasConditions();
      rig.model->StartDegasOnPorts(given, false);
    }
    EXPECT_EQ(kSampleDegasRunning, ReadSample(file).status);
    for (int32_t code : c.codes) rig.Code(2, code);
    const SSampleOnDisk after = ReadSample(file);
    EXPECT_EQ(c.status, after.status);
    ASSERT_FALSE(after.log.empty());
    EXPECT_NE(std::string::npos, after.log.back().find(c.lastLog)) << after.log.back();
    const bool ended = c.codes[1] != 0;
    EXPECT_EQ(ended ? 1u : 0u, rig.Sent(CComKTROpTypes::kClearPort).size());
    EXPECT_TRUE(rig.Told(c.popup));
    EXPECT_TRUE(rig.model->GetSamplesData()->GetPortState(2).IsFree());
    EXPECT_FALSE(rig.config->IsPortBusy(2));
    EXPECT_FALSE(IsInstrumentOperationActive());
  }
}

TEST(DegasSystemQ41, FrontPanelStartsFreePortsAndStopsOnlyDegassingOnes) {
  Rig rig;
  rig.Build();
  CDegasSystemInterfaceQ41::PortConditions first{};
  first[1] = rig.model->GetQuickStartConditions(1);
  rig.model->StartDegasOnPorts(first, false);
  rig.model->EvacuatePorts({4}, {});
  Pump();
  rig.opUnit.got.clear();
  rig.manUnit.got.clear();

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

  rig.opUnit.got.clear();
  rig.manUnit.got.clear();
  ASSERT_FALSE(rig.model->GetSamplesData()->GetPortState(1).IsFree());
  rig.model->OnPortListB({4, 1});
  Pump();
  const auto stops = rig.Sent(CComKTROpTypes::kStopPort);
  ASSERT_EQ(1u, stops.size()) << "the evacuating port holds no port state";
  EXPECT_EQ(std::vector<uint8_t>({1, 0, 0, 0}), stops[0].data);
  CScrScriptKTR stopSet(CScrKTRTypes::kManualCapacity);
  stopSet.AddValveSet({4, 1, 7, 8});
  ASSERT_EQ(1u, rig.manUnit.got.size());
  EXPECT_EQ(std::vector<uint8_t>(stopSet.GetData(), stopSet.GetData() + stopSet.GetSize()), rig.manUnit.got[0].data);
}

TEST(DegasSystemQ41, EvacuateAndBackfillSendOneRequestForTheFreeListedPorts) {
  Rig rig;
  rig.Build();
  rig.config->SetPortBusy(3);
  SEvacBackfillValues values{2.5, 7.0, 0.01, 700.0};
  rig.model->EvacuatePorts({1, 3, 4}, values);
  rig.model->BackfillPorts({0, 4}, values);
  Pump();
  const auto evac = rig.Sent(CComKTROpTypes::kStartEvacuate);
  ASSERT_EQ(1u, evac.size());
  SKTREvacuate e{};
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
  rig.Code(1, 17);
  rig.Code(1, 0);
  EXPECT_FALSE(rig.config->IsPortBusy(1));
}

TEST(DegasSystemQ41, ARestartFindsTheRunningDegasAgainFromTheStateFile) {
  const struct {
    const char* name;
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
    if (c.endedBefore) rig.Code(5, 2);
    rig.config->ClearPortBusy(5);
    if (c.removeFile) std::filesystem::remove(file.GetFullPath().ToUtf8());
    ResetUserMessagesForTest();
    rig.status.ports[5].code = c.codeAtRestart;
    rig.Restart();
    EXPECT_EQ(c.busyAfter, rig.config->IsPortBusy(5));
    EXPECT_EQ(c.busyAfter, IsInstrumentOperationActive());
    EXPECT_EQ(c.busyAfter, rig.model->GetSamplesData()->GetPortSample(5) != nullptr);
    if (c.popup) {
      EXPECT_TRUE(rig.Told(c.popup));
    }
    if (c.busyAfter) {
      FreeInstrumentOperationCount();
      rig.Code(5, 0);
      EXPECT_FALSE(rig.config->IsPortBusy(5));
    }
  }
}

}  // namespace degassystem_test
