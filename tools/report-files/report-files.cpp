// report-files <resources> <sample> <folder>: writes the report of a sample file, as its report options
// select, to <folder>/<name>.PDF, .XLS, .XML and .TXT through the report viewer's exports, without a
// program frame. The XML gets one element per data set with the BET results at full precision.
// Exit 0 when every file was written, 1 otherwise.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "app/settings/OptionKeyTable.h"
#include "persistence/files/FileManager.h"
#include "platform/resources/Resources.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/run/SampleReportRunner.h"
#include "reports/framework/run/SampleReportService.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/general/GeneralReportTypes.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/ModelReportTypes.h"
#include "reports/isotherm/SurfaceAreaReportTypes.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/viewer/ReportModelView.h"
#include "reports/render/viewer/ReportXmlExport.h"
#include "sample/document/GasAdsSample.h"

namespace {

namespace win = platform::win;

int Fail(const std::string& why) {
  std::fprintf(stderr, "report-files: %s\n", why.c_str());
  return 1;
}

// Seventeen significant digits bring any finite double back unchanged when read: 0.1 is written as
// 0.10000000000000001.
std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// One pass over the input, so the ampersand of a replacement is not escaped again. The bytes of
// multi-byte UTF-8 characters match none of the cases and pass through. Apostrophes stay as they
// are, which suits the double-quoted attributes of DataSetElements.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The BET results of every data set the sample's BET options run over, one element each.
std::string DataSetElements(CGasAdsSample& sample) {
  // Each step allows for a null from the one before, so a sample without report options or without
  // the BET type ends with a null bet.
  auto* options = dynamic_cast<CReportOptionsBase*>(sample.GetReportOptions());
  CReportListBase* types = options ? options->GetReportList() : nullptr;
  auto* bet = types ? dynamic_cast<CBETReportType*>(types->FindTypeById(CBETReportType::kReportTypeId)) : nullptr;
  GADList list;
  list.Add(std::make_unique<GAD>(&sample));
  list.GetAt(0)->Fill();
  std::string elements;
  // Without the BET type, or when its run fails, the data sets still get their elements, with a
  // title but no bet element inside. The loop asks for the list's count after this run, so entries
  // the run adds are covered.
  const bool ran = bet && bet->DoInitReport(list, bet->GetInstanceCount(list));
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    elements += "\t<dataset index=\"" + std::to_string(i) + "\" title=\"" +
                Escaped(XmlUtf8(list.GetAt(i)->GetTitle())) + "\">\r\n";
    if (ran) {
      const CNumBETCalculation& r = bet->GetResult(i);
      elements += "\t\t<bet area=\"" + Number(r.m_surfaceArea) + "\" c=\"" + Number(r.m_c) + "\" qm=\"" +
                  Number(r.m_qm) + "\" rangestart=\"" + Number(bet->GetFitRangeStart()) + "\" rangeend=\"" +
                  Number(bet->GetFitRangeEnd()) + "\" r=\"" + Number(r.m_correlation) + "\"/>\r\n";
    }
    elements += "\t</dataset>\r\n";
  }
  return elements;
}

// Puts the elements in front of the root's closing tag. A file that is missing or has no such tag
// gives false and is left as it was.
bool AddDataSets(const std::string& path, const std::string& elements) {
  std::ifstream in(path, std::ios::binary);
  std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Searched from the end, since the root's closing tag is the last one.
  const size_t end = xml.rfind("</reportmodel>");
  if (end == std::string::npos) return false;
  xml.insert(end, elements);
  // Truncates the file, so it is opened only after the whole text is in memory. Binary mode keeps
  // the line ends as they are.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << xml;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: report-files <resources> <sample> <folder>");
  const std::string folder = argv[3];
  if (!platform::resources::LoadFolder(argv[1])) return Fail(std::string("no resources in ") + argv[1]);

  win::CreateParams main;
  main.className = win::kPlainWindowClass;
  main.rect = win::Rect{0, 0, 800, 600};
  win::System().SetMainWindow(win::System().CreateWindowEx(main));

  // The program's set-up without its frame: every feature on, a file manager, the documents' types and
  // the report types with their default list (no settings files: every type's defaults).
  COptionKeyTable keys;
  // Flags 0 to 16 are set before the report types are installed and before the sample is opened.
  for (int flag = 0; flag < 17; ++flag) keys.SetFlag(flag, 1);
  CreateFileManager(u"K618");
  RegisterGasAdsSubsetTypes();
  InstallReportFramework();
  InstallIsothermReportType();
  InstallSurfaceAreaReportTypes();
  InstallModelReportTypes();
  InstallGeneralReportTypes();
  // The slash at the end makes the path name a folder with no file name.
  BuildDefaultReportList(CFileSpec(CStr::FromUtf8(folder + "/")), CStr(u"report-files"));

  const CFileSpec sampleFile(CStr::FromUtf8(argv[2]));
  // The opened document owns the sample; the cast pointer below only borrows it, so this must live
  // until the data sets are written.
  std::unique_ptr<CCoordSubset> opened = NewGasAdsSample(sampleFile, kHVIReading);
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  if (!sample || !sample->IsLoaded()) return Fail(std::string("cannot open ") + argv[2]);

  // Shared with the view, which exports what RunReports has put into it.
  auto model = std::make_shared<CReportModel>(sampleFile.GetFileName());
  CSampleReportService::RunReports(*sample, *model);
  if (model->IsEmpty()) return Fail("the report is empty");

  CReportModelView view(model, sampleFile);
  const std::string stem = folder + "/" + sampleFile.GetName().ToUtf8();
  int failures = 0;
  // A failed export is counted and the others are still tried, so one run names every file that
  // could not be written.
  for (const char* extension : {".PDF", ".XLS", ".XML", ".TXT"}) {
    const std::string path = stem + extension;
    if (!view.ExportReportModel(CFileSpec(CStr::FromUtf8(path)))) {
      std::fprintf(stderr, "report-files: %s was not written\n", path.c_str());
      ++failures;
    }
  }
  // Runs last because it edits the XML file that the loop has just exported, and only when all
  // four exports succeeded. The BET report is calculated again here, to take its numbers directly
  // from the results.
  if (failures == 0 && !AddDataSets(stem + ".XML", DataSetElements(*sample))) return Fail("the XML has no root");
  return failures == 0 ? 0 : 1;
}
