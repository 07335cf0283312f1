// The transducer calibrations run as wizards: pressure zero (the chosen transducers take their present
// readings as zero, subset 1475) and transducer matching (the port and Po transducers brought into agreement
// with the manifold transducer by nitrogen, subset 1476). Transducers: 0 manifold, 1-3 ports, 4 Po, 5 low
// pressure.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "instrument/calib/CalWizard.h"

// Holds which transducers to zero and turns that choice into a script. The same flags decide which
// rows the operation view shows, so the view and the script agree.
class CCalPressZeroWizard : public CCalWizardBase {
 public:
  static constexpr uint16_t kSubsetType = 1475;
  static constexpr uint32_t kCancelText = 30035, kTextDone = 30091, kTextReading = 30063;
  static constexpr uint32_t kSettingsTemplate = 30009, kViewTemplate = 30010;

  CCalPressZeroWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs);
  ~CCalPressZeroWizard() override;

  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  // Returns a reference to the stored flag itself. The index is not checked here and must lie in 0
  // to 5, while IsListed accepts any number.
  uint16_t& Selection(int transducer) { return m_selection[static_cast<size_t>(transducer)]; }
  bool HasLowPressure() const;
  // Whether the transducer's row is shown and its zero asked for.
  bool IsListed(int transducer) const;

 protected:
  void BuildScript(CScrScriptK614& script) override;
  void OnCompleted() override;
  CHVFormDialog* CreateSettingsView(platform::win::Hwnd parent) override;
  CHVFormDialog* CreateOperationView(platform::win::Hwnd parent) override;

 private:
  // Indexed by transducer number. The 16-bit type matches the two bytes per flag in the record,
  // and entry 5 is stored on every unit, fitted or not.
  std::array<uint16_t, 6> m_selection{1, 1, 1, 1, 1, 1};
};

// Rows are chosen once, when the fields are attached; later pressures go into the controls of
// those rows.
class CCalPressZeroView : public CCalWizardOpView {
 public:
  CCalPressZeroView(platform::win::Hwnd parent, CCalPressZeroWizard* wizard, CManualSrc* manual, CStatusSrc* status);
  bool AttachFields() override;
  void OnPressure(int index, double value, double second) override;

 private:
  // Not owned. With a null pointer AttachFields hides all six rows.
  CCalPressZeroWizard* m_zero;
};

class CCalPressZero : public CCalWizardController {
 public:
  CCalPressZero(std::shared_ptr<CInstConfigK614> config, const SCalWizardRefs& refs);
};

// Unlike the zero calibration this one admits gas: its script carries the number of the nitrogen
// inlet valve.
class CCalMatchXDucerWizard : public CCalWizardBase {
 public:
  // Marks the kind of record, so it must stay different from the subset numbers of the other
  // calibrations.
  static constexpr uint16_t kSubsetType = 1476;
  static constexpr uint32_t kCancelText = 30032, kTextDone = 30111, kTextReading = 30107;
  static constexpr uint32_t kSettingsTemplate = 30019, kViewTemplate = 30020;

  CCalMatchXDucerWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs);
  ~CCalMatchXDucerWizard() override;

  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  // Transducers 1 to 4.
  uint16_t& Selection(int transducer) { return m_selection[static_cast<size_t>(transducer - 1)]; }

 protected:
  bool NeedsNitrogen() const override { return true; }
  void BuildScript(CScrScriptK614& script) override;
  void OnCompleted() override;
  CHVFormDialog* CreateSettingsView(platform::win::Hwnd parent) override;
  CHVFormDialog* CreateOperationView(platform::win::Hwnd parent) override;

 private:
  // Entry 0 belongs to transducer 1, so go through Selection, which subtracts one: Selection(4) is
  // entry 3, Po.
  std::array<uint16_t, 4> m_selection{1, 1, 1, 1};
};

class CCalMatchXDucerView : public CCalWizardOpView {
 public:
  CCalMatchXDucerView(platform::win::Hwnd parent, CCalMatchXDucerWizard* wizard, CManualSrc* manual,
                      CStatusSrc* status);
  bool AttachFields() override;
  void OnPressure(int index, double value, double second) override;

 private:
  // Not owned. AttachFields reads the selection through it and hides rows 1 to 4 when it is null.
  CCalMatchXDucerWizard* m_match;
};

class CCalMatchXDucer : public CCalWizardController {
 public:
  CCalMatchXDucer(std::shared_ptr<CInstConfigK614> config, const SCalWizardRefs& refs);
};

namespace NCalWizardViews {
// The extern is needed because a const object at namespace scope otherwise has internal linkage,
// and the servo controller uses its descriptor from another source.
extern const SUnitViewDesc kPressZeroWindow;
extern const SUnitViewDesc kMatchXDucerWindow;
extern const SUnitViewDesc kServoWindow;
}  // namespace NCalWizardViews
