// The evacuate and backfill wizards of a degas unit: NEvacBackfill::CCond holds the values of one request,
// CEvacBackfillConfigQ41 the unit's configuration of it (evacuate or backfill, six port choices, the ports'
// busy flags); CWizTypeEvacBackfillQ41 is the wizard type whose page (NEvacBackfill::CConfirmView) edits the
// values and ticks the ports, and whose Start sends one request for all ticked ports.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "degas/KTRLayouts.h"
#include "foundation/numbers/TypedNumber.h"
#include "foundation/text/Str.h"
#include "instrument/wizard/WizConfMon.h"
#include "persistence/containers/DataContainer.h"
#include "ui/dialogs/FormDialog.h"

class CDegasSystemInterfaceQ41;
class CInstConfigQ41;
struct zEvent;

namespace NEvacBackfill {

class CCond : public CDataContainer {
 public:
  CCond();
  void SetDefaults() override;
  uint8_t GetVersion() const override { return 2; }
  // Version 1 ends after the four values: the gas name keeps its value.
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  TFormattedNumeric<double> evacRate;
  TFormattedNumeric<double> unrestrictedEvac;
  TFormattedNumeric<double> vacuumLevel;
  TFormattedNumeric<double> backfillPressure;
  CStr gasName{u"N2"};
};

}  // namespace NEvacBackfill

class CEvacBackfillConfigQ41 {
 public:
  CEvacBackfillConfigQ41(bool evacuate, std::shared_ptr<CInstConfigQ41> config)
      : m_evacuate(evacuate), m_config(std::move(config)) {}

  bool IsEvacuate() const { return m_evacuate; }
  NEvacBackfill::CCond& GetCond() { return m_cond; }
  uint16_t& PortFlag(int port) { return m_flags[static_cast<size_t>(port)]; }
  static int PortCount() { return kKTRPortCount; }
  bool IsPortBusy(int port) const;

 private:
  bool m_evacuate;
  std::shared_ptr<CInstConfigQ41> m_config;
  NEvacBackfill::CCond m_cond;
  std::array<uint16_t, kKTRPortCount> m_flags{};
};

namespace NEvacBackfill {
class CConfirmView;
}

class CWizTypeEvacBackfillQ41 : public CWizConfMonType {
 public:
  static constexpr uint32_t kEvacuateTemplate = 5083, kBackfillTemplate = 5084;
  static constexpr uint32_t kTextBusy = 8422;
  static constexpr int kFirstPortBox = 160;
  static const SUnitViewDesc kEvacuateWindow, kBackfillWindow;
  using ProblemReporter = std::function<void(const CStr& text)>;

  CWizTypeEvacBackfillQ41(CDegasSystemInterfaceQ41* model, std::shared_ptr<CEvacBackfillConfigQ41> config);
  ~CWizTypeEvacBackfillQ41() override;

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  std::unique_ptr<CWizConfMonOp> CreateOperation() override;
  bool CanStart() const override;
  void OnBegin(CWizConfMonWizard& wizard) override;
  void OnEnd() override;
  bool OnStartButton() override;
  CHVFormDialog* CreatePage(platform::win::Hwnd parent) override;
  int GetDefaultWidth() const override;
  int GetDefaultHeight() const override;

  // Busy ports lose their tick; Start is enabled when some port is ticked.
  void Refresh();
  bool IsStartEnabled() const;
  CEvacBackfillConfigQ41& GetConfig() const { return *m_config; }
  void SetProblemReporter(ProblemReporter reporter) { m_reporter = std::move(reporter); }
  using CWizConfMonType::OnPageGone;
  void OnPageGone(NEvacBackfill::CConfirmView* page) {
    if (m_page == page) m_page = nullptr;
  }

 private:
  CDegasSystemInterfaceQ41* m_model;
  std::shared_ptr<CEvacBackfillConfigQ41> m_config;
  CWizConfMonWizard* m_wizard = nullptr;
  NEvacBackfill::CConfirmView* m_page = nullptr;
  ProblemReporter m_reporter;
};

namespace NEvacBackfill {

class CConfirmView : public CHVFormDialog {
 public:
  CConfirmView(platform::win::Hwnd parent, CWizTypeEvacBackfillQ41* type);
  ~CConfirmView() override;
  bool AttachFields() override;
  bool OnChanged(zEvent* event);
  // The ticks from the configuration, busy ports' boxes disabled.
  void ShowPorts();
  void ForgetType() { m_type = nullptr; }

 private:
  CWizTypeEvacBackfillQ41* m_type;
  std::array<CHVField*, kKTRPortCount> m_boxes{};
};

}  // namespace NEvacBackfill
