// The port-volume calibration wizard (subset 1482): the analyzer measures the volume of each port in three
// runs with nitrogen and records one value per port and run; the wizard shows per port the latest value, the
// mean and the deviation as the records come in, and writes the three means into the analyzer's calibration.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "instrument/calib/CalWizard.h"

class CCalPortVolumesOperationView;

class CCalPortVolumesWizard : public CCalMeasuringWizard {
 public:
  static constexpr uint16_t kSubsetType = 1482;
  static constexpr uint32_t kCancelText = 30036, kTextRun = 30122, kTextLog = 30123, kTextDone = 30124,
                            kTextNoValue = 30125, kTextWrite = 2032, kTextAcknowledge = 2177;
  static constexpr uint32_t kInstructionsTemplate = 30013, kViewTemplate = 30014;
  static constexpr int kPorts = 3, kRuns = 3;
  static constexpr uint32_t kResultsPhase = 3;

  // Count, sum and sum of squares of one port's values.
  struct SStats {
    uint32_t count = 0;
    double sum = 0;
    double squares = 0;
    void Add(double v) {
      ++count;
      sum += v;
      squares += v * v;
    }
  };

  CCalPortVolumesWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs);
  ~CCalPortVolumesWizard() override;

  void SetDefaults() override { SetPhase(0); }
  bool ReadMembers(std::istream& in) override { return ReadPhase(in); }
  bool WriteMembers(std::ostream& out) override { return WritePhase(out); }

  void OnButton0() override;
  void OnRunState(uint8_t state) override;
  void OnEditorErrorState(bool hasError, void* editor) override;
  std::shared_ptr<CModelessOwner> CreateStateView(platform::win::Hwnd parent) override;
  void OnRecords(const uint8_t* records, uint32_t size) override;

  double GetMean(int port) const;
  double GetDeviation(int port) const;
  double GetValue(int port, int run) const { return m_values[static_cast<size_t>(port * kRuns + run)]; }
  uint32_t GetPortsWithValues() const { return m_portsWithValues; }
  // The run in progress (1 to 3) after the last delivery.
  int GetRunShown() const { return m_runShown; }
  CCalPortVolumesOperationView* GetOperationView() const { return m_view; }
  void ForgetView(const CCalPortVolumesOperationView* view) {
    if (m_view == view) m_view = nullptr;
  }
  // The means written (a port without values keeps its present volume); false when no port has values.
  bool WriteResults();

 protected:
  void Prepare() override;
  void BuildScript(CScrScriptK614& script) override;
  void OnCompleted() override {}
  CHVFormDialog* CreateSettingsView(platform::win::Hwnd parent) override;
  CHVFormDialog* CreateOperationView(platform::win::Hwnd parent) override;

 private:
  void ShowRow(int port) const;

  CCalPortVolumesOperationView* m_view = nullptr;
  std::array<double, kPorts * kRuns> m_values{};
  std::array<SStats, kPorts> m_stats{};
  uint32_t m_portsWithValues = 0;
  int m_runShown = 1;
};

class CCalPortVolumesOperationView : public CHVFormDialog, public CStatusSnk {
 public:
  static constexpr int kValue = 150, kMean = 153, kDeviation = 156, kRunLabel = 159;
  CCalPortVolumesOperationView(platform::win::Hwnd parent, CCalPortVolumesWizard* wizard, CStatusSrc* status);
  ~CCalPortVolumesOperationView() override;

  bool AttachFields() override;
  void ShowRow(int port, double value, double mean, double deviation);
  void ShowRun(int run);
  void OnPortsFailed(uint8_t port0, uint8_t port1, uint8_t port2) override;
  void Detach() { m_wizard = nullptr; }

 private:
  CCalPortVolumesWizard* m_wizard;
};

class CCalPortVolumes : public CCalWizardController {
 public:
  CCalPortVolumes(std::shared_ptr<CInstConfigK614> config, const SCalWizardRefs& refs);
};
