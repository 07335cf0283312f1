/*
 * Runs the report pressures dialogs, in which the user edits a pressure range, flags collected
 * points for a report and, in the BET variant, keeps a separate pressure list.
 * InstallReportPressuresDialogs registers RunReportPressuresDialogs as the hook, and that function
 * picks the dialog by whether the request carries a list. Point flags are edited on a private copy
 * of the data set's points and written back in ConfirmOk. The list grid and the presets instead
 * work directly on the caller's table.
 */
#include "reports/editors/common/ReportPressuresDialogs.h"

#include <cmath>
#include <vector>

#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/options/PressureRange.h"
#include "reports/framework/options/PressureRangeSubEditor.h"
#include "reports/framework/rpo/ReportPressuresDialog.h"
#include "reports/framework/run/GAD.h"
#include "sample/document/GasAdsSample.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"

namespace win = platform::win;

namespace {

constexpr int kRangeStart = 12921, kRangeStartUnit = 12922, kRangeEnd = 12923, kRangeEndUnit = 12924;
constexpr int kListGridId = 1479;
constexpr int kInsertId = 2162, kDeleteId = 2164, kClearId = 2163, kAppendId = 2160;
// Five consecutive radio buttons, as many as PresetSet has sets. The default choice 3 is the set
// of five pressures from 0.06 to 0.2.
constexpr int kFirstPresetChoice = 11461, kLastPresetChoice = 11465;
constexpr uint16_t kDefaultPresetChoice = 3;
constexpr uint32_t kTitleText = 3142;
constexpr uint32_t kHighPressureCapability = 8208;
constexpr int kShownColumnChars = 5;
// Pressures closer than this count as one point, so merging the same preset twice adds no
// duplicates.
constexpr double kSamePressure = 1e-9;
constexpr uint16_t kConfirmed = 0, kDismissed = 1;

// The sets are in rising order. Any choice outside 0 to 4 reads as set 0, which is empty, so
// merging it adds no pressures. Static storage keeps the returned reference valid.
const std::vector<double>& PresetSet(int choice) {
  static const std::vector<double> sets[] = {
      {}, {0.3}, {0.08, 0.14, 0.2}, {0.06, 0.08, 0.12, 0.16, 0.2}, {0.01, 0.03, 0.06, 0.08, 0.1}};
  return sets[choice >= 0 && choice <= 4 ? choice : 0];
}

double Relative(const CPressureTable& list, int i) { return list.GetPoint(static_cast<uint32_t>(i)).GetValue(1); }

// Inserts by copying the points, adding the new one at the position and refilling the table from
// the copy. The position must lie between 0 and the point count, where the count itself means
// append. Only value 1 of the new point is set.
void InsertRelative(CPressureTable& list, int at, double value) {
  CPressureData point;
  point.SetValue(1, value);
  std::vector<CPressureData> points = list.Points();
  points.insert(points.begin() + at, point);
  list.RemoveAll();
  for (const CPressureData& p : points) list.Add(p);
}

// The collected-data file of the data set's sample offers the high pressure range.
bool IsHighPressure(const GAD& set) {
  const CGasAdsSample* sample = set.GetSample();
  const CGasAdsCollectedData* data = sample ? sample->GetCollectedData() : nullptr;
  // Either the capability or a reference model id is enough; a data set without a sample or
  // collected data counts as not high pressure.
  return data && (data->HasCapability(kHighPressureCapability) || data->HasReferenceModelId());
}

}  // namespace

void AddPresetPressures(CPressureTable& list, int choice) {
  int count = static_cast<int>(list.GetCount());
  // end is the index of the last point in the leading strictly rising run, or -1 for an empty
  // list. For 0.05, 0.1, 0.08 it is 1, because 0.08 breaks the rise.
  int end = count > 0 ? 0 : -1;
  while (end >= 0 && end + 1 < count && Relative(list, end + 1) > Relative(list, end)) ++end;
  // A lone point at the minimum relative pressure is dropped, so the presets go into an empty list
  // and end falls back to -1.
  if (count == 1 && std::fabs(Relative(list, 0) - CPTable::kMinRelative) <= 1e-15) {
    list.RemoveAt(uint32_t{0});
    --end;
  }
  // With 0.05, 0.1, 0.08 and choice 2, 0.08 goes before 0.1, and 0.14 and 0.2 follow at the end of
  // the run, giving 0.05, 0.08, 0.1, 0.14, 0.2, 0.08. The old trailing 0.08 lies outside the run
  // and is not compared.
  for (double value : PresetSet(choice)) {
    // Read again for each value, since the previous one may have lengthened the list.
    count = static_cast<int>(list.GetCount());
    if (count == 0) {
      InsertRelative(list, 0, value);
      end = 0;
    } else if (count == 1) {
      const double only = Relative(list, 0);
      if (std::fabs(value - only) <= kSamePressure) continue;
      InsertRelative(list, value > only ? 1 : 0, value);
      ++end;
    } else {
      bool placed = false;
      // Looks for the first point in the run that equals or exceeds the value. An equal point
      // counts as placed without inserting; a greater one gets the value in front of it, and end
      // grows with the run.
      for (int k = 0; k <= end && !placed; ++k) {
        if (std::fabs(value - Relative(list, k)) <= kSamePressure) {
          placed = true;
        } else if (Relative(list, k) > value) {
          InsertRelative(list, k, value);
          ++end;
          placed = true;
        }
      }
      if (placed) continue;
      if (end == 0) {
        InsertRelative(list, 0, value);
      } else {
        // The value exceeds the whole run, so it extends the run and pushes the points behind it
        // back by one.
        InsertRelative(list, end + 1, value);
        ++end;
      }
    }
  }
}

