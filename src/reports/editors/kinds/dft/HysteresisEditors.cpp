/*
 * One set of option fields serves both a page and a modal dialog of the hysteresis report.
 * AddFields puts the regularization group, the model group and, on the report's own template, the
 * part switches on whichever window was passed as the face. Changes in the two groups arrive as
 * notifications and all lead to ModelSpecChanged, the hook a deriving window overrides. The faces
 * made at the end check the report type and the template before they open either window.
 */
#include "reports/editors/kinds/dft/HysteresisEditors.h"

#include <memory>

#include "reports/editors/common/FaceLists.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "sample/document/GasAdsSample.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/CheckField.h"

namespace win = platform::win;
using namespace NHysteresisFaces;

namespace {

// The order is the one the model group expects: type combo, geometry combo, the control shown with
// the geometry, model combo.
constexpr int kModelIds[4] = {111, 112, 113, 114};

}  // namespace

void CDiffHysteresisBaseEditor::AddFields(uint32_t templateId) {
  CDiffHysteresisReport& report = m_report;
  report.GetRegularization().AddEditor(m_face, this, true);
  m_model = report.GetModelSpec().AddEditor(m_face, kModelIds, this, true, false);
  // Only a report with its own sample narrows the models by temperature and gas; otherwise the
  // list is limited by kind alone. The 0 passed as source kind is not 8, so the temperature is
  // taken over.
  if (CGasAdsSample* sample = report.GetOwnSample()) {
    GAD set(sample);
    set.Fill();
    m_model->SetConditions(0, set.Record().m_analysisTemperature, set.GetGasName());
  }
  // A window on another template gets the two groups but not the switches.
  if (templateId != kTemplate) return;
  struct SSwitch {
    int id;
    int index;
  };
  for (const SSwitch& s : {SSwitch{kResultsSwitch, CDiffHysteresisReport::kResultsSwitch},
                           SSwitch{kContourSwitch, CDiffHysteresisReport::kContourSwitch},
                           SSwitch{kDensitySwitch, CDiffHysteresisReport::kDensitySwitch},
                           SSwitch{kVolumeSwitch, CDiffHysteresisReport::kVolumeSwitch},
                           SSwitch{kScansSwitch, CDiffHysteresisReport::kScansSwitch}}) {
    // The index is copied for the lambdas because the loop variable is gone when they run; the
    // report is captured by reference and has to outlive the field.
    const int index = s.index;
    m_face.Add(std::make_unique<CHVCheckField>(
        s.id, std::make_shared<CChoiceOptionData>([&report, index] { return report.GetSwitch(index) ? 1 : 0; },
                                                  [&report, index](int v) { report.SetSwitch(index, v != 0); })));
  }
}

// This and the next two handlers replace the defaults, so OnModelChange, OnUserRegChange and
// OnRegChange are not called here; one hook covers all three kinds of change.
int CDiffHysteresisBaseEditor::OnNotifyChanged(zEvent*) {
  ModelSpecChanged();
  return 1;
}

int CDiffHysteresisBaseEditor::OnNotifyUserReg(zEvent*) {
  ModelSpecChanged();
  return 1;
}

int CDiffHysteresisBaseEditor::OnNotifyReg(zEvent*) {
  ModelSpecChanged();
  return 1;
}

CDiffHysteresisReportEditor::CDiffHysteresisReportEditor(uint32_t templateId, CDiffHysteresisReport& report,
                                                         win::Hwnd parent)
    : CHVEditor(templateId, nullptr, &report, report.GetFileName(), win::Rect{}, parent),
      CDiffHysteresisBaseEditor(*this, report) {
  AddFields(templateId);
  AttachFields();
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

// Adds no fields: the deriving window does so and attaches them itself.
CDiffHysteresisReportEditor::CDiffHysteresisReportEditor(uint32_t templateId, CDiffHysteresisReport& report,
                                                         CContainer* container)
    : CHVEditor(templateId, container, &report, report.GetFileName()), CDiffHysteresisBaseEditor(*this, report) {}

CDiffHysteresisReportDlg::CDiffHysteresisReportDlg(CHVEditor* owner, CDiffHysteresisReport& report)
    : CInteractiveModalDialog(owner, kTemplate, &report), CDiffHysteresisBaseEditor(*this, report) {
  AddFields(kTemplate);
}

bool CDiffHysteresisReportDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  // The restriction follows the base initialization, just as the page applies it after
  // AttachFields.
  RestrictFaceFields(*this);
  return answer;
}

SReportTypeFaces MakeDiffHysteresisFaces() {
  SReportTypeFaces faces;
  faces.page = [](CReportType& type, win::Hwnd parent) -> CHVEditor* {
    auto* own = dynamic_cast<CDiffHysteresisReport*>(&type);
    if (!own || !GetDialogTemplateSize(kTemplate).IsValid()) return nullptr;
    return new CDiffHysteresisReportEditor(kTemplate, *own, parent);  // owned by its window
  };
  // The given window is not used as owner. False means a report of another type, a template that
  // cannot be found, or the result of the modal run.
  faces.dialog = [](CReportType& type, CWnd*) {
    auto* own = dynamic_cast<CDiffHysteresisReport*>(&type);
    if (!own || !GetDialogTemplateSize(kTemplate).IsValid()) return false;
    CDiffHysteresisReportDlg dialog(nullptr, *own);
    return dialog.RunModal();
  };
  return faces;
}
