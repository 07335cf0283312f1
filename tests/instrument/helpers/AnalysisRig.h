// Sample files and a unit configuration for the analysis-run tests: a temporary settings folder with
// unit 1 (serial DEM1 unless given), the file manager and the sample types, and gas-adsorption samples
// made with the conditions a test names.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/PressureData.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/link/CommTransport.h"
#include "instrument/model/InstConfigK614.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/WindowSystem.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace analysisrig {

namespace fs = std::filesystem;

// The analyzer's end of a channel: every message it receives.
struct CFarChannel : CCommOperationBase {
  CFarChannel(CCommDataLink* link, int32_t channel) : CCommOperationBase(link, channel, true) {}
  struct SGot {
    uint8_t type;
    std::vector<uint8_t> data;
  };
  std::vector<SGot> got;
  std::vector<uint8_t> buffer;
  uint8_t* GetReceiveBuffer(uint8_t, uint32_t size) override {
    // The extra byte keeps the vector from being empty, so a message of size 0 still gets a valid
    // address. The same buffer serves the next message too, which is why OnMessage copies the
    // bytes out instead of keeping the pointer.
    buffer.resize(size + 1);
    return buffer.data();
  }
  void OnMessage(uint8_t type, uint8_t* b, uint32_t size) override {
    got.push_back({type, std::vector<uint8_t>(b, b + size)});
  }
  // Gives the types in the order of arrival, with repeats kept, so a test can compare a whole
  // exchange with one expected list.
  std::vector<uint8_t> Types() const {
    std::vector<uint8_t> t;
    for (const SGot& g : got) t.push_back(g.type);
    return t;
  }
};

// SetUp fills the temporary folder before it creates the file manager and the configuration. A
// derived fixture that overrides SetUp or TearDown has to call these, or the process-wide registry
// and file manager carry over from one test to the next.
class CAnalysisRig : public ::testing::Test {
 protected:
  explicit CAnalysisRig(std::string serial = "DEM1") : m_serial(std::move(serial)) {}
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ResetUserMessagesForTest();
    m_logUi = InstallFakeLog(m_record);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the steps below run. m_extraIni lands inside [private], ahead of [Unit 1]: it must be
    // set before SetUp and end with a line break, or the next section header joins its last line.
    std::ofstream(m_ini) << "[private]\nUnits=1\n" << m_extraIni << "[Unit 1]\nSerial=" << m_serial << "\nModel=K618\n";
    fs::create_directories(m_folder.Path() / "Hardware");
    CreateFileManager(u"Aldrane K618");
    // Clearing first means the registry holds just the gas-adsorption types, whatever an earlier
    // test in this process registered.
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    // The number 1 matches the [Unit 1] section written above.
    m_config = std::make_shared<CInstConfigK614>(1);
    m_config->SetGasNames(u"N2", u"Ar", u"Kr");
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }

  // A visible top-level window of the plain class.
  static platform::win::Hwnd PlainWindow(const platform::win::Rect& rect) {
    platform::win::CreateParams p;
    p.className = platform::win::kPlainWindowClass;
    p.style = platform::win::WS_OVERLAPPEDWINDOW | platform::win::WS_VISIBLE;
    p.rect = rect;
    return platform::win::System().CreateWindowEx(p);
  }

  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_folder.Path() / name).string())); }

  // A new sample of N2 at 77.35 K, measured free space, Po entered (option 0), with relative targets.
  CFileSpec MakeSample(const std::string& name, const std::vector<double>& targets,
                       const std::function<void(CGasAdsSample&, CGasAdsAnalysisCond&)>& edit = {}) {
    const CFileSpec path = Path(name);
    CGasAdsSample sample(path, kHVIEditing);
    EXPECT_TRUE(sample.HasAllParts());
    auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
    cond->GetAnalysisAdsorptive().SetMnemonic(u"N2");
    cond->GetFreeSpace().m_type = 0;
    cond->GetPoAndT().m_poOption = 0;
    cond->GetPoAndT().SetPoPressure(760.0);
    cond->GetPoAndT().m_bathTemperature = DBathTemp(77.35);
    SetTargets(*cond, targets);
    // The edit runs after the defaults and targets are set and before the save, so it can override
    // each of them and its changes are part of the saved file.
    if (edit) edit(sample, *cond);
    EXPECT_TRUE(sample.SaveAsFile(CFileSpec()));
    return path;
  }
  static void SetTargets(CGasAdsAnalysisCond& cond, const std::vector<double>& targets) {
    CPressureTable& table = cond.GetPressureTable();
    // Old rows go first, so the table ends up with one row per target in the given order: {0.1,
    // 0.3} leaves two rows, and an empty list leaves none.
    table.RemoveAll();
    for (double t : targets) {
      CPressureData point;
      point.SetValue(1, t);
      table.Add(point);
    }
  }

  std::string m_serial;
  std::string m_extraIni;
  // Members are built in the order of declaration: m_ini takes its path from m_folder, and
  // m_defaults takes m_ini, so these three must stay in this order.
  testsupport::TempFolder m_folder{"analysis"};
  fs::path m_ini = m_folder.Path() / "aldrane.ini";
  testsupport::CTestDefaults m_defaults{m_ini};
  std::shared_ptr<SFakeLogRecord> m_record;
  CFakeLogUI* m_logUi = nullptr;
  std::shared_ptr<CInstConfigK614> m_config;
};

}  // namespace analysisrig
