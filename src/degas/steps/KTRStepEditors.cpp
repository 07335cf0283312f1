/*
 * Builds the modal dialogs that edit this unit's script steps and runs them from the steps' Edit
 * methods. An Edit makes a working copy of its step, and the editor's constructor binds dialog
 * fields straight to the members of that copy, which is assigned back only when RunModal succeeds.
 * Where fields depend on other choices, the deciding fields are watched: a change passes through
 * OnChanged to UpdateEnabling, which rereads the copy. Steps that own a data entry go through
 * EditRecordingStep instead, because the entry has to be released and registered again around the
 * dialog.
 */
#include "degas/steps/KTRStepEditors.h"

#include <memory>

#include "foundation/messages/UserMessage.h"
#include "scripts/library/ScrDataList.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/FieldContainerBase.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

namespace win = platform::win;

namespace {

constexpr int kMaxUserText = 65;  // 64 characters
constexpr uint32_t kNoChannelMessage = 2065, kNameTakenMessage = 2066;

// Binds the buttons first to last as one group to a single member. The editors read that member as
// the offset from first: in the wait editor the ids 236 to 246 stand for the types 0 to 10.
template <typename T>
CHVRadioField* Radio(CHVFieldContainerBase& dialog, int first, int last, T* member) {
  return dialog.Add(std::make_unique<CHVRadioField>(first, last, member));
}

}  // namespace

bool CKTRStepDialog::AttachFields() {
  // The base attaches the fields first; the enabling is then set once by hand, since no field has
  // changed yet and a newly opened dialog must already match the step's values.
  const bool attached = CMessageFormDlg::AttachFields();
  UpdateEnabling();
  return attached;
}

// The event itself is not looked at. UpdateEnabling reads the step's members, so this relies on a
// field having stored its new value before it raises the change event.
bool CKTRStepDialog::OnChanged(zEvent*) {
  UpdateEnabling();
  return false;
}

void CKTRStepDialog::Watch(CHVField* field) {
  // The cast gives null both for a null field and for one that raises no change events, so either
  // is passed over and the result of a lookup or an Add call can be handed in directly.
  if (auto* changes = dynamic_cast<CHVFieldChangedMixin*>(field))
    changes->Bind(this, kEventValueChanged, &CKTRStepDialog::OnChanged);
}

// Null entries are skipped, so the lists can hold the result of an Add call without a test.
void CKTRStepDialog::EnableAll(const std::vector<CHVField*>& fields, bool enable) {
  for (CHVField* field : fields)
    if (field) field->Enable(enable);
}

CScrKTRCommentEditor::CScrKTRCommentEditor(win::Hwnd parent, CScrKTRCommentStep& step) : CKTRStepDialog(parent, 5080) {
  AddTextEditField(163, &step.m_text, kMaxUserText);
}

CScrKTRRepeatStartEditor::CScrKTRRepeatStartEditor(win::Hwnd parent, CScrKTRRepeatStart& step)
    : CKTRStepDialog(parent, 5093) {
  // Button 152 goes with the fixed count, button 153 with the maximum and the stability fields.
  // The mode group is created first because the later fields are given a pointer to it, which is
  // why this editor needs no UpdateEnabling of its own.
  CHVRadioField* mode = Radio(*this, 152, 153, &step.m_mode);
  ::AddNumericEditField(*this, 154, step.m_count, 0, 0, mode, 152);
  ::AddNumericEditField(*this, 155, step.m_maximum, 0, 0, mode, 153);
  CHVRadioField* criterion = Radio(*this, 164, 165, &step.m_criterion);
  // The criterion is a group of its own, so it is tied to button 153 with a separate call.
  mode->EnableWhenChecked(criterion, 153);
  ::AddNumericEditField(*this, 156, step.m_slope, 157, 158, mode, 153);
  ::AddNumericEditField(*this, 159, step.m_interval, 160, 161, mode, 153);
  ::AddNumericEditField(*this, 162, step.m_stablePoints, 163, 0, mode, 153);
}

