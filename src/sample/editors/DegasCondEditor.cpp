/*
 * Builds the form of one degas-conditions record from its capability bits and edits that record in
 * place. The constructor adds the fields the bits call for, attaches them, fills the combos and
 * then joins the hub, whose status drives the state locks. The description and, with rampB, the
 * set point are shown through copies held by the editor. Whatever changes the record behind the
 * fields must therefore renew these copies before the fields are refreshed, as TakeValuesFromFile
 * does.
 */
#include "sample/editors/DegasCondEditor.h"

#include <cerrno>
#include <memory>
#include <string>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/WindowSystem.h"
#include "sample/degascond/DegasCond.h"
#include "sample/editors/NoviceSubEditorFactories.h"
#include "ui/container/Container.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/lists/ComboBoxField.h"
#include "ui/lists/FileSelectComboField.h"

namespace win = platform::win;

namespace {

constexpr int32_t kDegasFileKind = 2;
constexpr uint32_t kCapRampA = 3072;
constexpr uint32_t kCapRampB = 3073;
constexpr uint32_t kCapFineVacuum = 3074;
constexpr int kPortCount = 6;
constexpr int kUnitLabelId = 235;
constexpr int kPortLabelId = 236;

}  // namespace

CDegasCondEditor::CDegasCondEditor(uint32_t templateId, CDegasCond* record, CContainer* container, win::Hwnd parent)
    : CHVEditor(templateId, container, record, record ? record->GetFileName() : CFileSpec(), {}, parent),
      m_record(record) {
  // Without a record or a window the form stays bare and the pointers to its fields keep their
  // null defaults.
  if (!m_record || GetSafeHwnd() == win::kNoWindow) return;
  const CSubsetOptions& caps = m_record->GetSharedState();
  const bool rampA = caps.HasCapability(kCapRampA) != 0;
  const bool rampB = caps.HasCapability(kCapRampB) != 0;
  // The two bits choose at most one form: f2 for B alone, f3 for both, f71 for A alone. With
  // neither bit only the file combo is added.
  const bool f2 = rampB && !rampA;
  const bool f3 = rampA && rampB;
  const bool f71 = rampA && !rampB;
  const bool k = f71 && m_record->IsK610Family();
  CDegasCond& r = *m_record;

  m_description = r.description;
  m_fileCombo = Add(MakeFileSelectComboField(kFileComboId, &GetDirectoryInfoByType(kDegasFileKind), &m_description,
                                             CStr(u"*.DEG"), false, r.description));
  if (m_fileCombo) {
    m_fileCombo->SelChangedEvents().Bind(this, kEventSelChanged, &CDegasCondEditor::OnDegasFileChosen);
    AddStateLock(m_fileCombo, kFileComboLockMask);
  }
  const auto locked = [&](CHVField* field) {
    if (field) AddStateLock(field, kFieldLockMask);
    return field;
  };
  // The step grid comes from the subsystem of the step table once it installed its maker.
  if (f3 || f71)
    m_grid = MakeNoviceSubEditor(ENoviceSubEditor::DegasStepTable, *this, &r.GetDegasTable(), kGridValueId);
  // One number stands for three consecutive control ids: 218 passes 218, 219 and 220, with the
  // value's field at 219. The result can be null, so callers that bind events test it first.
  const auto number = [&](int caption, TFormattedNumeric<double>& value) {
    CHVNumericEditField<double>* field = ::AddNumericEditField(*this, caption + 1, value, caption, caption + 2);
    locked(field);
    return field;
  };
  if (f2) {
    number(218, r.heatRampRate);
    number(221, r.heatTargetTemp);
    // The soak time is an unsigned short, which the lambda for doubles cannot take, so the same id
    // pattern is written out: 224, 225, 226.
    locked(Add(std::make_unique<CHVNumericEditField<unsigned short>>(225, r.soakTime, 224, 226)));
  }
  // Both combos are made or neither, because the filling below needs the pair.
  if (f71 && HasControl(kUnitComboId) && HasControl(kPortComboId)) {
    m_unitCombo = Add(std::make_unique<CHVComboBoxField>(kUnitComboId));
    m_portCombo = Add(std::make_unique<CHVComboBoxField>(kPortComboId));
    for (CHVComboBoxField* combo : {m_unitCombo, m_portCombo})
      if (combo) combo->SelChangedEvents().Bind(this, kEventSelChanged, &CDegasCondEditor::OnUnitPortChosen);
  }
  // A record of the f71 form for which IsK610Family holds gets none of these fields; it keeps the
  // grid and the two combos.
  if (f2 || f3 || (f71 && !k)) {
    number(200, r.evacRampRate);
    number(203, r.evacTargetTemp);
    number(206, r.evacRate);
    number(209, r.unrestrictedEvacFrom);
    if (rampB) {
      // The field shows the set point times 1000: 0.01 in the record appears as 10, and
      // OnVacuumLevelChanged multiplies by 0.001 to store 0.01 again.
      m_vacuumLevel.SetValue(r.vacuumSetPoint.GetValue() * 1000.0);
      if (CHVNumericEditField<double>* level = number(212, m_vacuumLevel))
        level->ChangedEvents().Bind(this, kEventValueChanged, &CDegasCondEditor::OnVacuumLevelChanged);
    } else {
      number(212, r.vacuumSetPoint);
    }
    number(215, r.evacTime);
    number(227, r.holdPressure);
    CHVCheckField* backfill = AddCheckField(&r.backfill, kBackfillCheckId);
    locked(backfill);
    // The f2 form has the backfill check alone, without a choice of type.
    if (f71 || f3) {
      CHVRadioField* type = AddRadioField(&r.backfillType, kBackfillTypeFirstId, kBackfillTypeLastId);
      locked(type);
      if (backfill && type) backfill->EnableWhenChecked(type);
    }
  }
  if (f71 && caps.HasCapability(kCapFineVacuum) == 0) ShowFieldById(kFineVacuumItemId, false);
  AttachFields();
  FillUnitAndPortCombos();
  if (CHVIHub* hub = GetHub()) {
    // The status is asked once here so that the locks fit the present state without waiting for
    // the first notice.
    m_recordIdentity = hub->JoinSubset(this, m_record->GetSubsetType(), m_record->GetFileName(), kHVIReading);
    uint16_t status = 0;
    if (!m_recordIdentity.IsEmpty() && hub->AskStatus(this, m_recordIdentity, status) == kHVIGranted)
      ApplyStatus(status);
  }
}

