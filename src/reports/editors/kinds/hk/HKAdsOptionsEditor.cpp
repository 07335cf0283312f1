/*
 * Edits the physical parameters of one adsorbent and one adsorptive chosen from the tables of a
 * parameter set. Values pass through three stages: the numbers behind the fields, a working copy
 * of the chosen entry, and the table itself. Choosing another entry writes the one being left back
 * to its table and loads the new one, and OK writes back both current entries. Since a reload
 * refreshes both halves of the form, each handler first saves the half that is not changing.
 */
#include "reports/editors/kinds/hk/HKAdsOptionsEditor.h"

#include <memory>

#include "conditions/editors/combos/GasMnemonicComboBox.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/NumericEditField.h"
#include "ui/lists/ComboBoxField.h"

namespace win = platform::win;
using namespace NHKAdsFaces;

namespace {

// The two diameters in the small-length unit, within their limits.
const STypedNumberDef<double>& DiameterDefinition(bool second) {
  // Built on first use and never freed, because the formatted numbers keep a pointer to their
  // definition.
  static const auto make = [](int width, double minimum, double maximum, double initial) {
    auto* d = new STypedNumberDef<double>(GetUT_SmallLength(), SNumberFormat(width, 3), SNumberFormat(width, 3));
    d->minimum = minimum;
    d->maximum = maximum;
    d->defaultValue = initial;
    return d;
  };
  static const STypedNumberDef<double>* first = make(7, 2.0, 100.0, 2.0);
  static const STypedNumberDef<double>* other = make(6, 1.0, 10.0, 1.0);
  return second ? *other : *first;
}

// The index order is shared with ValueOf and the field id arrays: diameter, second diameter,
// polarizability, susceptibility, density. A change in one place has to be made in all of them, or
// a value is shown with another's limits.
const STypedNumberDef<double>* ValueDefinition(size_t i) {
  switch (i) {
    case 0: return &DiameterDefinition(false);
    case 1: return &DiameterDefinition(true);
    case 2: return &DHKParamPolar::Definition();
    case 3: return &DHKParamMagSuscept::Definition();
    default: return &DHKParamDensity::Definition();
  }
}

// Returns the address of the member, so the same mapping serves reading in Load and writing in
// Store.
double* ValueOf(CPhysParameterBase& v, size_t i) {
  switch (i) {
    case 0: return &v.m_diameter;
    case 1: return &v.m_secondDiameter;
    case 2: return &v.m_polarizability;
    case 3: return &v.m_susceptibility;
    default: return &v.m_density;
  }
}

}  // namespace

HKAdsOptionsEditor::SValues::SValues()
    : numbers{TFormattedNumeric<double>(ValueDefinition(0)), TFormattedNumeric<double>(ValueDefinition(1)),
              TFormattedNumeric<double>(ValueDefinition(2)), TFormattedNumeric<double>(ValueDefinition(3)),
              TFormattedNumeric<double>(ValueDefinition(4))} {}

void HKAdsOptionsEditor::SValues::Load(const CPhysParameter& from) {
  // ValueOf needs a modifiable object, so the constant source is copied first.
  CPhysParameterBase values = from.m_values;
  // The exact value, also outside the limits: the field then shows it as an error.
  for (size_t i = 0; i < numbers.size(); ++i)
    numbers[i] = TFormattedNumeric<double>(numbers[i].GetDefinitionPtr(), *ValueOf(values, i));
}

// Writes just the five numbers; the name and whatever else the target holds stay as they were.
void HKAdsOptionsEditor::SValues::Store(CPhysParameter& to) const {
  for (size_t i = 0; i < numbers.size(); ++i) *ValueOf(to.m_values, i) = numbers[i].GetValue();
}

