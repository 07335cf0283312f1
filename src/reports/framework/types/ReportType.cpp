/*
 * Supplies the behaviour report types share: naming parts, emitting a default table and notes,
 * styling curves, storing settings and opening editors. Storage and pressure editing both reach
 * the sample through the owner chain and work on the exclusion flags held in its pressure points,
 * not in this object. The storage path writes the type's own fields first and the point flags
 * after them. Editing runs on a temporary GAD whose exclusions go back to the sample only once the
 * dialog is accepted. Pages, dialogs and windows come from a table of functions looked up by
 * report type id.
 */
#include "reports/framework/types/ReportType.h"

#include <istream>
#include <optional>
#include <ostream>

#include "foundation/text/Format.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/rpo/ReportPressuresDialog.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graph/ReportGraphLine.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/document/GasAdsSample.h"
#include "ui/editors/EditorBase.h"

CReportType::CReportType(const CFileSpec& path, int hubMode, int32_t optionKey)
    : CReportTypeBase(path, hubMode, optionKey) {
  InstallSerializer();
}

CReportType::CReportType(CCoordSubset* owner, int32_t optionKey) : CReportTypeBase(owner, optionKey) {
  InstallSerializer();
}

void CReportType::InstallSerializer() {
  // The callback captures this, so it may be called only while the object lives at the same
  // address.
  SetCustomSerializer([this](CDataArchive& archive) { SerializeRecord(archive); });
}

uint16_t CReportType::GetInstanceCount(const GADList& list) const {
  const uint32_t n = list.GetCount();
  if (n == 0) return 0;
  // Interactive reports follow the member switch, others the virtual IsPerDataSet. With three data
  // sets this gives 3 instances when reporting per data set, otherwise 1.
  const bool perDataSet = IsInteractive() ? m_perDataSetInteractive != 0 : IsPerDataSet();
  return static_cast<uint16_t>(perDataSet ? n : 1);
}

void CReportType::GetPartName(CStr& name, int partIndex) const {
  const uint32_t id = GetReportTitleStringId(GetReportTypeId());
  name = id != 0 ? CStr::CStrFromId(id) : CStr();
  // The first part carries the plain title; part index 1 appends " - 2".
  if (partIndex != 0) name.Append(FormatStr(CStr(u" - %1%"), partIndex + 1));
}

CReportDataItemBase* CReportType::EmitPart(int, CReportPageData& page, const GADList& list,
                                           CReportDataItemBase* after) {
  CReportTableData* table = page.AddTableItem();
  table->SetTitle(CStr::CStrFromId(6461));
  table->SetRect(SItemRect{75, 0, 775, 50}, false);
  // With a preceding item the table is anchored to it at distance 6; without one its placement is
  // reset.
  if (after)
    table->AnchorTo(after, 6);
  else
    table->ResetPlacement();
  table->ShowHeadings(true);
  auto column = CDataSetColumn::Create();
  column->AppendText(CStr());
  const GAD* first = list.GetAt(0);
  // An empty list still yields the table, with an empty cell in place of the file name.
  column->AppendText(first ? first->GetSampleFileName() : CStr());
  auto info = table->AddColumn(SUnitAwareText(CStr()), column);
  info->width = 500;
  info->alignment = 1;
  return table;
}

CReportDataItemBase* CReportType::AddValidationItems(CReportPageData&, const GADList&, CReportDataItemBase* after) {
  // Returning after unchanged lets the caller go on anchoring to the same item when a type adds
  // nothing.
  return after;
}

// By default a type has no converter for old records, and whatever the caller held is released.
void CReportType::CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const { converter.reset(); }

namespace {

constexpr int kValidationReportId = 122;
constexpr uint32_t kValidationWarningId = 8054;
constexpr uint32_t kTwinNameId = 5062;
constexpr uint32_t kMissingDensityFactorText = 5540;
constexpr double kLightFactor = 0.4;

// A centred note in font 2 over the report's width, 6 below after or free.
CReportTextData* AddCentredNote(CReportPageData& page, const CStr& note, CReportDataItemBase* after) {
  CReportTextData* text = page.AddTextItem();
  text->SetText(note);
  text->SetRect(SItemRect{0, 0, 775, 25}, false);
  text->CenterText();
  text->SetFontId(2);
  if (after) text->AnchorTo(after, 6);
  return text;
}

}  // namespace

CReportDataItemBase* CReportType::AddNotGeneratedNote(const GADList& list, CReportPageData& page,
                                                      CReportDataItemBase* after) {
  // A successful DoInitReport means no note is needed, so after is handed back. Otherwise the note
  // becomes the item that later ones anchor to.
  if (DoInitReport(list, GetInstanceCount(list))) return after;
  return AddCentredNote(page, FormatStr(CStr(u"%1% not generated."), GetDisplayName()), after);
}