CReportPressuresSubEdit::CReportPressuresSubEdit(CPressureTable& table, CHVEditorBase* owner, int reportTypeId,
                                                 bool highPressure)
    : CPTable(owner, kPointsGridId, kCollectedKind, table, true, highPressure), m_reportTypeId(reportTypeId) {
  // The button handlers repeat this call after changing the flags, so that the column shows the
  // new state.
  ShowReportColumn(reportTypeId, kShownColumnChars);
  if (CHVButtonField* clear = AddButtonField(kClearFlagsButton))
    clear->Bind(this, kEventClicked, &CReportPressuresSubEdit::OnClearAll);
  if (CHVButtonField* set = AddButtonField(kSetFlagsButton))
    set->Bind(this, kEventClicked, &CReportPressuresSubEdit::OnSetAll);
}

bool CReportPressuresSubEdit::OnClearAll(zEvent*) {
  // Changes the table this grid was given, which is the dialog's copy; the data set gets the flags
  // in ConfirmOk.
  SetReportFlagOnAll(m_reportTypeId, false);
  ShowReportColumn(m_reportTypeId, kShownColumnChars);
  return true;
}

bool CReportPressuresSubEdit::OnSetAll(zEvent*) {
  SetReportFlagOnAll(m_reportTypeId, true);
  ShowReportColumn(m_reportTypeId, kShownColumnChars);
  return true;
}

// The grid and m_list refer to the same table, so OnPresets can change the points directly and
// then has to reset the grid.
CReportInterpTableSubEditor::CReportInterpTableSubEditor(CPressureTable& table, CHVEditorBase* owner, int kind)
    : CPTable(owner, kListGridId, kind, table, true, false), m_list(table) {
  AttachButtons(kInsertId, kDeleteId, kClearId, kAppendId);
  if (CHVButtonField* presets = AddButtonField(kPresetButton))
    presets->Bind(this, kEventClicked, &CReportInterpTableSubEditor::OnPresets);
}

void CReportInterpTableSubEditor::EnableList(bool on) {
  CHVEditorBase* owner = GetOwner();
  if (!owner) return;
  owner->EnableFieldById(kListGridId, on);
  SetReadOnly(!on);
  for (int id : {kInsertId, kDeleteId, kAppendId, kClearId}) owner->EnableFieldById(id, on);
  // The presets are relative pressures, so their button is hidden for an absolute list.
  const bool relative = GetGridMode() == kRelativeListKind;
  owner->ShowFieldById(kPresetButton, relative);
  if (relative) owner->EnableFieldById(kPresetButton, on);
}

bool CReportInterpTableSubEditor::OnPresets(zEvent*) {
  uint16_t choice = kDefaultPresetChoice;
  const win::Hwnd parent = GetOwner() ? GetOwner()->GetEditorWindow() : win::kNoWindow;
  CMessageFormDlg dialog(parent, kPresetTemplateId);
  dialog.AddRadioField(&choice, kFirstPresetChoice, kLastPresetChoice);
  // Dismissing the preset dialog leaves the list untouched.
  if (!dialog.RunModal()) return true;
  AddPresetPressures(m_list, choice);
  // The points changed behind the grid, so it is rebuilt before it reports the modification.
  ResetGrid();
  if (CHVGridField* grid = GetGrid()) grid->NotifyModified();
  return true;
}

