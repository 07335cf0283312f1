/*
 * Keeps a notebook file together with the one report it holds. A process-wide list of prototypes
 * says which kinds exist; NewNotebook looks in the file for a subset of a listed kind and passes
 * that kind to the document, and MakeReport creates the report from the prototype. Reading and
 * writing handle the notebook's own records first, then the report's. A document still without a
 * kind asks for one when its window is opened. The list has to be built before notebooks are
 * opened, or no kind is found.
 */
#include "reports/editors/notebook/NotebookDocument.h"

#include "app/MainFrameBase.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/editors/notebook/ReportChoice.h"
#include "reports/render/model/ReportModel.h"

namespace {

// The list and the two hooks below are static inside functions, so they exist from their first
// use, whatever the order in which other static objects are set up.
std::unique_ptr<CNotebookReportList>& List() {
  static std::unique_ptr<CNotebookReportList> list;
  return list;
}

CNotebookDocument::ReportWindowOpener& ReportOpener() {
  static CNotebookDocument::ReportWindowOpener opener;
  return opener;
}

CNotebookDocument::KindChooser& Chooser() {
  static CNotebookDocument::KindChooser chooser;
  return chooser;
}

const CStr kOptionsText(u"NBOpts");

// The report-type id of the last listed kind whose subset the file holds; 0 when none.
uint16_t KindOfFile(const CFileSpec& path) {
  const CNotebookReportList* list = CNotebookReportList::Get();
  CFileManager* manager = GetFileManager();
  if (!list || !manager || !path.FileExists()) return 0;
  std::shared_ptr<CSubsetFile> file = manager->OpenFile(nullptr, path, kHVIReading, false, CSubsetFile::kModeRead);
  if (!file) return 0;
  // The loop does not stop at a match: with kinds A and B listed in that order and both in the
  // file, B is the answer. From here there is no early return, so the opened file always reaches
  // CloseFile.
  uint16_t id = 0;
  if (file->GetDirectory().IsLoaded()) {
    const std::set<uint16_t> types = file->ListSubsetTypes();
    for (const auto& kind : list->GetKinds())
      if (types.count(kind->GetSubsetType()) != 0) id = static_cast<uint16_t>(kind->GetReportTypeId());
  }
  manager->CloseFile(nullptr, file);
  return id;
}

}  // namespace

CNotebookReportList* CNotebookReportList::Get() { return List().get(); }

// Replacing the list destroys its prototypes, so pointers obtained earlier from Get or
// FindByReportTypeId must not be used after Build or Reset.
CNotebookReportList& CNotebookReportList::Build() {
  List() = std::make_unique<CNotebookReportList>();
  return *List();
}

void CNotebookReportList::Reset() { List().reset(); }

// A null prototype is refused too. The list takes ownership by value, so a refused prototype is
// destroyed.
bool CNotebookReportList::Add(std::unique_ptr<CNotebookReport> prototype) {
  if (!prototype || FindByReportTypeId(prototype->GetReportTypeId())) return false;
  m_kinds.push_back(std::move(prototype));
  return true;
}

const CNotebookReport* CNotebookReportList::FindByReportTypeId(int id) const {
  for (const auto& kind : m_kinds)
    if (kind->GetReportTypeId() == id) return kind.get();
  return nullptr;
}

void CNotebookDocument::SetReportWindowOpener(ReportWindowOpener opener) { ReportOpener() = std::move(opener); }
void CNotebookDocument::SetKindChooser(KindChooser chooser) { Chooser() = std::move(chooser); }

CNotebookDocument::CNotebookDocument(const CFileSpec& path, int hubMode, uint16_t reportTypeId)
    : CNotebook(path, hubMode, false) {
  // Asked before the file is opened, since afterwards a new file could no longer be told from an
  // old one. Only a new file with a report gets its attributes here.
  const bool existed = path.FileExists();
  SetDefaults();
  // m_reportTypeId is still 0 at this point, so a ReadFromFile during this call ends with the
  // notebook's own records. The report is made afterwards, once the file is there for it to read.
  InitFromFile();
  if (reportTypeId != 0) MakeReport(reportTypeId);
  if (!existed && m_report)
    if (CSubsetFile* file = GetSubsetFile()) SetFileAttributes(*file);
}

CNotebookDocument::~CNotebookDocument() {
  // The report leaves before the notebook's file does.
  m_report.reset();
}