HKAdsOptionsEditor::HKAdsOptionsEditor(win::Hwnd parent, const CHVEditorBase* host, CHKPhysicalParams& params,
                                       bool computedSource)
    : CMessageFormDlg(parent, kTemplate), m_params(params), m_adsorbentIndex(params.GetAdsorbentIndex()) {
  AddDataContainer(params);
  m_adsorbent.Assign(params.GetAdsorbent());
  m_adsorptive.Assign(params.FindAdsorptive(params.GetAdsorbateName()));
  // Loaded before the fields are created, as each field is made from its entry in these value
  // sets.
  m_adsorbentValues.Load(m_adsorbent);
  m_adsorptiveValues.Load(m_adsorptive);

  m_adsorbentCombo = Add(std::make_unique<CHVComboBoxField>(kAdsorbentCombo));
  if (m_adsorbentCombo)
    m_adsorbentCombo->SelChangedEvents().Bind(this, kEventSelChanged, &HKAdsOptionsEditor::OnAdsorbentChanged);
  AddValueFields(m_adsorbentValues, kAdsorbentValues, {0, 0, 11255, 11241, 11252}, {11234, 11237, 11256, 11250, 11253});
  auto combo = std::make_unique<CGasMnemonicComboBox>(kAdsorptiveCombo, MakeAdsorptiveAttributeFilter(host), CStr());
  combo->SetBrowseEntry(false);
  m_adsorptiveCombo = Add(std::move(combo));
  if (m_adsorptiveCombo)
    m_adsorptiveCombo->SelChangedEvents().Bind(this, kEventSelChanged, &HKAdsOptionsEditor::OnAdsorptiveChanged);
  AddValueFields(m_adsorptiveValues, kAdsorptiveValues, {0, 0, 11270, 11331, 11334},
                 {11262, 11265, 11271, 11332, 11335});

  // Each item carries its table index, because skipped empty names make list position and index
  // differ: with entries 0 and 2 named and 1 empty, the second item stands for index 2.
  if (m_adsorbentCombo)
    for (uint16_t i = 0; i < params.Adsorbents().GetCount(); ++i)
      if (const CStr& name = params.GetAdsorbent(i).m_name; !name.IsEmpty()) m_adsorbentCombo->AddItem(name, i, false);
  if (m_adsorptiveCombo)
    for (uint16_t i = 0; i < params.GetAdsorptiveCount(); ++i)
      if (const CStr& name = params.GetAdsorptive(i).m_name; !name.IsEmpty())
        m_adsorptiveCombo->AddItem(name, i, false);
  // Without a computed source only the diameters (0, 1, 5 and 6) stay editable; polarizability,
  // susceptibility and density are disabled for both substances.
  if (!computedSource)
    for (size_t i : {2u, 3u, 4u, 7u, 8u, 9u})
      if (m_valueFields[i]) m_valueFields[i]->Enable(false);
}

void HKAdsOptionsEditor::AddValueFields(SValues& values, const int (&ids)[5], const int (&labels)[5],
                                        const int (&units)[5]) {
  // The address tells which half is being added: the adsorbent takes places 0 to 4 of
  // m_valueFields and the adsorptive 5 to 9.
  const size_t offset = &values == &m_adsorbentValues ? 0 : 5;
  for (size_t i = 0; i < 5; ++i) {
    CHVNumericEditField<double>* field = Add(MakeNumericEditField(ids[i], values.numbers[i], labels[i], units[i]));
    if (field) {
      const STypedNumberDef<double>& d = values.numbers[i].GetDefinition();
      field->SetLimits(d.minimum, d.maximum);
    }
    m_valueFields[offset + i] = field;
  }
}

bool HKAdsOptionsEditor::AttachFields() {
  const bool answer = CMessageFormDlg::AttachFields();
  if (m_adsorbentCombo)
    for (int i = 0; i < m_adsorbentCombo->GetItemCount(); ++i)
      if (m_adsorbentCombo->GetItemValue(i) == m_adsorbentIndex) {
        // Notification is off while the initial entry is selected, so that OnAdsorbentChanged does
        // not treat it as a user's choice and write values back. The former state is restored, not
        // simply switched on.
        const bool notify = m_adsorbentCombo->EnableNotify(false);
        m_adsorbentCombo->SetSelection(i, true);
        m_adsorbentCombo->EnableNotify(notify);
      }
  if (m_adsorptiveCombo) {
    const bool notify = m_adsorptiveCombo->EnableNotify(false);
    m_adsorptiveCombo->SelectItemByText(m_params.GetAdsorbateName(), true);
    m_adsorptiveCombo->EnableNotify(notify);
  }
  return answer;
}

