/*
 * Ties eight rows, each a name combo and a number field, to the entries of an adsorption-parameter
 * table. A page and a modal dialog share this logic through CAdsParamFields, which adds its fields
 * to whichever host it is given and writes the user's choices straight into the table. Fields are
 * created in the constructor, but names are selected and handlers bound only in Init, which a page
 * runs at the end of its variant's constructor and a dialog while it initializes. A changed value
 * makes the owner recalculate, while a changed name marks the host as modified.
 */
#include "reports/editors/kinds/AdsParamEditors.h"

#include <utility>

#include "conditions/editors/combos/GasMnemonicComboBox.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/framework/options/AdsParameters.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/StaticField.h"

namespace win = platform::win;
using namespace NAdsParamFaces;

namespace {

constexpr double kValueLimit = 100.0;
constexpr int kSmallLengthUnitText = 11147;
// The constructor adds this text to the combos and the duplicate case selects it again, so both
// must use the same string.
const CStr& BlankItem() {
  static const CStr blank(u"  ");
  return blank;
}

}  // namespace

CAdsParamFields::CAdsParamFields(AdsParameters& table, CHVEditorBase& host, CHVEditor* owner, const CUnitList& units)
    : m_table(table), m_host(host), m_owner(owner), m_units(units) {
  for (int r = 0; r < kRows; ++r) {
    const auto row = static_cast<size_t>(r);
    // The field is given the address of the value inside the table entry, so the table has to
    // outlive the fields.
    CHVNumericEditField<double>* value =
        m_host.Add(MakeNumericEditFieldRanged(kFirstValue + r, &m_table.EntryAt(row).Value(0), 9, 5, 0, 0, m_units));
    if (value) {
      value->SetLimits(0.0, kValueLimit);
      value->ChangedEvents().Bind(this, kEventValueChanged, &CAdsParamFields::OnValueChanged);
      value->SetCommitOnKeystroke(true);
    }
    m_values[row] = value;
    // Row 0 builds the name list through the owner's filter and the other rows take it over from
    // that combo, so row 0 must come first. Without a combo in row 0 they start with an empty set.
    std::unique_ptr<CGasMnemonicComboBox> combo =
        r == 0 ? std::make_unique<CGasMnemonicComboBox>(kFirstCombo, MakeAdsorptiveAttributeFilter(owner), CStr())
               : std::make_unique<CGasMnemonicComboBox>(kFirstCombo + r,
                                                        m_combos[0] ? m_combos[0]->GetNames() : CMnemonicSet(), CStr());
    combo->SetBrowseEntry(false);
    m_combos[row] = m_host.Add(std::move(combo));
    if (m_combos[row]) m_combos[row]->AddItem(BlankItem(), -1, false);
  }
}

void CAdsParamFields::Init() {
  for (int r = 0; r < kRows; ++r) {
    CGasMnemonicComboBox* combo = m_combos[static_cast<size_t>(r)];
    if (!combo) continue;
    const CStr& name = m_table.GetAt(static_cast<size_t>(r)).GetName();
    // A stored name that the combo does not offer is added, so the row still shows what the table
    // holds.
    if (!name.IsEmpty() && combo->SelectItemByText(name, true) < 0) {
      combo->AddItem(name, -1, true);
      combo->SelectItemByText(name, true);
    }
    // Bound after the selection above, so that filling the combo does not run the handler and mark
    // the host as modified.
    combo->SelChangedEvents().Bind(this, kEventSelChanged, &CAdsParamFields::OnAdsorptiveChanged);
  }
}

void CAdsParamFields::SelectNames() {
  for (int r = 0; r < kRows; ++r) {
    CGasMnemonicComboBox* combo = m_combos[static_cast<size_t>(r)];
    const CStr& name = m_table.GetAt(static_cast<size_t>(r)).GetName();
    if (combo && !name.IsEmpty()) {
      // With notification on, selecting the stored name would reach OnAdsorptiveChanged and mark
      // the host as modified although nothing changed. The earlier setting is put back afterwards.
      const bool notify = combo->EnableNotify(false);
      combo->SelectItemByText(name, true);
      combo->EnableNotify(notify);
    }
  }
}

void CAdsParamFields::SetValueLimits(int valueIndex, double minimum, double maximum) {
  // Each row shows only its value 0, so limits for another index have no field to go to.
  if (valueIndex != 0) return;
  for (CHVNumericEditField<double>* value : m_values)
    if (value) value->SetLimits(minimum, maximum);
}

bool CAdsParamFields::OnValueChanged(zEvent*) {
  if (m_owner) m_owner->Recalculate();
  return false;
}

