/*
 * Runs the validation checks of other report types and prints the outcome. A row table links each
 * report id that can be validated to its label, while the selection lives in an array of flags
 * indexed by id minus kFirstId. The options page edits those flags through pointers, the archive
 * stores them, and printing walks them. Each selected type is looked up in the report list of the
 * first data set's sample and asked whether the data fails; failing types then add their own
 * items.
 */
#include "reports/general/ValidationReportType.h"

#include <algorithm>

#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/general/FlagReportType.h"
#include "reports/general/ValidationEditor.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/document/GasAdsSample.h"
#include "ui/dialogs/DialogFont.h"

namespace {

// A label of 0 must stay unused, because RowLabelId returns 0 for an id that has no row.
struct SValidatedRow {
  int id;
  uint32_t label;
};
// In the order of the options table.
constexpr std::array<SValidatedRow, 16> kRows = {{{102, 5488},
                                                  {103, 5201},
                                                  {104, 5131},
                                                  {113, 7211},
                                                  {114, 7241},
                                                  {105, 5607},
                                                  {117, 7322},
                                                  {106, 5221},
                                                  {107, 5223},
                                                  {120, 7831},
                                                  {121, 7833},
                                                  {108, 5791},
                                                  {118, 7392},
                                                  {119, 7393},
                                                  {109, 5626},
                                                  {110, 5951}}};
constexpr size_t kVersion1Flags = 20;

}  // namespace

CStr CValidationReportType::SelLabel(int32_t value) {
  if (value < 0 || value >= kFlagCount) return CStr::CStrFromId(3433);
  return CStr::CStrFromId(3400 + static_cast<uint32_t>(value));
}

// The array is built once, on the first call, and keeps the order of the rows, which is not
// numeric: 113 follows 104.
const std::array<int, 16>& CValidationReportType::ValidatedIds() {
  static const std::array<int, 16> ids = [] {
    std::array<int, 16> out{};
    for (size_t i = 0; i < kRows.size(); ++i) out[i] = kRows[i].id;
    return out;
  }();
  return ids;
}

// Returns 0 for an id without a row, which callers use as the test for whether a report can be
// validated.
uint32_t CValidationReportType::RowLabelId(int id) {
  for (const SValidatedRow& row : kRows)
    if (row.id == id) return row.label;
  return 0;
}

CValidationReportType::CValidationReportType(CCoordSubset* owner) : CReportType(owner, 0) {
  CValidationReportType::SetDefaults();
}

CValidationReportType::CValidationReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  CValidationReportType::SetDefaults();
}

// Reports 102 and 103 start selected and all others cleared. Both constructors call this, so a new
// object has defined flags before anything is loaded.
void CValidationReportType::SetDefaults() {
  m_flags.fill(0);
  m_flags[102 - kFirstId] = 1;
  m_flags[103 - kFirstId] = 1;
}

// Saving writes every flag in index order, and loading must follow the same order. Older records
// have a header to skip before the flags; if that fails, the archive is marked failed and the
// flags keep their values.
void CValidationReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  size_t count = m_flags.size();
  if (archive.IsLoading() && version < kCurrentVersion) {
    if (!SkipLegacyHeader(archive.GetInput())) {
      archive.SetFail();
      return;
    }
    // A version 1 record ends after flags 0 to 19. Flags 20 and 21 are cleared, as they would
    // otherwise keep what the object held before loading.
    if (version == 1) {
      count = kVersion1Flags;
      m_flags[20] = 0;
      m_flags[21] = 0;
    }
  }
  for (size_t i = 0; i < count; ++i) archive.Transfer(m_flags[i]);
}

CStr CValidationReportType::GetDisplayName() const { return CStr::CStrFromId(7989); }

void CValidationReportType::GetTypeName(CStr& name) const { name = CStr::CStrFromId(7991); }

// The row test comes first, so an id outside the table never reaches the array. An id such as 111,
// which has no row, is unselected whatever its flag holds.
bool CValidationReportType::IsTypeSelected(int id) const {
  if (RowLabelId(id) == 0) return false;
  return m_flags[static_cast<size_t>(id - kFirstId)] != 0;
}

uint16_t CValidationReportType::GetFlag(int index) const {
  return index >= 0 && index < kFlagCount ? m_flags[static_cast<size_t>(index)] : 0;
}

