// The servo-valve calibration wizard: the analyzer calibrates its servo valve with nitrogen by a one-record
// script while the wizard shows the manifold pressure (subset 1473).
#pragma once

#include <memory>

#include "instrument/calib/CalWizard.h"

// The record of this wizard holds nothing but the phase: there is no selection to default, read or
// write, so the three overrides go straight to the phase functions.
class CCalServoWizard : public CCalWizardBase {
 public:
  static constexpr uint16_t kSubsetType = 1473;
  static constexpr uint32_t kCancelText = 30034, kTextDone = 30096, kTextReading = 30063;
  static constexpr uint32_t kSettingsTemplate = 30011, kViewTemplate = 30012;

  CCalServoWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs);
  ~CCalServoWizard() override;

  void SetDefaults() override { SetPhase(0); }
  bool ReadMembers(std::istream& in) override { return ReadPhase(in); }
  bool WriteMembers(std::ostream& out) override { return WritePhase(out); }

 protected:
  // BuildScript takes the inlet valve of N2, so the gas has to be connected.
  bool NeedsNitrogen() const override { return true; }
  void BuildScript(CScrScriptK614& script) override;
  // Completes without a condition, since there is no selection that could be empty.
  void OnCompleted() override { Complete(kTextDone); }
  CHVFormDialog* CreateSettingsView(platform::win::Hwnd parent) override;
  CHVFormDialog* CreateOperationView(platform::win::Hwnd parent) override;
};

// Overrides the pressure handler alone; there are no rows to show or hide, so the base attaches
// the fields.
class CCalServoView : public CCalWizardOpView {
 public:
  CCalServoView(platform::win::Hwnd parent, CCalServoWizard* wizard, CManualSrc* manual, CStatusSrc* status);
  void OnPressure(int index, double value, double second) override;
};

class CCalServo : public CCalWizardController {
 public:
  CCalServo(std::shared_ptr<CInstConfigK614> config, const SCalWizardRefs& refs);
};