// A loaded id goes to m_storedTypeId only. m_reportTypeId always speaks of the report actually
// made, and only MakeReport sets it.
void CNotebookDocument::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  uint16_t id = archive.IsStoring() ? m_reportTypeId : uint16_t{0};
  archive.Transfer(id);
  if (archive.IsLoading()) m_storedTypeId = id;
}

CNotebookReport* CNotebookDocument::MakeReport(uint16_t reportTypeId) {
  // The former report goes first, even if the new kind turns out to be unknown; pointers from
  // GetReport are then no longer valid. The id is set only after the report was created, so a
  // failure leaves neither report nor id.
  m_report.reset();
  m_reportTypeId = 0;
  const CNotebookReportList* list = CNotebookReportList::Get();
  const CNotebookReport* kind = list ? list->FindByReportTypeId(reportTypeId) : nullptr;
  if (!kind) return nullptr;
  m_report = kind->CreateInOwner(this);
  if (m_report) m_reportTypeId = reportTypeId;
  return m_report.get();
}

bool CNotebookDocument::ReadFromFile(CSubsetFile* file) {
  const bool ok = CNotebook::ReadFromFile(file);
  if (m_reportTypeId == 0) return ok;
  // The report reads again in place: its editor may hold it.
  if (m_report) return m_report->ReadFromFile(file) && ok;
  CNotebookReport* report = MakeReport(m_reportTypeId);
  if (report && file && file != GetSubsetFile()) return report->ReadFromFile(file) && ok;
  return report != nullptr && ok;
}

void CNotebookDocument::SetFileAttributes(CSubsetFile& file) const {
  CFileManager* manager = GetFileManager();
  const CStr family = manager && m_report ? manager->GetFamilyName(m_report->GetSubsetType()) : CStr();
  if (!family.IsEmpty()) {
    file.SetAttribute(kAttrProduct, family);
    // The product is written each time, but a family already in the file is kept.
    if (file.GetAttribute(kAttrFamily).IsEmpty()) file.SetAttribute(kAttrFamily, family);
  }
  file.SetAttribute(kOptionsAttribute, kOptionsText);
}

// An unloaded notebook is not written, so it cannot replace stored records with its defaults.
bool CNotebookDocument::WriteToFile(CSubsetFile* file) {
  if (!IsLoaded() || !file) return false;
  bool ok = CNotebook::WriteToFile(file);
  if (m_report) ok = m_report->WriteToFile(file) && ok;
  SetFileAttributes(*file);
  return file->SaveAttributes() && ok;
}

CContainer* CNotebookDocument::OpenWindow() {
  if (!IsLoaded()) return nullptr;
  if (m_reportTypeId == 0) {
    std::vector<std::pair<uint16_t, CStr>> choices;
    if (const CNotebookReportList* list = CNotebookReportList::Get())
      for (const auto& kind : list->GetKinds())
        choices.emplace_back(static_cast<uint16_t>(kind->GetReportTypeId()), kind->GetTypeName());
    uint16_t chosen = 0;
    // An installed chooser takes the place of the dialog. Both leave 0 for a cancel, which is
    // treated like a kind whose report could not be made.
    if (Chooser()) {
      chosen = Chooser()(choices);
    } else {
      CReportChoice dialog(choices);
      if (dialog.RunModal()) chosen = dialog.GetChosen();
    }
    if (chosen == 0 || !MakeReport(chosen)) {
      // The frame forgets a new notebook whose kind was not chosen.
      if (CMainFrameBase* frame = CMainFrameBase::GetMainFrame()) frame->ForgetFile(GetFileName().GetFullPath());
      return nullptr;
    }
  }
  return CNotebook::OpenWindow();
}

// Answers the number of pages made: 1 if the report opened its editor in the container, otherwise
// 0.
int CNotebookDocument::CreateEditPages(CContainer* container) {
  return m_report && m_report->OpenEditor(container) ? 1 : 0;
}

void CNotebookDocument::ShowReport() {
  if (!m_report) return;
  std::shared_ptr<CReportModel> model = m_report->BuildReportModel();
  // A report that builds no model, or a missing opener, ends the call silently.
  if (model && ReportOpener()) ReportOpener()(model, GetFileName());
}

// KindOfFile has closed the file again before the constructor runs, so the document opens it
// afresh in its own hub mode.
std::unique_ptr<CCoordSubset> NewNotebook(const CFileSpec& path, EHVIState hubMode) {
  return std::make_unique<CNotebookDocument>(path, hubMode, KindOfFile(path));
}

void RegisterNotebookSubsetType() { RegisterSubsetType(CNotebookDocument::kSubsetType, NewNotebook, 1); }
