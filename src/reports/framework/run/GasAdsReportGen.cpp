/*
 * Each stage feeds the next: Run fills the data set of the sample, BuildDataSets loads the
 * overlays, and BuildPages initialises the report types before writing the pages. Problems met on
 * the way do not stop the run; AddMessage turns them into texts, which BuildPages prints on a page
 * of their own. The order matters, because that page shows just the messages gathered before it is
 * written. Without report options, the run ends with the data set of the sample alone.
 */
#include "reports/framework/run/GasAdsReportGen.h"

#include "foundation/text/Format.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/types/ReportType.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportHeaderData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

constexpr uint32_t kReadOnlyShared = 6;

// Restores the options' selection on every way out of the run.
class CSelectionRestore {
 public:
  // An inactive guard, or one without options, keeps a null pointer, so it neither takes a
  // snapshot nor restores one.
  CSelectionRestore(CReportOptionsBase* options, bool active) : m_options(active ? options : nullptr) {
    if (m_options) m_snapshot.Add(*m_options);
  }
  CSelectionRestore(const CSelectionRestore&) = delete;
  CSelectionRestore& operator=(const CSelectionRestore&) = delete;
  ~CSelectionRestore() {
    if (m_options) m_snapshot.Restore();
  }

 private:
  CReportOptionsBase* m_options;
  CDataContainerSnapshot m_snapshot;
};

// The selected types whose option key is on, in report-list order.
std::vector<CReportTypeBase*> EnabledSelectedTypes(CReportOptionsBase& options) {
  // The vector holds plain pointers to the types of the report list; it does not own them.
  std::vector<CReportTypeBase*> types;
  CReportListBase* list = options.GetReportList();
  for (int i = 0; i < list->GetCount(); ++i)
    if (options.IsSelectedAt(i) && list->GetTypeAt(i)->IsOptionKeyOn()) types.push_back(list->GetTypeAt(i));
  return types;
}

void WriteHeader(CReportPageData& page, const CSampleInfoHeaderWriter& header, bool longComment) {
  header.FormatSampleInfoHeader(*page.AddHeaderItem(), longComment);
}

constexpr uint32_t kTextTooManyPoints = 2634;

}  // namespace

CStr CollectedDataProblemText(int code) { return FormatId(6459, code); }

CGasAdsReportGen::CGasAdsReportGen(CGasAdsSample& sample, CReportModel* model) : m_sample(sample) {
  CSampleInfoHeaderWriter header;
  Run(model, header);
}

CGasAdsReportGen::CGasAdsReportGen(CGasAdsSample& sample, CReportModel* model, CSampleInfoHeaderWriter& header)
    : m_sample(sample) {
  Run(model, header);
}

// C++ destroys the members of this class, m_overlays among them, before the base class that holds
// the data sets. Without this call the sets would briefly hold pointers to destroyed samples.
CGasAdsReportGen::~CGasAdsReportGen() {
  // The data sets refer to the overlay samples: they go first.
  RemoveAll();
}

// Takes the slot of the options, not the index of a data set. With slots 0 and 2 loaded, their
// data sets have indices 1 and 2, but their samples are found under 0 and 2. A slot that is empty
// or failed to load gives null.
CGasAdsSample* CGasAdsReportGen::GetOverlaySample(int slot) const {
  return slot >= 0 && slot < kOverlaySlots ? dynamic_cast<CGasAdsSample*>(m_overlays[slot].get()) : nullptr;
}

void CGasAdsReportGen::Run(CReportModel* model, CSampleInfoHeaderWriter& header) {
  CSubsetFile* file = m_sample.GetSubsetFile();
  m_status = CSampleDocument::ParseStatusText(file ? file->GetAttribute(3) : CStr());
  auto own = std::make_unique<GAD>(&m_sample);
  const int code = own->Fill();
  if (code == GAD::kTooManyPoints)
    AddMessage(kTooManyPoints, &m_sample, m_sample.GetFileName().GetFullPath(),
               static_cast<int>(own->GetRefusedPointCount()));
  else if (code != 0)
    AddMessage(kDataProblem, &m_sample, CStr(), code);
  // The set goes in even when Fill reported a problem, so index 0 is the sample itself and
  // overlays start at 1.
  InsertAt(0, std::move(own));

  auto* options = dynamic_cast<CReportOptionsBase*>(m_sample.GetReportOptions());
  // A new sample gives only the options report; its selection comes back however the run ends.
  const bool newSample = m_status == kNewSampleStatus && options;
  // The guard must exist before the loop below changes the selection, or its snapshot would hold
  // the changed one. It lives until Run returns, so BuildPages still works with the narrowed
  // selection.
  CSelectionRestore restore(options, newSample && model);
  if (newSample && model) {
    for (int id = 100; id <= 128; ++id)
      if (id == 101)
        options->SelectReport(id);
      else
        options->DeselectReport(id);
  }
  // This comes before the model is tested, so a run without a model still has its overlays.
  BuildDataSets(options);
  if (!model || !options) return;
  BuildPages(*model, *options, header);
}

