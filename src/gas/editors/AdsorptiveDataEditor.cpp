/*
 * Edits one adsorptive record in a window whose fields are bound to the record's members. The
 * constructor makes fields where the template has the control and the subset has the capability,
 * hides controls left over, and then calls the change handlers with a null event to match limits
 * and enabling to the loaded values. Handlers call each other: the dosing method leads to the
 * vapor state, and that to the import and export buttons and the blend note. After a file load, an
 * import or an accepted modal dialog has changed the record, RefreshAll has to bring the fields
 * and component gases up to date.
 */
#include "gas/editors/AdsorptiveDataEditor.h"

#include <cerrno>
#include <memory>
#include <string>

#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveFileChooser.h"
#include "gas/editors/BlendEditor.h"
#include "gas/editors/MassSpectrumModalEditor.h"
#include "gas/editors/PSatTableEditor.h"
#include "gas/fpi/FpiDigest.h"
#include "gas/fpi/FpiReader.h"
#include "gas/fpi/FpiWriter.h"
#include "gas/models/NISTRefPropCompressibility.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/lists/FileSelectComboField.h"

namespace win = platform::win;

namespace {

// Highest maximum manifold pressure that goes with vapor dosing. It works both ways: a higher
// pressure disables the vapor choice, and choosing vapor lowers the limit of the pressure field to
// this value.
constexpr double kVaporPressureLimit = 800.0;
// Hub states in which the non-ideality and source controls follow the correction in a sample file.
bool IsFreeState(int state) { return state == 4 || state == 8 || state == kHVINotJoined; }

}  // namespace

// Enabled while the dosing method is from Psat (1) or from the sample port (2).
struct CAdsorptiveDataEditor::SDosingFromPsatOrPort : NHVActionField::SEnableIf {
  // Holds a pointer to the record's dosing mode and not a copy, so the rule follows every change
  // of the mode. The record has to outlive the rule. Evaluate answers 0 to enable and 1 to
  // disable.
  explicit SDosingFromPsatOrPort(const uint16_t* mode) : dosingMode(mode) {}
  int Evaluate() const override { return *dosingMode == 1 || *dosingMode == 2 ? 0 : 1; }
  const uint16_t* dosingMode;
};

CAdsorptiveDataEditor::CAdsorptiveDataEditor(uint32_t templateId, CAdsorptiveDataSubset* subset, CContainer* container,
                                             win::Hwnd parent, bool extendedDosing, const CStr& displayText)
    : CHVEditor(templateId, container, subset, subset ? subset->GetFileName() : CFileSpec(), {}, parent),
      m_subset(subset),
      m_displayName(displayText) {
  // Without a subset the editor has no fields. Record() dereferences the subset, so code that can
  // run in that state tests m_subset first, as RefreshFields and OnNotice do.
  if (!m_subset) return;
  if (m_displayName.IsEmpty()) m_displayName = m_subset->GetFullName();
  // Has to be set before MakeFields, which takes the starting value of the vapor check box from
  // it.
  m_vapor = Record().dosingMode == kDosingVapor;
  MakeFields(extendedDosing);
  UpdateVaporTemperatureRange(nullptr);
  AttachFields();
  // The negated comparison also disables the field for a value that is not a number, not just for
  // zero and negative constants.
  if (m_mfcConstant && !(Record().mfcGasConstant.GetValue() > 0)) m_mfcConstant->Disable();
  // With both fields present, OnDosingMethodChanged sets the pressure limits and then calls
  // OnVaporChanged itself. Otherwise OnVaporChanged is called directly. The null event tells it to
  // keep m_vapor as set above and not to read the check box.
  if (m_maxPressure && m_dosing) {
    UpdateVaporDosingButton(nullptr);
    OnDosingMethodChanged(nullptr);
  } else {
    OnVaporChanged(nullptr);
  }
  OnCorrectionChanged(nullptr);
  // Comes after the handlers because they enable fields themselves. Applied earlier, a lock could
  // be lifted again by one of them.
  ApplyHubStateLocks();
}

CAdsorptiveDataEditor::~CAdsorptiveDataEditor() {
  // The table editor works on this record's table: it does not outlive this editor.
  if (m_psatEditorWindow != win::kNoWindow && win::System().IsWindow(m_psatEditorWindow))
    win::System().DestroyWindow(m_psatEditorWindow);
}

SAdsorptiveData& CAdsorptiveDataEditor::Record() const { return m_subset->GetProperties(); }

bool CAdsorptiveDataEditor::HasControl(int id) const {
  return win::System().GetDlgItem(GetEditorWindow(), id) != win::kNoWindow;
}

bool CAdsorptiveDataEditor::Caps(uint32_t id) const { return m_subset->HasCapability(id); }

bool CAdsorptiveDataEditor::IsControlShown(int id) const {
  const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id);
  return h != win::kNoWindow && (win::System().GetStyle(h) & win::WS_VISIBLE) != 0;
}

void CAdsorptiveDataEditor::SetShown(int id, bool shown) {
  if (const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id); h != win::kNoWindow)
    win::System().ShowWindow(h, shown ? win::SW_SHOW : win::SW_HIDE);
}

// A control that has a field is hidden through the field, and one without a field as a bare
// window. Ids that the template does not contain are passed over, so callers can list a whole
// group.
void CAdsorptiveDataEditor::Hide(std::initializer_list<int> ids) {
  for (int id : ids) {
    if (CHVField* field = FindFieldById(id))
      field->Hide();
    else
      SetShown(id, false);
  }
}

void CAdsorptiveDataEditor::EnableControl(int id, bool enable) {
  if (CHVField* field = FindFieldById(id)) {
    field->Enable(enable);
  } else if (const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id); h != win::kNoWindow) {
    win::System().EnableWindow(h, enable);
  }
}

void CAdsorptiveDataEditor::Lock(CHVField* field) {
  if (field) AddStateLock(field, m_lockMask);
}

