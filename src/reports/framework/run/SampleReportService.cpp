/*
 * Turns a sample file into a report window. The file is opened read only, its options may be
 * edited, the run fills a model, and the window receives that model with the destination and the
 * name to save under. The window gets no reference to the sample, so the sample can be deleted
 * once the window is open. A second, simpler report skips options and selection and lists the
 * sample's parts on one page.
 */
#include "reports/framework/run/SampleReportService.h"

#include "app/MainFrameBase.h"
#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/ReportDest.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/rpo/ROBaseEditor.h"
#include "reports/framework/run/AttendedReportRun.h"
#include "reports/framework/run/GasAdsReportGen.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "reports/render/model/ReportModel.h"
#include "sample/document/GasAdsSample.h"
#include "ui/container/Container.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/dialogs/FormDialog.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kMsgNoReportSelected = 2201;
constexpr uint32_t kMsgNotASample = 2203;
constexpr uint32_t kMsgNoPages = 1568;
constexpr uint32_t kTitleFinal = 2656;
constexpr uint32_t kTitlePreliminary = 2657;
constexpr uint32_t kReportFileSuffix = 3745;
constexpr uint32_t kOptionsDialogTemplate = 5111;
constexpr int kTitlePathChars = 54;

// Holds the replacement editor for the whole program; it stays empty until SetOptionsEditor fills
// it.
CSampleReportService::TOptionsEditor& OptionsEditor() {
  static CSampleReportService::TOptionsEditor editor;
  return editor;
}

CGasAdsSample* AsGasAdsSample(CCoordSubset& sample) { return dynamic_cast<CGasAdsSample*>(&sample); }

// Null for another kind of sample or for missing options, so callers must test the answer.
CReportOptionsFace* OptionsOf(CCoordSubset& sample) {
  CGasAdsSample* gasAds = AsGasAdsSample(sample);
  return gasAds ? AsReportOptions(gasAds->GetReportOptions()) : nullptr;
}

CStr AttributeOf(const CCoordSubset& sample, uint16_t id) {
  const CSubsetFile* file = sample.GetSubsetFile();
  return file ? file->GetAttribute(id) : CStr();
}

// The sample of a file, read only; a file that is no sample says so and answers none.
std::unique_ptr<CSampleBase> OpenReportSample(const CFileSpec& file) {
  // A missing file leaves this null and so ends in the same message as a file of another type or
  // one that did not load.
  std::unique_ptr<CCoordSubset> opened;
  if (file.FileExists()) opened = OpenSubsetFile(file, kHVISharingReadOnly, false);
  auto* sample = dynamic_cast<CSampleBase*>(opened.get());
  if (!sample || !sample->IsLoaded()) {
    PopupMessage(FormatId(kMsgNotASample, file.GetFileName()), kSeverityNormal);
    return nullptr;
  }
  // Ownership moves from the base pointer to the sample pointer. The release waits until the
  // checks have passed, so a rejected subset is still deleted on the early return.
  opened.release();
  return std::unique_ptr<CSampleBase>(sample);
}

// The name a report of the file is saved under: a file destination adds the report's suffix.
CFileSpec ReportSaveName(const CFileSpec& file, const CReportDest& dest, uint32_t suffixText) {
  CFileSpec saveAs = file;
  if (dest.GetKind() == kDestFile) saveAs.SetName(file.GetName() + CStr::CStrFromId(suffixText));
  return saveAs;
}

// A document window of the main frame shows the file and holds unsaved changes.
bool IsOpenWithChanges(const CFileSpec& file) {
  // Without a main frame there are no document windows to search, and the answer is false.
  CMainFrameBase* frame = CMainFrameBase::GetMainFrame();
  if (!frame) return false;
  for (win::Hwnd window : frame->GetModelessOwners()) {
    const auto* container = win::System().FindHandler<CContainer>(window);
    const CCoordSubset* subset = container ? container->GetSubset() : nullptr;
    if (subset && subset->GetFileName().IsSamePath(file) && container->IsModified()) return true;
  }
  return false;
}

// A report counts as preliminary while the status is analysing or no data, or while a document
// window holds changes to the same file that are not saved yet.
bool IsPreliminary(const CCoordSubset& sample) {
  const uint16_t status = CSampleDocument::ParseStatusText(AttributeOf(sample, kAttrRecordVersion));
  return status == kSampleAnalysing || status == kSampleNoData || IsOpenWithChanges(sample.GetFileName());
}

// The report-options editor on its own in a dialog with OK and Cancel.
class CReportOptionsDlg : public CHVFormDialog {
 public:
  // Keeps a reference to the options, which must outlive the dialog; the editor works on that same
  // object, not on a copy.
  CReportOptionsDlg(win::Hwnd parent, CReportOptionsSubset& options)
      : CHVFormDialog(parent, kOptionsDialogTemplate), m_options(options) {}

 protected:
  bool OnInitDialog(const win::MessageCall& call) override {
    const bool answer = CHVFormDialog::OnInitDialog(call);
    // The editor lives as long as its window, a child of the dialog.
    new CGasAdsReportOptEditor(kReportOptionsEditorTemplateId, &m_options, GetEditorWindow());
    return answer;
  }

 private:
  CReportOptionsSubset& m_options;
};

}  // namespace

// False means more than Cancel: options of another type or a missing editor template give it too,
// and ShowSampleReport then stops without a report.
bool RunReportOptionsDialog(CCoordSubset& options, win::Hwnd parent) {
  auto* subset = dynamic_cast<CReportOptionsSubset*>(&options);
  if (!subset || !GetDialogTemplateSize(kReportOptionsEditorTemplateId).IsValid()) return false;
  CReportOptionsDlg dialog(parent, *subset);
  return dialog.RunModal();
}

