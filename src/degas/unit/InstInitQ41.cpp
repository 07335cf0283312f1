#include "degas/unit/InstInitQ41.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "degas/demo/DemoPhysicalQ41.h"
#include "degas/steps/KTRScriptSteps.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "degas/unit/InstrumentSystemQ41.h"
#include "degas/unit/KestrovaChain.h"
#include "degas/unit/KTRStartup.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/link/CommDataLink.h"
#include "instrument/model/InstLog.h"
#include "instrument/units/InstInitStartup.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/UnitRegistry.h"
#include "scripts/ScrCommTransport.h"

namespace {
constexpr int kDegasType = 1;
constexpr int32_t kScriptChannel = 28;
constexpr int32_t kStartupSelector = 0;
constexpr uint32_t kWalking = 3;

int& UnitsToConnect() {
  static int count = 0;
  return count;
}

void ReadUnitsToConnect() { UnitsToConnect() = std::clamp(ReadKTRCount(KTRSettingsFile()), 0, kKTRMaxUnits); }

}  // namespace

int KTRUnitsToConnect() { return UnitsToConnect(); }

void StartKTRUnits(int unitNumber) {
  if (unitNumber > UnitsToConnect()) {
    EndInstrumentOperation();
    return;
  }
  new CInstInitQ41(static_cast<uint16_t>(unitNumber), false);  // owned by its instrument system from here on
}

void ConnectKTRUnit(int unitNumber) {
  ReadUnitsToConnect();
  BeginInstrumentOperation();
  new CInstInitQ41(static_cast<uint16_t>(unitNumber), true);
}

void StartAllKTRUnits() {
  ReadUnitsToConnect();
  // The step library serves the degas scripts whether or not a unit connects.
  RegisterKTRScriptSteps();
  if (UnitsToConnect() == 0) return;
  BeginInstrumentOperation();
  StartKTRUnits(1);
}

CInstInitInitQ41::CInstInitInitQ41(CCommDataLink* link, CInstInitQ41* owner, CInstrumentSystemQ41* system,
                                   std::shared_ptr<CInstConfigQ41> config)
    : m_link(link), m_owner(owner), m_system(system), m_config(std::move(config)) {
  m_manualPart.self = this;
  m_script = std::make_unique<CScrCommTransport>(link, kScriptChannel);
  m_operation = std::make_unique<CComKTROpFE>(link);
  m_manual = std::make_unique<CComKTRManFE>(link);
}

CInstInitInitQ41::~CInstInitInitQ41() = default;

void CInstInitInitQ41::Begin() { Await(CComKTROpTypes::kQueryUnit); }

void CInstInitInitQ41::Await(uint8_t request) {
  m_awaited = request;
  m_sending = true;
  switch (request) {
    case CComKTROpTypes::kQueryUnit: m_operation->QueryUnit(this); break;
    case CComKTROpTypes::kGetCalibration: m_operation->GetCalibration(kStartupSelector, this); break;
    case CComKTROpTypes::kConfirmStartup: m_operation->ConfirmStartup(this); break;
    case CComKTROpTypes::kGetStatus: m_operation->GetStatus(this); break;
    case kManualRequest: m_manual->QueryManualStatus(&m_manualPart); break;
    default: break;
  }
  m_sending = false;
}

void CInstInitInitQ41::OnUnitReply(const SKTRUnitReply&) {
  if (!m_done && m_awaited == CComKTROpTypes::kQueryUnit) Await(CComKTROpTypes::kGetCalibration);
}

void CInstInitInitQ41::OnCalibration(const SKTRCalRecord& record) {
  if (m_done) return;
  if (CInstrumentSystemQ41* calibration = m_system) calibration->OnStartupCalibration(record, m_operation.get());
  if (m_awaited != CComKTROpTypes::kGetCalibration) return;
  // Another selector: the calibration system handles the record, and the walk ends here.
  if (record.selector == kStartupSelector)
    Await(CComKTROpTypes::kConfirmStartup);
  else
    m_awaited = kNothing;
}

void CInstInitInitQ41::OnStartupConfirmed() {
  if (m_done || m_awaited != CComKTROpTypes::kConfirmStartup) return;
  m_script->RequestStatus();
  Await(CComKTROpTypes::kGetStatus);
}

void CInstInitInitQ41::OnStatus(const SKTRStatus& status) {
  if (m_done || m_awaited != CComKTROpTypes::kGetStatus) return;
  m_status = status;
  Await(kManualRequest);
}

void CInstInitInitQ41::OnManualStatus(const SKTRManualStatus& status) {
  if (m_done) return;
  m_done = true;
  m_system->SetInstrument(std::make_shared<CInstrumentKTR>(std::move(m_script), std::move(m_operation), m_status,
                                                           std::move(m_manual), status, m_config));
  m_owner->CompleteStartup();
}

// A request of the walk that the link dropped is asked again: it waits in its channel for the handshake of
// the next connection, and the walk's time-out still bounds the whole walk. One the front end refused as it
// was asked cannot be asked again: the walk cannot go on.
void CInstInitInitQ41::OnRequestDropped(uint8_t request) {
  if (m_done || m_awaited == kNothing) return;
  if (m_sending) return m_owner->WalkTimedOut();
  if (request == m_awaited) Await(m_awaited);
}