// Brings the error mark of a field in line with limits that have just changed. A value that is now
// valid clears only an out-of-range or empty mark; a mark set for another reason, such as
// kFieldInconsistent, stays. A field without a control is left alone.
void CAdsorptiveDataEditor::Revalidate(CHVField* field) {
  if (!field || field->GetControl() == win::kNoWindow) return;
  const int code = field->Validate();
  if (code == kFieldValid) {
    if (field->GetErrorCode() == kFieldOutOfRange || field->GetErrorCode() == kFieldEmpty)
      field->UpdateValidation(true, kFieldValid, true);
  } else {
    field->UpdateValidation(false, code, true);
  }
}

// True only for a .SMP file, in any letter case, whose hub state is not one of the free states.
// For files with another extension the state does not matter.
bool CAdsorptiveDataEditor::IsSampleFileOutsideEditing() const {
  const CFileSpec file = m_subset->GetFileName();
  return file.GetExtension().CompareNoCase(CStr(u".SMP")) == 0 && !IsFreeState(m_subset->GetHubState());
}

// Use() records the ids that belong to a field, including its label and unit controls, and the
// loop at the end hides every other control except the notes. A new field therefore needs all its
// ids recorded. The order counts too: a field that enables another can be linked only once both
// exist.
void CAdsorptiveDataEditor::MakeFields(bool extendedDosing) {
  SAdsorptiveData& r = Record();
  if (HasControl(130)) {
    m_fileChooser = Add(MakeAdsorptiveFileChooser(130, &m_chosenFile, m_displayName));
    if (m_fileChooser) {
      Use({130});
      Lock(m_fileChooser);
      m_fileChooser->SelChangedEvents().Bind(this, kEventSelChanged, &CAdsorptiveDataEditor::OnAdsorptiveFileChosen);
    }
  }
  m_mnemonic = AddTextEditField(114, &r.mnemonic);
  if (m_mnemonic) {
    Use({114, 115});
    // Takes bit 4 out of the usual lock mask, so the condition behind that bit does not lock the
    // mnemonic as it locks the other fields.
    AddStateLock(m_mnemonic, m_lockMask & ~uint16_t{4});
    m_mnemonic->ChangedEvents().Bind(this, kEventTextEdited, &CAdsorptiveDataEditor::OnMnemonicChanged);
  }
  // True when capability 0x2007 is present without 0x2011. The saturation-pressure button and the
  // non-condensable check box are then hidden, but their fields still exist and the links between
  // them still work.
  const bool limitedCorrection = Caps(0x2007) && !Caps(0x2011);
  if (HasControl(119)) {
    m_psatButton = AddButtonField(119);
    Use({119});
    m_psatButton->ClickedEvents().Bind(this, kEventClicked, &CAdsorptiveDataEditor::OnPsatTableButton);
    if (m_subset->IsFluidLibraryAttached() || limitedCorrection || !Caps(0x2006)) m_psatButton->Hide();
  }
  if (HasControl(116)) {
    m_nonCondensable = AddCheckField(&r.nonCondensable, 116);
    Use({116});
    if (limitedCorrection || !Caps(0x2006)) m_nonCondensable->Hide();
    if (m_subset->IsFluidLibraryAttached()) m_nonCondensable->Disable();
    // A non-condensable gas needs no saturation-pressure table, so the button is enabled only
    // while the box is unchecked. The button has to be made first for this link.
    if (m_psatButton) m_nonCondensable->EnableWhenUnchecked(m_psatButton);
    m_nonCondensable->ChangedEvents().Bind(this, kEventValueChanged, &CAdsorptiveDataEditor::OnCorrectionChanged);
  }
  if (HasControl(111) && Caps(0x2002)) {
    m_maxPressure = AddNumericEditField(r.maxManifoldPressure, 111, 112, 113);
    Use({111, 112, 113});
    // With capability 0x200E the field is locked by the fixed mask 5, that is bits 1 and 4,
    // whatever m_lockMask holds.
    AddStateLock(m_maxPressure, Caps(0x200E) ? uint16_t{5} : m_lockMask);
    m_maxPressure->ChangedEvents().Bind(this, kEventValueChanged, &CAdsorptiveDataEditor::UpdateVaporDosingButton);
  }
  if (HasControl(122) && Caps(0x2015)) {
    const auto& definition = DHardSphereDiameter::Definition();
    m_hardSphere = Add(
        std::make_unique<CHVNumericEditField<double>>(122, &r.hardSphereDiameter, definition.fieldFormat.width,
                                                      definition.fieldFormat.decimals, 123, 124, GetUT_SmallLength()));
    m_hardSphere->SetLimits(1.0, 10.0);
    Use({122, 123, 124});
  } else {
    // Note 10013 is named here because the final loop leaves ids 10013 to 10015 visible. Without
    // this call the note would remain beside an absent field.
    Hide({122, 123, 124, 10013});
  }
  m_crossSection = AddNumericEditField(r.crossSectionalArea, 102, 103, 104);
  if (m_crossSection) {
    m_crossSection->SetLimits(0.001, 1.0);
    Use({102, 103, 104});
  }
  if (HasControl(132)) {
    m_molecularWeight = AddNumericEditField(r.molecularWeight, 132, 133);
    Use({132, 133});
  }
  if (HasControl(107) && Caps(0x2001)) {
    m_mfcConstant = AddNumericEditField(r.mfcGasConstant, 107, 108);
    Use({107, 108});
  }
  if (HasControl(153) && Caps(0x2013)) {
    m_thermalConductivity = AddNumericEditField(r.thermalConductivity, 153, 152);
    Use({152, 153});
    Lock(m_thermalConductivity);
  }
  if (Caps(0x2007) && Caps(0x2011) && HasControl(150)) {
    m_correction = AddRadioField(&r.compressibilityCorrection, 150, 151);
    Use({150, 151});
    Lock(m_correction);
    m_correction->ChangedEvents().Bind(this, kEventValueChanged, &CAdsorptiveDataEditor::OnCorrectionChanged);
  }
  if (Caps(0x2007) && HasControl(109) && Caps(0x2000)) {
    m_correctFreeSpace = AddCheckField(&r.compressibility.GetCorrectFreeSpaceMember(), 109);
    Use({109});
    Lock(m_correctFreeSpace);
    // Possible only here, after both fields have been made. The free-space box then follows choice
    // 150 of the correction.
    if (m_correction) m_correction->EnableWhenChecked(m_correctFreeSpace, 150);
  }
  if (Caps(0x2007) && HasControl(128)) {
    m_sourceStatic = AddStaticField(128);
    m_importButton = AddButtonField(110);
    m_exportButton = AddButtonField(121);
    Use({128, 110, 121});
    Lock(m_importButton);
    if (m_importButton)
      m_importButton->ClickedEvents().Bind(this, kEventClicked, &CAdsorptiveDataEditor::OnImportButton);
    if (m_exportButton)
      m_exportButton->ClickedEvents().Bind(this, kEventClicked, &CAdsorptiveDataEditor::OnExportButton);
  }
  if (Caps(0x2011) && HasControl(117)) {
    m_nonIdeality = AddNumericEditField(r.nonIdeality, 117, 118);
    Use({117, 118});
    Lock(m_nonIdeality);
  }
  if (Caps(0x2011) && HasControl(105)) {
    m_densityFactor = AddNumericEditField(r.densityConversionFactor, 105, 106);
    Use({105, 106});
  }
  MakeDosingFields(extendedDosing);
  MakeVaporRelationFields();
  MakeBlendFields();
  // These four properties are copied to the active gas of a blend by OnPropertyChanged. The fields
  // are looked up by id, and the cast gives null for one that was not made, so absent fields are
  // skipped.
  for (int id : {122, 102, 132, 107}) {
    if (auto* field = dynamic_cast<CHVNumericEditField<double>*>(FindFieldById(id)))
      field->ChangedEvents().Bind(this, kEventValueChanged, &CAdsorptiveDataEditor::OnPropertyChanged);
  }
  // A control of the template that no field uses is hidden; the note controls stay.
  const win::Hwnd window = GetEditorWindow();
  for (win::Hwnd child = win::System().GetWindow(window, win::GW_CHILD); child != win::kNoWindow;
       child = win::System().GetWindow(child, win::GW_HWNDNEXT)) {
    const int id = win::System().GetDlgCtrlID(child);
    if (id >= 10013 && id <= 10015) continue;
    // Labels are tested as well: if 103 were missing from m_used, the cross-section field would
    // stay but that companion control would vanish. LayoutDosingControls has already erased the
    // ids of unavailable choices, so they are hidden here too.
    if (!m_used.count(id)) win::System().ShowWindow(child, win::SW_HIDE);
  }
}