void CGasAdsReportGen::BuildDataSets(CReportOptionsBase* options) {
  if (!options) return;
  for (int slot = 0; slot < kOverlaySlots; ++slot) {
    const CStr name = options->GetOverlayFileName(slot);
    if (name.IsEmpty()) continue;
    CFileSpec path(name);
    // An incomplete path is looked up in the folder of the sample, not in the current directory.
    if (!path.IsCompletePath()) path.SetFolder(m_sample.GetFileName().GetFolder());
    if (!path.FileExists()) {
      AddMessage(kMissingFile, nullptr, path.GetFullPath(), 0);
      continue;
    }
    std::unique_ptr<CCoordSubset> overlay = NewGasAdsSample(path, static_cast<EHVIState>(kReadOnlyShared));
    // This is a second view of the object that overlay owns; it is null when the file holds
    // another kind of document. Leaving the loop pass early destroys the object and keeps the slot
    // empty.
    auto* overlaySample = dynamic_cast<CGasAdsSample*>(overlay.get());
    if (!overlaySample || !overlaySample->IsLoaded() || !overlaySample->HasAllParts()) {
      // An overlay that exists but does not load is named, not dropped silently.
      AddMessage(kUnreadableOverlay, nullptr, path.GetFullPath(), 0);
      continue;
    }
    auto set = std::make_unique<GAD>(overlaySample);
    const int code = set->Fill();
    if (code == GAD::kTooManyPoints)
      AddMessage(kTooManyPoints, overlaySample, path.GetFullPath(), static_cast<int>(set->GetRefusedPointCount()));
    else if (code != 0)
      AddMessage(kDataProblem, overlaySample, path.GetFullPath(), code);
    // A set with a data problem is added too and takes up an index. Moving the owner afterwards
    // leaves the sample at its address, so the pointer inside the set stays valid.
    Add(std::move(set));
    m_overlays[slot] = std::move(overlay);
  }
}

void CGasAdsReportGen::BuildPages(CReportModel& model, CReportOptionsBase& options, CSampleInfoHeaderWriter& header) {
  const std::vector<CReportTypeBase*> types = EnabledSelectedTypes(options);
  std::vector<bool> succeeded;
  // All types are initialised before any page is written, since they receive this object and can
  // add messages. The results run parallel to types, so an entry that is not a CReportType still
  // gets a false to keep the indices aligned.
  for (CReportTypeBase* type : types) {
    auto* reportType = dynamic_cast<CReportType*>(type);
    bool ok = false;
    if (reportType) {
      const uint16_t count = reportType->GetInstanceCount(*this);
      ok = reportType->DoInitReport(*this, count);
    }
    succeeded.push_back(ok);
  }
  // Part counts are read after DoInitReport has run for every type. A type that failed and has no
  // parts is named here as well.
  for (CReportTypeBase* type : types)
    if (dynamic_cast<CReportType*>(type) && type->GetPartCount() == 0)
      AddMessage(kNoParts, nullptr, type->GetDisplayName(), 0);

  // The writer must be bound before the first WriteHeader call below.
  header.Bind(m_sample);
  CStr comment;
  if (const CGasAdsSmpInfo* info = m_sample.GetGasAdsSmpInfo()) comment = info->GetComments();
  const bool longComment = IsLongComment(comment);
  if (longComment) {
    CReportPageData* page = model.AddPage(CStr::CStrFromId(3752));
    WriteHeader(*page, header, longComment);
    AddCommentTable(comment, *page);
  }
  if (!m_messages.empty()) {
    CReportPageData* page = model.AddPage(u"Error Report");
    WriteHeader(*page, header, longComment);
    CReportTableData* table = page->AddTableItem();
    table->SetTitle(CStr::CStrFromId(5072));
    table->SetRect(SItemRect{75, 0, 775, 50}, true);
    table->ResetPlacement();
    table->ShowHeadings(false);
    auto column = CDataSetColumn::Create();
    for (const CStr& message : m_messages) column->AppendText(message);
    auto info = table->AddColumn(SUnitAwareText(CStr()), column);
    info->width = 500;
    info->alignment = 0;
  }
  for (size_t n = 0; n < types.size(); ++n) {
    auto* reportType = dynamic_cast<CReportType*>(types[n]);
    if (!reportType) continue;
    // A failed type still gets one page, titled with its display name, and EmitPart is called for
    // part 0. A type that succeeded with 0 parts gets no page, just the message added above.
    const int parts = succeeded[n] ? reportType->GetPartCount() : 1;
    for (int k = 0; k < parts; ++k) {
      CStr title;
      if (succeeded[n])
        reportType->GetPartName(title, k);
      else
        title = reportType->GetDisplayName();
      CReportPageData* page = model.AddPage(title);
      WriteHeader(*page, header, longComment);
      reportType->EmitPart(k, *page, *this, nullptr);
    }
  }
}

// The meaning of text and code depends on the kind. For kTooManyPoints, a code of 70000 is
// formatted next to the limit of 65535. An unknown kind leaves the message empty, and nothing is
// stored.
void CGasAdsReportGen::AddMessage(int kind, const CGasAdsSample* sample, const CStr& text, int code) {
  CStr message;
  switch (kind) {
    case kMissingFile: message = FormatId(2629, text); break;
    case kNoParts: message = CStr::CStrFromId(6456).Concat(CStr(u"  ")).Concat(FormatId(6458, text)); break;
    case kUnreadableOverlay: message = FormatId(2630, text); break;
    case kTooManyPoints: message = FormatId(kTextTooManyPoints, text, code, GAD::kMostPoints); break;
    case kDataProblem:
      // Only an overlay is named in front of the problem text; for the sample itself, or a null
      // sample, the text argument is ignored.
      if (sample && sample != &m_sample)
        message = CStr(u"\n").Concat(CStr::CStrFromId(2183)).Concat(CStr(u" ")).Concat(text).Concat(CStr(u"\n"));
      message.Append(CollectedDataProblemText(code)).AppendChar(u'\n');
      break;
    default: break;
  }
  if (!message.IsEmpty()) m_messages.push_back(message);
}
