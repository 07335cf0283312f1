// The volume calibration wizard (subset 1474): the manifold volume and the manifold volume used with the
// low-pressure transducer are kept, entered, or measured by the analyzer against a reference volume over a
// number of runs; after a measurement the last run or the mean of the last runs is written.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "instrument/calib/CalWizard.h"

class CCalVolumeOperView;

// Phases run on from the base's: 0 idle, 1 the type step, then the three named below. The base
// class handles just phase 1 and the running phase, so the added steps depend on the overrides
// declared here.
class CCalVolumeWizard : public CCalMeasuringWizard {
 public:
  enum EType : uint16_t { kKeep = 0, kEnter = 1, kLastRun = 2, kMeanOfRuns = 3 };
  static constexpr uint16_t kSubsetType = 1474;
  static constexpr uint32_t kCancelText = 30033, kTextKeep = 30072, kTextEnter = 30073, kTextLast = 30074,
                            kTextMean = 30075, kTextRun = 30079, kTextDone = 30097, kTextNoValue = 30126,
                            kTextNext = 2026, kTextWrite = 2032;
  static constexpr uint32_t kTypeTemplate = 30015, kCondTemplate = 30016, kOperTemplate = 30017,
                            kResultsTemplate = 30018;
  static constexpr uint32_t kConditionsPhase = 2, kRunningPhase = 3, kResultsPhase = 4;
  // Capacity of m_sys and m_kr. ParseRecords limits a reply's record count by its byte size, not
  // by this number, so an index into the arrays needs its own check against 9.
  static constexpr int kMaxValues = 9;

  CCalVolumeWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs);
  ~CCalVolumeWizard() override;

  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  // The base's version returns at once outside phase 1, so the later steps' presses have to be
  // handled by this override.
  void OnButton0() override;
  // The base ends the wizard at run state 0; a results step can follow only if this override takes
  // that state to EnterResults instead.
  void OnRunState(uint8_t state) override;
  void OnEditorErrorState(bool hasError, void* editor) override;
  // The base makes a view for phase 1 and the running phase and returns null for others, which
  // would leave the conditions and results steps blank.
  std::shared_ptr<CModelessOwner> CreateStateView(platform::win::Hwnd parent) override;
  void OnRecords(const uint8_t* records, uint32_t size) override;

  // The statistics over all stored values, or over the last N (N the repeat count, 1 to 9).
  void ComputeStatistics(bool lastN);

  // These accessors hand out the members themselves: a caller's change is neither range-checked
  // nor saved until the record is written.
  uint16_t& Type() { return m_type; }
  DSysVolume& PresentSystem() { return m_presentSys; }
  DKrVolume& PresentLow() { return m_presentKr; }
  DSysVolume& EnteredSystem() { return m_enteredSys; }
  DKrVolume& EnteredLow() { return m_enteredKr; }
  DRefVolume& Reference() { return m_refVolume; }
  DRefTemp& ReferenceTemperature() { return m_refTemp; }
  uint16_t& RepeatCount() { return m_repeat; }
  uint16_t GetAveragingCount() const { return m_average; }
  uint16_t GetRecordCount() const { return m_records; }
  double GetLastSystem() const { return m_lastSys; }
  double GetLastLow() const { return m_lastKr; }
  double GetMeanSystem() const { return m_meanSys; }
  double GetMeanLow() const { return m_meanKr; }
  double GetDeviationSystem() const { return m_devSys; }
  double GetDeviationLow() const { return m_devKr; }
  // The comparison keeps a view that goes late from clearing the pointer to a newer one.
  void ForgetView(const CCalVolumeOperView* view) {
    if (m_view == view) m_view = nullptr;
  }
  // Writes the values of the type (request 13, the event, the message) and ends.
  void WriteValues(uint16_t type);

 protected:
  // Begin calls this with the unit already marked busy and the phase still 0.
  void Prepare() override;
  void BuildScript(CScrScriptK614& script) override;
  void OnCompleted() override {}
  CHVFormDialog* CreateSettingsView(platform::win::Hwnd parent) override;
  CHVFormDialog* CreateOperationView(platform::win::Hwnd parent) override;

 private:
  CHVFormDialog* CreateTypeView(platform::win::Hwnd parent, bool results);

  uint16_t m_type = kKeep;
  DSysVolume m_presentSys;
  DKrVolume m_presentKr;
  DSysVolume m_enteredSys;
  DKrVolume m_enteredKr;
  DRefVolume m_refVolume;
  DRefTemp m_refTemp;
  uint16_t m_repeat = 3;
  uint16_t m_average = 3;
  std::array<double, kMaxValues> m_sys{};
  std::array<double, kMaxValues> m_kr{};
  double m_lastSys = 0, m_lastKr = 0, m_meanSys = 0, m_meanKr = 0, m_devSys = 0, m_devKr = 0;
  uint16_t m_records = 0;
  // Not owned. The view points back through m_volume, so whichever of the two goes first has to be
  // cleared from the other, by ForgetView or Detach.
  CCalVolumeOperView* m_view = nullptr;
};

class CCalVolumeOperView : public CCalWizardOpView {
 public:
  static constexpr int kRunLabel = 140, kStatus = 141;
  CCalVolumeOperView(platform::win::Hwnd parent, CCalVolumeWizard* wizard, CStatusSrc* status);
  ~CCalVolumeOperView() override;
  bool AttachFields() override;
  void ShowResults();
  void OnPortsFailed(uint8_t port0, uint8_t port1, uint8_t port2) override;
  // After this m_volume is null, so code in the view must test it before use.
  void Detach() { m_volume = nullptr; }

 private:
  CCalVolumeWizard* m_volume;
};

class CCalVolume : public CCalWizardController {
 public:
  CCalVolume(std::shared_ptr<CInstConfigK614> config, const SCalWizardRefs& refs);
  // The base's version also calls Begin on a wizard in phase 0; a replacement has to see to that
  // itself.
  CInstrumentSystemFrame* CreateOperationFrame() override;
};
