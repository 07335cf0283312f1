/*
 * Lets the user choose how the free space of collected data is obtained, and edit the values that
 * belong to the choice. The fields write straight into the record; their change events then redraw
 * the measured values and call OnFreeSpaceChanged. A reduced template has more methods and a
 * correction field, but no warm values and no non-ideality choice, so the pointers for those stay
 * null there. AttachFields runs at the end of construction and decides from the record and the
 * data's capabilities which controls are shown and enabled.
 */
#include "conditions/editors/tables/GasCollFreespaceEditor.h"

#include <cmath>
#include <memory>

#include "conditions/parts/GasCollFreespace.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "persistence/subsets/CapabilityIds.h"
#include "platform/win/WindowSystem.h"
#include "sample/collected/GasAdsCollectedDataFace.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/FieldContainerBase.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"

namespace win = platform::win;

namespace {

// The mask joins hub states 2 and 4, so state 1 does not lock these fields.
constexpr uint16_t kLock = 6;
// Serves both as the limit of the reduced cold field and as the test for a stored value that the
// field could not accept.
constexpr double kReducedColdLimit = 10.0;
const char16_t kNoValue[] = u"    ---  ";

// Width, decimals, units and limits come from the same definition that VolumeText formats with, so
// entered and measured volumes look alike.
std::unique_ptr<CHVNumericEditField<double>> VolumeField(int id, double* member, int labelId, int unitId) {
  const auto& definition = DFreespaceVolume::Definition();
  auto field = std::make_unique<CHVNumericEditField<double>>(
      id, member, definition.fieldFormat.width, definition.fieldFormat.decimals, labelId, unitId, definition.units);
  field->SetLimits(definition.minimum, definition.maximum);
  return field;
}

CStr VolumeText(double value) { return DFreespaceVolume(value).FormatValue(); }

}  // namespace

CGasCollFreespaceEditor::CGasCollFreespaceEditor(uint32_t templateId, CGasCollFreespace* record,
                                                 CGasAdsCollectedDataFace* data, win::Hwnd parent,
                                                 const CFileSpec& file)
    : CGasCollFreespaceEditor(templateId, record, data, parent, nullptr, file) {}

CGasCollFreespaceEditor::CGasCollFreespaceEditor(uint32_t templateId, CGasCollFreespace* record,
                                                 CGasAdsCollectedDataFace* data, CContainer* container,
                                                 const CFileSpec& file)
    : CGasCollFreespaceEditor(templateId, record, data, win::kNoWindow, container, file) {}