// Vapor dosing can be offered in two ways. Where the template and capabilities allow it, a radio
// group sets the dosing mode directly; otherwise that group is hidden and a single vapor check box
// may stand in for it. Later code tests m_dosing and m_vaporCheck to tell which form is present.
void CAdsorptiveDataEditor::MakeDosingFields(bool extendedDosing) {
  SAdsorptiveData& r = Record();
  const bool dosingBlock = HasControl(140) && Caps(0x200C) && (Caps(0x2008) || Caps(0x2009) || !Caps(0x200D));
  if (dosingBlock) {
    // The last button of the group: 144 with extended dosing, else 143 with capability 0x200A,
    // else 142. Extended dosing thus brings in 143 even without 0x200A, and LayoutDosingControls
    // then takes its id out of m_used again.
    const int last = extendedDosing ? 144 : (Caps(0x200A) ? 143 : 142);
    m_dosing = AddRadioField(&r.dosingMode, 140, last);
    m_fromPsatOrPort = std::make_shared<SDosingFromPsatOrPort>(&r.dosingMode);
    Use({135, 140, 141, 142});
    if (last >= 143) Use({143});
    if (last >= 144) Use({144});
    Lock(m_dosing);
    m_dosing->ChangedEvents().Bind(this, kEventValueChanged, &CAdsorptiveDataEditor::OnDosingMethodChanged);
    m_chargeFromInlet = AddCheckField(&r.chargeFromInlet, 100);
    m_purify = AddCheckField(&r.purify, 120);
    for (CHVCheckField* check : {m_chargeFromInlet, m_purify}) {
      if (!check) continue;
      Lock(check);
      // Both boxes share one rule object, which reads the current mode from the record.
      m_dosing->AddEnableRule(check, m_fromPsatOrPort);
      if (!Caps(0x200B)) check->Hide();
    }
    if (Caps(0x200B)) Use({100, 120});
    m_vaporStatic = AddStaticField(126);
    m_controlVaporTemperature = AddCheckField(&r.controlVaporTemperature, 101);
    if (m_controlVaporTemperature) {
      Lock(m_controlVaporTemperature);
      m_controlVaporTemperature->ChangedEvents().Bind(this, kEventValueChanged,
                                                      &CAdsorptiveDataEditor::UpdateVaporTemperatureRange);
    }
    m_vaporTemperature = AddNumericEditField(r.vaporTemperature, 125, 0, 127);
    // The ids are recorded before the layout step, which removes those that do not apply. In the
    // opposite order the removed ids would be added again and their controls would stay visible.
    Use({126, 101, 125, 127});
    LayoutDosingControls();
    return;
  }
  Hide({135, 140, 141, 142, 143, 144, 100, 120, 126, 101, 125, 127});
  if (HasControl(169) && Caps(0x200A)) {
    // The check box is bound to this separate value and not to the record, because the record
    // stores a dosing mode. OnVaporChanged translates it.
    m_vaporCheckValue = m_vapor;
    m_vaporCheck = AddCheckFieldFromDesc(&m_vaporCheckValue, 169);
    Use({169});
    m_vaporCheck->ChangedEvents().Bind(this, kEventValueChanged, &CAdsorptiveDataEditor::OnVaporChanged);
  }
}

