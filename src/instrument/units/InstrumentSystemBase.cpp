#include "instrument/units/InstrumentSystemBase.h"

#include <utility>
#include <vector>

#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/runtime/TickTimer.h"
#include "foundation/text/Format.h"
#include "instrument/link/CommPhysicalTCP.h"
#include "instrument/model/InstConfigBase.h"
#include "instrument/model/InstLog.h"
#include "instrument/model/InstLogConfig.h"
#include "instrument/units/UnitRegistry.h"

namespace {

struct SUnitTasks {
  CTickTimer timer;
  std::vector<std::function<void()>> tasks;
  SUnitTasks() {
    timer.SetCallback([this] {
      auto run = std::exchange(tasks, {});
      for (auto& task : run) task();
    });
  }
};

SUnitTasks& Tasks() {
  static SUnitTasks tasks;
  return tasks;
}

}  // namespace

void PostUnitTask(std::function<void()> task) {
  Tasks().tasks.push_back(std::move(task));
  if (!Tasks().timer.IsActive()) Tasks().timer.Start(0);
}

void CInstrumentComBase::ShutDownAllSystems() {
  const auto systems = m_systems;
  for (CInstrumentSystemBase* system : systems)
    if (system != nullptr) system->ShutDownUnit(false, true);
}

bool CInstrumentComBase::HasSystems() const {
  for (const CInstrumentSystemBase* system : m_systems)
    if (system != nullptr) return true;
  return false;
}

CInstrumentSystemBase::CInstrumentSystemBase(CInstrumentComBase* linkOwner) : m_linkOwner(linkOwner) {
  if (!m_linkOwner) return;
  for (auto& slot : m_linkOwner->m_systems) {
    if (slot == nullptr) {
      slot = this;
      break;
    }
  }
}

CInstrumentSystemBase::~CInstrumentSystemBase() {
  if (m_linkOwner) {
    for (auto& slot : m_linkOwner->m_systems)
      if (slot == this) slot = nullptr;
    if (!m_linkOwner->HasSystems()) delete m_linkOwner;
  }
  m_config.reset();
  m_instLog.reset();
}

void CInstrumentSystemBase::SetConfiguration(std::shared_ptr<CInstConfigBase> config, int startupTypeIndex) {
  m_config = std::move(config);
  m_startupTypeIndex = startupTypeIndex;
  m_instLog = CreateInstrumentLog(m_config);
}

CStr CInstrumentSystemBase::GetUnitName() const { return m_config ? m_config->GetDisplayName() : CStr(); }

std::unique_ptr<CCommPhysicalTCP> CInstrumentSystemBase::CreateTcpLink(const CStr& defaultModel,
                                                                       CCommPhysicalTCPNotify* listener) {
  auto link = std::make_unique<CCommPhysicalTCP>(listener);
  CStr model = m_config->GetUnitSetting(CStr(u"Model"), defaultModel);
  if (model.IsEmpty()) model = defaultModel;
  m_config->SetUnitSetting(CStr(u"Model"), model);
  const CStr serial = m_config->GetUnitSetting(CStr(u"Serial"), CStr(u"000"));
  m_config->SetUnitSetting(CStr(u"Serial"), serial);
  const CStr address = m_config->GetUnitSetting(CStr(u"TCPAddr"), CStr(u"0.0.0.0"));
  m_config->SetUnitSetting(CStr(u"TCPAddr"), address);
  CStr pcip;
  const CFileSpec settings = m_config->GetSettingsIniFile();
  settings.GetProfileString(CStr(u"private"), CStr(u"PCIP"), pcip, 512, CStr(u"0.0.0.0"));
  settings.WriteProfileString(CStr(u"private"), CStr(u"PCIP"), pcip);
  link->Configure(model, serial, address, kInstrumentPort, pcip);
  link->StartConnect();
  return link;
}

void CInstrumentSystemBase::ShutDownUnit(bool closeMainWhenNone, bool announce) {
  static bool running = false;
  if (running) return;
  running = true;
  if (announce) {
    const CStr text = FormatId(kTextUnitLost, GetUnitName());
    PopupMessage(text, kSeverityNormal);
    if (m_instLog) m_instLog->LogSystemEvent(CDateTime(), text, false);
  }
  RemoveSystem(this, closeMainWhenNone);
  running = false;
}
