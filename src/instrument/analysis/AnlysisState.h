// CAnlysisState: the running step (state 3) of an analysis wizard. It prepares every port's sample,
// sends each port its analysis block (request 16), starts the run with a start script once every block
// is acknowledged, follows the ports through the status fan-out, fetches the measured data one request
// at a time and saves each answer into the port's sample file, carries out the port actions and the
// tube-seal prompt, and closes every port's sample when the analyzer's script ends.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "foundation/runtime/TickTimer.h"
#include "instrument/analysis/GasReviewState.h"
#include "instrument/link/DeviceK614.h"
#include "instrument/model/ManualSrc.h"
#include "instrument/model/StatusSrc.h"
#include "sample/SampleDocument.h"
#include "scripts/ScrCommTransport.h"

class CCalData;
class CDiagDataK618;
class CGasAdsSample;
class CInstConfigK614;
class CInstLog;
class CModelessOwner;
class CVesmoralPrompt;
class CScrCommTransport;
class CScrScriptK614;

namespace NSampleTubeFreeSpace {
struct SSelection;
}

// The tube-seal prompt's answers.
class IVesmoralPrompt {
 public:
  virtual ~IVesmoralPrompt() = default;
  virtual void OnSealContinue(uint16_t portBits) = 0;
  virtual void OnSealStop() = 0;
};

// What the block builder reads besides the port's sample.
struct SAnalysisBlockContext {
  const CInstConfigK614* config = nullptr;
  const CGasAnalysisSamplesData* samples = nullptr;
  int32_t kind = 0;
  const NSampleTubeFreeSpace::SSelection* selection = nullptr;
};