// Both public constructors end here, one with a window and no container, the other the reverse.
// The measured flags are taken from the record once, and AttachFields keeps using them even if the
// record changes later.
CGasCollFreespaceEditor::CGasCollFreespaceEditor(uint32_t templateId, CGasCollFreespace* record,
                                                 CGasAdsCollectedDataFace* data, win::Hwnd parent,
                                                 CContainer* container, const CFileSpec& file)
    : CHVEditor(templateId, container, record, file, {}, parent),
      m_record(record),
      m_data(data),
      m_reduced(templateId == kReducedTemplateId),
      m_bothMeasured(record->IsWarmMeasured() && record->IsColdMeasured()),
      m_fromConditions(record->IsFromConditions()) {
  CGasCollFreespace& r = *m_record;
  if (CHVIHub* hub = GetHub(); hub && !GetHubIdentity().IsEmpty()) {
    uint16_t status = 0;
    if (hub->AskStatus(this, GetHubIdentity(), status) == kHVIGranted && status == 1 && r.IsMeasurementMissing()) {
      // In state 1 a record without its measurement falls back to an entered free space, and the
      // user is told. This has to happen before the radio field is created, so that the field
      // starts from the corrected method.
      r.SetMethodCode(CGasCollFreespace::kEntered);
      NotifyMessageId(kMissingMeasurementText, 2);
    }
  }
  // Button ids are the first id plus the method code, so the codes must stay in step with the
  // template. The reduced page has offsets 0 to 7, the other page 0 to 4.
  m_method = AddRadioField(r.MethodMember(), kFirstMethodId, kFirstMethodId + (m_reduced ? 7 : 4));
  m_method->ChangedEvents().Bind(this, kEventValueChanged, &CGasCollFreespaceEditor::OnMethodChanged);
  const int entered = kFirstMethodId + CGasCollFreespace::kEntered;

  m_measuredCold = AddStaticField(kMeasuredColdId);
  AddStateLock(m_measuredCold, kLock);
  if (!m_reduced) {
    m_measuredWarm = AddStaticField(kMeasuredWarmId);
    AddStateLock(m_measuredWarm, kLock);
    m_enteredWarm = Add(VolumeField(kEnteredWarmId, r.WarmFreeSpaceMember(), 109, 110));
  } else if (std::fabs(r.GetEnteredColdFreeSpace()) > kReducedColdLimit) {
    // A cold value of 25 is outside the reduced field's range and becomes 0, while 10 is kept; the
    // warm value is written back unchanged. It runs before the field is bound to the member.
    r.SetEnteredFreeSpace(0.0, r.GetEnteredWarmFreeSpace());
  }
  if (m_reduced) {
    m_enteredCold =
        Add(std::make_unique<CHVNumericEditField<double>>(kEnteredColdId, r.ColdFreeSpaceMember(), 9, 4, 0, 113));
    m_enteredCold->SetLimits(-kReducedColdLimit, kReducedColdLimit);
  } else {
    m_enteredCold = Add(VolumeField(kEnteredColdId, r.ColdFreeSpaceMember(), 112, 113));
  }
  // The warm field is null on the reduced page. The fields that exist can be edited only while the
  // entered method is chosen.
  for (CHVNumericEditField<double>* field : {m_enteredWarm, m_enteredCold}) {
    if (!field) continue;
    AddStateLock(field, kLock);
    m_method->EnableWhenChecked(field, entered);
    field->ChangedEvents().Bind(this, kEventValueChanged, &CGasCollFreespaceEditor::OnValueChanged);
  }
  if (HasControl(kPortVolumeId)) AddStaticField(kPortVolumeId, DPortVolume(r.GetPortVolume()).FormatWithUnit());

  if (!m_reduced) {
    m_nonIdealityChoice = AddRadioField(r.UseEnteredNonIdealityMember(), kUseGasDataId, kUseFactorId);
    m_nonIdealityChoice->ChangedEvents().Bind(this, kEventValueChanged,
                                              &CGasCollFreespaceEditor::OnNonIdealityChoiceChanged);
    // The check box exists only when there is a flag to bind it to; otherwise the choice works
    // without it.
    if (short* flag = CorrectFreeSpaceFlag()) {
      CHVCheckField* correct = AddCheckField(flag, kCorrectFreeSpaceId);
      m_nonIdealityChoice->EnableWhenChecked(correct, kUseGasDataId);
      correct->ChangedEvents().Bind(this, kEventValueChanged, &CGasCollFreespaceEditor::OnValueChanged);
    }
    m_nonIdealityChoice->EnableWhenChecked(AddStaticField(kGasDataFileId), kUseGasDataId);
    const auto& definition = DNonIdeality::Definition();
    m_nonIdeality = Add(std::make_unique<CHVNumericEditField<double>>(
        kNonIdealityId, r.NonIdealityMember(), definition.fieldFormat.width, definition.fieldFormat.decimals, 0, 119));
    m_nonIdeality->SetLimits(definition.minimum, definition.maximum);
    AddStateLock(m_nonIdeality, kLock);
    m_nonIdealityChoice->EnableWhenChecked(m_nonIdeality, kUseFactorId);
    m_nonIdeality->ChangedEvents().Bind(this, kEventValueChanged, &CGasCollFreespaceEditor::OnValueChanged);
  } else {
    auto correction =
        std::make_unique<CHVNumericEditField<double>>(kCorrectionId, r.CorrectionMember(), 9, 4, 140, 141);
    correction->SetLimits(DFreespaceVolumeCorrection::Definition().minimum,
                          DFreespaceVolumeCorrection::Definition().maximum);
    CHVNumericEditField<double>* field = Add(std::move(correction));
    // The correction can be edited only with the method that calculates from it. That button
    // belongs to the reduced range of methods.
    m_method->EnableWhenChecked(field, kFirstMethodId + CGasCollFreespace::kCalculatedFromCorrection);
    field->ChangedEvents().Bind(this, kEventValueChanged, &CGasCollFreespaceEditor::OnValueChanged);
  }
  // During construction a virtual call would reach this class's version anyway; the qualified name
  // makes that plain. An override in a derived class does not run here.
  CGasCollFreespaceEditor::AttachFields();
}

CGasCollFreespaceEditor::~CGasCollFreespaceEditor() = default;