// Brings the working copy up to date with the numbers before handing it out. The reference is to
// the member itself, so the next Assign to it changes what the caller sees.
const CPhysParameter& HKAdsOptionsEditor::GetAdsorbentCopy() {
  m_adsorbentValues.Store(m_adsorbent);
  return m_adsorbent;
}

const CPhysParameter& HKAdsOptionsEditor::GetAdsorptiveCopy() {
  m_adsorptiveValues.Store(m_adsorptive);
  return m_adsorptive;
}

// Overwrites the numbers of both halves from the copies. An edit not yet stored in its copy would
// be lost, so callers store first.
void HKAdsOptionsEditor::ShowCopies() {
  m_adsorbentValues.Load(m_adsorbent);
  m_adsorptiveValues.Load(m_adsorptive);
  RefreshFields();
}

bool HKAdsOptionsEditor::OnAdsorbentChanged(zEvent*) {
  const int selection = m_adsorbentCombo ? m_adsorbentCombo->GetSelection() : -1;
  if (selection < 0) return false;
  // The edits belong to the entry being left, so they are saved under the old index before it
  // changes: going from 0 to 2 writes entry 0, then loads entry 2.
  if (m_adsorbentIndex < m_params.Adsorbents().GetCount())
    m_params.GetAdsorbent(m_adsorbentIndex).Assign(GetAdsorbentCopy());
  m_adsorbentIndex = static_cast<uint16_t>(m_adsorbentCombo->GetItemValue(selection));
  m_adsorbent.Assign(m_params.GetAdsorbent(m_adsorbentIndex));
  // Called for its effect: it saves the adsorptive's edits into their copy before ShowCopies
  // reloads both halves.
  GetAdsorptiveCopy();
  ShowCopies();
  return true;
}

bool HKAdsOptionsEditor::OnAdsorptiveChanged(zEvent*) {
  const int selection = m_adsorptiveCombo ? m_adsorptiveCombo->GetSelection() : -1;
  if (selection < 0) return false;
  // The copy still carries the former name here, so the edits go to the former adsorptive before
  // the new name is looked up.
  m_params.SetParameter(GetAdsorptiveCopy());
  const CStr name = m_adsorptiveCombo->GetItemText(selection);
  const int index = m_params.IndexOfName(name);
  // A gas the table does not hold starts from the defaults. The name is set after SetDefaults so
  // that the defaults cannot replace it; the entry reaches the table when it is left or confirmed.
  if (index < 0) {
    m_adsorptive.SetDefaults();
    m_adsorptive.m_name = name;
  } else {
    m_adsorptive.Assign(m_params.GetAdsorptive(index));
  }
  GetAdsorbentCopy();
  ShowCopies();
  return true;
}

bool HKAdsOptionsEditor::ConfirmOk() {
  // A name the table holds, or a free entry for it; otherwise nothing is stored and OK is refused.
  if (m_params.SetParameter(GetAdsorptiveCopy()) < 0) {
    ShowFieldMessage(CStr::CStrFromId(kTableFullText));
    return false;
  }
  // The adsorptive goes first because it is the step that can be refused; the selection, the
  // adsorbent and the adsorbate name are written only once it has its place.
  m_params.SetSelection(m_adsorbentIndex);
  if (m_adsorbentIndex < m_params.Adsorbents().GetCount())
    m_params.GetAdsorbent(m_adsorbentIndex).Assign(GetAdsorbentCopy());
  m_params.SetAdsorbateName(m_adsorptive.m_name);
  return true;
}