CInstInitQ41::CInstInitQ41(uint16_t unitNumber, bool single) : m_unit(unitNumber), m_single(single) {
  RegisterKTRMessages();
  m_config = std::make_shared<CInstConfigQ41>(unitNumber);
  const CStr hardware = m_config->GetDataFolder();
  std::error_code error;
  if (!hardware.IsEmpty()) std::filesystem::create_directories(std::filesystem::path(hardware.ToUtf8()), error);
  m_system = new CInstrumentSystemQ41(this, m_config);
  m_timer.SetCallback([this] { OnTimer(); });
  OpenStatusDialog(FormatId(kTextStatusTitle, GetUnitName()));
  if (m_config->IsDemo()) {
    m_physical = std::make_unique<CDemoPhysicalQ41>();
    BeginProtocol();
    return;
  }
  m_physical = m_system->CreateTcpLink(CStr(u"Q41"), this);
  m_connection = kConnecting;
  m_timer.Start(kConnectWaitMs);
}

CInstInitQ41::~CInstInitQ41() {
  m_timer.Stop();
  m_init.reset();
  m_startup.reset();
  m_dataLink.reset();
  m_physical.reset();
  ReleaseStatusDialog();
}

CStr CInstInitQ41::GetUnitName() const { return m_config ? m_config->GetTitle() : CStr(); }

void CInstInitQ41::BeginProtocol() {
  m_dataLink = std::make_unique<CCommDataLink>(m_physical.get());
  m_startup = std::make_unique<CInstInitStartup>(m_dataLink.get(), this, m_config);
  m_startup->SetControlIds(kAddressField, kAddressButton, kBoardButton);
  m_startup->Start(false);
}

void CInstInitQ41::OnConnected(CCommPhysicalTCP* link) {
  // Later connections of the same link (after a reset) keep the link, its channels and the unit's instrument.
  link->DetachListener();
  m_connection = kIdle;
  m_timer.Stop();
  SetStatusTextId(kTextConnected);
  BeginProtocol();
}

void CInstInitQ41::OnConnectFailed(CCommPhysicalTCP* link, int32_t) {
  if (m_completed) return ReportLost();
  link->DetachListener();
  ShowError(kTextConnectFailed);
  Abandon();
}

bool CInstInitQ41::OnLinkTrouble(uint32_t missed) {
  if (missed < kLinkTroubleLimit) return false;
  if (m_completed) {
    ReportLost();
  } else {
    Abandon();
  }
  return true;
}

void CInstInitQ41::ReportLost() {
  if (m_system) m_system->ShutDownUnit(false, true);
}

void CInstInitQ41::Abandon() {
  if (m_connection == kFailed || m_completed || IsLeaving()) return;
  ShowError(kTextAbandoned);
  m_connection = kFailed;
  m_timer.Start(kFailDelayMs);
}

void CInstInitQ41::Finish(bool success) {
  if (m_finished) return;
  m_finished = true;
  if (!success) return Abandon();
  m_init = std::make_unique<CInstInitInitQ41>(m_dataLink.get(), this, m_system, m_config);
  m_connection = kWalking;
  m_timer.Start(kConnectWaitMs);
  m_init->Begin();
}

void CInstInitQ41::OnTimer() {
  if (m_connection == kConnecting) {
    // The link would try for ever (a refused connection only starts a new cycle): a unit not connected
    // within the time-out is given up, so that the next units start and the chain's commands come back.
    SetStatusTextId(kTextConnectingLong);
    if (auto* tcp = dynamic_cast<CCommPhysicalTCP*>(m_physical.get())) tcp->DetachListener();
    ShowError(kTextConnectFailed);
    m_connection = kIdle;
    return Abandon();
  }
  if (m_connection == kWalking) {
    // A unit that does not finish its first requests is given up as one that does not connect.
    m_connection = kIdle;
    return Abandon();
  }
  if (m_connection != kFailed || m_ended) return;
  m_ended = true;
  const uint16_t unit = m_unit;
  const bool single = m_single;
  if (CKestrovaChain* chain = CKestrovaChain::Existing()) chain->InsertConnectEntry(unit);
  // Deleting the system deletes this start-up: nothing of it is used after this call.
  CUnitRegistry::RemoveSystem(m_system, false);
  PostUnitTask([unit, single] {
    if (single) {
      EndInstrumentOperation();
    } else {
      StartKTRUnits(unit + 1);
    }
  });
}

void CInstInitQ41::CompleteStartup() {
  m_timer.Stop();
  m_connection = kIdle;
  m_completed = true;
  CUnitRegistry::AddSystemAtBase(kDegasType, m_unit - 1, m_system);
  ReleaseStatusDialog();
  if (auto log = m_system->GetInstLog()) log->LogSystemEvent(CDateTime(), FormatId(kTextStarted, GetUnitName()), false);
  const uint16_t unit = m_unit;
  const bool single = m_single;
  PostUnitTask([unit, single] {
    if (single) {
      EndInstrumentOperation();
    } else {
      StartKTRUnits(unit + 1);
    }
  });
}
