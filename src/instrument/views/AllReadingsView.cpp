/*
 * Shows analyzer readings in the controls of a form, driven by a table of rows that tie control
 * ids to byte offsets and a number definition. PopulateFields stores the rows, UpdateReadings
 * copies the floats of a status block into them, and RefreshReadings turns the stored values into
 * text. Because the values are kept, a change of units only needs the last step. The K61x view
 * supplies the table and passes on each status block it receives.
 */
#include "instrument/views/AllReadingsView.h"

#include <cstring>

#include "foundation/numbers/TypedNumberDefs.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"

namespace win = platform::win;

namespace {

// Copied bytewise, as an offset in the block need not be aligned for a float. The caller checks
// that four bytes are there.
float FloatAt(const uint8_t* block, uint32_t offset) {
  float value = 0;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

}  // namespace

CAllReadingsView::CAllReadingsView(CHVViewFrame* frame, uint32_t templateId) : CHVFormView(frame, templateId) {}

// The window is destroyed in the body, while m_entries still exists.
CAllReadingsView::~CAllReadingsView() { DestroyViewWindow(); }

// An id without a control in the template is skipped, so a row may name controls that a form
// lacks.
void CAllReadingsView::SetText(int id, const CStr& text) {
  const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id);
  if (h != win::kNoWindow) win::System().SetWindowText(h, text.Text());
}

CStr CAllReadingsView::GetControlText(int id) const {
  const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id);
  return h != win::kNoWindow ? CStr(win::System().GetWindowText(h)) : CStr();
}

void CAllReadingsView::PopulateFields(const std::vector<SReadingRow>& rows) {
  // Keyed by the value control: a second row with the same one replaces the first. Both values
  // start at 0, which is what shows until a block arrives.
  for (const SReadingRow& row : rows) m_entries[row.valueControl] = SReadingEntry{row, 0, 0};
  RefreshReadings();
  if (GetEditorWindow() != win::kNoWindow) win::System().ShowWindow(GetEditorWindow(), win::SW_SHOW);
}

void CAllReadingsView::UpdateReadings(const uint8_t* block, uint32_t size) {
  for (auto& [id, entry] : m_entries) {
    const SReadingRow& row = entry.row;
    // A float that would pass the end of the block is not read and the entry keeps its former
    // value. Offset 60 needs a block of at least 64 bytes.
    if (row.firstOffset + 4 <= size) entry.first = FloatAt(block, row.firstOffset);
    if (row.secondControl != 0 && row.secondOffset + 4 <= size) entry.second = FloatAt(block, row.secondOffset);
  }
  RefreshReadings();
}

void CAllReadingsView::RefreshReadings() {
  static const CStr outOfRange = CStr::CStrFromId(kTextOutOfRange);
  for (const auto& [id, entry] : m_entries) {
    const SReadingRow& row = entry.row;
    if (!row.definition) continue;
    // Limits are compared with the stored value, before any formatting in the user's units. A
    // value equal to a limit is still inside, and the second value is not checked.
    const bool outside = (row.hasMinimum && entry.first < row.minimum) || (row.hasMaximum && entry.first > row.maximum);
    SetText(row.valueControl, outside ? outOfRange : row.definition->FormatDoubleText(entry.first));
    if (row.secondControl != 0) SetText(row.secondControl, row.definition->FormatDoubleText(entry.second));
    if (row.labelControl != 0)
      SetText(row.labelControl, row.labelId != 0 ? CStr::CStrFromId(row.labelId) : row.definition->GetUnitLabelText());
  }
}

const std::vector<SReadingRow>& CAllReadingsViewK61x::Rows() {
  static const std::vector<SReadingRow> rows = [] {
    auto row = [](uint16_t value, uint16_t second, uint16_t label, uint32_t first, uint32_t next,
                  const STypedNumberDef<double>& definition) {
      // Limits and labelId keep their defaults, so these rows have no range check and take their
      // label from the definition's unit.
      SReadingRow r;
      r.valueControl = value;
      r.secondControl = second;
      r.labelControl = label;
      r.firstOffset = first;
      r.secondOffset = next;
      r.definition = &definition;
      return r;
    };
    return std::vector<SReadingRow>{
        row(1588, 1598, 1593, 8, 40, DPressure2::Definition()),
        row(1589, 1599, 1594, 28, 60, DPress10Torr::Definition()),
        row(1591, 1601, 1596, 4, 32, DManifoldTemperatureDegC::Definition()),
        row(1570, 1582, 1576, 12, 44, DPressure2::Definition()),
        row(1571, 1583, 1577, 16, 48, DPressure2::Definition()),
        row(1572, 1584, 1578, 20, 52, DPressure2::Definition()),
        row(1573, 1585, 1579, 24, 56, DPressure2::Definition()),
    };
  }();
  return rows;
}

CAllReadingsViewK61x::CAllReadingsViewK61x(CHVViewFrame* frame, CStatusSrc* source,
                                           const std::shared_ptr<CInstConfigK614>& config)
    : CAllReadingsView(frame, kTemplateId), CStatusSnk(source) {
  ShowUnitText();
  PopulateFields(Rows());
  // Without a configuration the transducer counts as absent. The ids are those of the row at
  // offsets 28 and 60 and its caption; the row itself stays in the table and its hidden controls
  // are still updated.
  if (!config || !config->HasLowPressureTransducer())
    for (int id : {kLowPressureLabel, 1589, 1599, 1594}) {
      const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id);
      if (h != win::kNoWindow) win::System().ShowWindow(h, win::SW_HIDE);
    }
  // Registered last, when the rows and their controls are ready for a status block.
  CStatusSnk::Register();
}

CAllReadingsViewK61x::~CAllReadingsViewK61x() = default;

void CAllReadingsViewK61x::ShowUnitText() {
  const auto selection = GetUnitSelection_GasPressureSym();
  const CStr label = selection ? selection->GetSelectedText() : CStr();
  const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), kUnitTextControl);
  if (h != win::kNoWindow) win::System().SetWindowText(h, (label + CStr(u":")).Text());
}

void CAllReadingsViewK61x::OnStatusBlock(const uint8_t* block) { UpdateReadings(block, NAnalyzer::kStatusSize); }

void CAllReadingsViewK61x::OnUnitSelectionChanged() {
  ShowUnitText();
  RefreshReadings();
}
