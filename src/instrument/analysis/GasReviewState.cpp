/*
 * Runs the review step of an analysis and supplies what its running step shares with it. Begin
 * loads the samples, names them in the status views and shows them in the header; End takes the
 * names back, releases the samples and detaches the view and the header. The samples object is
 * shared, while the header, the wizard and the view are plain pointers that are tested before use.
 * The running step makes its end reports ahead of that teardown and keeps the header's action
 * buttons in line with the port states.
 */
#include "instrument/analysis/GasReviewState.h"

#include <istream>
#include <ostream>
#include <utility>

#include "app/settings/OptionKeyNotify.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "instrument/analysis/AnalysisStateGraphView.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/live/AnalysisStateView.h"
#include "instrument/model/StatusSrc.h"
#include "persistence/subsets/ReportDest.h"
#include "sample/document/GasAdsSample.h"
#include "sample/SampleDocument.h"
#include "sample/SampleReportOpener.h"

namespace {
constexpr uint16_t kRecordValue = 1;
}  // namespace

// A running step without samples reports state 0 through GetPortState, which no mode accepts.
bool CAnalysisStateInterface::IsPortEligible(int mode, uint32_t port) const {
  const uint16_t state = GetPortStateFor(port);
  switch (mode) {
    case 0: return state == 1 || state == 2;
    case 1:
    case 3: return state == 1;
    case 2: return state == 2;
    default: return false;
  }
}

CGasReviewState::CGasReviewState(CWizzardStateMgr* wizard, CAnalysisHeaderFace* header,
                                 std::shared_ptr<CGasAnalysisSamplesData> samples)
    : CWizzardState(wizard), m_samples(std::move(samples)), m_header(header), m_wizardMgr(wizard) {}

// Covers a step destroyed without End. The header is called here too, so it must outlive the step
// or have been taken away with SetHeader(nullptr).
CGasReviewState::~CGasReviewState() { ReleaseStateView(); }

void CGasReviewState::ReleaseStateView() {
  // The pointer is cleared before the view is told, so a call back into this step finds no view,
  // and a second release does not reach it again.
  if (CGasAnalysisStateView* view = std::exchange(m_stateView, nullptr)) view->ForgetState();
  if (m_header) m_header->SetGraphView(nullptr);
}

std::shared_ptr<CModelessOwner> CGasReviewState::CreateStateView(platform::win::Hwnd parent) {
  return MakeGasAnalysisStateView(parent, this);
}

void CGasReviewState::SetStateView(CGasAnalysisStateView* view) {
  m_stateView = view;
  if (m_header) m_header->SetGraphView(view ? view->GetGraph() : nullptr);
}

void CGasReviewState::OnButton1() {
  // The graph lets go of the collected data before the samples that own it are released.
  if (m_stateView && m_stateView->GetGraph()) m_stateView->GetGraph()->DetachFromCollectedData();
  if (m_samples) {
    m_samples->ReleaseAllSamples();
    m_samples->SetDefaults();
  }
  if (m_wizardMgr) m_wizardMgr->OnKey(1);
}

void CGasReviewState::OnButton3() {
  if (m_wizardMgr) m_wizardMgr->OnKey(3);
}

void CGasReviewState::NamePortSample(uint32_t port) {
  CGasAdsSample* sample = m_samples ? m_samples->GetGasSamplePtr(port) : nullptr;
  if (!m_portNames || !sample) return;
  // Conditions that are missing or of another type are reported with pressure kind 0, like those
  // not in absolute pressure; missing collected data gives a mass of 0.
  auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(sample->GetAnalysisConditions());
  const CGasAdsCollectedData* data = sample->GetCollectedData();
  m_portNames->SetPortSample(static_cast<int>(port), 1, m_samples->GetSampleFile(port).GetName(),
                             sample->GetDescription(), cond && cond->IsAbsolutePressure() ? 1 : 0,
                             data ? data->GetSampleMass() : 0.0);
}

void CGasReviewState::ClearPortNames() {
  for (uint32_t port = 0; m_portNames && m_samples && port < m_samples->GetPortCount(); ++port)
    m_portNames->SetPortSample(static_cast<int>(port), 0, CStr(), CStr(), 0);
}