// Choice 141 serves whichever of the two methods, from Psat or from the port, is available, and
// 142 is needed only when both are. With the port alone, 141 stays, 142 is hidden and the port
// caption goes to 141; with both, the caption goes to 142.
void CAdsorptiveDataEditor::LayoutDosingControls() {
  const bool byPsat = Caps(0x2008);
  const bool byPort = Caps(0x2009);
  m_dosing->ShowChoice(141, byPsat || byPort);
  m_dosing->ShowChoice(142, byPsat && byPort);
  if (!(byPsat && byPort)) m_used.erase(142);
  if (!(byPsat || byPort)) m_used.erase(141);
  if (m_vaporStatic && m_controlVaporTemperature && m_vaporTemperature) {
    // With capability 0x2017 the temperature controls follow choice 143. Without it no rule is
    // attached and they are simply disabled.
    if (Caps(0x2017)) {
      for (CHVField* field :
           std::initializer_list<CHVField*>{m_vaporStatic, m_controlVaporTemperature, m_vaporTemperature})
        m_dosing->EnableWhenChecked(field, 143);
    } else {
      m_vaporStatic->Disable();
      m_controlVaporTemperature->Disable();
      m_vaporTemperature->Disable();
    }
  }
  if (byPort) {
    const CSubsetOptions& caps = m_subset->GetSharedState();
    // The caption with a number needs capability 0x200B and an entry 0x2019 to supply its value.
    // In all other cases the fixed caption 3216 is used.
    const CStr caption =
        Caps(0x200B) && caps.HasEntry(0x2019) ? FormatId(3215, caps.GetValue(0x2019)) : CStr::CStrFromId(3216);
    m_dosing->SetChoiceText(byPsat ? 142 : 141, caption);
  }
  if (!Caps(0x200A)) {
    for (int id : {143, 101, 126, 125, 127}) m_used.erase(id);
  }
  if (byPsat && !byPort) {
    // With dosing from Psat alone, the inlet and purify boxes and the vapor temperature controls
    // are dropped. Their fields exist already, so erasing the ids leaves the hiding to the loop in
    // MakeFields.
    for (int id : {100, 120, 101, 126, 125, 127}) m_used.erase(id);
  }
}

void CAdsorptiveDataEditor::MakeVaporRelationFields() {
  SAdsorptiveData& r = Record();
  if (!(HasControl(173) && Caps(0x2007) && Caps(0x2016))) return;
  m_vaporRelation = AddRadioField(&r.vaporPressureRelation, 172, 173);
  m_vaporRelation->ChangedEvents().Bind(this, kEventValueChanged, &CAdsorptiveDataEditor::OnVaporRelationChanged);
  m_antoineStatic = AddStaticField(175);
  TFormattedNumeric<double>* numbers[] = {&r.antoineA, &r.antoineB, &r.antoineC, &r.antoineLowTemperature,
                                          &r.antoineHighTemperature};
  // Each row gives the control ids for the number at the same index above, so the two arrays have
  // to keep the same order. A zero means there is no such control: the coefficients A, B and C
  // have none in the third place, the two temperatures have 184 and 187.
  const int ids[][3] = {{177, 176, 0}, {179, 178, 0}, {181, 180, 0}, {183, 182, 184}, {186, 185, 187}};
  for (int i = 0; i < 5; ++i) {
    m_antoine[i] = AddNumericEditField(*numbers[i], ids[i][0], ids[i][1], ids[i][2]);
    m_vaporRelation->EnableWhenChecked(m_antoine[i], 173);
  }
  Use({170, 172, 173, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187});
}

// The blend check box is made first because the other fields are linked to it. When the template
// lacks it, they are made without an enabling rule.
void CAdsorptiveDataEditor::MakeBlendFields() {
  SAdsorptiveData& r = Record();
  if (!Caps(0x2003)) return;
  if (HasControl(160)) {
    m_blend = AddCheckField(&r.blend, 160);
    AddStaticField(161, CStr::CStrFromId(Caps(0x2001) ? 3362 : 3363));
    Use({160, 161});
    Lock(m_blend);
    m_blend->ChangedEvents().Bind(this, kEventValueChanged, &CAdsorptiveDataEditor::OnBlendChanged);
  }
  if (HasControl(162)) {
    m_activeConcentration = AddNumericEditField(r.activeGasConcentration, 162, 163, 164);
    Use({162, 163, 164});
    Lock(m_activeConcentration);
    if (m_blend) m_blend->EnableWhenChecked(m_activeConcentration);
    m_activeConcentration->ChangedEvents().Bind(this, kEventValueChanged, &CAdsorptiveDataEditor::OnBlendChanged);
  }
  if (HasControl(165)) {
    m_balanceChooser = Add(MakeAdsBlendCombo(165, &r.balanceGasName));
    Use({165, 166});
    Lock(m_balanceChooser);
    if (m_blend) m_blend->EnableWhenChecked(m_balanceChooser);
    m_balanceChooser->SelChangedEvents().Bind(this, kEventSelChanged, &CAdsorptiveDataEditor::OnBalanceGasChosen);
  }
  if (HasControl(167)) {
    m_activeChooser = Add(MakeAdsBlendCombo(167, &r.activeGasName));
    Use({167, 168});
    Lock(m_activeChooser);
    if (m_blend) m_blend->EnableWhenChecked(m_activeChooser);
    m_activeChooser->SelChangedEvents().Bind(this, kEventSelChanged, &CAdsorptiveDataEditor::OnActiveGasChosen);
  }
  if (HasControl(188)) {
    m_compositionButton = AddButtonField(188);
    Use({188});
    m_compositionButton->ClickedEvents().Bind(this, kEventClicked, &CAdsorptiveDataEditor::OnBlendCompositionButton);
    if (m_blend) m_blend->EnableWhenChecked(m_compositionButton);
  }
  if (HasControl(213)) {
    m_spectrumButton = AddButtonField(213);
    Use({213});
    m_spectrumButton->ClickedEvents().Bind(this, kEventClicked, &CAdsorptiveDataEditor::OnMassSpectrumButton);
  }
}

void CAdsorptiveDataEditor::ShowMessage(const CStr& text) {
  m_message = text;
  ShowFieldMessage(text);
}

bool CAdsorptiveDataEditor::OnMnemonicChanged(zEvent*) {
  if (!m_mnemonic) return false;
  CStr text = m_mnemonic->GetText();
  // Trims a local copy just for the test, so a mnemonic of spaces counts as empty while the text
  // in the field is left as typed.
  text.Trim();
  if (text.IsEmpty()) {
    m_mnemonic->UpdateValidation(false, kFieldEmpty, true);
    ShowMessage(CStr::CStrFromId(1713));
  } else {
    ShowMessage(CStr());
  }
  return false;
}

