/*
 * Builds the pressure-options and free-space pages and plugs them into the maker that creates
 * condition pages. Each constructor adds fields for the controls its template has, ties them to
 * their switches or radio buttons, attaches them and then applies the hub's status. That order
 * matters, because the last steps adjust fields that must already exist and be attached. Change
 * handlers afterwards keep dependent switches and fields consistent with the options object, which
 * the fields edit in place. The query for the second dose is shared by all pressure pages and is
 * read while a page is being built.
 */
#include "conditions/editors/tables/GasAdsOptionEditors.h"

#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/editors/analysis/ConditionsPartEditors.h"
#include "conditions/editors/analysis/PartEditorHost.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "foundation/numbers/UnitSelection.h"
#include "persistence/subsets/CapabilityIds.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"

namespace win = platform::win;

namespace {

constexpr uint16_t kSharedStatus = 2;
constexpr int32_t kSecondSymbolChoice = 39;

// The function-local static is created on first use, so the query can be set from any start-up
// code. While it is empty, the page constructor treats the answer as no.
std::function<bool()>& SecondDoseQuery() {
  static std::function<bool()> query;
  return query;
}

bool HasDialogItem(const CHVEditor& editor, int id) {
  return win::System().GetDlgItem(editor.GetSafeHwnd(), id) != win::kNoWindow;
}

// The fields of a page, each locked with the page's mask; numeric ones only where the template has the control.
struct SPageFields {
  CHVEditor& page;
  uint16_t lock;

  // Null passes through, so a control the template lacks needs no separate check before locking.
  CHVField* Locked(CHVField* field) const {
    if (field) page.AddStateLock(field, lock);
    return field;
  }
  // Returns null when the template lacks the control, and callers must test for that before tying
  // the field to a switch. The value pointer leads into the options object, so that object has to
  // outlive the page.
  CHVField* Number(int id, double* value, int width, int decimals, double minimum, double maximum,
                   const CUnitList& units, int labelId, int unitId) const {
    if (!HasDialogItem(page, id)) return nullptr;
    auto field = std::make_unique<CHVNumericEditField<double>>(id, value, width, decimals, labelId, unitId, units);
    field->SetLimits(minimum, maximum);
    return Locked(page.Add(std::move(field)));
  }
};

void SetControlText(const CHVEditor& editor, int id, uint32_t textId) {
  win::WindowSystem& s = win::System();
  if (const win::Hwnd control = s.GetDlgItem(editor.GetSafeHwnd(), id); control != win::kNoWindow)
    s.SetWindowText(control, CStr::CStrFromId(textId).Text());
}

// Asks the hub for the page's status and locks the fields for it; the answered status, 0 without one.
uint16_t ApplyHubStatus(CHVEditor& editor) {
  // Zero is returned without a hub, without a file identity and when the hub does not grant the
  // question; no locks are applied in these cases. A granted status is applied first and then
  // returned, so the caller can add its own rules.
  uint16_t status = 0;
  CHVIHub* hub = GetHub();
  if (!hub || editor.GetHubIdentity().IsEmpty() ||
      hub->AskStatus(&editor, editor.GetHubIdentity(), status) != kHVIGranted)
    return 0;
  editor.ApplyStateLocks(status, true);
  return status;
}

}  // namespace

void CGasAdsPressureOptEditor::SetSecondDoseQuery(std::function<bool()> query) { SecondDoseQuery() = std::move(query); }

