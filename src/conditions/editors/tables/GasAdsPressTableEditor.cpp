/*
 * Hosts the grid of a pressure table and keeps its buttons in step with the grid, the owner and
 * the hub. The constructor builds the grid before attaching the fields, then applies the hub's
 * status. Later refreshes run through UpdateButtons, which hands the owner's flag to the grid
 * first. Without a grid control, the grid-related methods do nothing.
 */
#include "conditions/editors/tables/GasAdsPressTableEditor.h"

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/editors/analysis/PartEditorHost.h"
#include "conditions/editors/tables/PTable.h"
#include "conditions/pressure/PressureTable.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/CapabilityIds.h"
#include "ui/container/Container.h"

namespace {

constexpr uint16_t kBusyStatus = 2;
constexpr uint16_t kBusyLock = 8;

}  // namespace

CGasAdsPressTableEditor::CGasAdsPressTableEditor(uint32_t templateId, CPressureTable* table, platform::win::Hwnd parent,
                                                 const CFileSpec& file, CGasAdsAnalysisCond* owner)
    : CHVEditor(templateId, ContainerOfWindow(parent), table, file, {}, parent), m_table(table), m_owner(owner) {
  if (HasControl(CPTable::kGridId)) {
    m_grid = new CPTable(this, CPTable::kGridId, owner ? CPTable::kOwnerGridMode : 0, *table, true,
                         owner && owner->HasCapability(NCapability::kFreeSpaceLabels));  // owned by the editor
    m_grid->SetPerPointDosing(owner && owner->HasCapability(NCapability::kPerPointDosing));
    m_grid->AttachButtons(kInsertId, kDeleteId, kClearId, kAppendId);
  }
  AttachFields();
  if (m_owner) UpdateButtons(m_owner->IsAbsolutePressure());
  if (CHVIHub* hub = GetHub(); hub && !GetHubIdentity().IsEmpty()) {
    uint16_t status = 0;
    if (hub->AskStatus(this, GetHubIdentity(), status) == kHVIGranted) {
      // State 2 is applied as lock 8 instead of under its own number. States 1 and 4 pass
      // unchanged and also make the grid read-only.
      if (status == kBusyStatus) status = kBusyLock;
      ApplyStateLocks(status, true);
      if (status == 1 || status == 2 || status == 4) SetReadOnly(true);
    }
  }
}

CGasAdsPressTableEditor::~CGasAdsPressTableEditor() = default;

bool CGasAdsPressTableEditor::HasControl(int id) const {
  return platform::win::System().GetDlgItem(GetSafeHwnd(), id) != platform::win::kNoWindow;
}

uint16_t CGasAdsPressTableEditor::GetHubState() {
  CHVIHub* hub = GetHub();
  uint16_t status = 0;
  if (!hub || GetHubIdentity().IsEmpty() || hub->AskStatus(this, GetHubIdentity(), status) != kHVIGranted) return 0;
  return status;
}

void CGasAdsPressTableEditor::SetReadOnly(bool on) {
  if (!m_grid) return;
  if (m_owner && m_owner->HasCapability(NCapability::kEditWhileShared)) {
    // A request for read-only is dropped in these two states, while in state 1 or 4 it still
    // holds.
    const uint16_t state = GetHubState();
    if (state == 2 || state == 32) on = false;
  }
  m_grid->SetReadOnly(on);
}

void CGasAdsPressTableEditor::UpdateButtons(bool ownerFlag) {
  if (!m_grid) return;
  m_grid->SetOwnerFlag(ownerFlag);
  if (!HasVisibleError())
    if (CContainer* container = GetContainer()) container->UpdateButtons(this);
  // A locked grid or hub state 4 leaves the buttons as they are, so nothing below can re-enable
  // them.
  if (m_grid->IsLocked() || GetHubState() == 4) return;
  EnableFieldById(kInsertId, true);
  EnableFieldById(kClearId, true);
  const int row = m_grid->GetCurrentRow();
  // The last data row cannot be deleted: with a count of 5, rows 0 to 3 qualify, while row 4 and a
  // current row of -1 do not.
  EnableFieldById(kDeleteId, row >= 0 && row < m_grid->GetDataRowCount() - 1);
}

void CGasAdsPressTableEditor::RefreshFields() {
  CHVEditor::RefreshFields();
  if (m_owner) UpdateButtons(m_owner->IsAbsolutePressure());
}
