// The analysis wizard of one analysis kind of a unit: its persistent record (subset 1477 to 1483 in the
// unit's configuration file, saved after every step), the transition table and buttons of its steps
// (CAnalysisWizard), and the making of the steps, the start check, the blank sample names, beginning,
// ending and resuming (CAnalysisWizardNormal).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/wizard/WizzardState.h"
#include "persistence/subsets/CoordSubset.h"
#include "persistence/subsets/ReportDest.h"

class CAnalysisHeaderFace;
class CCalData;
class CDiagDataK618;
class CGasAdsSample;
class CGasAnalysisSamplesData;
class CInstConfigK614;
class CInstLog;
class CManualSrc;
class CSampleDocument;
class CScrCommTransport;
class CStatusSrc;

// The stored record of an analysis wizard. Version 4; versions 1 and 2 read as the defaults, version 3
// has no free-space selection.
class CAnalysisWizardRecord : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 4;
  static constexpr uint8_t kMarker = 1;
  static constexpr int kCounters = 8;
  static constexpr int16_t kRunningStep = 3;

  // Without a file (the record alone).
  explicit CAnalysisWizardRecord(int32_t kind);
  // Bound to the file (the unit's configuration file), not yet read.
  CAnalysisWizardRecord(int32_t kind, const CFileSpec& file);
  ~CAnalysisWizardRecord() override;

  static uint16_t SubsetTypeOfKind(int32_t kind);
  uint16_t GetSubsetType() const override { return SubsetTypeOfKind(m_kind); }
  uint8_t GetVersion() const override { return kVersion; }
  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  // Binds to the file and reads the stored record (defaults when none).
  void Restore() { InitFromFile(); }

  std::shared_ptr<CGasAnalysisSamplesData> samples;
  CReportDest secondDest;
  CReportDest firstDest;
  double poPressure = 0.0;
  double bathTemperature = 0.0;
  uint16_t pcpMode = 0;
  std::array<uint16_t, kCounters> counters{};
  CStr pcpText;
  double referenceVolume = 0.0;
  NSampleTubeFreeSpace::SSelection selection{3};
  int16_t stateId = 0;
  // The running step's progress (state 3 only), as its Save wrote it.
  std::string progress;

 private:
  int32_t m_kind;
};

class CAnalysisWizard : public CWizzardHandler {
 public:
  enum EKind : int32_t { kNormal = 0, kKrypton = 1, kQuickStart = 2, kBlank = 3, kPcp = 4, kFreeSpace = 5 };
  static constexpr uint32_t kTextNext = 2030;
  static constexpr uint32_t kTextNextFreeSpace = 2026;
  static constexpr uint32_t kTextHelp = 2028;
  static constexpr uint32_t kTextStop = 2027;

  CAnalysisWizard(int32_t kind, const CFileSpec& recordFile);
  ~CAnalysisWizard() override;

  virtual bool IsActive() const { return GetStateId() != 0 && GetStateId() != -1; }
  virtual bool IsRunning() const { return GetStateId() == 3; }
  virtual void SetHeaderView(CAnalysisHeaderFace* header) { m_header = header; }
  void UpdateButtons(int16_t id);
  // The report-destination dialog (title 8112) over both destinations; anything but OK restores them.
  // The click is handled in any case.
  bool OpenReportDestinations();

  int32_t GetKind() const { return m_kind; }
  CAnalysisWizardRecord& Record() { return *m_record; }
  const std::shared_ptr<CGasAnalysisSamplesData>& GetSamplesData() const { return m_record->samples; }
  uint16_t GetPcpFileCounter(uint16_t mode) const { return m_record->counters[3u + (mode > 4 ? 4 : mode)]; }
  void SetPcpFileCounter(uint16_t mode, uint16_t value) { m_record->counters[3u + (mode > 4 ? 4 : mode)] = value; }
  uint16_t GetBlankCounter(uint32_t port) const { return port < 3 ? m_record->counters[port] : 0; }
  void SetBlankCounter(uint32_t port, uint16_t value) {
    if (port < 3) m_record->counters[port] = value;
  }

 protected:
  int32_t m_kind;
  std::unique_ptr<CAnalysisWizardRecord> m_record;
  CAnalysisHeaderFace* m_header = nullptr;
  uint16_t m_loading = 1;
};

class CAnalysisWizardNormal : public CAnalysisWizard {
 public:
  static constexpr uint32_t kTextFolderMissing = 2646;
  static constexpr uint32_t kTextNotWritable = 2647;
  // All blank names of a port are taken.
  static constexpr uint32_t kTextNoBlankName = 30450;
  static constexpr int kBlankNames = 65536;

  // The record is restored from the unit's configuration file and saved; a saved running step with a
  // running script is taken up again.
  CAnalysisWizardNormal(CStatusSrc* status, CManualSrc* manual, CScrCommTransport* script,
                        std::shared_ptr<CInstLog> log, std::shared_ptr<CInstConfigK614> config,
                        std::shared_ptr<CDiagDataK618> diag, int32_t kind);
  ~CAnalysisWizardNormal() override;

  void SetCalibration(const CCalData* calibration) { m_calibration = calibration; }
  void Begin() override;
  void End() override;
  bool Resume() override;
  void SaveProgress() override;
  std::unique_ptr<CWizzardState> CreateState(int16_t id) override;
  void OnButton0() override;
  void OnButton1() override;
  void OnButton3() override;
  void SetHeaderView(CAnalysisHeaderFace* header) override;
  // Step 2 (free-space preparation) has the wizard's own text view; the other steps their own views.
  std::shared_ptr<CModelessOwner> CreateStateView(platform::win::Hwnd parent) override;

  // The start check: true when the run may start.
  bool CheckSamplesBeforeStart();
  // A new blank sample for the port in the settings folder's "data/blank"; none (after a message) when
  // it cannot be made.
  std::shared_ptr<CGasAdsSample> CreateBlankSample(uint32_t port);
  // The file name the blank sample of the port takes: the first free "BK%d-%07d.smp" from the port's
  // counter; the empty path (after message 30450) when every name is taken.
  CFileSpec MakeBlankFileName(uint32_t port, const CFileSpec& folder);
  // A new sample with the next free name and identification in the sample folder; none (after a message)
  // when that folder cannot be used.
  std::shared_ptr<CGasAdsSample> CreateQuickStartSample();
  static CFileSpec GetBlankFolder();
  // A new sample's model family (file attribute 8) is its product's (attribute 0) until it has one.
  static void CompleteSampleFamily(CSampleDocument& sample);
  // The problems the last start check showed (empty when it passed or a question stopped it).
  const CStr& GetLastStartErrors() const { return m_lastErrors; }

 private:
  void RestoreAtStart();
  // Every port a new quick-start sample; the run's Po and bath temperature from port 1's conditions.
  void FillQuickStartPorts();
  // A saved running step whose script has ended: every port's sample finished as at the run's end.
  void FinishSavedRun();
  std::unique_ptr<CWizzardState> MakeRunningStep();

  CStatusSrc* m_status;
  CManualSrc* m_manual;
  CScrCommTransport* m_script;
  std::shared_ptr<CInstLog> m_log;
  std::shared_ptr<CInstConfigK614> m_config;
  std::shared_ptr<CDiagDataK618> m_diag;
  const CCalData* m_calibration = nullptr;
  bool m_busy = false;
  CStr m_lastErrors;
};