CGasAdsPressureOptEditor::CGasAdsPressureOptEditor(uint32_t templateId, CGasAdsPressureOpt* options, win::Hwnd parent,
                                                   const CFileSpec& file, bool hideDelay)
    : CHVEditor(templateId, ContainerOfWindow(parent), options, file, {}, parent), m_options(options) {
  CGasAdsPressureOpt& o = *m_options;
  const bool shared = o.GetSharedState().HasCapability(NCapability::kEditWhileShared) != 0;
  // The mask is made of hub states: 7 is 1+2+4 and 5 is 1+4. In state 2, 7 & 2 is 2 and the field
  // is locked, while 5 & 2 is 0 and it stays editable.
  const uint16_t lock = shared ? 5 : 7;
  const SPageFields fields{*this, lock};
  const auto locked = [&](CHVField* field) { return fields.Locked(field); };
  const auto number = [&](int id, double* value, int width, int decimals, double minimum, double maximum,
                          const CUnitList& units, int labelId, int unitId) {
    return fields.Number(id, value, width, decimals, minimum, maximum, units, labelId, unitId);
  };

  if (HasControl(kLowSwitchId)) {
    m_lowSwitch = AddCheckField(&o.m_lowPressureDoseSwitch, kLowSwitchId);
    locked(m_lowSwitch);
    m_lowSwitch->ChangedEvents().Bind(this, kEventValueChanged, &CGasAdsPressureOptEditor::OnLowSwitchChanged);
    // The dose field is missing in templates without its control; the switch then works alone.
    if (CHVField* dose =
            number(kLowDoseId, &o.m_lowPressureDose, 6, 2, 0.01, 50.0, GetUT_GasAmountAdsorbed(), 0, 11623))
      m_lowSwitch->EnableWhenChecked(dose);
  }
  if (HasControl(kIncrementSwitchId)) {
    CHVCheckField* increment = AddCheckField(&o.m_volumeIncrementSwitch, kIncrementSwitchId);
    locked(increment);
    if (CHVField* limit =
            number(kMaxIncrementId, &o.m_maxVolumeIncrement, 7, 3, 0.001, 999.0, GetUT_GasAmountAdsorbed(), 0, 11626))
      increment->EnableWhenChecked(limit);
  }
  number(kAbsoluteToleranceId, &o.m_absoluteTolerance, 7, 3, 0.0, 760.0, GetUT_GasPressure(), 11630, 11631);
  number(kRelativeToleranceId, &o.m_relativeTolerance, 5, 1, 0.0, 100.0, GetUT_Percentage(), 11633, 11634);
  if (HasControl(kDelayId)) {
    const auto symbols = GetUnitSelection_GasPressureSym();
    // The label text follows the selected pressure symbol: choice 39 takes text 6209, and any
    // other choice, or no selection object, takes 6208. It is read once, while the page is built.
    const bool second = symbols && symbols->GetSelectedId() == kSecondSymbolChoice;
    locked(AddStaticField(kDelayLabelId, CStr::CStrFromId(second ? 6209 : 6208)));
    number(kDelayId, &o.m_highPressureDelay, 5, 0, 1.0, 10000.0, GetUT_Time_Seconds(), 0, kDelayUnitId);
  }
  // The first test guards against calling an empty std::function, which would throw. The answer is
  // kept so that the dose and its range are offered or left out together.
  const bool secondDose = SecondDoseQuery() && SecondDoseQuery()();
  if (HasControl(kSecondSwitchId)) {
    m_secondSwitch = AddCheckField(&o.m_secondDoseSwitch, kSecondSwitchId);
    locked(m_secondSwitch);
    m_secondSwitch->ChangedEvents().Bind(this, kEventValueChanged, &CGasAdsPressureOptEditor::OnSecondSwitchChanged);
    if (secondDose)
      if (CHVField* dose =
              number(kSecondDoseId, &o.m_secondDose, 6, 2, 0.01, 50.0, GetUT_GasAmountAdsorbed(), 11637, 11647))
        m_secondSwitch->EnableWhenChecked(dose);
    if (CHVField* decants = number(kDecantsId, &o.m_maxDecants, 1, 0, 0.0, 6.0, CUnitList(), 0, 11639)) {
      m_secondSwitch->EnableWhenChecked(decants);
      // The field is still created and bound without the capability, and only hidden, so the
      // stored number of decants is kept.
      if (o.GetSharedState().HasCapability(NCapability::kDecants) == 0) decants->Show(false);
    }
    if (secondDose && HasControl(kRangeGroupId)) {
      CHVField* label = locked(AddStaticField(11640));
      m_secondSwitch->EnableWhenChecked(label);
      // Both range bounds share the same width, decimals and limits, so the loop varies only the
      // control id, the member and the label and unit ids. The start has no label of its own (0).
      for (const auto& [id, value, labelId, unitId] :
           {std::tuple{kRangeStartId, &o.m_rangeStart, 0, 11643}, std::tuple{kRangeEndId, &o.m_rangeEnd, 11644, 11646}})
        if (CHVField* bound = number(id, value, 6, 2, 0.0, 999.0, CUnitList(), labelId, unitId))
          m_secondSwitch->EnableWhenChecked(bound);
    }
  }
  AttachFields();
  ShowDelayFields(hideDelay);
  // Mask 5 leaves every field open in state 2, so the switches are disabled here by hand. The
  // numbers below a switch that is already on can still be edited, but dosing modes cannot be
  // turned on or off.
  if (ApplyHubStatus(*this) == kSharedStatus && shared)
    for (int id : {kLowSwitchId, kIncrementSwitchId, kSecondSwitchId})
      if (HasControl(id)) EnableFieldById(id, false);
}

bool CGasAdsPressureOptEditor::HasControl(int id) const { return HasDialogItem(*this, id); }

