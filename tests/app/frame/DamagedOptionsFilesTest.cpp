// Report options (".RPO") and SPC files (".SPC") written with every record away from its defaults, then damaged
// in one record at a time, through the main frame's open, Save As and close: one message, every byte kept, no
// copy; a free list that names space past the end or across live data is mended in the copy alone. Methods and
// samples damaged one record at a time the same.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FileTypeTable.h"
#include "app/MainFrame.h"
#include "app/startup/ReportTypesSetUp.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/general/FlagReportType.h"
#include "reports/general/ManuIsothermReport.h"
#include "reports/general/ValidationReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/SPCReports.h"
#include "sample/document/GasAdsSample.h"
#include "ui/container/Container.h"
#include "ui/container/ContainerForSubset.h"
#include "ui/fields/Menu.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace damagedoptions_test {

namespace win = platform::win;

class CScriptedFrame : public CMainFrame {
 public:
  CFileSpec target;
  CFileSpec ChooseSaveAsFile(CCoordSubset& /*document*/) override { return target; }
};

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

template <typename T>
T Get(const std::string& bytes, size_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

template <typename T>
void Put(std::string& bytes, size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The directory's entries in use, by the container's layout: type, block offset, length.
struct SEntry {
  uint16_t type;
  uint32_t offset;
  uint32_t length;
};

size_t DirectoryAt(const std::string& bytes) { return Get<uint32_t>(bytes, 24) + 18; }

std::vector<SEntry> Entries(const std::string& bytes) {
  std::vector<SEntry> entries;
  const size_t directory = DirectoryAt(bytes);
  for (uint16_t i = 0; i < Get<uint16_t>(bytes, directory + 1); ++i) {
    const size_t at = directory + 3 + 10 * i;
    entries.push_back({Get<uint16_t>(bytes, at), Get<uint32_t>(bytes, at + 2), Get<uint32_t>(bytes, at + 6)});
  }
  return entries;
}

// Every record's payload but the directory's, by type.
std::map<uint16_t, std::string> Records(const std::string& bytes) {
  std::map<uint16_t, std::string> records;
  for (const SEntry& e : Entries(bytes)) records[e.type] = bytes.substr(e.offset + 18, e.length);
  return records;
}

// The free list of a directory of 1410 entries: n and its slots after the start mark replaced.
void SetFreeBlocks(std::string& bytes, const std::vector<std::pair<uint32_t, uint32_t>>& blocks) {
  const size_t list = DirectoryAt(bytes) + 3 + 10 * 1410;
  const uint16_t capacity = Get<uint16_t>(bytes, list + 1);
  ASSERT_GT(capacity, blocks.size() + 2);
  Put<uint16_t>(bytes, list + 3, static_cast<uint16_t>(blocks.size() + 2));
  size_t at = list + 5;
  const auto slot = [&](uint32_t offset, uint32_t length) {
    Put(bytes, at, offset);
    Put(bytes, at + 4, length);
    at += 8;
  };
  slot(0xFFFFFFFFu, 0);
  for (const auto& [offset, length] : blocks) slot(offset, length);
  slot(0x7FFFFFFFu, 0);
  while (at < list + 5 + 8u * capacity) slot(0, 0);
}

// Each record of the options away from its defaults: the options' own record (selection, name, switches, an
// overlay, the tube diameter), every report type by its own settings, and the file's attributes by the name.
void SetAwayFromDefaults(CCoordSubset& document) {
  auto* options = dynamic_cast<CReportOptionsBase*>(&document);
  ASSERT_TRUE(options);
  options->SetName(CStr(u"Every record set"));
  options->SetSmoothing(1);
  options->GetOverlayList()->SetName(0, CStr(u"/data/OVERLAY.SMP"));
  if (auto* gasAds = dynamic_cast<CGasAdsReportOpt*>(options)) {
    gasAds->SetTubeDiameter(6.25);
    gasAds->SetTranspirationSwitch(1);
  }
  if (auto* spc = dynamic_cast<CSPCReportOpt*>(options)) {
    spc->SetRecollect(false);
    spc->SetLabelPoints(true);
  }
  CReportListBase& list = *options->GetReportList();
  for (int i : {1, 0}) options->SelectReport(list.GetTypeAt(i)->GetReportTypeId());
  for (int i = 0; i < list.GetCount(); ++i) {
    CReportTypeBase* type = list.GetTypeAt(i);
    const int ordinal = i + 1;
    if (auto* set = dynamic_cast<CSPCGraphSet*>(type)) {
      set->SetChartKind(CSPCGraphSet::kControl);
      set->SetXKind(2);
      set->SetYVariable(0, static_cast<uint16_t>(100 + ordinal));
      set->GetControlData(1).SetLimitKind(CSPCControlData::kStoredLimits);
    } else if (auto* table = dynamic_cast<CSPCTabularReport*>(type)) {
      table->SetRowOrder(1);
      table->SelectId(7);
    } else if (auto* flag = dynamic_cast<CFlagReportType*>(type)) {
      flag->SetInclude(0);
    } else if (auto* summary = dynamic_cast<CSummaryReportType*>(type)) {
      summary->SetSinglePointPressure(0, 0.85);
    } else if (auto* isotherm = dynamic_cast<CIsothermReportType*>(type)) {
      isotherm->SetQuantityBasis(1);
      isotherm->SetInterPlotType(1);
    } else if (auto* manual = dynamic_cast<CManuIsothermReport*>(type)) {
      manual->SetScaleFactor(250.0);
    } else if (auto* validation = dynamic_cast<CValidationReportType*>(type)) {
      validation->SetFlag(0, validation->GetFlag(0) != 0 ? 0 : 1);
    } else if (auto* hysteresis = dynamic_cast<CDiffHysteresisReport*>(type)) {
      hysteresis->SetSwitch(0, !hysteresis->GetSwitch(0));
    } else if (auto* ranged = dynamic_cast<CReportType*>(type)) {
      ranged->SetRange(0.0125 * ordinal, 0.5 + 0.01 * ordinal, ranged->IsRelative());
    }
  }
}

class DamagedOptionsFiles : public ::testing::Test {
 protected:
  static constexpr const char* kKinds[] = {"RPO", "SPC"};

  void SetUp() override {
    ResetUserMessagesForTest();
    std::ofstream(folder.Path() / "aldrane.ini") << "[public]\nAskAboutSPCWrite=0\nWriteSPCRecalc=1\n";
    defaults = std::make_unique<testsupport::CTestDefaults>(folder.Path() / "aldrane.ini");
    InstallFakeLog(record);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    InstallReportTypes();
    ASSERT_TRUE(BuildDefaultReportList(defaults->GetSettingsDirectory(), CStr(u"aldrane")));
    InstallReportOptionsFactories();
    GetDirectoryInfo(21).SetLocation(Spec("*.SPC"));
    InstallSPCReportList();
    InstallSPCOptions();
    InstallContainerWindowOpener();
    ASSERT_TRUE(frame->Create(CStr(u"Main"), 128, &menu));
    CMainFrameBase::SetMainWindow(frame.get());
    frame->RegisterFileType(300, 304, CStr(u"*.RPO"), 0, 0);
    frame->RegisterFileType(580, 580, CStr(u"*.SPC"), 0, 0);
    frame->RegisterFileType(300, 300, CStr(u"*.SMP"), 1, 1);
    frame->RegisterFileType(300, 338, CStr(u"*.MTH"), 0, 1);
    frame->SetWriteRetryQuestion([](const CFileSpec&) { return false; });
    ASSERT_TRUE(frame->InitFrame());
  }
  void TearDown() override {
    CloseAll();
    frame->ReleaseMainMenu();
    frame.reset();
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }

  CFileSpec Spec(const std::string& name) const { return CFileSpec(CStr::FromUtf8((folder.Path() / name).string())); }
  std::filesystem::path Disk(const std::string& name) const { return folder.Path() / name; }
  void CloseAll() {
    for (CContainer* container : frame->GetContainers()) win::System().DestroyWindow(container->GetSafeHwnd());
  }
  // What the user was told since the last Forget.
  std::vector<std::string> Told() const {
    std::vector<std::string> texts;
    for (const auto* items : {&record->boxes, &record->added})
      for (const auto& item : *items) texts.push_back(item.text.ToUtf8());
    for (const auto& queued : GetQueuedMessages()) texts.push_back(queued.text.ToUtf8());
    return texts;
  }
  void Forget() {
    record->boxes.clear();
    record->added.clear();
    ResetUserMessagesForTest();
  }
  // A file of the kind written by its document; set: every record away from its defaults.
  std::string Make(const std::string& name, bool set) {
    const CFileSpec path = Spec(name);
    {
      std::unique_ptr<CCoordSubset> made;
      if (name.ends_with("MTH"))
        made = std::make_unique<CGasAdsMethod>(path, kHVIEditing);
      else if (name.ends_with("SMP"))
        made = std::make_unique<CGasAdsSample>(path, kHVIEditing);
      else
        made = CreateSubsetByType(name.ends_with("RPO") ? 304 : 580, path, kHVIEditing, false);
      EXPECT_TRUE(made);
      if (!made) return {};
      if (set) SetAwayFromDefaults(*made);
      EXPECT_TRUE(made->SaveAsFile(CFileSpec()));
    }
    // Opened once, as the user's first open leaves it (a file without a status gets "no data").
    frame->OpenFiles({path});
    CloseAll();
    return ReadBytes(Disk(name));
  }
  // Opens the file, saves it as the copy and closes it: the Save As result.
  int OpenSaveAsClose(const std::string& name, const std::string& copy) {
    frame->OpenFiles({Spec(name)});
    CContainer* container = frame->FindChildByFile(Spec(name));
    int result = -1;
    if (container) {
      frame->target = Spec(copy);
      result = frame->SaveContainerAsResult(*container, false);
    }
    CloseAll();
    return result;
  }

  testsupport::TempFolder folder{"damaged-options-", "/tmp"};
  std::unique_ptr<testsupport::CTestDefaults> defaults;
  std::shared_ptr<SFakeLogRecord> record;
  CFileTypeTable files;
  CHVMenu menu;
  std::unique_ptr<CScriptedFrame> frame = std::make_unique<CScriptedFrame>();
};

// The files the other tests damage hold every record away from its defaults, and the program reads them back
// whole. ALDRANE_WRITE_FIXTURES=<folder> also lays them there (tests/data/damaged/ was made so).
TEST_F(DamagedOptionsFiles, EveryRecordOfTheWrittenFilesIsAwayFromItsDefaults) {
  for (const std::string kind : kKinds) {
    SCOPED_TRACE(kind);
    const std::map<uint16_t, std::string> plain = Records(Make("PLAIN." + kind, false));
    const std::string set = Make("SET." + kind, true);
    const std::map<uint16_t, std::string> records = Records(set);
    ASSERT_EQ(records.size(), plain.size());
    ASSERT_GT(records.size(), kind == "RPO" ? 20u : 12u);
    for (const auto& [type, payload] : records) {
      ASSERT_TRUE(plain.contains(type)) << type;
      EXPECT_NE(payload, plain.at(type)) << "record " << type << " holds its defaults";
    }
    std::unique_ptr<CCoordSubset> again = OpenSubsetFile(Spec("SET." + kind), kHVIReading, false);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsLoaded() && !again->IsDamaged());
    EXPECT_EQ(dynamic_cast<CReportOptionsBase&>(*again).GetName(), CStr(u"Every record set"));
    if (const char* out = std::getenv("ALDRANE_WRITE_FIXTURES"))
      WriteBytes(std::filesystem::path(out) / ("NONDEFAULT." + kind), set);
  }
}

// Each record in turn, damaged two ways (its block header's length 5 bytes short of the directory's: error
// 1004; its version byte one the program does not know): one message naming the file, Save As refused, and
// the file as it was, with no copy. Methods and samples (at their defaults) the same.
TEST_F(DamagedOptionsFiles, EachDamagedRecordKeepsEveryByteAndRefusesTheCopy) {
  const std::pair<const char*, std::function<void(std::string&, const SEntry&)>> damages[] = {
      {"short length",
       [](std::string& b, const SEntry& e) { Put(b, e.offset + 14, Get<int32_t>(b, e.offset + 14) - 5); }},
      {"unknown version", [](std::string& b, const SEntry& e) { b[e.offset + 18] = '\x7f'; }},
  };
  // The part some of them name (a chart set by its place: its name comes from its settings).
  const std::map<std::string, std::string> parts = {
      {"RPO 100", "(File attributes)"}, {"RPO 311", "(BET Surface Area Report)"}, {"RPO 313", "(Isotherm)"},
      {"SPC 100", "(File attributes)"}, {"SPC 583", "(SPC Chart Set 1)"},         {"SPC 588", "(SPC Chart Set 6)"},
  };
  for (const std::string kind : {"RPO", "SPC", "MTH", "SMP"}) {
    const std::string whole = Make("WHOLE." + kind, kind == "RPO" || kind == "SPC");
    ASSERT_GT(Entries(whole).size(), 10u) << kind;
    for (const SEntry& entry : Entries(whole)) {
      for (const auto& [how, damage] : damages) {
        SCOPED_TRACE(kind + " record " + std::to_string(entry.type) + ", " + how);
        std::string bytes = whole;
        damage(bytes, entry);
        const std::string name = "D" + std::to_string(entry.type) + "." + kind;
        const std::string copy = "COPY-" + name;
        WriteBytes(Disk(name), bytes);
        Forget();
        frame->OpenFiles({Spec(name)});
        const std::vector<std::string> told = Told();
        EXPECT_EQ(told.size(), 1u);
        if (!told.empty()) {
          EXPECT_NE(told[0].find(name), std::string::npos) << told[0];
          if (const auto part = parts.find(kind + " " + std::to_string(entry.type)); part != parts.end()) {
            EXPECT_NE(told[0].find(part->second), std::string::npos) << told[0];
          }
        }
        CContainer* container = frame->FindChildByFile(Spec(name));
        if (container) {
          EXPECT_TRUE(container->GetSubset()->RefusesSaving());
          frame->target = Spec(copy);
          EXPECT_EQ(frame->SaveContainerAsResult(*container, false), CMainFrame::kNotSaved);
        }
        CloseAll();
        EXPECT_TRUE(ReadBytes(Disk(name)) == bytes) << "the damaged file changed";
        EXPECT_FALSE(std::filesystem::exists(Disk(copy)));
      }
    }
  }
}

// A free list naming a block past the end of the file, or one across a live record: opened and closed the file
// keeps every byte and nothing is said; its Save As copy says nothing, holds every record as it was and a free
// list inside the file, and opens whole.
TEST_F(DamagedOptionsFiles, AFreeListPastTheEndOrAcrossLiveDataIsMendedInTheCopyAlone) {
  for (const std::string kind : kKinds) {
    const std::string whole = Make("LIST." + kind, true);
    const SEntry live = Entries(whole).back();
    const std::pair<const char*, std::vector<std::pair<uint32_t, uint32_t>>> lists[] = {
        {"past the end", {{static_cast<uint32_t>(whole.size() + 100), 14426}}},
        {"across live data", {{live.offset + 4, live.length}}},
    };
    for (const auto& [how, blocks] : lists) {
      SCOPED_TRACE(kind + ", a free block " + how);
      std::string bytes = whole;
      SetFreeBlocks(bytes, blocks);
      const std::string name = "FREE." + kind;
      WriteBytes(Disk(name), bytes);
      std::filesystem::remove(Disk("COPY-" + name));
      Forget();
      frame->OpenFiles({Spec(name)});
      EXPECT_TRUE(Told().empty());
      CloseAll();
      EXPECT_TRUE(ReadBytes(Disk(name)) == bytes) << "only opened, the file changed";
      Forget();
      EXPECT_EQ(OpenSaveAsClose(name, "COPY-" + name), CMainFrame::kSavedElsewhere);
      EXPECT_TRUE(Told().empty());
      EXPECT_TRUE(ReadBytes(Disk(name)) == bytes) << "Save As changed the source";
      const std::string copied = ReadBytes(Disk("COPY-" + name));
      std::map<uint16_t, std::string> expected = Records(whole), got = Records(copied);
      // The copy's attributes are its own (the modification time); every other record as it was.
      expected.erase(100);
      got.erase(100);
      EXPECT_EQ(expected.size(), got.size());
      for (const auto& [type, payload] : expected)
        EXPECT_TRUE(got.contains(type) && got.at(type) == payload) << "record " << type << " differs in the copy";
      std::unique_ptr<CCoordSubset> again = OpenSubsetFile(Spec("COPY-" + name), kHVIReading, false);
      ASSERT_TRUE(again);
      EXPECT_TRUE(again->IsLoaded() && !again->IsDamaged());
    }
  }
}

}  // namespace damagedoptions_test