CScrKTRSetServoEditor::CScrKTRSetServoEditor(win::Hwnd parent, CScrKTRSetServo& step)
    : CKTRStepDialog(parent, 5096), m_step(step) {
  CHVRadioField* mode = Radio(*this, 168, 169, &step.m_mode);
  Watch(mode);
  ::AddNumericEditField(*this, 170, step.m_target, 171, 172, mode, 168);
  CHVCheckField* controlled = AddCheckField(&step.m_controlled, 285);
  // The check box depends on the mode alone, so the radio field can handle it.
  mode->EnableWhenChecked(controlled, 168);
  Watch(controlled);
  // These two fields depend on the mode and on the check box together, so they are created without
  // a radio button and left to UpdateEnabling; both deciding fields are watched for that.
  m_controlledFields = {::AddNumericEditField(*this, 173, step.m_rate, 174, 175),
                        ::AddNumericEditField(*this, 176, step.m_timeLimit, 177, 178)};
}

void CScrKTRSetServoEditor::UpdateEnabling() {
  // Mode 0 is button 168. With mode 1 and m_controlled still 1 the fields are disabled, and the
  // tick is kept for when the mode goes back.
  EnableAll(m_controlledFields, m_step.m_mode == 0 && m_step.m_controlled != 0);
}

// The checks run in order and stop at the first failure, so at most one of the two messages here
// appears. Returning false keeps the step from being taken over.
bool CKTRRecordingDialog::CanOk() {
  if (!CMessageFormDlg::CanOk()) return false;
  if (m_needsChannels && !AnySelected()) {
    ShowMessageBoxId(kNoChannelMessage, nullptr, kSeverityNormal);
    return false;
  }
  // EditRecordingStep has already released the step's old entry at this point, so keeping the name
  // unchanged does not clash with the step's own registration.
  if (!m_step.CanRegisterData(m_data)) {
    ShowMessageBoxId(kNameTakenMessage, nullptr, kSeverityNormal);
    return false;
  }
  return true;
}

// The same working copy is held twice: as the base's m_step for the data entry check, and with its
// own type as m_record for the channel selection.
CScrKTRRecordStartEditor::CScrKTRRecordStartEditor(win::Hwnd parent, CScrKTRRecordStart& step, const CScrDataList& data)
    : CKTRRecordingDialog(parent, 5094, step, data, true), m_record(step) {
  step.m_record.BindEditor(*this, 179, 181, static_cast<int>(NKTRSteps::kContinuousChannels));
  ::AddNumericEditFieldRanged(*this, 180, &step.m_interval, 6, 2, 0.01, 999.99);
  Add(std::make_unique<CHVButtonField>(201, this, &CScrKTRRecordStartEditor::OnClear));
}

bool CScrKTRRecordStartEditor::OnClear(zEvent*) {
  m_record.m_record.ClearSelections();
  // The selection was changed in the copy and not through the fields, so they have to be reloaded.
  // Cancel still discards the clearing, as the script's step is untouched.
  RefreshFields();
  return true;
}

CScrKTRStoreRecordingEditor::CScrKTRStoreRecordingEditor(win::Hwnd parent, CScrKTRStoreRecording& step,
                                                         const CScrDataList& data)
    : CKTRRecordingDialog(parent, 5095, step, data, true), m_store(step) {
  step.m_record.BindEditor(*this, 179, 181, static_cast<int>(NKTRSteps::kContinuousChannels));
  CStr* texts[3] = {&step.m_text17, &step.m_text18, &step.m_text19};
  // The last three channels each come with a text. For i = 1, control 193 selects channel 18, and
  // m_text18 uses the ids 196 and 198 + 1 = 199.
  for (int i = 0; i < 3; ++i) {
    step.m_record.BindChannel(*this, 192 + i, static_cast<size_t>(17 + i));
    // The lookup has to follow BindChannel, which sets up the field with this id.
    Watch(FindFieldById(192 + i));
    m_texts[i] = AddTextEditField(texts[i], kMaxUserText, 0, 195 + i, 198 + i);
  }
  Add(std::make_unique<CHVButtonField>(201, this, &CScrKTRStoreRecordingEditor::OnClear));
}

void CScrKTRStoreRecordingEditor::UpdateEnabling() {
  // The text pointers start as null and are filled by the constructor; a text can be edited only
  // while its own channel is selected.
  for (int i = 0; i < 3; ++i)
    if (m_texts[i]) m_texts[i]->Enable(m_store.m_record.IsSelected(static_cast<size_t>(17 + i)));
}

bool CScrKTRStoreRecordingEditor::OnClear(zEvent*) {
  m_store.m_record.ClearSelections();
  RefreshFields();
  // Called directly so that the three texts are disabled without relying on RefreshFields to raise
  // change events.
  UpdateEnabling();
  return true;
}