void CGasAdsPressureOptEditor::ShowDelayFields(bool hide) {
  for (int id : {kDelayId, kDelayLabelId, kDelayUnitId})
    if (HasControl(id)) ShowFieldById(id, !hide);
}

// The two low-pressure dosing switches exclude each other: the one switched on last stays.
bool CGasAdsPressureOptEditor::OnLowSwitchChanged(zEvent*) {
  // The option already holds the new value when this runs. With the second dose on, checking the
  // low-pressure switch makes both 1, so the second dose goes to 0. Unchecking it never makes both
  // 1 and changes nothing. The refresh is needed because the other flag was changed behind its
  // field.
  if (m_options->m_lowPressureDoseSwitch != 0 && m_options->m_secondDoseSwitch != 0) {
    m_options->m_secondDoseSwitch = 0;
    RefreshFields();
  }
  return true;
}

bool CGasAdsPressureOptEditor::OnSecondSwitchChanged(zEvent*) {
  // The mirror case: here the low-pressure switch gives way. Clearing one flag leaves the pair
  // valid, so the two handlers cannot keep undoing each other.
  if (m_options->m_secondDoseSwitch != 0 && m_options->m_lowPressureDoseSwitch != 0) {
    m_options->m_lowPressureDoseSwitch = 0;
    RefreshFields();
  }
  return true;
}

CGasAdsFreespaceEditor::CGasAdsFreespaceEditor(uint32_t templateId, CGasAdsFreespace* options, win::Hwnd parent,
                                               const CFileSpec& file)
    : CHVEditor(templateId, ContainerOfWindow(parent), options, file, {}, parent), m_options(options) {
  CGasAdsFreespace& o = *m_options;
  const CSubsetOptions& caps = o.GetSharedState();
  const uint16_t lock = caps.HasCapability(NCapability::kEditWhileShared) != 0 ? 5 : 7;
  const bool offsetCold = caps.HasCapability(NCapability::kColdFreeSpace) != 0;
  const bool labels = caps.HasCapability(NCapability::kFreeSpaceLabels) != 0;
  const SPageFields fields{*this, lock};
  const auto locked = [&](CHVField* field) { return fields.Locked(field); };
  const auto number = [&](int id, double* value, int width, int decimals, double minimum, double maximum,
                          const CUnitList& units, int labelId, int unitId) {
    return fields.Number(id, value, width, decimals, minimum, maximum, units, labelId, unitId);
  };

  // With this capability the cold value is a small offset, and its field accepts -10 to 10. A
  // stored 25 would lie outside these limits, so it becomes 0 before the field is bound; exactly
  // 10 is kept.
  if (offsetCold && std::fabs(o.m_cold) > 10.0) o.m_cold = 0.0;
  CHVRadioField* type = nullptr;
  // Templates end the radio group at different buttons: 11528 if present, otherwise 11525. The
  // group's range must match the template, since it starts at 11521 and runs to this id.
  const int lastType = HasControl(kTypeRadioId) ? kTypeRadioId : kTypeRadioOldId;
  if (HasControl(kFirstTypeId))
    type = static_cast<CHVRadioField*>(locked(AddRadioField(&o.m_type, kFirstTypeId, lastType)));
  // Without a radio group, or without the field, nothing is tied, and the field does not depend on
  // a type.
  const auto whenType = [&](CHVField* field, int choice) {
    if (field && type) type->EnableWhenChecked(field, choice);
  };

  whenType(number(kWarmId, &o.m_warm, 8, 3, 0.0, 9999.0, GetUT_freeSpaceVolume(), 11530, 11532), kEnteredTypeId);
  if (labels) SetControlText(*this, 11530, 8189);
  // The offset form has no unit list and no label id, and it allows negative values; the other
  // form is a volume from 0 to 9999. Both edit the same member, which is why the value was checked
  // above.
  if (offsetCold)
    whenType(number(kColdId, &o.m_cold, 8, 3, -10.0, 10.0, CUnitList(), 0, 11535), kEnteredTypeId);
  else
    whenType(number(kColdId, &o.m_cold, 8, 3, 0.0, 9999.0, GetUT_freeSpaceVolume(), 11533, 11535), kEnteredTypeId);
  if (labels && !offsetCold) SetControlText(*this, 11533, 8190);

  if (HasControl(kEvacuateId)) {
    whenType(locked(AddCheckField(&o.m_evacuateSwitch, kEvacuateId)), kFirstTypeId);
    whenType(number(kEvacuationTimeId, &o.m_evacuationTime, 6, 2, 0.0, 999.99, CUnitList(), 11537, 11545),
             kFirstTypeId);
  }
  if (HasControl(kOutgasId)) {
    CHVCheckField* outgas = m_outgas = AddCheckField(&o.m_outgasSwitch, kOutgasId);
    whenType(locked(outgas), kFirstTypeId);
    outgas->ChangedEvents().Bind(this, kEventValueChanged, &CGasAdsFreespaceEditor::OnOutgasRuleChanged);
    // The duration is not tied to the radio group, because it depends on both the type and the
    // outgas switch. Both report their changes to OnOutgasRuleChanged, which works out the
    // combined state.
    m_outgasDuration =
        number(kOutgasDurationId, &o.m_outgasDuration, 5, 0, 60.0, 99999.0, GetUT_Time_Seconds(), 11542, 11544);
  }
  if (type) type->ChangedEvents().Bind(this, kEventValueChanged, &CGasAdsFreespaceEditor::OnOutgasRuleChanged);
  if (caps.HasCapability(NCapability::kSecondFreeSpace) != 0) {
    number(kSecondEvacuationId, &o.m_secondEvacuationTime, 6, 2, 0.0, 999.99, CUnitList(), 12516, 12518);
    number(kSecondWarmId, &o.m_secondWarm, 8, 3, 0.0, 9999.0, GetUT_freeSpaceVolume(), 12519, 12521);
    number(kSecondColdId, &o.m_secondCold, 8, 3, 0.0, 9999.0, GetUT_freeSpaceVolume(), 12522, 12524);
  }
  AttachFields();
  ApplyHubStatus(*this);
  // This must come after attaching and applying the hub status, since the rule reads whether the
  // outgas switch is enabled. The handler ignores its event, so null is fine.
  OnOutgasRuleChanged(nullptr);
}