bool CAdsorptiveDataEditor::UpdateVaporDosingButton(zEvent*) {
  if (!m_dosing || !HasControl(143) || Caps(0x200F)) return false;
  if (!m_dosing->GetButton(143)) return false;
  const double pressure = Record().maxManifoldPressure.GetValue();
  // The limit itself is allowed: 800.0 keeps the vapor choice enabled and 800.1 disables it. The
  // second condition keeps a single button from becoming active inside a group that is disabled as
  // a whole.
  m_dosing->EnableChoice(143, !(pressure > kVaporPressureLimit) && m_dosing->IsEnabled());
  return false;
}

bool CAdsorptiveDataEditor::OnDosingMethodChanged(zEvent*) {
  SAdsorptiveData& r = Record();
  const bool vapor = r.dosingMode == kDosingVapor;
  if (m_maxPressure && !Caps(0x200F)) {
    const auto& definition = DManifoldPress::Definition();
    // Capability 0x2012 gives 1050. Without it, the limit is 925 when 0x2010 is missing too, and
    // the definition's maximum when 0x2010 is present. Vapor dosing then overrides all three with
    // 800.
    double limit = Caps(0x2012) ? 1050.0 : (!Caps(0x2010) ? 925.0 : definition.maximum);
    if (vapor) limit = kVaporPressureLimit;
    m_maxPressure->SetLimits(definition.minimum, limit);
    // A value accepted before may now be out of range. For example, 900 passes under a limit of
    // 925 but is marked once vapor dosing lowers it to 800, and the mark goes again when the
    // method is changed back.
    Revalidate(m_maxPressure);
  }
  // Settings of the method that was left are cleared in the record, not just disabled, so they are
  // not stored with a method they do not belong to. Clearing the temperature control also changes
  // the allowed range, which is why that range is updated next.
  if (vapor) {
    r.chargeFromInlet = 0;
    r.purify = 0;
    if (m_chargeFromInlet) m_chargeFromInlet->UpdateControl();
    if (m_purify) m_purify->UpdateControl();
  } else {
    r.controlVaporTemperature = 0;
    if (m_controlVaporTemperature) m_controlVaporTemperature->UpdateControl();
    UpdateVaporTemperatureRange(nullptr);
  }
  m_vapor = vapor;
  m_vaporCheckValue = vapor;
  if (m_vaporCheck) m_vaporCheck->UpdateControl();
  OnVaporChanged(nullptr);
  return false;
}

bool CAdsorptiveDataEditor::OnVaporChanged(zEvent* event) {
  SAdsorptiveData& r = Record();
  // Only a real event from the check box takes over its value. Calls with a null event have set
  // m_vapor themselves, and reading the box would replace it with a stale state.
  if (event && m_vaporCheck) m_vapor = m_vaporCheckValue;
  if (m_vaporRelation) m_vaporRelation->Enable(m_vapor);
  // Has to follow the line above, because UpdateFpiButtons chooses its rules by whether the vapor
  // relation field is enabled.
  UpdateFpiButtons();
  EnableControl(170, m_vapor);
  const bool antoine = m_vapor && r.vaporPressureRelation == CAdsorptiveDataSubset::kAntoine;
  if (m_antoineStatic) m_antoineStatic->Enable(antoine);
  for (auto* field : m_antoine)
    if (field) field->Enable(antoine);
  if (m_blend) {
    // Vapor dosing and blending exclude each other. Choosing vapor clears the blend flag here, and
    // UpdateBlendNote clears m_vapor for a record that is a blend.
    if (m_vapor) {
      r.blend = 0;
      m_blend->UpdateControl();
    }
    m_blend->Enable(!m_vapor);
  }
  // With the radio group the mode is already in the record and may be one of several. Without it,
  // the mode is derived from the vapor state and can only be vapor or normal.
  if (!m_dosing) r.dosingMode = m_vapor ? kDosingVapor : kDosingNormal;
  UpdateBlendNote();
  return false;
}

bool CAdsorptiveDataEditor::OnVaporRelationChanged(zEvent*) {
  UpdateFpiButtons();
  return false;
}

bool CAdsorptiveDataEditor::UpdateVaporTemperatureRange(zEvent*) {
  if (!m_vaporTemperature) return false;
  const auto& definition = DVaporTemperature::Definition();
  // While the temperature is controlled, the definition's own minimum applies. Otherwise the field
  // accepts values down to -200.
  const double low = Record().controlVaporTemperature != 0 ? definition.minimum : -200.0;
  m_vaporTemperature->SetLimits(low, definition.maximum);
  Revalidate(m_vaporTemperature);
  return false;
}

bool CAdsorptiveDataEditor::OnCorrectionChanged(zEvent*) {
  SAdsorptiveData& r = Record();
  UpdateSourceText();
  const bool factor = r.compressibilityCorrection == CAdsorptiveDataSubset::kNonIdealityFactor;
  // The density factor can be edited only when the non-ideality factor is the chosen correction
  // and the gas is condensable. This is why the non-condensable check box calls this handler too.
  if (m_densityFactor) m_densityFactor->Enable(factor && r.nonCondensable == 0);
  if (m_nonIdeality) {
    const bool sampleFile = m_subset->GetFileName().GetExtension().CompareNoCase(CStr(u".SMP")) == 0;
    // In a sample file the field follows the correction only in a free hub state. In other files
    // it also does so when the correction radio group exists. If neither applies, its enabled
    // state is left as it was.
    if (IsFreeState(m_subset->GetHubState()) || (!sampleFile && m_correction)) m_nonIdeality->Enable(factor);
  }
  return false;
}