// Passes false for needsChannels, since this step has no channel selection; CanOk then checks only
// the base's rules and whether the data name can be registered.
CScrKTRMeasureOutgasLeakBaseEditor::CScrKTRMeasureOutgasLeakBaseEditor(win::Hwnd parent,
                                                                       CScrKTRMeasureOutgasLeakBase& step,
                                                                       const CScrDataList& data)
    : CKTRRecordingDialog(parent, 5099, step, data, false) {
  AddTextEditField(179, &step.m_dataName, kMaxUserText);
  AddCheckField(&step.m_option, 233);
  AddCheckField(&step.m_sensor, 234);
  ::AddNumericEditField(*this, 235, step.m_duration);
}

CScrKTRSetTemperatureEditor::CScrKTRSetTemperatureEditor(win::Hwnd parent, CScrKTRSetTemperature& step)
    : CKTRStepDialog(parent, 5098), m_step(step) {
  // The ids run in columns six apart. For k = 2 the boxes are 102 and 108, the ramp rate uses 114,
  // 120 and 126, and the temperature 132, 138 and 144. A seventh mantle would get id 106, which is
  // already the first heater box.
  for (int k = 0; k < NKTRSteps::kMantles; ++k) {
    CScrKTRSetTemperature::SMantle& mantle = step.m_mantles[static_cast<size_t>(k)];
    Watch(AddCheckField(&mantle.selected, 100 + k));
    Watch(AddCheckField(&mantle.heaterOn, 106 + k));
    m_mantleFields[k] = {::AddNumericEditField(*this, 112 + k, mantle.rampRate, 118 + k, 124 + k),
                         ::AddNumericEditField(*this, 130 + k, mantle.temperature, 136 + k, 142 + k)};
  }
  AddCheckField(&step.m_option, 148);
  Add(std::make_unique<CHVButtonField>(149, this, &CScrKTRSetTemperatureEditor::OnSelectAll));
  Add(std::make_unique<CHVButtonField>(150, this, &CScrKTRSetTemperatureEditor::OnClearAll));
  Add(std::make_unique<CHVButtonField>(151, this, &CScrKTRSetTemperatureEditor::OnAllOff));
}

void CScrKTRSetTemperatureEditor::UpdateEnabling() {
  for (int k = 0; k < NKTRSteps::kMantles; ++k) {
    const CScrKTRSetTemperature::SMantle& mantle = m_step.m_mantles[static_cast<size_t>(k)];
    // Rate and temperature matter only for a mantle that is selected and has its heater on;
    // clearing either box disables both fields but leaves their values.
    EnableAll(m_mantleFields[k], mantle.selected != 0 && mantle.heaterOn != 0);
  }
}

// Sets the selection of all mantles, but can only switch heaters off, never on. With heaterOff 0
// the heater boxes keep their state, so selecting again after a clear brings back the earlier
// choices.
void CScrKTRSetTemperatureEditor::Apply(int16_t selected, int16_t heaterOff) {
  for (CScrKTRSetTemperature::SMantle& mantle : m_step.m_mantles) {
    mantle.selected = selected;
    if (heaterOff != 0) mantle.heaterOn = 0;
  }
  RefreshFields();
  UpdateEnabling();
}

bool CScrKTRSetTemperatureEditor::OnSelectAll(zEvent*) {
  Apply(1, 0);
  return true;
}

bool CScrKTRSetTemperatureEditor::OnClearAll(zEvent*) {
  Apply(0, 0);
  return true;
}

bool CScrKTRSetTemperatureEditor::OnAllOff(zEvent*) {
  // The mantles stay selected with their heaters off, which differs from OnClearAll, where they
  // are deselected and heaterOn is kept.
  Apply(1, 1);
  return true;
}