// Without collected data every capability counts as absent, so the optional controls stay hidden.
bool CGasCollFreespaceEditor::HasCapability(uint32_t id) const { return m_data && m_data->HasCapability(id); }

bool CGasCollFreespaceEditor::HasReferenceModelId() const { return m_data && m_data->HasReferenceModelId(); }

bool CGasCollFreespaceEditor::HasControl(int id) const {
  return win::System().GetDlgItem(GetSafeHwnd(), id) != win::kNoWindow;
}

void CGasCollFreespaceEditor::Show(int id, bool shown) {
  if (win::Hwnd h = win::System().GetDlgItem(GetSafeHwnd(), id); h != win::kNoWindow)
    win::System().ShowWindow(h, shown ? win::SW_SHOW : win::SW_HIDE);
}

void CGasCollFreespaceEditor::EnableControl(int id, bool enabled) {
  if (win::Hwnd h = win::System().GetDlgItem(GetSafeHwnd(), id); h != win::kNoWindow)
    win::System().EnableWindow(h, enabled);
}

bool CGasCollFreespaceEditor::AttachFields() {
  ShowMeasuredValues();
  // The base attaches first, so the show and enable calls after it decide the final state of these
  // controls.
  const bool attached = CHVEditor::AttachFields();
  ShowGasDataFileName();
  // Buttons offered by how the free space was measured.
  Show(kFirstMethodId, !m_fromConditions);
  // Exactly one of the first two buttons is shown, depending on whether the free space came from
  // the conditions. It is greyed unless both the warm and the cold value were measured.
  EnableControl(kFirstMethodId, m_bothMeasured && !m_fromConditions);
  Show(kFirstMethodId + 1, m_fromConditions);
  EnableControl(kFirstMethodId + 1, m_bothMeasured && m_fromConditions);
  // The quasi-equilibrium method is not offered on this page, so its button is hidden and disabled
  // in both layouts.
  Show(kFirstMethodId + CGasCollFreespace::kQuasiEquilibrium, false);
  EnableControl(kFirstMethodId + CGasCollFreespace::kQuasiEquilibrium, false);
  EnableControl(kFirstMethodId + CGasCollFreespace::kCalculatedFromTube, m_record->GetSampleTube() != nullptr);
  ApplyMeasuredEnable();
  if (!m_reduced) {
    if (HasCapability(NCapability::kFreeSpaceLabels) || HasReferenceModelId()) {
      m_enteredCold->SetUnitText(CStr::CStrFromId(8188));
      m_enteredWarm->SetUnitText(CStr::CStrFromId(8187));
    }
    const bool c1 = HasCapability(NCapability::kNonIdeality);
    const bool c2 = HasCapability(NCapability::kGasDataCorrection);
    // A choice makes sense only when both sources are available. With non-ideality but no gas data
    // correction, the two buttons and the gas data controls disappear and the factor field
    // remains.
    if (!(c1 && c2)) {
      Show(kUseGasDataId, false);
      Show(kUseFactorId, false);
    }
    if (!c2)
      for (int id : {kCorrectFreeSpaceId, kGasDataFileId, 11946}) Show(id, false);
    if (!c1) Show(kNonIdealityId, false);
    // With an entered free space, the factor field is enabled here whichever non-ideality source
    // is chosen. This overrides the state given by the choice and must follow the base attach.
    if (m_record->GetMethodCode() == CGasCollFreespace::kEntered && m_nonIdeality) m_nonIdeality->Enable(true);
  }
  // The moves are relative to the current position, so a second pass would shift the controls
  // again; the flag limits them to one.
  if (!m_layoutDone && m_data && (HasCapability(NCapability::kFreeSpaceLabels) || HasReferenceModelId()))
    WidenEntryControls();
  return attached;
}

void CGasCollFreespaceEditor::WidenEntryControls() {
  m_layoutDone = true;
  auto& windows = win::System();
  const struct {
    int id;
    int left;
    int right;
  } moves[] = {{109, 0, 10}, {108, 10, 10}, {110, 10, 10}, {112, 0, 16}, {111, 16, 16}, {113, 16, 16}};
  // Each entry moves the left and right edges separately. Control 109 with 0 and 10 goes from
  // 50..100 to 50..110 and so gets wider; control 110 with 10 and 10 goes from 120..150 to
  // 130..160 and keeps its width.
  for (const auto& m : moves) {
    const win::Hwnd h = windows.GetDlgItem(GetSafeHwnd(), m.id);
    if (h == win::kNoWindow) continue;
    const win::Rect screen = windows.GetWindowRect(h);
    if (screen.IsEmpty()) continue;
    // The window rectangle is in screen coordinates, but a child window is placed relative to its
    // parent's client area.
    const win::Point topLeft = windows.ScreenToClient(GetSafeHwnd(), {screen.left, screen.top});
    const win::Rect moved{topLeft.x + m.left, topLeft.y, topLeft.x + screen.Width() + m.right,
                          topLeft.y + screen.Height()};
    windows.MoveWindow(h, moved);
  }
}

