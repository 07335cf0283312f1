#include "reports/editors/tcurve/EquationEditor.h"

#include "calc/Equation.h"
#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/NumericEditField.h"

EquationEditor::EquationEditor(uint32_t templateId, Equation& equation, platform::win::Hwnd parent,
                               const CFileSpec& file, CHVEditor* opener)
    : CHVEditor(templateId, nullptr, &equation, file, {}, parent),
      m_templateId(templateId),
      m_equation(equation),
      m_opener(opener) {}

EquationEditor::~EquationEditor() = default;

void EquationEditor::Build(std::vector<SUnitLabel> labels) {
  m_labels = std::move(labels);
  m_fields = AddEquationFields(*this, m_templateId, m_equation, m_values);
  for (CHVNumericEditField<double>* field : m_fields)
    field->ChangedEvents().Bind(this, kEventValueChanged, &EquationEditor::OnStored);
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

bool EquationEditor::OnStored(zEvent*) {
  // A field also reports its value when it loses the focus: only a changed constant counts.
  if (StoreEquationValues(m_templateId, m_values, m_equation)) TellOpener();
  return false;
}

void EquationEditor::ReloadContainers() {
  CHVEditor::ReloadContainers();
  for (const SEquationParameter& p : EquationParameters(m_templateId))
    m_values[static_cast<size_t>(p.field)] = m_equation.GetConstant(p.field);
  TellOpener();
}

void EquationEditor::TellOpener() {
  if (m_opener && m_opener != this) m_opener->OnHostedEditorChanged();
}

HalseyEditor::HalseyEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file, CHVEditor* opener)
    : EquationEditor(kTemplateId, equation, parent, file, opener) {
  Build({{11263, 6410}});
}

HarkinsEditor::HarkinsEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file, CHVEditor* opener)
    : EquationEditor(kTemplateId, equation, parent, file, opener) {
  Build({{11273, 6411}});
}

KrukJaroniecSayariEditor::KrukJaroniecSayariEditor(Equation& equation, platform::win::Hwnd parent,
                                                   const CFileSpec& file, CHVEditor* opener)
    : EquationEditor(kTemplateId, equation, parent, file, opener) {
  Build({{11273, 6411}});
}

CarbonEditor::CarbonEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file, CHVEditor* opener)
    : EquationEditor(kTemplateId, equation, parent, file, opener) {
  Build({{11203, 6412}, {11204, 6413}});
}

BroekhoffEditor::BroekhoffEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file,
                                 CHVEditor* opener)
    : EquationEditor(kTemplateId, equation, parent, file, opener) {
  Build({{103, 6414}});
}