CReportDataItemBase* CReportType::AddValidationWarning(const GADList& list, CReportPageData& page,
                                                       CReportDataItemBase* after) {
  // FailsValidation is asked only when the validation report covers this type.
  if (!IsValidated(list) || !FailsValidation(list)) return after;
  return AddCentredNote(page, CStr::CStrFromId(kValidationWarningId), after);
}

bool CReportType::IsValidated(const GADList& list) const {
  const GAD* first = list.GetAt(0);
  CGasAdsSample* sample = first ? first->GetSample() : nullptr;
  auto* options = sample ? dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions()) : nullptr;
  CReportListBase* types = options ? options->GetReportList() : nullptr;
  // The type must be in the sample's own report list, which also shows that options is not null
  // for the lines below.
  if (!types || !types->FindTypeById(GetReportTypeId())) return false;
  // Both the validation report and this report have to be selected.
  if (!options->IsSelected(kValidationReportId) || !options->IsSelected(GetReportTypeId())) return false;
  auto* validation = dynamic_cast<CReportType*>(types->FindTypeById(kValidationReportId));
  // The validation report itself has the last word on whether it checks this type; a list without
  // it counts as not validated.
  return validation && validation->ChecksReportType(GetReportTypeId());
}

SReportCurve* CReportType::AddCurve(CReportGraphData& graph, const SUnitAwareText& name, int xAxis, int yAxis, int i,
                                    int twinMode, bool zeroLine, int altIndex) const {
  SReportCurve* curve = graph.AddCurveWithData(name, CDataSetColumn::Create(), xAxis, CDataSetColumn::Create(), yAxis);
  platform::win::ColorRef color = GetCurveColor(i);
  // Computed from the colour of index i before the interactive branch can change it, so the zero
  // line and the twin keep this tint.
  const platform::win::ColorRef light = BlendColorToGray(color, kLightFactor);
  int marker = GetCurveMarker(i);
  if (IsInteractive()) {
    if (twinMode == 1) {
      // Index 0 gets marker 4 and the rest cycle through 3 to 8: i = 5 gives 8, i = 6 gives 3, i =
      // 7 gives 4.
      marker = i == 0 ? 4 : (i % 6) + 3;
    } else if (i == 0) {
      // The first interactive curve takes the look of altIndex, so it can match the curve it
      // stands for.
      marker = GetCurveMarker(altIndex);
      color = GetCurveColor(altIndex);
    } else {
      // Further interactive curves share one marker and take colours shifted by two, so i = 1 uses
      // colour 3. They are greyed when altIndex is not 0.
      marker = 11;
      color = GetCurveColor(i + 2);
      if (altIndex != 0) color = BlendColorToGray(color, kLightFactor);
    }
  }
  curve->SetMarkerShape(marker, 0);
  curve->SetLineColor(color);
  curve->SetDrawStyle(3);
  curve->SetPenStyle(0);
  curve->Show();
  if (zeroLine) {
    SReportGraphLine* line = curve->SetFitLine(0.0, 0.0);
    line->color = light;
    line->penStyle = 0;
    // Replaces the draw style 3 set above, so this has to come after it.
    curve->SetDrawStyle(2);
  }
  if (twinMode != 0) {
    SReportCurve* twin = curve->AddTwin(SUnitAwareText(CStr()));
    // Only mode 1 gives the twin its own marker, name and light colour; any other non-zero mode
    // adds a nameless twin with just a pen style.
    if (twinMode == 1) {
      // Twin markers alternate between 7 for even and 8 for odd i.
      twin->SetMarkerShape((i % 2) + 7, 0);
      twin->SetDrawStyle(2);
      twin->SetName(SUnitAwareText(CStr::CStrFromId(kTwinNameId)));
      twin->SetLineColor(light);
      curve->SetDrawStyle(2);
    }
    twin->SetPenStyle(0);
    twin->Show();
  }
  return curve;
}

// The kind selects which reset runs, and only kind 2 uses the bounds and alternate decimals. An
// unknown kind leaves the column as it was.
void AddTableColumnVariant(CTableColumnInfo& column, const SColumnVariant& variant) {
  switch (variant.kind) {
    case 0: column.ResetUnits(variant.n); break;
    case 1: column.ResetUnitsStyle1(variant.n); break;
    case 2:
      column.ResetUnitsStyle2(variant.n, variant.upperBound, variant.lowerBound, variant.alternateDecimals);
      break;
    default: break;
  }
}