void CSampleReportService::SetOptionsEditor(TOptionsEditor editor) { OptionsEditor() = std::move(editor); }

int CSampleReportService::CountSelectedReports(CCoordSubset& sample) {
  const CReportOptionsFace* options = OptionsOf(sample);
  return options ? options->CountSelectedReports() : 0;
}

// An installed editor takes over completely. A sample without options answers true, since there is
// nothing to cancel; the selection count then decides whether the report goes on.
bool CSampleReportService::EditReportOptions(CCoordSubset& sample) {
  if (OptionsEditor()) return OptionsEditor()(sample);
  CGasAdsSample* gasAds = AsGasAdsSample(sample);
  if (!gasAds || !gasAds->GetReportOptions()) return true;
  return RunReportOptionsDialog(*gasAds->GetReportOptions(), win::System().GetMainWindow());
}

void CSampleReportService::RunReports(CCoordSubset& sample, CReportModel& model) {
  // Constructing the generator is the whole run: it gets the model to fill, and no further call
  // follows.
  if (CGasAdsSample* gasAds = AsGasAdsSample(sample)) CGasAdsReportGen run(*gasAds, &model);
}

// Looks for the product attribute, or the family attribute when that is empty, in the file
// manager's listing filter. The first entry with exactly that text gives the id; 0 stands for no
// text, no manager or no match.
int CSampleReportService::ViewIdOfFile(const CCoordSubset& sample) {
  CStr model = AttributeOf(sample, kAttrProduct);
  if (model.IsEmpty()) model = AttributeOf(sample, kAttrFamily);
  if (model.IsEmpty()) return 0;
  if (CFileManager* manager = CFileManager::GetFileManager())
    for (const SFAttrEntry& entry : manager->GetListingFilter())
      if (entry.text == model) return entry.value;
  return 0;
}

// Takes over the sample, so it is deleted on each way out, including the early ones. An editor
// answer of false ends the request silently, while the other refusals show a message.
void CSampleReportService::ShowSampleReport(std::unique_ptr<CSampleBase> sample, CReportDest& dest, int askOptions) {
  if (!sample) return;
  if (askOptions && !EditReportOptions(*sample)) return;
  const CFileSpec file = sample->GetFileName();
  const bool secured = IsSecuredMode();
  // In secured mode the run starts even when no report is selected; otherwise an empty selection
  // stops here with message 2201.
  if (!secured && CountSelectedReports(*sample) == 0) {
    PopupMessage(FormatId(kMsgNoReportSelected, file.GetFileName()), kSeverityNormal);
    return;
  }
  win::WindowSystem& system = win::System();
  // The previous cursor is kept and set back on both ways out below; a return added after this
  // point must do the same.
  const int cursor = system.SetCursor(win::kWaitCursor);
  // The preliminary title exists in secured mode only; outside it the final title is used whatever
  // the status.
  const bool preliminary = secured && IsPreliminary(*sample);
  auto model = std::make_shared<CReportModel>(CStr::CStrFromId(preliminary ? kTitlePreliminary : kTitleFinal) +
                                              file.GetCompactPath(kTitlePathChars));
  {
    // Only a report shown in a window may ask the user while it runs.
    const CAttendedReportRun attended(dest.GetKind() == kDestPreview);
    RunReports(*sample, *model);
  }
  if (model->IsEmpty()) {
    system.SetCursor(cursor);
    ShowMessageBox(FormatId(kMsgNoPages, file.GetFullPath()), nullptr, kSeverityNormal);
    return;
  }
  CReportModelFrame::OpenReportWindow(ViewIdOfFile(*sample), model, dest,
                                      ReportSaveName(file, dest, kReportFileSuffix));
  // Must follow the window call, which still reads the view id from the sample's attributes; the
  // file name was copied earlier.
  sample.reset();
  system.SetCursor(cursor);
}

void CSampleReportService::OpenSampleForReport(const CFileSpec& file, CReportDest& dest, int askOptions) {
  if (std::unique_ptr<CSampleBase> sample = OpenReportSample(file))
    ShowSampleReport(std::move(sample), dest, askOptions);
}

void CSampleReportService::ProduceSecondReport(const CFileSpec& file, CReportDest& dest) {
  constexpr uint32_t kSecondReportTitle = 2436;
  constexpr uint32_t kSecondReportSuffix = 3746;
  const std::unique_ptr<CSampleBase> opened = OpenReportSample(file);
  CGasAdsSample* sample = opened ? AsGasAdsSample(*opened) : nullptr;
  if (!sample) {
    // A null result has already been reported by OpenReportSample, so only a loaded sample of
    // another kind needs the message here.
    if (opened) PopupMessage(FormatId(kMsgNotASample, file.GetFileName()), kSeverityNormal);
    return;
  }
  const CStr title = FormatId(kSecondReportTitle, file.GetFullPath());
  auto model = std::make_shared<CReportModel>(title);
  CExportOptions options;
  options.SetExportDefaults();
  // Set after the defaults so that they cannot overwrite it.
  options.m_dataOne = 1;
  if (CReportPageData* page = model->AddPage(title)) sample->AddOptionsReport(*page, options, nullptr);
  CReportModelFrame::OpenReportWindow(ViewIdOfFile(*sample), model, dest,
                                      ReportSaveName(file, dest, kSecondReportSuffix));
}