// The outgas duration is edited while the outgas test of a measured free space is on (and not locked).
bool CGasAdsFreespaceEditor::OnOutgasRuleChanged(zEvent*) {
  // Type 0 with the switch at 1 enables the duration; type 2 with the switch still at 1 disables
  // it. A locked switch is not enabled, so its lock carries over to the duration. Templates
  // without the outgas controls leave both pointers null.
  if (m_outgasDuration && m_outgas)
    m_outgasDuration->Enable(m_outgas->IsEnabled() && m_options->m_type == 0 && m_options->m_outgasSwitch != 0);
  return true;
}

bool CGasAdsFreespaceEditor::HasControl(int id) const { return HasDialogItem(*this, id); }

void CGasAdsFreespaceEditor::SetModified(bool modified) {
  // Clearing the modified flag sends no notice; only a real change to a file with an identity
  // does.
  if (CHVIHub* hub = GetHub(); hub && modified && !GetHubIdentity().IsEmpty())
    hub->BroadcastNotice8(this, GetHubIdentity());
  CHVEditor::SetModified(modified);
}

// Captures the makers installed so far, so call it after the others have been installed; a maker
// set later without chaining would replace these pages.
void InstallConditionsOptionEditors(std::function<bool()> secondDoseQuery) {
  CGasAdsPressureOptEditor::SetSecondDoseQuery(std::move(secondDoseQuery));
  ConditionsPartEditorMaker otherMaker = GetConditionsPartEditorMaker();
  ConditionsPartFlagSetter otherSetter = GetConditionsPartFlagSetter();
  auto maker = [otherMaker](EConditionsPart part, uint32_t templateId, CGasAdsAnalysisCond& conditions,
                            win::Hwnd parent, const CFileSpec& file, bool absolute) -> CHVEditor* {
    // The new page is returned as a raw pointer for the caller to manage. The absolute flag
    // arrives as the page's hideDelay argument, so absolute pressures hide the delay fields.
    if (part == EConditionsPart::PressureOptions)
      return new CGasAdsPressureOptEditor(templateId, &conditions.GetPressureOptions(), parent, file, absolute);
    if (part == EConditionsPart::FreeSpace)
      return new CGasAdsFreespaceEditor(templateId, &conditions.GetFreeSpace(), parent, file);
    return otherMaker ? otherMaker(part, templateId, conditions, parent, file, absolute) : nullptr;
  };
  auto setter = [otherSetter](EConditionsPart part, CHVEditor& editor, bool absolute) {
    // Pressure options are handled here and not passed on, even when the editor is of another
    // class. The free-space part does go on to the earlier setter.
    if (part == EConditionsPart::PressureOptions) {
      if (auto* page = dynamic_cast<CGasAdsPressureOptEditor*>(&editor)) page->ShowDelayFields(absolute);
    } else if (otherSetter) {
      otherSetter(part, editor, absolute);
    }
  };
  // Maker and setter are replaced as a pair, so the setter that reacts to the absolute flag knows
  // the page class the maker creates.
  SetConditionsPartEditorMaker(std::move(maker), std::move(setter));
}