bool CAdsParamFields::OnAdsorptiveChanged(zEvent* event) {
  // The combo ids are consecutive from 11070, so an event from id 11073 belongs to row 3.
  const int r = event ? event->id - kFirstCombo : -1;
  if (r < 0 || r >= kRows) return false;
  const auto row = static_cast<size_t>(r);
  CGasMnemonicComboBox* combo = m_combos[row];
  const int selection = combo ? combo->GetSelection() : -1;
  if (selection < 0) return true;
  const CStr text = combo->GetItemText(selection);
  AdsData& entry = m_table.EntryAt(row);
  // The blank item empties the whole entry, value included, and the number field must then be told
  // to show the new value.
  if (text.IsBlank()) {
    entry = AdsData::EmptyEntry();
    if (m_values[row]) m_values[row]->UpdateControl();
    m_host.SetModified(true);
    return true;
  }
  const size_t at = m_table.IndexOf(text);
  // Finding the name in this same row is no duplicate; it happens when the user picks the current
  // name again.
  if (at == AdsParameters::kNotFound || at == row) {
    // Only the name is replaced: both values are carried over, including the second one, which has
    // no field here.
    entry = AdsData(text, entry.Value(0), entry.Value(1));
    m_host.SetModified(true);
    return true;
  }
  // Another row holds the adsorptive: this row keeps its name, its combo shows the blank item.
  const bool notify = combo->EnableNotify(false);
  // With notification on, this selection would come back through the blank case above and erase
  // the entry.
  combo->SelectItemByText(BlankItem(), true);
  combo->EnableNotify(notify);
  m_host.ShowFieldMessage(CStr::CStrFromId(kDuplicateMessage));
  if (auto* editor = dynamic_cast<CHVEditor*>(&m_host)) editor->SetStatusText(CStr::CStrFromId(kDuplicateMessage));
  return true;
}

AdsParamEditor::AdsParamEditor(uint32_t templateId, AdsParameters& table, win::Hwnd parent, CHVEditor* owner,
                               const CUnitList& units)
    : CHVEditor(templateId, nullptr, &table, owner ? owner->GetFileSpec() : CFileSpec(), win::Rect{}, parent),
      m_owner(owner) {
  m_fields = std::make_shared<CAdsParamFields>(table, *this, owner, units);
}

void AdsParamEditor::RefreshFields() {
  CHVEditor::RefreshFields();
  // The combos were built without a link to the table's names, so refreshing the base is followed
  // by selecting them again.
  m_fields->SelectNames();
}

void AdsParamEditor::ReloadContainers() {
  CHVEditor::ReloadContainers();
  if (m_owner) m_owner->Recalculate();
}

CAdsParamDlg::CAdsParamDlg(uint32_t templateId, win::Hwnd parent, CHVEditor* owner, AdsParameters& table,
                           const CUnitList& units)
    : CInteractiveModalDialog(parent, owner, templateId, &table) {
  m_fields = std::make_shared<CAdsParamFields>(table, *this, owner, units);
}

bool CAdsParamDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  // The constructor only created the combos; their names and handlers follow here, once the base
  // has handled the message.
  m_fields->Init();
  RestrictFaceFields(*this);
  return answer;
}

void CAdsParamDlg::RefreshFields() {
  CInteractiveModalDialog::RefreshFields();
  m_fields->SelectNames();
}

namespace {

// The page of a variant, built once its own fields are there.
void FinishPage(AdsParamEditor& page) {
  page.SetValueLimits(0, 0.0, kValueLimit);
  page.AttachFields();
  page.GetFields().Init();
  page.ApplyHubStateLocks();
  RestrictFaceFields(page);
}

}  // namespace

BJHAdsEditor::BJHAdsEditor(uint32_t templateId, AdsParameters& table, win::Hwnd parent, CHVEditor* owner)
    : AdsParamEditor(templateId, table, parent, owner, GetUT_SmallLength()) {
  // Added before FinishPage because the fields are attached there.
  Add(std::make_unique<CUnitText>(kSmallLengthUnitText, GetUT_SmallLength(), CStr(), CStr()));
  FinishPage(*this);
}

CBJHAdsDlg::CBJHAdsDlg(uint32_t templateId, win::Hwnd parent, CHVEditor* owner, AdsParameters& table)
    : CAdsParamDlg(templateId, parent, owner, table, GetUT_SmallLength()) {
  Add(std::make_unique<CUnitText>(kSmallLengthUnitText, GetUT_SmallLength(), CStr(), CStr()));
  // Init is left to OnInitDialog, so only the limits are set here.
  SetValueLimits(0, 0.0, kValueLimit);
}

DubininAdsEditor::DubininAdsEditor(AdsParameters& table, win::Hwnd parent, CHVEditor* owner)
    : AdsParamEditor(kDubininTemplate, table, parent, owner, CUnitList()) {
  FinishPage(*this);
}

CDubininAdsDlg::CDubininAdsDlg(win::Hwnd parent, CHVEditor* owner, AdsParameters& table)
    : CAdsParamDlg(kDubininTemplate, parent, owner, table, CUnitList()) {
  SetValueLimits(0, 0.0, kValueLimit);
}
