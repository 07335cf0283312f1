// The selection step (state 1) of the analysis wizards of kinds 0 to 4 (CAnalysisSelectSamplesState),
// the names of the PCP samples and templates, and the free-space analysis's selection step
// (NSampleTubeFreeSpace::CSelectState).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "instrument/wizard/WizzardState.h"

class CAnalysisSelectSamplesStateView;
class CAnalysisWizardNormal;
class CGasAnalysisSamplesData;
class CInstConfigK614;
class CModelessOwner;
struct zEvent;

// The PCP report template of a PCP analysis type (0 to 4) in the settings folder's "data/pcp"; the folder
// alone for any other type.
CFileSpec GetPCPTemplateFile(int type);
CFileSpec GetPcpFolder();
// The file name of a PCP sample: the mode's format with the port number, the serial (4 characters at
// most) and the counter.
CStr FormatPcpFileName(uint16_t mode, uint32_t port, const CStr& serial, uint16_t counter);

class CAnalysisSelectSamplesState : public CWizzardState {
 public:
  static constexpr uint32_t kTextAllPcpNamesTaken = 30451;

  CAnalysisSelectSamplesState(CAnalysisWizardNormal* wizard, std::shared_ptr<CGasAnalysisSamplesData> samples,
                              int32_t kind, std::shared_ptr<CInstConfigK614> config, uint32_t templateId);
  ~CAnalysisSelectSamplesState() override;

  void OnButton1() override;
  // Close: the wizard ends, as from the free-space selection.
  void OnButton3() override;
  void Begin() override;
  void End() override;
  // The selection view on the template, with button 1460 that opens the wizard's report destinations.
  std::shared_ptr<CModelessOwner> CreateStateView(platform::win::Hwnd parent) override;
  // The view while it has a window; none otherwise.
  CAnalysisSelectSamplesStateView* GetView() const;

  // The PCP sample file of the port: the first counter from the mode's counter up to 9 whose file is
  // missing or a new sample; the empty path when the folder cannot be used. With every counter taken the
  // user is asked whether the file of counter 0 may be replaced (No: the empty path).
  CFileSpec MakePcpFileName(uint32_t port);
  uint32_t GetTemplateId() const { return m_templateId; }

 private:
  bool OnReportDestinations(zEvent* event);

  CAnalysisWizardNormal* m_wizardNormal;
  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  std::vector<CStr> m_descriptions;
  std::shared_ptr<CInstConfigK614> m_config;
  int32_t m_kind;
  uint32_t m_templateId;
  std::weak_ptr<CModelessOwner> m_view;
};

namespace NSampleTubeFreeSpace {

struct SSelection;
class CSelectView;

class CSelectState : public CWizzardState {
 public:
  CSelectState(CAnalysisWizardNormal* wizard, SSelection* selection, std::shared_ptr<CGasAnalysisSamplesData> samples,
               double* bathTemperature, uint32_t templateId);
  void OnButton1() override;
  void OnButton3() override;
  void Begin() override;
  void End() override;
  std::shared_ptr<CModelessOwner> CreateStateView(platform::win::Hwnd parent) override;
  CSelectView* GetView() const;

 private:
  CAnalysisWizardNormal* m_wizardNormal;
  SSelection* m_selection;
  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  double* m_bathTemperature;
  uint32_t m_templateId;
  std::weak_ptr<CModelessOwner> m_view;
};

}  // namespace NSampleTubeFreeSpace
