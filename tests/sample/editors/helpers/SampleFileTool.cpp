// Writes a sample file and prints what a sample file holds, through the program's own document code:
//   sample-file-tool make <path>   a sample with line 1 "Generated", tube "Tube G" and degas "Degas G"
//   sample-file-tool show <path>   one "name=value" line per part value the desktop test compares
#include <cstdio>
#include <memory>
#include <string>

#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "reports/framework/run/SampleReportRunner.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/general/GeneralReportTypes.h"
#include "reports/isotherm/IsothermReportType.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/tube/SampleTube.h"

namespace {

void Print(const char* name, const CStr& value) { std::printf("%s=%s\n", name, value.ToUtf8().c_str()); }

int Make(const CFileSpec& path) {
  CGasAdsSample sample(path, kHVIEditing);
  if (!sample.HasAllParts()) return 1;
  sample.GetGasAdsSmpInfo()->SetLineText(1, u"Generated");
  sample.GetGasAdsSmpInfo()->SetLineText(2, u"Second line");
  sample.GetSampleTube()->GetData().description = u"Tube G";
  sample.GetDegasConditions()->description = u"Degas G";
  return sample.SaveAsFile(CFileSpec()) ? 0 : 1;
}

int Show(const CFileSpec& path) {
  std::unique_ptr<CCoordSubset> opened = OpenSubsetFile(path, kHVIReading, false);
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  if (!sample || !sample->HasAllParts()) return 1;
  const CGasAdsSmpInfo& info = *sample->GetGasAdsSmpInfo();
  Print("line1", info.GetTextField(1));
  Print("line2", info.GetTextField(2));
  Print("mass", info.GetSampleMass().FormatValue());
  Print("tube", sample->GetSampleTube()->GetData().description);
  Print("degas", sample->GetDegasConditions()->description);
  Print("status", CStr::FromUtf8(std::to_string(sample->GetStatus())));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sample-file-tool make|show <path>\n");
    return 2;
  }
  platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  CreateFileManager(u"K618");  // the product of the program
  RegisterGasAdsSubsetTypes();
  // The program's report options, so that the sample holds the record the program reads.
  InstallReportFramework();
  InstallIsothermReportType();
  InstallGeneralReportTypes();
  const CFileSpec path(CStr::FromUtf8(argv[2]));
  CFileSpec folder;
  folder.SetFolder(path.GetFolder());
  BuildDefaultReportList(folder, CStr(u"aldrane"));
  const std::string command = argv[1];
  const int result = command == "make" ? Make(path) : command == "show" ? Show(path) : 2;
  DestroyFileManager();
  return result;
}
