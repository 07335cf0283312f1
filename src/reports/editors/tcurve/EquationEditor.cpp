/*
 * Edits the three constants of a thickness equation directly in a pane. Each derived constructor
 * passes its own table to Build, which copies the constants into m_values and binds one numeric
 * field to each. A change in a field reaches OnStored, which writes the differing constants to the
 * equation and tells the opener. The equation and the opener are not owned, so both must outlive
 * the pane.
 */
#include "reports/editors/tcurve/EquationEditor.h"

#include "calc/Equation.h"
#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/NumericEditField.h"

namespace {
using F = CThicknessFunction;
}  // namespace

EquationEditor::EquationEditor(uint32_t templateId, Equation& equation, platform::win::Hwnd parent,
                               const CFileSpec& file, CHVEditor* opener)
    : CHVEditor(templateId, nullptr, &equation, file, {}, parent), m_equation(equation), m_opener(opener) {}

EquationEditor::~EquationEditor() = default;

void EquationEditor::Build(const std::vector<SParameter>& parameters, std::vector<SUnitLabel> labels) {
  m_parameters = parameters;
  m_labels = std::move(labels);
  for (const SParameter& p : m_parameters) {
    // The constant's field number is also its index, so it must be 0, 1 or 2. The edit field keeps
    // the address of this element, which stays valid because the array is a member of the pane.
    double& value = m_values[static_cast<size_t>(p.field)];
    value = m_equation.GetConstant(p.field);
    auto field = std::make_unique<CHVNumericEditField<double>>(p.control, &value, p.width, p.decimals, 0, 0);
    field->SetLimits(p.minimum, p.maximum);
    field->SetCommitOnKeystroke(true);
    field->ChangedEvents().Bind(this, kEventValueChanged, &EquationEditor::OnStored);
    m_fields.push_back(static_cast<CHVNumericEditField<double>*>(AddField(std::move(field))));
  }
  // A virtual call, which reaches the derived override only because Build runs in the derived
  // constructor's body. Called from the EquationEditor constructor, it would run the empty base
  // version and leave the texts unset.
  UpdateUnitLabels();
  AttachFields();
  if (JoinHub()) ApplyHubStateLocks();
  RefreshFields();
}

CHVNumericEditField<double>* EquationEditor::GetField(int control) const {
  for (CHVNumericEditField<double>* field : m_fields)
    if (field->GetControlId() == control) return field;
  return nullptr;
}

void EquationEditor::ApplyUnitLabels() const {
  const CStr unit = GetUT_RelativePressure().GetLabel();
  for (const SUnitLabel& label : m_labels)
    platform::win::System().SetWindowText(platform::win::System().GetDlgItem(GetSafeHwnd(), label.control),
                                          FormatId(label.format, unit).Text());
}

// Compares all parameters instead of asking which field sent the event, so several differences
// still give one message to the opener. Exact comparison suits this, since an untouched value is a
// plain copy of the constant: 5 against 5 is skipped, 5.1 against 5 is stored.
bool EquationEditor::OnStored(zEvent*) {
  // A field also reports its value when it loses the focus: only a changed constant counts.
  bool changed = false;
  for (const SParameter& p : m_parameters) {
    const double value = m_values[static_cast<size_t>(p.field)];
    if (m_equation.GetConstant(p.field) == value) continue;
    m_equation.SetConstant(p.field, value);
    changed = true;
  }
  if (changed) TellOpener();
  return false;
}

void EquationEditor::ReloadContainers() {
  CHVEditor::ReloadContainers();
  // The copies must follow the reloaded equation. Otherwise the next edit of one field would make
  // OnStored write the old values of the other two back over the new constants.
  for (const SParameter& p : m_parameters) m_values[static_cast<size_t>(p.field)] = m_equation.GetConstant(p.field);
  TellOpener();
}

void EquationEditor::TellOpener() {
  // The opener may be null, and a pane that is its own opener is not told.
  if (m_opener && m_opener != this) m_opener->OnHostedEditorChanged();
}

HalseyEditor::HalseyEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file, CHVEditor* opener)
    : EquationEditor(kTemplateId, equation, parent, file, opener) {
  // Each row gives control, constant, width, decimals, minimum and maximum: control 11260 edits
  // kFieldB with three decimals between -1 and 99999. EquationParameters repeats the rows of all
  // five panes for the dialogs, so a changed limit must be changed in both places.
  Build({{11260, F::kFieldB, 11, 3, -1, 99999},
         {11261, F::kFieldA, 11, 3, -100, -0.01},
         {11262, F::kFieldC, 11, 3, 0.01, 1}},
        {{11263, 6410}});
}

HarkinsEditor::HarkinsEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file, CHVEditor* opener)
    : EquationEditor(kTemplateId, equation, parent, file, opener) {
  Build({{11272, F::kFieldB, 9, 4, 0.0001, 9999},
         {11270, F::kFieldA, 9, 4, 0.0001, 9999},
         {11271, F::kFieldC, 6, 3, 0.01, 10}},
        {{11273, 6411}});
}

KrukJaroniecSayariEditor::KrukJaroniecSayariEditor(Equation& equation, platform::win::Hwnd parent,
                                                   const CFileSpec& file, CHVEditor* opener)
    : EquationEditor(kTemplateId, equation, parent, file, opener) {
  // The control ids match those of HarkinsEditor, but the precision differs: kFieldB needs five
  // decimals here because its minimum, 0.00001, would round to zero with four.
  Build({{11272, F::kFieldB, 10, 5, 0.00001, 9999},
         {11270, F::kFieldA, 9, 4, 0.0001, 9999},
         {11271, F::kFieldC, 6, 4, 0.01, 1}},
        {{11273, 6411}});
}

CarbonEditor::CarbonEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file, CHVEditor* opener)
    : EquationEditor(kTemplateId, equation, parent, file, opener) {
  // This pane has two unit texts, each with its own format, and both receive the same pressure
  // unit.
  Build({{11200, F::kFieldC, 9, 4, 0.0001, 9999.9999},
         {11201, F::kFieldB, 9, 4, 0.0001, 9999.9999},
         {11202, F::kFieldA, 9, 4, 0.0001, 9999.9999}},
        {{11203, 6412}, {11204, 6413}});
}

BroekhoffEditor::BroekhoffEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file,
                                 CHVEditor* opener)
    : EquationEditor(kTemplateId, equation, parent, file, opener) {
  // The limits fix the signs of two constants: kFieldA stays negative and kFieldB positive.
  Build({{100, F::kFieldA, 9, 4, -9999.9999, -0.0001},
         {101, F::kFieldB, 9, 4, 0.0001, 9999.9999},
         {102, F::kFieldC, 9, 4, -9999.9999, 0.0001}},
        {{103, 6414}});
}