CDegasCondEditor::~CDegasCondEditor() = default;

bool CDegasCondEditor::HasControl(int id) const {
  return GetSafeHwnd() != win::kNoWindow && win::System().GetDlgItem(GetSafeHwnd(), id) != win::kNoWindow;
}

void CDegasCondEditor::ApplyStatus(uint16_t status) {
  // The lock masks are 35 (32 + 2 + 1) and 3 (2 + 1). Both contain 2, while 8 shares no bit with
  // either, so the replacement frees the fields and the file combo.
  ApplyStateLocks(status == 2 ? 8 : status, false);
  // The backfill type follows its check while the fields are free.
  if (CHVField* type = FindFieldById(kBackfillTypeFirstId); type && (status & kFieldLockMask) == 0)
    type->Enable(m_record->backfill != 0);
}

void CDegasCondEditor::OnHubStateNotice(const SHVIIdentity& id, uint16_t status) {
  // An empty identity means that the join gave none; the notice then goes to the base class, like
  // one about another subset.
  if (!m_recordIdentity.IsEmpty() && id.Matches(m_recordIdentity)) {
    ApplyStatus(status);
    return;
  }
  CHVEditor::OnHubStateNotice(id, status);
}

void CDegasCondEditor::FillUnitAndPortCombos() {
  if (!m_unitCombo || !m_portCombo) return;
  m_portCombo->ClearItems();
  // The text for no unit takes index 0, so that the index of each later item equals its port
  // number, 1 to 6.
  m_portCombo->AddItemText(CStr::CStrFromId(kNoUnitTextId));
  for (int port = 1; port <= kPortCount; ++port) m_portCombo->AddItemText(CStr::FromUtf8(std::to_string(port)));
  // No degas unit is connected to this program: the choice is shown, not offered.
  m_unitCombo->ClearItems();
  m_unitCombo->AddItemText(CStr::CStrFromId(kNoUnitTextId));
  for (int id : {kUnitComboId, kPortComboId, kUnitLabelId, kPortLabelId}) EnableFieldById(id, false);
  for (int id : {kUnitLabelId, kPortLabelId})
    if (win::Hwnd control = win::System().GetDlgItem(GetSafeHwnd(), id); control != win::kNoWindow)
      win::System().EnableWindow(control, false);
  m_unitCombo->SetSelection(0, false);
  m_portCombo->SetSelection(0, false);
}

// A selection below 0 counts as item 0; ports 1 to 6 leave m_takenPort as it is.
bool CDegasCondEditor::OnUnitPortChosen(zEvent* /*event*/) {
  // Port 0 forgets the remembered port; no connected unit supplies the conditions of another port.
  if (m_portCombo && m_portCombo->GetSelection() <= 0) m_takenPort = 0;
  return true;
}

bool CDegasCondEditor::OnVacuumLevelChanged(zEvent* /*event*/) {
  TFormattedNumeric<double>& setPoint = m_record->vacuumSetPoint;
  setPoint.SetValue(m_vacuumLevel.GetValue() * 0.001);
  return true;
}

bool CDegasCondEditor::OnDegasFileChosen(zEvent* /*event*/) {
  CFileSpec file;
  if (m_fileCombo && m_fileCombo->ApplySelectionForced(file) && !file.IsEmpty()) TakeValuesFromFile(file);
  return false;
}

bool CDegasCondEditor::TakeValuesFromFile(const CFileSpec& file) {
  if (!file.FileExists()) {
    // ENOENT stands in when the record holds no error of its own, so the message has a reason to
    // show.
    const int error = m_record->GetFileError();
    PopupErrnoMessage(error != 0 ? error : ENOENT, file.GetFullPath(), 2);
    return false;
  }
  CDegasCond other(file, kHVISharingReadOnly);
  m_record->CopyValues(other);
  // CopyValues fills the record only. Without renewing the scaled set point and the description
  // here, the refresh would show the former values.
  if (m_record->GetSharedState().HasCapability(kCapRampB) != 0)
    m_vacuumLevel.SetValue(m_record->vacuumSetPoint.GetValue() * 1000.0);
  m_description = m_record->description;
  if (CContainer* container = GetContainer())
    container->RefreshAll();
  else
    RefreshFields();
  SetModified(true);
  return true;
}
