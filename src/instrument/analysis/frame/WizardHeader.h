// CWizardHeader: the header of an analysis window. Beside the pane selector it shows one button per port
// (controls 520 + port; a click previews the port's sample as a report), the three action buttons of a
// running analysis (500 continue sealed ports, 501 mark ports failed, 502 clear failed marks), each
// opening the port-action prompt of its mode, the status button (504) and the live graph's options
// button (551).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "instrument/analysis/GasReviewState.h"
#include "instrument/wizard/WizardFrameBase.h"

class CHVButtonField;
class CInstConfigK614;
class CInstLog;
class CLiveGraphBase;
class CModelessOwner;
class CReportDest;

class CWizardHeader : public CWizardHeaderViewBase, public CAnalysisHeaderFace {
 public:
  static constexpr int kButtonSeal = 500;
  static constexpr int kButtonFail = 501;
  static constexpr int kButtonClear = 502;
  static constexpr int kSpacerActions = 503;
  static constexpr int kButtonStatus = 504;
  static constexpr int kFirstPortButton = 520;
  static constexpr int kSpacerPorts = 550;
  static constexpr int kButtonGraphOptions = 551;
  static constexpr uint32_t kTextPort = 2631;
  static constexpr uint32_t kTextOnePort = 2245;
  static constexpr uint32_t kTextGraphOptions = 2741;
  static constexpr uint32_t kTextStatus = 30178;
  static constexpr uint32_t kIconSinglePort = 2000;
  static constexpr uint32_t kIconFirstPort = 2061;
  static constexpr uint32_t kIconGraphOptions = 2060;
  // The system icon's height, which sizes the icon buttons.
  static constexpr int kIconHeight = 32;

  CWizardHeader(CWizardFrameBase* frame, std::shared_ptr<CInstConfigK614> config, std::shared_ptr<CInstLog> log);
  ~CWizardHeader() override;

  // CAnalysisHeaderFace
  void ShowState(CAnalysisStateInterface* state, std::shared_ptr<CGasAnalysisSamplesData> samples) override;
  void ClearState() override;
  void ClearSamples() override { SetSamplesData(nullptr); }
  void EnableActionButton(int controlId, bool enable) override;
  void OpenPrompt(int mode) override;
  platform::win::Hwnd GetWindow() const override { return GetViewWindow(); }

  void SetSamplesData(std::shared_ptr<CGasAnalysisSamplesData> samples);
  void OpenStopPrompt() { OpenPrompt(0); }
  // The live graph of the step's view (none when it goes): it gets the unit and the options button.
  void SetGraphView(CLiveGraphBase* view) override;
  void EnableGraphOptionsButton(bool enable);
  void OnGraphOptionsButton();
  // The status button (once); its click runs the action. Shown in the sample selection only.
  void AddStatusButton(std::function<void()> onClick);
  // The port's sample as a report into the preview destination.
  void PreviewPortReport(uint32_t port);
  const std::shared_ptr<CInstLog>& GetInstrumentLog() const { return m_log; }
  CAnalysisStateInterface* GetStateInterface() const { return m_state; }
  // The open port-action prompt's window (none when none is open).
  platform::win::Hwnd GetPromptWindow() const;
  // The destination the port buttons preview into (one for the process).
  static CReportDest& PreviewDestination();

 private:
  CHVButtonField* AddIconButton(const CStr& text, int controlId, std::function<void()> onClick, uint32_t iconId,
                                double widthFactor);
  void CreateActionButtons();
  void HideActionButtons();
  void SetPortButtons();
  void ShowStatusButton(bool show);

  CAnalysisStateInterface* m_state = nullptr;
  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  CLiveGraphBase* m_graphView = nullptr;
  std::shared_ptr<CInstConfigK614> m_config;
  std::shared_ptr<CModelessOwner> m_prompt;
  std::array<CHVButtonField*, 3> m_actions{};
  CHVButtonField* m_graphOptions = nullptr;
  CHVButtonField* m_status = nullptr;
  std::vector<CHVButtonField*> m_ports;
  std::shared_ptr<CInstLog> m_log;
  bool m_showGraphOptionsButton = true;
};
