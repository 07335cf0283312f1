/*
 * Connects the program's start-up to the notebook report kinds. The steps build on each other:
 * BuildNotebookReportList makes the list, and LoadNotebookFile has the caller's factory make a
 * report and adds it there. With no list or no factory, loading returns false before any file is
 * named.
 */
#include "reports/editors/notebook/NotebookStartup.h"

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/notebook/NotebookDocument.h"

namespace {

constexpr uint32_t kCannotMakeText = 1560;
constexpr int kPrototypeHubMode = 2;

// The program's notebook file: named after the default sample's file, in the settings folder.
CFileSpec ProgramNotebookFile() {
  const CDefaults* defaults = CDefaults::Get();
  CFileSpec file;
  if (!defaults) return file;
  file.SetFolder(defaults->GetSettingsDirectory().GetFolder());
  CStr name = defaults->GetDefaultSampleFileSpec().GetName();
  // An empty sample name would leave a file name of just the extension, so a fixed name stands in.
  if (name.IsEmpty()) name = CStr(u"aldrane");
  file.SetFileName(name + CStr(u".NBK"));
  return file;
}

}  // namespace

CNotebookStartupService::CNotebookStartupService() { Install(this); }
CNotebookStartupService::~CNotebookStartupService() { Uninstall(this); }

void CNotebookStartupService::RegisterNotebookFactory() { CHOAReport::RegisterNotebookType(); }

bool CNotebookStartupService::BuildNotebookReportList(CFileSubsystem& /*files*/) {
  CNotebookReportList::Build();
  return true;
}

bool CNotebookStartupService::LoadNotebookFile(CFileSubsystem& /*files*/, const ReportFactory& factory) {
  CNotebookReportList* list = CNotebookReportList::Get();
  if (!list || !factory) return false;
  const CFileSpec file = ProgramNotebookFile();
  std::unique_ptr<CCoordSubset> made = factory(kPrototypeHubMode, file);
  // A null result and a subset that is no notebook report both give null here; made still owns the
  // object and deletes it on return.
  auto* report = dynamic_cast<CNotebookReport*>(made.get());
  if (!report || !report->IsLoaded()) {
    ShowMessageBox(FormatId(kCannotMakeText, file.GetFullPath()), nullptr, kSeverityNormal);
    return false;
  }
  // Both pointers name the same object, so made must let go before the list's unique_ptr takes
  // over, or it would be deleted twice.
  made.release();
  list->Add(std::unique_ptr<CNotebookReport>(report));
  return true;
}

void InstallNotebookStartup() {
  static CNotebookStartupService service;
  CNotebookStartup::Install(&service);
}