void CAdsorptiveDataEditor::UpdateSourceText() {
  const SAdsorptiveData& r = Record();
  if (m_subset->IsFluidLibraryAttached()) {
    const CStr fluid = CNISTRefPropCompressibility(r.mnemonic).GetFluid();
    m_sourceText = fluid.IsEmpty() ? CStr() : fluid + CStr(u".fld");
  } else {
    m_sourceText = CFileSpec(r.compressibilityText).GetFileName();
  }
  // Without table data no source is shown, even if the record still names a file or a library
  // fluid.
  if (r.compressibility.GetTable().IsTableEmpty()) m_sourceText = CStr();
  if (m_sourceStatic) m_sourceStatic->SetText(FormatId(3364, m_sourceText));
  if (m_correctFreeSpace && !IsSampleFileOutsideEditing())
    m_correctFreeSpace->Enable(r.compressibilityCorrection != CAdsorptiveDataSubset::kNonIdealityFactor);
  UpdateFpiButtons();
}

void CAdsorptiveDataEditor::UpdateFpiButtons() {
  const SAdsorptiveData& r = Record();
  const bool tableEmpty = r.compressibility.GetTable().IsTableEmpty();
  const bool notFactor = r.compressibilityCorrection != CAdsorptiveDataSubset::kNonIdealityFactor;
  // Two sets of rules apply. While the vapor relation can be edited, the buttons depend on the
  // relation, and with the dosing radio group they are on for either relation. Otherwise they
  // depend on the correction. Export needs a filled table in both cases.
  if (m_vaporRelation && m_vaporRelation->IsEnabled()) {
    const bool on = r.vaporPressureRelation == CAdsorptiveDataSubset::kPsatTable || m_dosing;
    if (m_sourceStatic) m_sourceStatic->Enable(on);
    if (m_importButton) m_importButton->Enable(on);
    if (m_exportButton) m_exportButton->Enable(on && !tableEmpty);
    return;
  }
  // Without a correction field, the source text and the import button are on only if the editor
  // has the vapor check box.
  const bool on = m_correction ? notFactor : (m_vaporCheck != nullptr);
  if (m_sourceStatic) m_sourceStatic->Enable(on);
  if (m_importButton && !IsSampleFileOutsideEditing()) m_importButton->Enable(on);
  if (m_exportButton) m_exportButton->Enable(notFactor && !tableEmpty && !m_subset->IsFluidLibraryAttached());
}

bool CAdsorptiveDataEditor::OnBlendChanged(zEvent*) {
  SAdsorptiveData& r = Record();
  // A record that is not a blend keeps no active gas concentration, so a leftover value is set to
  // zero and the field updated.
  if (r.blend == 0 && r.activeGasConcentration.GetValue() != 0) {
    r.activeGasConcentration.SetValue(0);
    if (m_activeConcentration) m_activeConcentration->UpdateControl();
  }
  // An empty path opens nothing and does not mark the record as changed. Both calls work on the
  // gases already loaded: they recompute the blend and check each component again, the active gas
  // first.
  ChooseGas(true, CFileSpec());
  ChooseGas(false, CFileSpec());
  return false;
}

bool CAdsorptiveDataEditor::OnPropertyChanged(zEvent*) {
  const SAdsorptiveData& r = Record();
  if (r.blend == 0 || !m_activeGas) return false;
  // Edited values are also written to the loaded active gas, because ChooseGas merges that gas's
  // properties again on a later blend change. Without this copy, that merge would work from the
  // values before the edit.
  SAdsorptiveData& gas = m_activeGas->GetProperties();
  gas.hardSphereDiameter = r.hardSphereDiameter;
  gas.crossSectionalArea = r.crossSectionalArea;
  gas.molecularWeight = r.molecularWeight;
  gas.mfcGasConstant = r.mfcGasConstant;
  if (m_balanceGas) m_subset->ComputeBlendProperties(*m_activeGas, *m_balanceGas);
  return false;
}

bool CAdsorptiveDataEditor::OnActiveGasChosen(zEvent*) {
  CFileSpec file;
  if (m_activeChooser) m_activeChooser->ApplySelectionForced(file);
  ChooseGas(true, file);
  return false;
}

bool CAdsorptiveDataEditor::OnBalanceGasChosen(zEvent*) {
  CFileSpec file;
  if (m_balanceChooser) m_balanceChooser->ApplySelectionForced(file);
  ChooseGas(false, file);
  return false;
}

bool CAdsorptiveDataEditor::ChooseActiveGas(const CFileSpec& path) { return ChooseGas(true, path); }
bool CAdsorptiveDataEditor::ChooseBalanceGas(const CFileSpec& path) { return ChooseGas(false, path); }

bool CAdsorptiveDataEditor::ChooseGas(bool active, const CFileSpec& path) {
  SAdsorptiveData& r = Record();
  std::unique_ptr<CAdsorptiveDataSubset>& gas = active ? m_activeGas : m_balanceGas;
  if (!path.IsEmpty()) gas = OpenAdsorptiveFile(path);
  // The active gas's properties are merged before the blend is computed, so the computed values
  // are the ones that remain. The computation needs both gases; with one of them missing only the
  // merge takes place.
  if (active && r.blend != 0 && m_activeGas) SAdsorptiveData::MergePureGasProperties(r, m_activeGas->GetProperties());
  if (r.blend != 0 && m_activeGas && m_balanceGas) m_subset->ComputeBlendProperties(*m_activeGas, *m_balanceGas);
  if (active) UpdateBlendNote();
  if (m_thermalConductivity) m_thermalConductivity->UpdateControl();
  if (m_mfcConstant) m_mfcConstant->UpdateControl();
  // A component must be a pure gas dosed normally.
  const bool valid =
      r.blend == 0 || !gas || (gas->GetProperties().blend == 0 && gas->GetProperties().dosingMode == kDosingNormal);
  if (CFileSelectComboField* chooser = active ? m_activeChooser : m_balanceChooser) {
    if (valid) {
      // Clears only the mark that this method sets, so an error of another kind on the chooser is
      // kept.
      if (chooser->GetErrorCode() == kFieldInconsistent) chooser->UpdateValidation(true, kFieldValid, true);
    } else {
      chooser->UpdateValidation(false, kFieldInconsistent, true);
    }
  }
  // Both choosers are tested, not just the one that changed. Correcting one component therefore
  // leaves the message in place, and the composition button disabled, while the other is still
  // wrong.
  const bool anyError = IsChooserInError(165) || IsChooserInError(167);
  ShowMessage(anyError ? CStr::CStrFromId(3365) : CStr());
  if (m_compositionButton) m_compositionButton->Enable(r.blend != 0 && !anyError);
  if (const win::Hwnd window = GetEditorWindow(); window != win::kNoWindow)
    win::System().InvalidateRect(window, nullptr, true);
  // Only a newly chosen file counts as an edit. Calls that merely refresh the blend pass an empty
  // path.
  if (!path.IsEmpty()) SetModified(true);
  return valid;
}

