// libFuzzer target: arbitrary bytes as a whole report-options file (".RPO") or SPC file (".SPC"; the first byte
// chooses) through the main frame as a user takes it: the file opened, the options' report made, Save As into another
// file, the window closed. The open says one thing at most; a damaged document writes nothing (the file keeps every
// byte, no copy is made); a document read whole is copied into a file that opens again whole.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/FileTypeTable.h"
#include "app/MainFrame.h"
#include "app/startup/ReportTypesSetUp.h"
#include "common/FakeLogUI.h"
#include "common/TestDefaults.h"
#include "FuzzSupport.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "sample/document/GasAdsSample.h"
#include "SubsetFileFuzzSupport.h"
#include "ui/container/Container.h"
#include "ui/container/ContainerForSubset.h"
#include "ui/fields/Menu.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

namespace win = platform::win;

// Save As answers the copy's path.
class CFuzzFrame : public CMainFrame {
 public:
  CFileSpec target;
  CFileSpec ChooseSaveAsFile(CCoordSubset& /*document*/) override { return target; }
};

struct SRig {
  std::unique_ptr<testsupport::CTestDefaults> defaults;
  std::shared_ptr<SFakeLogRecord> record;
  CFileTypeTable files;
  CHVMenu menu;
  std::unique_ptr<CFuzzFrame> frame;
};

// Never destroyed: the frame's windows would outlive the window layer's own statics at exit.
SRig& Rig() {
  static SRig* rig = new SRig;
  return *rig;
}

size_t Told() { return Rig().record->boxes.size() + Rig().record->added.size() + GetQueuedMessages().size(); }

void Forget() {
  Rig().record->boxes.clear();
  Rig().record->added.clear();
  ResetUserMessagesForTest();
}

void CloseAll() {
  for (CContainer* container : Rig().frame->GetContainers()) win::System().DestroyWindow(container->GetSafeHwnd());
}

CFileSpec Spec(const std::string& name) { return NFuzz::SpecOf((NFuzz::TempDir() / name).string()); }

// The report of the options' document export, its items counted.
void MakeReport(CCoordSubset& document) {
  auto* options = dynamic_cast<CReportOptionsBase*>(&document);
  if (!options) return;
  CReportPageData page(CStr(u"Options"));
  options->ExportToReport(page, CExportOptions(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NFuzz::UseFixedClock();
  platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  SRig& rig = Rig();
  // The SPC store prompt is answered once and for all: collected data are kept without asking.
  NFuzz::WriteTempFile("aldrane.ini", "[public]\nAskAboutSPCWrite=0\nWriteSPCRecalc=1\n");
  rig.defaults = std::make_unique<testsupport::CTestDefaults>(NFuzz::TempDir() / "aldrane.ini");
  InstallFakeLog(rig.record);
  CreateFileManager(u"Aldrane K618");
  RegisterGasAdsSubsetTypes();
  InstallReportTypes();
  BuildDefaultReportList(rig.defaults->GetSettingsDirectory(), CStr(u"aldrane"));
  InstallReportOptionsFactories();
  GetDirectoryInfo(21).SetLocation(Spec("*.SPC"));
  InstallSPCReportList();
  InstallSPCOptions();
  InstallContainerWindowOpener();
  rig.frame = std::make_unique<CFuzzFrame>();
  if (!rig.frame->Create(CStr(u"Main"), 128, &rig.menu)) std::abort();
  CMainFrameBase::SetMainWindow(rig.frame.get());
  rig.frame->RegisterFileType(300, 304, CStr(u"*.RPO"), 0, 0);
  rig.frame->RegisterFileType(580, 580, CStr(u"*.SPC"), 0, 0);
  rig.frame->SetWriteRetryQuestion([](const CFileSpec&) { return false; });
  if (!rig.frame->InitFrame()) std::abort();
  if (!NFuzz::WantsSeeds()) return 0;
  // Each kind as the program writes it, with its default report types.
  for (const char* name : {"seed.RPO", "seed.SPC"}) {
    const CFileSpec path = Spec(name);
    {
      std::unique_ptr<CCoordSubset> made = OpenSubsetFile(path, kHVIEditing, false);
      if (!made) made = CreateSubsetByType(name[5] == 'R' ? 304 : 580, path, kHVIEditing, false);
      if (made) made->SaveAsFile(CFileSpec());
    }
    NFuzz::AddSeed(name, std::string(1, name[5] == 'R' ? '\0' : '\1') + NFuzz::ReadFile(path.GetFullPath().ToUtf8()));
    std::filesystem::remove(path.GetFullPath().ToUtf8());
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool spc = (data[0] & 1) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const CFileSpec path = Spec(spc ? "opened.SPC" : "opened.RPO");
  const CFileSpec copy = Spec(spc ? "copy.SPC" : "copy.RPO");
  std::filesystem::remove(copy.GetFullPath().ToUtf8());
  NFuzz::WriteTempFile(spc ? "opened.SPC" : "opened.RPO", bytes);
  Forget();
  SRig& rig = Rig();
  rig.frame->OpenFiles({path});
  if (Told() > 1) std::abort();
  CContainer* container = rig.frame->FindChildByFile(path);
  CCoordSubset* document = container ? container->GetSubset() : nullptr;
  bool damaged = !document;
  if (document) {
    damaged = document->RefusesSaving();
    MakeReport(*document);
    Forget();
    rig.frame->target = copy;
    const int result = rig.frame->SaveContainerAsResult(*container, true);
    if (damaged && (result != CMainFrame::kNotSaved || copy.FileExists())) std::abort();
    // A copy that was written says nothing.
    if (result == CMainFrame::kSavedElsewhere && Told() != 0) std::abort();
  }
  CloseAll();
  if (damaged && NFuzz::ReadFile(path.GetFullPath().ToUtf8()) != bytes) std::abort();
  if (copy.FileExists()) {
    std::unique_ptr<CCoordSubset> again = OpenSubsetFile(copy, kHVIReading, false);
    if (!again || !again->IsLoaded() || again->IsDamaged()) std::abort();
  }
  std::filesystem::remove(path.GetFullPath().ToUtf8());
  return 0;
}
