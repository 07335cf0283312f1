/*
 * Builds the equilibration page from whatever controls the dialog template contains and binds them
 * to one CGasAdsAnalysisEquil record. The constructor adds the fields with their state locks,
 * attaches them, and then applies the hub's status to the fields and the grid. After that,
 * SetAbsolutePressure passes a change of mode to the grid and shows or hides the delay controls.
 * The fields edit the record's members through pointers, so the record must outlive the editor.
 */
#include "conditions/editors/analysis/GasAdsAnalysisEquilEditor.h"

#include <memory>

#include "conditions/editors/analysis/PartEditorHost.h"
#include "conditions/editors/tables/EquilIntTableEditor.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "foundation/numbers/UnitSelection.h"
#include "persistence/subsets/CapabilityIds.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/FieldContainerBase.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"

namespace {

constexpr uint16_t kBusyStatus = 2;
constexpr uint16_t kBusyLock = 8;
constexpr int32_t kSecondSymbolChoice = 39;

std::unique_ptr<CHVNumericEditField<uint16_t>> SecondsField(int id, uint16_t* member, int labelId, int unitId) {
  auto field = std::make_unique<CHVNumericEditField<uint16_t>>(id, member, 5, 0, labelId, unitId);
  field->SetLimits(1, 10000);
  return field;
}

}  // namespace

// The lock mask is 7 (bits 1, 2 and 4), or 5 when the record has kEditWhileShared, which drops bit
// 2.
CGasAdsAnalysisEquilEditor::CGasAdsAnalysisEquilEditor(uint32_t templateId, CGasAdsAnalysisEquil* record,
                                                       platform::win::Hwnd parent, const CFileSpec& file, bool absolute)
    : CHVEditor(templateId, ContainerOfWindow(parent), record, file, {}, parent),
      m_record(record),
      m_absolute(absolute),
      m_lockMask(record->GetSharedState().HasCapability(NCapability::kEditWhileShared) != 0 ? 5 : 7) {
  CHVRadioField* method = nullptr;
  if (HasControl(kFirstMethodId)) {
    method = AddRadioField(m_record->MethodMember(), kFirstMethodId, kLastMethodId);
    AddStateLock(method, m_lockMask);
  }
  if (HasControl(kIntervalId)) {
    CHVField* interval = Add(SecondsField(kIntervalId, m_record->FirstIntervalMember(), 11602, 11603));
    AddStateLock(interval, m_lockMask);
    // Where the page has method buttons, the interval is tied to the first method and the delay
    // further down to the last one.
    if (method) method->EnableWhenChecked(interval, kFirstMethodId);
  } else if (HasControl(CEquilIntTableEditor::kGridId)) {
    m_grid = new CEquilIntTableEditor(this, *m_record, m_absolute);  // owned by the editor
    m_grid->AttachButtons(2162, 2164, 2163, 2160);
  }
  // One edit control serves two record members: the method's value on a page with the last method
  // button, the high-pressure delay on a page without it.
  uint16_t* delayMember =
      HasControl(kLastMethodId) ? m_record->MethodValueMember() : m_record->HighPressureDelayMember();
  CHVField* delay = Add(SecondsField(kDelayId, delayMember, 0, kDelayUnitId));
  AddStateLock(delay, m_lockMask);
  if (method) method->EnableWhenChecked(delay, kLastMethodId);
  const auto symbols = GetUnitSelection_GasPressureSym();
  const bool second = symbols && symbols->GetSelectedId() == kSecondSymbolChoice;
  CHVField* label = AddStaticField(kDelayLabelId, CStr::CStrFromId(second ? 6209 : 6208));
  AddStateLock(label, 5);
  AttachFields();
  ShowDelayFields();
  if (CHVIHub* hub = GetHub(); hub && !GetHubIdentity().IsEmpty()) {
    uint16_t status = 0;
    if (hub->AskStatus(this, GetHubIdentity(), status) == kHVIGranted) {
      // Status 2 becomes 8, which shares no bit with 5 or 7, so the grid stays editable; status 1
      // meets both masks and makes the grid read-only.
      if (status == kBusyStatus) status = kBusyLock;
      ApplyStateLocks(status, true);
      if (m_grid && (status & m_lockMask) != 0) m_grid->SetReadOnly(true);
    }
  }
}

CGasAdsAnalysisEquilEditor::~CGasAdsAnalysisEquilEditor() = default;

bool CGasAdsAnalysisEquilEditor::HasControl(int id) const {
  return platform::win::System().GetDlgItem(GetSafeHwnd(), id) != platform::win::kNoWindow;
}

void CGasAdsAnalysisEquilEditor::ShowDelayFields() {
  auto& windows = platform::win::System();
  // Controls that the template does not contain are skipped.
  for (int id : {kDelayId, kDelayLabelId, kDelayUnitId})
    if (platform::win::Hwnd h = windows.GetDlgItem(GetSafeHwnd(), id); h != platform::win::kNoWindow)
      windows.ShowWindow(h, m_absolute ? platform::win::SW_HIDE : platform::win::SW_SHOW);
}

void CGasAdsAnalysisEquilEditor::SetAbsolutePressure(bool absolute) {
  m_absolute = absolute;
  if (m_grid) m_grid->SetAbsolutePressure(absolute);
  ShowDelayFields();
}