bool CAdsorptiveDataEditor::IsChooserInError(int id) const {
  const CFileSelectComboField* chooser = id == 165 ? m_balanceChooser : id == 167 ? m_activeChooser : nullptr;
  return chooser && chooser->GetErrorCode() == kFieldInconsistent;
}

win::LResult CAdsorptiveDataEditor::OnViewMessage(const win::MessageCall& call) {
  const win::Message& m = call.msg;
  if (m.msg == win::WM_CTLCOLORSTATIC && m.wParam != 0) {
    const int id = win::System().GetDlgCtrlID(win::HwndFrom(m.lParam));
    // Label 166 belongs to the balance gas chooser 165 and label 168 to the active gas chooser
    // 167. They turn red while their chooser is marked, and ChooseGas invalidates the window so
    // that the color is asked for again.
    if ((id == 166 && IsChooserInError(165)) || (id == 168 && IsChooserInError(167))) {
      auto* dc = reinterpret_cast<win::DeviceContext*>(m.wParam);
      dc->SetTextColor(win::Rgb(255, 0, 0));
      dc->SetBkMode(win::TRANSPARENT);
      // Windows paints the control's background with the returned brush. The base class is not
      // called in this case, so the text color set above stays in force.
      return win::BrushResult(win::GetSysColor(win::COLOR_BTNFACE));
    }
  }
  return CHVEditor::OnViewMessage(call);
}

void CAdsorptiveDataEditor::OpenAdsorptiveFromCombo(CFileSelectComboField* chooser, const CStr& name,
                                                    std::unique_ptr<CAdsorptiveDataSubset>& gas) {
  if (!chooser || name.IsEmpty()) return;
  // The chooser's entry of exactly that gas; without one the loaded gas and the name stay.
  int entry = -1;
  for (int i = 0; i < chooser->GetItemCount() && entry < 0; ++i)
    if (chooser->GetItemText(i).IsEqual(name)) entry = i;
  if (entry < 0) return;
  chooser->SetSelection(entry, true);
  CFileSpec file;
  if (chooser->ApplySelectionForced(file) && !file.IsEmpty()) gas = OpenAdsorptiveFile(file);
}

void CAdsorptiveDataEditor::UpdateBlendNote() {
  const SAdsorptiveData& r = Record();
  m_noteText = CStr();
  // The note appears when the molecular weight of the blend is not exactly that of its active gas.
  // Otherwise the text is empty, and writing it below removes an older note.
  if (r.blend != 0 && m_activeGas &&
      r.molecularWeight.GetValue() != m_activeGas->GetProperties().molecularWeight.GetValue())
    m_noteText = FormatId(3361, m_activeGas->GetGasName());
  for (int id : {10013, 10014, 10015})
    if (const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id); h != win::kNoWindow)
      win::System().SetWindowText(h, m_noteText.c_str());
  if (Record().blend != 0) m_vapor = false;
  if (m_vaporCheck) {
    m_vaporCheckValue = m_vapor;
    m_vaporCheck->UpdateControl();
    m_vaporCheck->Enable(Record().blend == 0);
  }
}

bool CAdsorptiveDataEditor::LoadAdsorptiveFile(const CFileSpec& path) {
  if (!LoadAdsorptiveFileInto(*m_subset, path)) return false;
  RefreshAll();
  SetModified(true);
  // RefreshAll runs the dosing handler, which can change m_vapor by way of the blend note, so the
  // state is taken afresh from the loaded record.
  m_vapor = Record().dosingMode == kDosingVapor;
  // RefreshAll has opened the component gases by now, so the blend can be computed from them.
  // Called before it, this would use the components of the former record.
  if (Record().blend != 0)
    OnBlendChanged(nullptr);
  else if (m_vapor)
    OnVaporChanged(nullptr);
  UpdateSourceText();
  return true;
}

bool CAdsorptiveDataEditor::OnAdsorptiveFileChosen(zEvent*) {
  if (!m_fileChooser) return false;
  CFileSpec file;
  if (m_fileChooser->ApplySelectionForced(file) && !file.IsEmpty()) LoadAdsorptiveFile(file);
  return false;
}

namespace {

constexpr int kParameterFileKind = 7;

// The exchange file the user chooses in the parameter files' folder; empty when cancelled.
CFileSpec ChooseFpiFile(int32_t selectorMode, uint32_t captionId, uint32_t actionId) {
  SFileSelectMode mode = GetFileSelectMode(selectorMode);
  mode.SetTitleId(captionId);
  // An action id of 0 leaves the action text of the selector mode as it is; the export uses this.
  if (actionId != 0) mode.SetActionTextId(actionId);
  mode.filter = CStr(u"*.FPI");
  mode.SetListFlag(false);
  mode.SetOptionFlag(selectorMode == 1);
  CFileSelectorInfo& info = GetDirectoryInfoByType(kParameterFileKind);
  CFileSpec initial;
  initial.SetFolder(info.GetFolder());
  initial.SetFileName(CStr(u"*.FPI"));
  CFileSelector selector(mode, initial, &info, 0, CStr(), nullptr);
  if (!selector.RunSelection() || selector.GetSelectedFile().IsEmpty()) return CFileSpec();
  return CFileSpec(selector.GetSelectedFile());
}

}  // namespace

int CAdsorptiveDataEditor::ImportFpiFile() {
  const CFileSpec file = ChooseFpiFile(1, 3242, 2421);
  // A cancelled choice does nothing. The result is 1 in every case and says nothing about whether
  // a file was read.
  if (!file.IsEmpty()) ImportFpiFileFrom(file);
  return 1;
}

