// The review step of a gas-adsorption analysis (CGasReviewState) and the base of its running step
// (CGasAnalysisState): the run's samples, the header that shows them, the port states with the header's
// action buttons, and the end reports of a port into the wizard's two report destinations.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "instrument/wizard/WizzardState.h"

class CGasAnalysisSamplesData;
class CGasAnalysisStateView;
class CLiveGraphBase;
class CStatusSrc;
class CInstConfigK614;
class CInstLog;
class CReportDest;
class CWizzardStateMgr;

// What the header's port-action prompt does with the running step (prompt modes 0 to 3).
class CAnalysisStateInterface {
 public:
  virtual ~CAnalysisStateInterface() = default;
  virtual void StopPorts() {}
  virtual void PortAction1() {}
  virtual void PortAction2() {}
  virtual void PortAction3() {}
  // Mode 0: states 1 and 2; modes 1 and 3: state 1; mode 2: state 2.
  virtual bool IsPortEligible(int mode, uint32_t port) const;
  virtual bool ShowsStopChecks() const { return true; }
  virtual bool ShowsFailChecks() const { return true; }
  virtual bool ShowsSealChecks() const { return true; }

 protected:
  virtual uint16_t GetPortStateFor(uint32_t port) const = 0;
};

// What the steps need of the analysis header (the frame's header view).
class CAnalysisHeaderFace {
 public:
  virtual ~CAnalysisHeaderFace() = default;
  // The port buttons of the samples, with the action buttons when a state interface is given.
  virtual void ShowState(CAnalysisStateInterface* state, std::shared_ptr<CGasAnalysisSamplesData> samples) = 0;
  virtual void ClearState() = 0;
  virtual void ClearSamples() = 0;
  // Action buttons 500 (mode 3), 501 (mode 1), 502 (mode 2).
  virtual void EnableActionButton(int controlId, bool enable) = 0;
  // Opens the port-action prompt of the mode.
  virtual void OpenPrompt(int mode) = 0;
  // The window that owns the step's dialogs (0 when none).
  virtual platform::win::Hwnd GetWindow() const = 0;
  // The live graph of the step's view (none when the view goes): its options button opens the graph's
  // options dialog.
  virtual void SetGraphView(CLiveGraphBase* /*graph*/) {}
};

class CGasReviewState : public CWizzardState {
 public:
  CGasReviewState(CWizzardStateMgr* wizard, CAnalysisHeaderFace* header,
                  std::shared_ptr<CGasAnalysisSamplesData> samples);
  ~CGasReviewState() override;

  void OnButton1() override;
  void OnButton3() override;
  void Begin() override;
  void End() override;
  void Load(std::istream& in) override;
  void Save(std::ostream& out) const override;
  // The analysis state view with the live graph of the run's samples.
  std::shared_ptr<CModelessOwner> CreateStateView(platform::win::Hwnd parent) override;
  virtual void SetHeader(CAnalysisHeaderFace* header);
  virtual void ShowHeaderState();
  // The status source of the live-graph strip under the graph (none: no strip).
  virtual CStatusSrc* GetLiveStatusSource() const { return nullptr; }

  // The view announces itself when made and withdraws (none) when it goes.
  void SetStateView(CGasAnalysisStateView* view);
  CGasAnalysisStateView* GetStateView() const { return m_stateView; }

  std::shared_ptr<CGasAnalysisSamplesData> GetSamplesData() const { return m_samples; }
  CAnalysisHeaderFace* GetHeader() const { return m_header; }
  CWizzardStateMgr* GetWizardMgr() const { return m_wizardMgr; }
  // The unit's status source, whose views name the ports' samples while the step shows them.
  void SetPortNamesSource(CStatusSrc* status) { m_portNames = status; }

 protected:
  // The port's sample to the status views: its file name, description, pressure kind and mass.
  void NamePortSample(uint32_t port);
  // Every port of the samples data without a sample in the status views.
  void ClearPortNames();

  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  CAnalysisHeaderFace* m_header;
  CWizzardStateMgr* m_wizardMgr;
  CGasAnalysisStateView* m_stateView = nullptr;
  CStatusSrc* m_portNames = nullptr;

 private:
  // The view keeps no reach into a step that ends or goes.
  void ReleaseStateView();
};

class CGasAnalysisState : public CGasReviewState, public CAnalysisStateInterface {
 public:
  static constexpr int kButtonSeal = 500;
  static constexpr int kButtonFail = 501;
  static constexpr int kButtonClear = 502;
  static constexpr uint32_t kTextReportTitle = 2436;

  CGasAnalysisState(CWizzardStateMgr* wizard, CAnalysisHeaderFace* header, std::shared_ptr<CInstConfigK614> config,
                    std::shared_ptr<CInstLog> log, CReportDest* reportDest, CReportDest* secondDest,
                    std::shared_ptr<CGasAnalysisSamplesData> samples);

  void End() override;
  void ShowHeaderState() override;
  void UpdateActionButtons();
  void SetPortState(uint32_t port, uint16_t state);
  uint16_t GetPortState(uint32_t port) const;
  // The port's sample file into the first destination (when its first switch is on), then its second
  // report into the second destination (when that one's second switch is on).
  void ProduceEndReports(uint32_t port);

 protected:
  uint16_t GetPortStateFor(uint32_t port) const override { return GetPortState(port); }

  CReportDest* m_reportDest;
  CReportDest* m_secondDest;
  std::shared_ptr<CInstLog> m_log;
  std::shared_ptr<CInstConfigK614> m_config;
};
