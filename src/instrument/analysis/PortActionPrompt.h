// CAnalysisStatePromptBase: the port-action prompt of a running analysis (modes 0 stop, 1 mark failed,
// 2 clear failed, 3 seal continue): the user picks the ports (template 1261, check boxes 100 to 105) or
// confirms the one port (template 1132, text 2017); OK runs the mode's action of the running step and
// logs it for each port in the sample's log and the unit's instrument log.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/Str.h"
#include "ui/dialogs/FormDialog.h"

class CAnalysisStateInterface;
class CGasAnalysisSamplesData;
class CInstLog;

class CAnalysisStatePromptBase : public CHVFormDialog {
 public:
  static constexpr uint32_t kListTemplate = 1261;
  static constexpr uint32_t kTextTemplate = 1132;
  static constexpr int kFirstCheck = 100;
  static constexpr int kChecks = 6;
  static constexpr int kTextControl = 2017;

  static uint32_t TitleOfMode(int mode);
  static uint32_t LogTextOfMode(int mode);

  CAnalysisStatePromptBase(platform::win::Hwnd parent, int mode, const CStr& title, CAnalysisStateInterface* state,
                           std::shared_ptr<CGasAnalysisSamplesData> samples, std::shared_ptr<CInstLog> log);
  bool ConfirmOk() override;
  static bool UsesPortList(int mode, const CAnalysisStateInterface* state, const CGasAnalysisSamplesData* samples);

 private:
  void LogPort(uint32_t port);

  CAnalysisStateInterface* m_state;
  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  std::shared_ptr<CInstLog> m_log;
  uint16_t m_dummy = 0;
  int m_mode;
  CStr m_title;
};