bool CReportType::Read(std::istream& in) {
  CDataArchive archive(in);
  // Uses the same routine as Write, so the two directions keep one field order.
  SerializeRecord(archive);
  return archive.IsGood();
}

bool CReportType::Write(std::ostream& out) {
  CDataArchive archive(out);
  SerializeRecord(archive);
  return archive.IsGood();
}

void CReportType::SerializeRecord(CDataArchive& archive) {
  // The type's own fields come first in both directions; the point flags follow only if the sample
  // has collected data and the archive is still good.
  Serialize(archive);
  CGasAdsSample* sample = GetOwnSample();
  CGasAdsCollectedData* data = sample ? sample->GetCollectedData() : nullptr;
  if (!data || !archive.IsGood()) return;
  CGasCollPressTable& table = data->GetPressureTable();
  if (archive.IsLoading()) {
    // A record written outside a sample (a report options file) ends before the flags: the points keep theirs.
    if (const std::optional<uint64_t> left = StreamRemaining(archive.GetInput()); left && *left == 0) return;
    uint32_t count = 0;
    // The flags are stored as a 32-bit count followed by one 16-bit word per point.
    archive.Transfer(count);
    // The stored count is bounded by the bytes that follow.
    if (!archive.IsGood() || !archive.CheckCount(count, 2)) return;
    std::vector<uint16_t> flags(count);
    for (uint16_t& flag : flags) archive.Transfer(flag);
    // The flags are applied only after all of them were read, so a truncated record leaves the
    // points unchanged.
    if (archive.IsGood()) SetPointExclusions(table, GetReportTypeId(), flags);
    return;
  }
  // A type the points do not list gives an empty vector, and a count of 0 is written.
  std::vector<uint16_t> flags = GetPointExclusions(table, GetReportTypeId());
  uint32_t count = static_cast<uint32_t>(flags.size());
  archive.Transfer(count);
  for (uint16_t& flag : flags) archive.Transfer(flag);
}

std::vector<uint16_t> CReportType::GetPointExclusions(const CGasCollPressTable& table, int id) {
  const CPressureTable& points = table.GetPointTable();
  // The type's entry in the point table serves as the number of its flag in each point.
  const int bit = points.FindReportEntry(static_cast<uint16_t>(id));
  std::vector<uint16_t> flags;
  // An empty result therefore means either that the type is not listed or that there are no
  // points.
  if (bit < 0) return flags;
  for (const CPressureData& point : points.Points()) flags.push_back(point.IsFlagSet(bit) ? 1 : 0);
  return flags;
}

void CReportType::SetPointExclusions(CGasCollPressTable& table, int id, const std::vector<uint16_t>& flags) {
  CPressureTable& points = table.GetPointTable();
  const int bit = points.FindReportEntry(static_cast<uint16_t>(id));
  if (bit < 0) return;
  // The shorter of the two lengths wins: three flags for five points set the first three and leave
  // the last two as they were.
  for (uint32_t i = 0; i < flags.size() && i < points.GetCount(); ++i) points.PointAt(i)->SetFlag(bit, flags[i] != 0);
}

CGasAdsSample* CReportType::GetOwnSample() const {
  // The sample is two steps up: this type's owner is the options, and their owner may be a sample.
  // Options held elsewhere give null.
  CCoordSubset* options = GetOwner();
  return options ? dynamic_cast<CGasAdsSample*>(options->GetOwner()) : nullptr;
}

std::unique_ptr<GAD> CReportType::MakeOwnDataSet() const {
  CGasAdsSample* sample = GetOwnSample();
  if (!sample || !sample->GetCollectedData()) return nullptr;
  // The sample's points list this type, so that they can carry its flag (a sample whose points were
  // never assigned lists no type).
  CPressureTable& points = sample->GetCollectedData()->GetPressureTable().GetPointTable();
  if (points.FindReportEntry(GetReportTypeId()) < 0) {
    // The new type is appended to a copy of the list, so the types already there keep their order.
    // This changes the sample's own point table, not just the temporary data set.
    std::vector<uint16_t> types = points.GetReportTypes();
    types.push_back(static_cast<uint16_t>(GetReportTypeId()));
    points.SetReportTypes(std::move(types));
  }
  auto set = std::make_unique<GAD>(sample);
  // The set is filled after the type has been listed.
  set->Fill();
  return set;
}

void CReportType::SetReportPressureRange(const SReportPressureRange& range) {
  // The relative setting is narrowed to the 16-bit form that Set takes.
  m_pressureRange.Set(range.m_start, range.m_end, static_cast<uint16_t>(range.m_relative));
}