CReportPressuresDialog::CReportPressuresDialog(win::Hwnd parent, uint32_t templateId, GAD* dataSet, int reportTypeId,
                                               const CStr& name, CPressureRange& range)
    : CMessageFormDlg(parent, templateId), m_range(range), m_dataSet(dataSet) {
  AddPressureRangeSubEditor(range, this, kRangeStart, kRangeStartUnit, kRangeEnd, kRangeEndUnit);
  // Without a data set there is neither a copy nor a grid, and AttachFields then disables the
  // controls meant for them.
  if (dataSet) {
    // A copy of the data set's points: the flags go back only on OK.
    m_points = std::make_unique<CPressureTable>();
    m_points->SetReportTypes(dataSet->GetReportTypes());
    const CGasAdsSample* sample = dataSet->GetSample();
    const CGasAdsCollectedData* data = sample ? sample->GetCollectedData() : nullptr;
    // Without collected data the copy is marked as not absolute.
    m_points->SetAbsolute(data ? data->GetPressureTable().GetPointTable().GetAbsolute() : uint16_t{0});
    // The points are added in the data set's order because ConfirmOk matches the two lists by
    // index.
    for (const CPressureData& point : dataSet->Record().m_points) m_points->Add(point);
    m_pointsGrid = new CReportPressuresSubEdit(*m_points, this, reportTypeId, IsHighPressure(*dataSet));
  }
  SetTitle(FormatId(kTitleText, name));
}

CReportPressuresDialog::~CReportPressuresDialog() = default;

bool CReportPressuresDialog::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  if (m_pointsGrid) {
    // The grid is filled only after the base class has attached the fields, and the report column
    // is shown again after the reset.
    m_pointsGrid->ResetGrid();
    m_pointsGrid->ShowReportColumn(m_pointsGrid->GetReportTypeId(), kShownColumnChars);
  } else {
    for (int id : {kClearFlagsButton, kSetFlagsButton, kPointsGridId}) EnableFieldById(id, false);
  }
  return attached;
}

bool CReportPressuresDialog::ConfirmOk() {
  if (m_dataSet && m_points) {
    std::vector<CPressureData>& points = m_dataSet->Record().m_points;
    // Copies flags only, so pressures in the data set stay as they were. The double bound keeps
    // the index inside both lists if their lengths differ. This runs before the base class's
    // confirmation.
    for (uint32_t i = 0; i < points.size() && i < m_points->GetCount(); ++i)
      points[i].SetFlags(m_points->GetPoint(i).GetFlags());
  }
  return CMessageFormDlg::ConfirmOk();
}

CReportPressuresDialogBET::CReportPressuresDialogBET(win::Hwnd parent, GAD* dataSet, int reportTypeId, const CStr& name,
                                                     CPressureRange& range, CPressureTable& list, uint16_t* useList)
    : CReportPressuresDialog(parent, kReportPressuresTwoRangeTemplateId, dataSet, reportTypeId, name, range),
      m_list(list),
      m_useList(useList ? useList : &m_ownFlag) {
  if (CHVCheckField* use = AddCheckField(m_useList, kUseListCheck))
    use->ClickedEvents().Bind(this, kEventClicked, &CReportPressuresDialogBET::OnUseList);
  // The list's kind follows the range's mode at construction, which also decides whether the
  // preset button shows.
  m_listGrid = new CReportInterpTableSubEditor(
      list, this, range.IsRelative() ? CPTable::kRelativeListKind : CPTable::kAbsoluteListKind);
}

bool CReportPressuresDialogBET::AttachFields() {
  const bool attached = CReportPressuresDialog::AttachFields();
  // Needs the attached fields, since EnableList switches controls by id through the owner; this
  // makes the first display match the flag.
  m_listGrid->EnableList(*m_useList != 0);
  return attached;
}

bool CReportPressuresDialogBET::OnUseList(zEvent*) {
  m_listGrid->EnableList(*m_useList != 0);
  return false;
}

uint16_t RunReportPressuresDialogs(const SReportPressuresRequest& request) {
  // A request without a range opens no dialog and counts as dismissed.
  if (!request.range) return kDismissed;
  if (request.list) {
    CReportPressuresDialogBET dialog(request.window, request.dataSet, request.reportTypeId, request.name,
                                     *request.range, *request.list, request.useList);
    // The range and the list are registered with the dialog before it runs. Both belong to the
    // caller, while the dialog itself lives only for this call.
    dialog.AddDataContainer(*request.range);
    dialog.AddDataContainer(*request.list);
    return dialog.RunModal() ? kConfirmed : kDismissed;
  }
  CReportPressuresDialog dialog(request.window, kReportPressuresTemplateId, request.dataSet, request.reportTypeId,
                                request.name, *request.range);
  dialog.AddDataContainer(*request.range);
  return dialog.RunModal() ? kConfirmed : kDismissed;
}

// Until this has run, the hook does not lead to these dialogs.
void InstallReportPressuresDialogs() { SetReportPressuresHook(RunReportPressuresDialogs); }
