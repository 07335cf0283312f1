/*
 * Builds a unit's instrument log together with the configuration and viewer factory around it, and
 * opens viewers on such a log. Callers receive a log pointer; opening a viewer goes from that log
 * to its configuration and on to the factory.
 */
#include "instrument/model/InstLogConfig.h"

#include "platform/win/WindowSystem.h"
#include "security/instlog/InstLogView.h"

CInstLogConfig::CInstLogConfig(std::shared_ptr<CInstConfigBase> unit) : m_unit(std::move(unit)) {
  NInstLog::RegisterCategoryDescs();
  m_log = CInstLog::Create(m_unit);
  m_factory = std::make_unique<CInstLogViewFactory>(m_log);
  // Clearing comes first, so that what the loop adds is the whole offer.
  m_factory->ClearOffered();
  for (int bit : {0, 1, 2}) m_factory->SetCategoryShown(bit, true);
}

std::shared_ptr<CInstLog> CreateInstrumentLog(std::shared_ptr<CInstConfigBase> unit) {
  auto config = std::make_shared<CInstLogConfig>(std::move(unit));
  config->GetInstLog()->SetLogConfig(config);
  // The returned log holds its configuration, which holds the log.
  return std::shared_ptr<CInstLog>(config, config->GetInstLog().get());
}

CInstLogView* CreateFactoryView(const std::shared_ptr<CInstLog>& log, CHVViewFrame* frame, int left, int top, int width,
                                int height, int factoryIndex) {
  if (!log || !frame) return nullptr;
  std::shared_ptr<CInstLogConfig> config = log->GetLogConfig();
  CInstLogViewFactory* factory = config ? config->GetViewFactory(factoryIndex) : nullptr;
  if (!factory) return nullptr;
  auto* view = new CInstLogView(frame, *factory, CInstLogViewSettings(), nullptr);
  // The rectangle takes edges, not sizes: left 10 with width 200 gives a right edge of 210.
  platform::win::System().MoveWindow(view->GetEditorWindow(), {left, top, left + width, top + height});
  return view;
}