CScrKTRWaitEditor::CScrKTRWaitEditor(win::Hwnd parent, CScrKTRWait& step) : CKTRStepDialog(parent, 5091), m_step(step) {
  CHVRadioField* type = Radio(*this, 236, 246, &step.m_type);
  Watch(type);
  // The index is the wait type. Entries 4 and 8 stay empty because those types use only the shared
  // lists below: type 4 the sensor and slope, type 8 the mantle and temperature slope.
  m_byType[0] = {::AddNumericEditField(*this, 247, step.m_minutes, 0, 248)};
  m_byType[1] = {::AddNumericEditField(*this, 249, step.m_seconds, 0, 250)};
  m_byType[2] = {AddTextEditField(251, &step.m_prompt, kMaxUserText)};
  m_byType[3] = {Radio(*this, 252, 253, &step.m_variantA), ::AddNumericEditField(*this, 254, step.m_pressureA, 0, 255)};
  m_byType[5] = {Radio(*this, 256, 257, &step.m_variantB),
                 ::AddNumericEditField(*this, 258, step.m_pressureB, 259, 260),
                 ::AddNumericEditField(*this, 261, step.m_time5, 0, 262)};
  m_byType[6] = {::AddNumericEditField(*this, 263, step.m_time6, 0, 264)};
  m_byType[7] = {::AddNumericEditField(*this, 270, step.m_temperature7, 0, 271)};
  m_byType[9] = {::AddNumericEditField(*this, 272, step.m_temperature9, 0, 273),
                 ::AddNumericEditField(*this, 274, step.m_time9, 275, 276)};
  m_byType[10] = {::AddNumericEditField(*this, 277, step.m_time10, 0, 278)};
  m_sensor = {Radio(*this, 265, 266, &step.m_sensor)};
  m_slope = {::AddNumericEditField(*this, 267, step.m_slope, 268, 269)};
  m_mantle = {::AddNumericEditField(*this, 279, step.m_mantle, 280, 281)};
  m_temperatureSlope = {::AddNumericEditField(*this, 282, step.m_temperatureSlope, 283, 284)};
}

void CScrKTRWaitEditor::UpdateEnabling() {
  const int type = m_step.m_type;
  // The 11 matches the radio buttons 236 to 246 and the size of m_byType. Type 6, for example,
  // enables its own time field, the sensor and the slope; type 10 its time, the mantle and the
  // temperature slope.
  for (int t = 0; t < 11; ++t) EnableAll(m_byType[t], t == type);
  EnableAll(m_sensor, type >= 3 && type <= 6);
  EnableAll(m_slope, type == 4 || type == 6);
  EnableAll(m_mantle, type >= 7 && type <= 10);
  EnableAll(m_temperatureSlope, type == 8 || type == 10);
}

namespace {

template <typename Step, typename Editor>
bool EditStep(Step& step, win::Hwnd parent) {
  // The copy must be declared before the editor: the fields point into it, and locals are
  // destroyed in reverse order, so it outlives them.
  Step copy(step);
  Editor editor(parent, copy);
  if (!editor.RunModal()) return false;
  step = copy;
  return true;
}

}  // namespace

// Steps without a data entry ignore the data list and the registration flag.
bool CScrKTRCommentStep::Edit(win::Hwnd parent, bool, CScrDataList&, bool) {
  return EditStep<CScrKTRCommentStep, CScrKTRCommentEditor>(*this, parent);
}

bool CScrKTRRepeatStart::Edit(win::Hwnd parent, bool, CScrDataList&, bool) {
  return EditStep<CScrKTRRepeatStart, CScrKTRRepeatStartEditor>(*this, parent);
}

bool CScrKTRSetServo::Edit(win::Hwnd parent, bool, CScrDataList&, bool) {
  return EditStep<CScrKTRSetServo, CScrKTRSetServoEditor>(*this, parent);
}

bool CScrKTRSetTemperature::Edit(win::Hwnd parent, bool, CScrDataList&, bool) {
  return EditStep<CScrKTRSetTemperature, CScrKTRSetTemperatureEditor>(*this, parent);
}

bool CScrKTRWait::Edit(win::Hwnd parent, bool, CScrDataList&, bool) {
  return EditStep<CScrKTRWait, CScrKTRWaitEditor>(*this, parent);
}

// The flag decides whether an old entry is released before the dialog and put back on Cancel; on
// OK the entry is registered in either case.
bool CScrKTRRecordStart::Edit(win::Hwnd parent, bool, CScrDataList& data, bool alreadyRegistered) {
  return EditRecordingStep<CScrKTRRecordStart, CScrKTRRecordStartEditor>(*this, parent, data, alreadyRegistered);
}

bool CScrKTRStoreRecording::Edit(win::Hwnd parent, bool, CScrDataList& data, bool alreadyRegistered) {
  return EditRecordingStep<CScrKTRStoreRecording, CScrKTRStoreRecordingEditor>(*this, parent, data, alreadyRegistered);
}

bool CScrKTRMeasureOutgasLeak::Edit(win::Hwnd parent, bool, CScrDataList& data, bool alreadyRegistered) {
  return EditRecordingStep<CScrKTRMeasureOutgasLeak, CScrKTRMeasureOutgasLeakEditor>(*this, parent, data,
                                                                                     alreadyRegistered);
}