int CAdsorptiveDataEditor::ExportFpiFile() {
  if (Record().compressibility.GetTable().IsTableEmpty()) return 1;
  const CFileSpec file = ChooseFpiFile(2, 3243, 0);
  if (!file.IsEmpty()) ExportFpiFileTo(file);
  return 1;
}

bool CAdsorptiveDataEditor::OnImportButton(zEvent*) {
  ImportFpiFile();
  return true;
}

bool CAdsorptiveDataEditor::OnExportButton(zEvent*) {
  ExportFpiFile();
  return true;
}

bool CAdsorptiveDataEditor::OnBlendCompositionButton(zEvent*) {
  CBlendEditor dialog(GetSafeHwnd(), m_subset, m_displayName);
  if (dialog.RunModal() && !dialog.IsCancelled()) {
    // The dialog changes the subset and not this editor's fields, so they are refreshed after it
    // is accepted. A cancelled dialog leaves both the fields and the modified mark alone.
    RefreshAll();
    SetModified(true);
  }
  return true;
}

bool CAdsorptiveDataEditor::OnPsatTableButton(zEvent*) {
  // One table editor at a time; it lives as long as its window.
  if (m_psatEditorWindow != win::kNoWindow && win::System().IsWindow(m_psatEditorWindow)) {
    win::System().ShowWindow(m_psatEditorWindow, win::SW_SHOW);
    return true;
  }
  // Only the window handle is kept, so nothing here holds a pointer that would dangle once the
  // window is closed. The editor works directly on the record's table, and the destructor of this
  // class destroys a window that is still open.
  auto* editor = new PSatTableEditor(Record().psatTable, win::System().GetMainWindow(), m_subset->GetFullName(),
                                     m_subset->GetFileName());
  m_psatEditorWindow = editor->GetSafeHwnd();
  return true;
}

bool CAdsorptiveDataEditor::OnMassSpectrumButton(zEvent*) {
  CMassSpectrumModalEditor dialog(GetSafeHwnd(), m_subset);
  if (dialog.RunModal() && !dialog.IsCancelled()) {
    RefreshAll();
    SetModified(true);
  }
  return true;
}

CStr CAdsorptiveDataEditor::ImportFpiFileFrom(const CFileSpec& path) {
  const std::optional<std::string> prefix = FpiDigestPrefix();
  // A missing digest prefix and an empty result of the digest check are treated alike: the body is
  // empty and message 3794 names the file.
  const std::string body = prefix ? VerifyFpiDigest(path, *prefix) : std::string();
  CStr message;
  if (body.empty()) {
    message = FormatId(3794, path.GetFileName());
  } else {
    // A blend's composition is read only into an editor with both component choosers.
    const bool choosers = m_balanceChooser && m_activeChooser;
    message = ImportFpiBody(body, path.GetFileName(), Record(), choosers,
                            choosers ? FpiGasFileCheck(HasAdsorptiveFileForGas) : FpiGasFileCheck());
  }
  if (!message.IsEmpty()) {
    PopupMessage(message, 2);
    // After a failed import the source name is not replaced, the record is not marked as changed
    // and the fields are not refreshed. The caller gets the message already shown; an empty result
    // means success.
    return message;
  }
  // Stores the file name without its folder. It has to be set before UpdateSourceText, which
  // builds the displayed source from it.
  Record().compressibilityText = path.GetFileName();
  SetModified(true);
  RefreshAll();
  UpdateSourceText();
  // Comes after RefreshAll, which opens the component gases that the blend is computed from.
  OnBlendChanged(nullptr);
  return CStr();
}

int CAdsorptiveDataEditor::ExportFpiFileTo(const CFileSpec& path) {
  // The leading colons select the free function. Inside the class, the plain name would find the
  // member function without parameters.
  const int error = ::ExportFpiFile(path.GetFullPath().ToUtf8(), Record(), CDateTime().FormatLocal(),
                                    m_subset->GetFileName().GetFullPath());
  // EDOM stands for a value that is not finite and gets its own text. Any other nonzero code is
  // reported as an errno value, and the code is returned in every case, 0 meaning success.
  if (error == EDOM) {
    PopupMessage(
        FormatStr(CStr(u"%1% was not written: a value of the gas is not a finite number."), path.GetFullPath()),
        kSeverityNormal);
  } else if (error != 0) {
    PopupErrnoMessage(error, path.GetFullPath(), 2);
  }
  return error;
}

void CAdsorptiveDataEditor::RefreshFields() {
  CHVEditor::RefreshFields();
  if (!m_subset) return;
  // The base class has shown the record's values again. Limits, enabling and the source text are
  // derived from those values, so they are worked out anew each time.
  UpdateVaporDosingButton(nullptr);
  OnDosingMethodChanged(nullptr);
  UpdateSourceText();
}

void CAdsorptiveDataEditor::RefreshAll() {
  RefreshFields();
  // Component gases from an earlier blend stay loaded when the record is no longer one. The
  // handlers test the blend flag before they use them.
  if (!m_subset || Record().blend == 0) return;
  // Copies: a chooser writes its selection into the name it is bound to.
  const CStr active = Record().activeGasName;
  const CStr balance = Record().balanceGasName;
  OpenAdsorptiveFromCombo(m_activeChooser, active, m_activeGas);
  OpenAdsorptiveFromCombo(m_balanceChooser, balance, m_balanceGas);
}

void CAdsorptiveDataEditor::OnNotice(const SHVIIdentity& id) {
  CHVEditor::OnNotice(id);
  // Only notices about this subset's own type and file matter. The base class handles the notice
  // first; the vapor choice is set afterwards because it depends on whether the dosing group is
  // enabled.
  if (m_subset && SHVIIdentity{m_subset->GetSubsetType(), m_subset->GetFileName()}.Matches(id))
    UpdateVaporDosingButton(nullptr);
}

void CAdsorptiveDataEditor::OnHubStateNotice(const SHVIIdentity& id, uint16_t status) {
  CHVEditor::OnHubStateNotice(id, status);
  if (m_subset && SHVIIdentity{m_subset->GetSubsetType(), m_subset->GetFileName()}.Matches(id))
    UpdateVaporDosingButton(nullptr);
}