class CAnlysisState : public CGasAnalysisState,
                      public CStatusSnk,
                      public CDeviceK614Notify,
                      public CManualNotify,
                      public CScrStateNotify,
                      public CSampleWrittenNotify,
                      public IVesmoralPrompt {
 public:
  enum EPortState : uint16_t { kNotStarted = 0, kRunning = 1, kFailed = 2, kStopped = 3, kFinished = 4, kClosed = 5 };
  enum ERequestType : int32_t { kFreeSpace = 1, kPoValue = 2, kPoReadings = 4, kPoints = 5 };
  static constexpr uint32_t kBlockSize = 170392;
  static constexpr int kShownPathChars = 54;
  static constexpr int32_t kDefaultCommTimeout = 10;
  // Texts.
  static constexpr uint32_t kTextCannotOpen = 3021;
  static constexpr uint32_t kTextStart = 30172;
  static constexpr uint32_t kTextStartComment = 30144;
  static constexpr uint32_t kTextStartUnit = 10343;
  static constexpr uint32_t kTextVolumeKrypton = 30181;
  static constexpr uint32_t kTextVolume = 30180;
  static constexpr uint32_t kTextNoFreeSpace = 8195;
  static constexpr uint32_t kTextStopped = 2635;
  static constexpr uint32_t kTextFinished = 2636;
  static constexpr uint32_t kTextReferenceFreeSpace = 30145;
  static constexpr uint32_t kTextPoValue = 30146;

  struct SDataRequest {
    int32_t type = 0;
    int32_t port = 0;
    uint16_t values[7] = {};
  };

  CAnlysisState(CWizzardStateMgr* wizard, CAnalysisHeaderFace* header, std::shared_ptr<CGasAnalysisSamplesData> samples,
                int32_t kind, uint16_t pcpMode, CReportDest* secondDest, CReportDest* firstDest, CStatusSrc* status,
                CScrCommTransport* script, std::shared_ptr<CInstLog> log, std::shared_ptr<CInstConfigK614> config,
                CManualSrc* manual, std::shared_ptr<CDiagDataK618> diag, NSampleTubeFreeSpace::SSelection* selection);
  ~CAnlysisState() override;

  // The calibration record the port volumes come from (none: 0).
  void SetCalibration(const CCalData* calibration) { m_calibration = calibration; }
  // The device the blocks go to (the status source's when not set).
  void SetDevice(CDeviceK614* device) { m_device = device; }
  // "DataRequestTimeout" of section "private" in seconds; default three times "CommTimeout".
  static int32_t ReadDataRequestTimeout();

  // Wizard step.
  void OnButton2() override;
  void Begin() override;
  void End() override;
  bool Resume() override;
  void Load(std::istream& in) override;
  void Save(std::ostream& out) const override;
  CStatusSrc* GetLiveStatusSource() const override { return m_status; }

  // Port actions of the header's prompt (the selected ports of the samples data).
  void StopPorts() override;
  void PortAction1() override;
  void PortAction2() override;
  void PortAction3() override;

  // CDeviceK614Notify: the analyzer took a block.
  void OnAnalysisReceived(uint8_t port) override;
  void OnRequestDropped(uint8_t request, int port) override;
  // CManualNotify
  void OnManualNote(const CStr& text) override;
  // CScrStateNotify
  void OnRunState(uint8_t state) override;
  // A sample file was written elsewhere (its editor): the port that shows it reads it again.
  void OnSampleWritten(const CFileSpec& file, const CFileSpec& target) override;
  // IVesmoralPrompt
  void OnSealContinue(uint16_t portBits) override;
  void OnSealStop() override;

  // CStatusSnk: port states, data marks and answers.
  void OnPortsActive(uint8_t a0, uint8_t a1, uint8_t a2) override;
  void OnPortsFailed(uint8_t f0, uint8_t f1, uint8_t f2) override;
  void OnFreeSpaceReady(int port, uint16_t first, uint16_t second) override;
  void OnPoReady(int port, uint8_t readings, uint8_t value, uint16_t count) override;
  void OnPointsReady(int port, uint16_t held, uint16_t completed) override;
  void OnFreeSpaceReply(const uint8_t* record) override;
  void OnPoValueReply(const uint8_t* record) override;
  void OnPoReadingsReply(const uint8_t* record) override;
  void OnPoReadingReply(const uint8_t* record) override;
  void OnPointsReply(const uint8_t* record) override;
  void OnPointReply(const uint8_t* record) override;
  void OnSealPrompt(uint8_t s0, uint8_t s1, uint8_t s2) override;
  void OnDataRequestDropped(int port) override;

  void SendNextRequest();
  void FinishPort(uint32_t port);
  // After a restart without a running script: every port's sample is finished as at the run's end
  // (complete with its points, else its saved state), so that none stays in analysis.
  void FinishAfterRestart();
  // Fills the block for the port's sample (nothing without a sample); sets the collected data's
  // absolute-pressure mark.
  static void BuildAnalysisBlock(CGasAdsSample* sample, const SAnalysisBlockContext& context, uint32_t port,
                                 uint8_t* block);

  const std::vector<SDataRequest>& GetQueue() const { return m_queue; }
  bool IsRequestOutstanding() const { return m_outstanding != 0; }
  uint16_t GetBlocksPending() const { return m_blocksPending; }
  uint16_t GetSavedSampleState(uint32_t port) const { return port < 3 ? m_savedState[port] : 0; }
  // The seal prompt's waiting ports (bit i: port i); 0 without an open prompt.
  uint16_t GetSealWaiting() const;
  CVesmoralPrompt* GetSealPrompt() const;

 private:
  CGasAdsSample* PortSample(int port) const;
  CDeviceK614* Device() const;
  uint16_t SelectedMask() const;
  void SaveSample(CGasAdsSample* sample);
  void LogToSample(CGasAdsSample* sample, const CStr& text);
  void RegisterListeners();
  // Removes the first entry of the type for the port, clears the outstanding flag, serves the next.
  void AnswerDone(int32_t type, int port);
  bool IsDue(const SDataRequest& entry) const;
  void SendRequest(const SDataRequest& entry);
  void CloseRunIfDone();
  uint32_t PoReadingsHeld(CGasAdsSample* sample) const;
  double PortVolume(uint32_t port) const;
  void SendStartScript();

  int32_t m_kind;
  uint16_t m_pcpMode;
  CStatusSrc* m_status;
  CScrCommTransport* m_script;
  CManualSrc* m_manual;
  std::shared_ptr<CDiagDataK618> m_diag;
  NSampleTubeFreeSpace::SSelection* m_selection;
  const CCalData* m_calibration = nullptr;
  CDeviceK614* m_device = nullptr;
  std::shared_ptr<CGasAdsSample> m_referenceSample;
  uint16_t m_savedState[3] = {};
  std::vector<SDataRequest> m_queue;
  uint8_t m_outstanding = 0;
  uint16_t m_blocksPending = 0;
  uint16_t m_reloadGuard = 0;
  std::shared_ptr<CModelessOwner> m_sealPrompt;
  bool m_registered = false;
  bool m_endSent = false;
  CTickTimer m_requestTimer;
  // The move to the next step once the script has ended, after the notice that told it.
  CTickTimer m_keyTimer;
  std::unique_ptr<CScrScriptK614> m_startScript;
};
