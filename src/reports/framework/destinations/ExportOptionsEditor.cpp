/*
 * Exports the selected files as reports, with one modal dialog in front of the whole batch. The
 * files' extensions are reduced to three flags, which decide the check boxes the user may change
 * and whether the choices are kept in the profile. The dialog edits the caller's options and
 * destination in place, and the export loop then reads the same two objects for each file. Every
 * document that opens gets its own report model and its own report window.
 */
#include "reports/framework/destinations/ExportOptionsEditor.h"

#include <memory>

#include "app/MainFrameBase.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "foundation/text/Format.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/CoordSubset.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/destinations/ReportDestSubEditor.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "reports/render/model/ReportModel.h"
#include "sample/document/GasAdsSample.h"
#include "ui/fields/ByteFieldData.h"
#include "ui/fields/CheckField.h"

using namespace platform::win;

namespace {

bool HasExtension(const CFileSpec& file, const char16_t* pattern) { return file.IsSameExtension(CFileSpec(pattern)); }

// The document's own export of its parts; documents of other kinds add nothing.
void ExportDocument(CCoordSubset& document, CReportPageData& page, const CExportOptions& options) {
  // The document's run-time type picks the branch. A type matching neither cast leaves the page
  // empty, and its report is still opened.
  if (auto* sample = dynamic_cast<CGasAdsSample*>(&document)) {
    sample->AddOptionsReport(page, options, nullptr);
  } else if (auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(&document)) {
    conditions->AddReportItems(&page, options, nullptr);
  }
}

}  // namespace

// The flags are combined over the whole list, so one sample file among many is enough to set the
// sample flag. For "a.MTH" and "b.SMP" the first file sets persist and documents, and the second
// adds sample. An empty list leaves all three false.
SExportFileKinds ClassifyExportFiles(const std::vector<CFileSpec>& files) {
  SExportFileKinds kinds;
  for (const CFileSpec& file : files) {
    const bool sample = HasExtension(file, u"*.SMP");
    const bool method = HasExtension(file, u"*.MTH");
    kinds.sample = kinds.sample || sample;
    kinds.persist = kinds.persist || sample || method;
    kinds.documents = kinds.documents || sample || method || HasExtension(file, u"*.ANC");
    // Flags only ever go from false to true, so nothing later in the list can change the result
    // once all three are set.
    if (kinds.sample && kinds.persist && kinds.documents) break;
  }
  return kinds;
}

CExportOptionsEditor::CExportOptionsEditor(CReportDest& destination, CExportOptions& options, bool sampleFlag,
                                           bool documentsFlag, uint32_t templateId)
    : CMessageFormDlg(System().GetMainWindow(), templateId), m_sampleFlag(sampleFlag), m_documentsFlag(documentsFlag) {
  AddDataContainer(destination);
  // Each check box edits the caller's options directly through a member pointer, so the options
  // must outlive the editor.
  const auto check = [this](int id, uint8_t* member) {
    return Add(std::make_unique<CHVCheckField>(id, MakeByteFieldData(member)));
  };
  CHVCheckField* setup = check(kSetupParts, &options.m_setupParts);
  m_pressureTable = check(kPressureTable, &options.m_pressureTable);
  check(kDataOne, &options.m_dataOne);
  check(kDataTwo, &options.m_dataTwo);
  check(kSampleLog, &options.m_sampleLog);
  check(kHeadings, &options.m_headings);
  // The pressure table box follows the setup box only when there are documents. Otherwise it has
  // no link that could enable it again, and OnInitDialog disables it.
  if (m_documentsFlag) setup->EnableWhenChecked(m_pressureTable);
  m_dest = AddReportDestSubEditor(destination, *this);
}

bool CExportOptionsEditor::OnInitDialog(const MessageCall& call) {
  const bool answer = CMessageFormDlg::OnInitDialog(call);
  // The boxes are switched off after the base class has initialised the dialog. Disabling leaves
  // the option values as they are.
  if (!m_sampleFlag)
    for (int id : {kSetupParts, kDataOne, kDataTwo, kSampleLog}) EnableFieldById(id, false);
  if (!m_documentsFlag) m_pressureTable->Disable();
  if (m_okField) m_okField->Enable(true);
  if (m_dest) m_dest->Refresh();
  return answer;
}

bool RunExportOptionsDialog(CReportDest& destination, CExportOptions& options, bool persistFlag, bool sampleFlag,
                            bool documentsFlag, uint32_t templateId, const CStr& title) {
  options.Load(destination);
  // With no sample or method file selected, fixed values replace those just loaded. A lone "x.ANC"
  // gives headings, setup parts and pressure table 1, and both data parts 0.
  if (!persistFlag) {
    options.m_headings = 1;
    options.m_setupParts = 1;
    options.m_dataOne = options.m_dataTwo = 0;
    options.m_pressureTable = documentsFlag ? 1 : 0;
    options.ResetExtra();
  }
  CExportOptionsEditor editor(destination, options, sampleFlag, documentsFlag, templateId);
  // The title has to wait for the initialised callback because the window does not exist before
  // RunModal. Capturing by reference works since editor and title both outlive that call.
  if (!title.IsEmpty())
    editor.SetOnInitialised([&editor, &title] { System().SetWindowText(editor.GetEditorWindow(), title.Text()); });
  if (!editor.RunModal()) return false;
  // The fixed values set above must not overwrite the user's stored choices, hence the second test
  // of the flag.
  if (persistFlag) options.Save(destination);
  return true;
}

bool CDocumentExportAction::operator()(CExportOptions& options, CReportDest& destination,
                                       const std::vector<CFileSpec>& files) const {
  const SExportFileKinds kinds = ClassifyExportFiles(files);
  if (!RunExportOptionsDialog(destination, options, kinds.persist, kinds.sample, kinds.documents, m_templateId,
                              m_title))
    return false;
  if (!CMainFrameBase::GetMainFrame()) return false;
  for (const CFileSpec& file : files) {
    std::unique_ptr<CCoordSubset> document = OpenSubsetFile(file, kHVIReading, false);
    // A file that cannot be opened is skipped, and the remaining files are still exported.
    if (!document) continue;
    const CStr title = FormatId(kExportTitleStringId, file.GetFileName());
    auto model = std::make_shared<CReportModel>(title);
    if (CReportPageData* page = model->AddPage(title)) ExportDocument(*document, *page, options);
    // The suffix goes onto a copy of the document's file name, and only for a file destination.
    // The document itself keeps its name.
    CFileSpec source = document->GetFileName();
    if (destination.GetKind() == kDestFile) {
      CStr suffix;
      suffix.LoadString(kExportFileSuffixStringId);
      source.SetName(source.GetName() + suffix);
    }
    CReportModelFrame::OpenReportWindow(0, model, destination, source);
  }
  return true;
}