void CValidationReportType::SetFlag(int index, uint16_t value) {
  if (index >= 0 && index < kFlagCount) m_flags[static_cast<size_t>(index)] = value;
}

// The pointer leads into this object and is valid only while it lives; an index out of range gives
// null.
uint16_t* CValidationReportType::FlagData(int index) {
  return index >= 0 && index < kFlagCount ? &m_flags[static_cast<size_t>(index)] : nullptr;
}

CHVEditor* CValidationReportType::MakeOptionsEditor(platform::win::Hwnd parent) {
  if (!GetDialogTemplateSize(CValidationEditor::kTemplateId).IsValid()) return nullptr;
  return new CValidationEditor(CValidationEditor::kTemplateId, this, parent);  // owned by its window
}

// The parent is ignored and the page is made without one; the result only tells whether the
// template was found.
bool CValidationReportType::CreateOptionsEditor(CWnd* /*parent*/) {
  return MakeOptionsEditor(platform::win::kNoWindow) != nullptr;
}

// Lists all 16 rows as yes or no, selected or not, in table order. The returned item is the
// table's, for the caller to place the next item after.
CReportDataItemBase* CValidationReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                           CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetDisplayName()), 75, 775);
  CReportTableData* item = table->PlaceAfter(after);
  for (const SValidatedRow& row : kRows) table->AddYesNoRow(row.label, IsTypeSelected(row.id));
  return item;
}

bool CValidationReportType::DoInitReport(const GADList& list, uint16_t /*instanceCount*/) {
  return StartRunWithoutCalculation(*this, list);
}

// Items form a chain: heading, results table, the items of each failing type, then perhaps a note.
// The variable last always holds the chain's end, which is returned so that the next part can
// follow it.
CReportDataItemBase* CValidationReportType::EmitPart(int /*partIndex*/, CReportPageData& page, const GADList& list,
                                                     CReportDataItemBase* after) {
  CReportTableData* heading = page.AddTableItem();
  heading->SetTitle(CStr::CStrFromId(7989));
  heading->SetRect(SItemRect{75, 0, 775, 50}, false);
  heading->ShowHeadings(false);
  if (after) heading->AnchorTo(after, 6);

  // The table is placed while still empty. Its rows are added in the loop below, while the details
  // of failing types are already being chained after it.
  CReportLabelValueTable results(&page, SUnitAwareText(CStr::CStrFromId(1893)), 75, 775);
  CReportDataItemBase* last = results.PlaceAfter(heading);

  // A null at any step leaves types null; the loop then still counts the selected flags but adds
  // no rows.
  const GAD* first = list.GetAt(0);
  CGasAdsSample* sample = first ? first->GetSample() : nullptr;
  auto* options = sample ? dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions()) : nullptr;
  CReportListBase* types = options ? options->GetReportList() : nullptr;
  int counted = 0;
  for (int i = 0; i < kFlagCount; ++i) {
    const int id = kFirstId + i;
    if (m_flags[static_cast<size_t>(i)] == 0 || RowLabelId(id) == 0) continue;
    // Counting comes before the lookup, so a selected type that the sample lacks still counts.
    // With the default flags and no report list, counted is 2 and neither rows nor the note
    // appear.
    ++counted;
    auto* type = types ? dynamic_cast<CReportType*>(types->FindTypeById(id)) : nullptr;
    if (!type || !type->IsPointSelectable()) continue;
    const bool fails = type->FailsValidation(list);
    CStr name;
    type->GetTypeName(name);
    results.AddTextRow(name.Concat(CStr(u":")), CStr::CStrFromId(fails ? 3110 : 10022));
    if (fails) last = type->AddValidationItems(page, list, last);
  }
  // The note is for an empty selection only, not for a selection that gave no results.
  if (counted == 0) {
    CReportTextData* note = page.AddTextItem();
    note->SetText(CStr::CStrFromId(8055));
    note->SetRect(SItemRect{75, 0, 775, 25}, false);
    note->CenterText();
    note->AnchorTo(last, 0);
    last = note;
  }
  return last;
}

// The factory captures nothing and makes a new object on each call, owned by the caller.
void InstallValidationReportType() {
  InstallReportTypeFactory(CValidationReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CValidationReportType>(spec, hubMode);
  });
}