void CGasReviewState::Begin() {
  EnableButton(2, 1);
  if (m_samples) {
    m_samples->ReleaseAllSamples();
    // Naming comes after the reload because NamePortSample passes over a port whose sample is not
    // loaded.
    m_samples->ReloadAllSamples(2);
    // The finished samples stay named in the unit's status views.
    for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) NamePortSample(port);
  }
  if (m_header) ShowHeaderState();
  CWizzardState::Begin();
}

void CGasReviewState::End() {
  ClearPortNames();
  if (m_samples) m_samples->ReleaseAllSamples();
  ReleaseStateView();
  if (m_header) {
    m_header->ClearState();
    m_header->ClearSamples();
  }
  CWizzardState::End();
  SaveProgress();
}

void CGasReviewState::Load(std::istream& in) {
  uint16_t value = 0;
  in.read(reinterpret_cast<char*>(&value), sizeof value);
  // Load returns nothing, so a short read or another value is reported by failing the stream.
  if (!in.good() || value != kRecordValue) in.setstate(std::ios::failbit);
}

void CGasReviewState::Save(std::ostream& out) const {
  const uint16_t value = kRecordValue;
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

void CGasReviewState::SetHeader(CAnalysisHeaderFace* header) {
  m_header = header;
  if (m_header) ShowHeaderState();
}

// The null state leaves the action buttons out; the running step overrides this and passes itself.
void CGasReviewState::ShowHeaderState() {
  if (m_header) m_header->ShowState(nullptr, m_samples);
}

CGasAnalysisState::CGasAnalysisState(CWizzardStateMgr* wizard, CAnalysisHeaderFace* header,
                                     std::shared_ptr<CInstConfigK614> config, std::shared_ptr<CInstLog> log,
                                     CReportDest* reportDest, CReportDest* secondDest,
                                     std::shared_ptr<CGasAnalysisSamplesData> samples)
    : CGasReviewState(wizard, header, std::move(samples)),
      m_reportDest(reportDest),
      m_secondDest(secondDest),
      m_log(std::move(log)),
      m_config(std::move(config)) {}

void CGasAnalysisState::End() {
  // The reports come first: ProduceEndReports skips a port without a loaded sample, and the base
  // End releases the samples.
  if (m_samples)
    for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) ProduceEndReports(port);
  CGasReviewState::End();
}

void CGasAnalysisState::ShowHeaderState() {
  if (!m_header) return;
  m_header->ShowState(this, m_samples);
  UpdateActionButtons();
}

// One port is enough to enable a button. With ports in states 1 and 2, buttons 500, 501 and 502
// are enabled; in secured mode 500 stays off, and with just a state 2 port only 502 is on.
void CGasAnalysisState::UpdateActionButtons() {
  if (!m_header || !m_samples) return;
  bool running = false, failed = false;
  for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) {
    if (!m_samples->IsValidPort(port)) continue;
    const uint16_t state = m_samples->GetPortRunState(port);
    running = running || state == 1;
    failed = failed || state == 2;
  }
  const bool secured = IsSecuredMode();
  m_header->EnableActionButton(kButtonSeal, !secured && running);
  m_header->EnableActionButton(kButtonFail, running);
  m_header->EnableActionButton(kButtonClear, failed);
}

void CGasAnalysisState::SetPortState(uint32_t port, uint16_t state) {
  if (m_samples) m_samples->SetPortRunState(port, state);
  UpdateActionButtons();
}

uint16_t CGasAnalysisState::GetPortState(uint32_t port) const {
  return m_samples ? m_samples->GetPortRunState(port) : 0;
}

void CGasAnalysisState::ProduceEndReports(uint32_t port) {
  if (!m_samples || !m_samples->GetSamplePtr(port)) return;
  // Both reports are given the file, not the loaded document, which serves here as the sign that
  // the port is in use.
  const CFileSpec file = m_samples->GetSampleFile(port);
  if (m_reportDest && m_reportDest->GetOutputSwitch() != 0) OpenSampleForReport(file, *m_reportDest, 0);
  if (m_secondDest && m_secondDest->GetExportSwitch() != 0) ProduceSecondReport(file, *m_secondDest);
}
