/*
 * Runs the servo-valve calibration as a wizard without choices of its own. BuildScript emits a
 * single calibration with the start time and the nitrogen inlet valve, and the operation view
 * shows the manifold pressure while it runs. The controller creates the wizard and hands it the
 * shared references, from which the view later gets its manual and status sources.
 */
#include "instrument/calib/CalServo.h"

#include "instrument/calib/CalPressZero.h"
#include "instrument/model/InstConfigK614.h"
#include "scripts/ScrScriptK614.h"

namespace win = platform::win;

CCalServoWizard::CCalServoWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs)
    : CCalWizardBase(controller, std::move(refs), {kSubsetType, 2, kCancelText, false}) {
  Init();
}

CCalServoWizard::~CCalServoWizard() = default;

void CCalServoWizard::BuildScript(CScrScriptK614& script) {
  // The valve is looked up when the script is built, so it follows the gas connections of that
  // moment; without a configuration it is 0.
  const int valve = GetConfig() ? GetConfig()->GetInletValve(CStr(u"N2")) : 0;
  script.EmitServoCalibration(StartTime(), static_cast<uint8_t>(valve));
}

CHVFormDialog* CCalServoWizard::CreateSettingsView(win::Hwnd parent) {
  return new CCalWizardSettingsView(parent, kSettingsTemplate);
}

CHVFormDialog* CCalServoWizard::CreateOperationView(win::Hwnd parent) {
  return new CCalServoView(parent, this, GetRefs().manual, GetRefs().status);
}

CCalServoView::CCalServoView(win::Hwnd parent, CCalServoWizard* wizard, CManualSrc* manual, CStatusSrc* status)
    : CCalWizardOpView(parent, CCalServoWizard::kViewTemplate, wizard, manual, status) {}

void CCalServoView::OnPressure(int index, double value, double) {
  // Pressures of the other transducers arrive here too and are dropped, since the view has one
  // reading, in control 100.
  if (index != 0) return;
  SetControlText(100, NCalWizard::FormatReading(CCalServoWizard::kTextReading, value, 8, 3));
}

CCalServo::CCalServo(std::shared_ptr<CInstConfigK614> config, const SCalWizardRefs& refs)
    : CCalWizardController(config, NCalWizardViews::kServoWindow, ERule::NotBusy, 22, 90) {
  Install(std::make_unique<CCalServoWizard>(this, refs));
}