void CReportType::SetRange(double lower, double upper, bool relative) {
  m_pressureRange.Set(lower, upper, relative ? 1 : 0);
}

bool CReportType::EditReportPressures(CHVEditorBase& editor, CPressureRange& range, CPressureRange* secondRange,
                                      double* secondValue) {
  const platform::win::Hwnd window = editor.GetEditorWindow();
  // Without an editor window no dialog is opened, and the call reports no change.
  if (window == platform::win::kNoWindow) return false;
  const bool keepsValue = secondRange && secondValue;
  // The dialog gets a pointer to the caller's value, so a copy is kept to restore it on cancel.
  const double remembered = keepsValue ? *secondValue : 0.0;
  // May be null when there is no sample or no collected data; the dialog still runs, then without
  // a data set.
  std::unique_ptr<GAD> dataSet = MakeOwnDataSet();
  SReportPressuresRequest request;
  request.window = window;
  request.dataSet = dataSet.get();
  request.reportTypeId = GetReportTypeId();
  request.name = GetDisplayName();
  request.range = &range;
  request.secondRange = secondRange;
  // The second value is passed on only together with a second range, which also selects the
  // two-range template.
  request.secondValue = secondRange ? secondValue : nullptr;
  request.templateId = secondRange ? kReportPressuresTwoRangeTemplateId : kReportPressuresTemplateId;
  // Zero means the dialog was accepted; any other result counts as cancelled.
  if (RunReportPressuresDialog(request) != 0) {
    if (keepsValue) *secondValue = remembered;
    return false;
  }
  // Exclusions edited in the temporary set reach the sample only through this call, so it must run
  // before the set is destroyed on return.
  if (dataSet) dataSet->WriteExclusionsBack(request.reportTypeId);
  editor.SetModified(true);
  return true;
}

bool CReportType::EditReportPressures(CHVEditorBase& editor, CPressureTable* list, uint16_t* useList) {
  // Without a pressure list this falls back to the overload that edits ranges.
  if (!list) return EditReportPressures(editor);
  const platform::win::Hwnd window = editor.GetEditorWindow();
  if (window == platform::win::kNoWindow) return false;
  // useList is optional; when present its value is remembered here and put back if the dialog is
  // cancelled.
  const uint16_t remembered = useList ? *useList : uint16_t{0};
  std::unique_ptr<GAD> dataSet = MakeOwnDataSet();
  SReportPressuresRequest request;
  request.window = window;
  request.dataSet = dataSet.get();
  request.reportTypeId = GetReportTypeId();
  request.name = GetDisplayName();
  // The range edited is this type's own, next to the caller's list.
  request.range = &m_pressureRange;
  request.list = list;
  request.useList = useList;
  request.templateId = kReportPressuresTwoRangeTemplateId;
  if (RunReportPressuresDialog(request) != 0) {
    if (useList) *useList = remembered;
    return false;
  }
  if (dataSet) dataSet->WriteExclusionsBack(request.reportTypeId);
  editor.SetModified(true);
  return true;
}

CHVEditor* CReportType::MakeOptionsEditor(platform::win::Hwnd parent) {
  // The lookup may find no entry, or one without a page function; either way the result is null.
  // The dialog and window calls below treat the same cases as false.
  const SReportTypeFaces* faces = FindReportTypeFaces(GetReportTypeId());
  return faces && faces->page ? faces->page(*this, parent) : nullptr;
}

bool CReportType::EditOptionsModal(CWnd* parent, int32_t /*argument*/) {
  const SReportTypeFaces* faces = FindReportTypeFaces(GetReportTypeId());
  return faces && faces->dialog ? faces->dialog(*this, parent) : false;
}

bool CReportType::CreateInteractiveEditor(const SInteractiveEditorArgs& args) {
  const SReportTypeFaces* faces = FindReportTypeFaces(GetReportTypeId());
  return faces && faces->window ? faces->window(*this, args) : false;
}

CStr CReportType::MissingDensityFactorText() { return CStr::CStrFromId(kMissingDensityFactorText); }

bool CReportType::AddMissingDensityFactorRow(CReportLabelValueTable& table, uint32_t label, double densityFactor) {
  return AddMissingDensityFactorRow(table, CStr::CStrFromId(label), densityFactor);
}

bool CReportType::AddMissingDensityFactorRow(CReportLabelValueTable& table, const CStr& label, double densityFactor) {
  // Only a factor above zero counts as present, so 0, negative values and NaN all add the row. The
  // result tells the caller whether the row was added.
  if (densityFactor > 0.0) return false;
  table.AddTextRow(label, MissingDensityFactorText());
  return true;
}