void CGasCollFreespaceEditor::ApplyMeasuredEnable() {
  const uint16_t method = m_record->GetMethodCode();
  // On the reduced page only the plain measured method counts; the other page also accepts values
  // measured through the conditions.
  const bool measured =
      method == CGasCollFreespace::kMeasured || (!m_reduced && method == CGasCollFreespace::kMeasuredFromConditions);
  for (CHVStaticField* field : {m_measuredCold, m_measuredWarm})
    if (field) field->Enable(m_bothMeasured && measured);
}

void CGasCollFreespaceEditor::ShowMeasuredValues() {
  auto& windows = win::System();
  const auto show = [&](int id, bool measured, double value, uint32_t format) {
    const win::Hwnd h = windows.GetDlgItem(GetSafeHwnd(), id);
    if (h == win::kNoWindow) return;
    // A value that was not measured is shown as dashes, never as a number that could be taken for
    // a result. The full page then puts the text into a format string, while the reduced page
    // shows it bare.
    CStr text = measured ? VolumeText(value) : CStr(kNoValue);
    if (!m_reduced) text = FormatStr(CStr::CStrFromId(format), text);
    windows.SetWindowText(h, text.Text());
  };
  show(kMeasuredColdId, m_record->IsColdMeasured(), m_record->GetMeasuredColdFreeSpace(), 8186);
  if (!m_reduced) show(kMeasuredWarmId, m_record->IsWarmMeasured(), m_record->GetMeasuredWarmFreeSpace(), 8185);
}

void CGasCollFreespaceEditor::ShowGasDataFileName() {
  const win::Hwnd h = win::System().GetDlgItem(GetSafeHwnd(), kGasDataFileId);
  if (h == win::kNoWindow) return;
  const CStr name = HasReferenceModelId() ? ReferenceName() : GasDataFileName();
  win::System().SetWindowText(h, name.Text());
}

void CGasCollFreespaceEditor::EnableInteractiveChoices() {
  // Sets the method buttons by offset, replacing the states AttachFields gave them. Offsets the
  // template lacks are skipped by EnableControl, so the full page, which ends at 4, is affected
  // only up to there. The first button needs a reference model.
  for (int offset : {2, 4, 5, 7}) EnableControl(kFirstMethodId + offset, true);
  for (int offset : {1, 3, 6}) EnableControl(kFirstMethodId + offset, false);
  EnableControl(kFirstMethodId, HasReferenceModelId());
}

double CGasCollFreespaceEditor::GetEnteredColdValue() const { return m_record->GetEnteredColdFreeSpace(); }

double CGasCollFreespaceEditor::GetEnteredWarmValue() const { return m_record->GetEnteredWarmFreeSpace(); }

bool CGasCollFreespaceEditor::OnMethodChanged(zEvent* /*event*/) {
  ApplyMeasuredEnable();
  // The method decides which measured fields are enabled, so that is settled before the common
  // path redraws the values and calls OnFreeSpaceChanged.
  return OnValueChanged(nullptr);
}

bool CGasCollFreespaceEditor::OnValueChanged(zEvent* /*event*/) {
  ShowMeasuredValues();
  OnFreeSpaceChanged();
  return true;
}

bool CGasCollFreespaceEditor::OnNonIdealityChoiceChanged(zEvent* /*event*/) {
  const bool useFactor = *m_record->UseEnteredNonIdealityMember() != 0;
  // The message appears only when the user switches to gas data and the adsorptive uses
  // non-ideality. Its answer is not read, so the choice stands.
  if (AdsorptiveUsesNonIdeality() && !useFactor) ShowMessageBoxId(kGasDataQuestionText, nullptr, 2);
  // The new choice is passed on before the file name is redrawn, and OnFreeSpaceChanged comes
  // last, when the correction has been set.
  SetCompressibilityCorrection(useFactor);
  ShowGasDataFileName();
  OnFreeSpaceChanged();
  return true;
}
