// CInstLogConfig: the instrument log configuration of a unit: the unit configuration, the event
// descriptions of categories 0 to 5 in the process-wide table, the unit's instrument log, and the
// viewer factory of the unit (categories 0, 1 and 2 offered).
#pragma once

#include <memory>
#include <vector>

#include "instrument/model/InstConfigBase.h"
#include "instrument/model/InstLog.h"
#include "security/instlog/InstLogViewFactory.h"

class CHVViewFrame;
class CInstLogView;

class CInstLogConfig {
 public:
  explicit CInstLogConfig(std::shared_ptr<CInstConfigBase> unit);

  CInstConfigBase& GetUnitConfig() { return *m_unit; }
  const std::shared_ptr<CInstLog>& GetInstLog() const { return m_log; }
  CInstLogViewFactory& GetViewFactory() { return *m_factory; }
  // The viewer factory of the index (below 0 counts as 0); only index 0 is registered.
  CInstLogViewFactory* GetViewFactory(int index) { return index <= 0 ? m_factory.get() : nullptr; }

  const std::shared_ptr<CInstConfigBase>& GetConfiguration() const { return m_unit; }
  NInstLog::CData* GetData() const { return m_log ? m_log->GetStore() : nullptr; }
  // The kind of the category: its highest variant; the empty kind when the category has none.
  NInstLog::TEventDescPtr FindKindOfCategory(int32_t category) const { return FindEventDesc(category, -1); }
  static NInstLog::TEventDescPtr FindKind(int32_t kind, int32_t variant) { return FindEventDesc(kind, variant); }
  static void GetKinds(std::vector<NInstLog::TEventDescPtr>& out) { ListEventDescs(out); }
  // Every registered description, in (event code, variant) order.
  static void ListEventDescs(std::vector<NInstLog::TEventDescPtr>& out) { NInstLog::ListEventDescs(out); }
  // The description of (event code, variant); a negative variant gives the code's highest one.
  static NInstLog::TEventDescPtr FindEventDesc(int32_t eventCode, int32_t variant) {
    return NInstLog::FindEventDesc(eventCode, variant);
  }
  // The description of a category.
  static NInstLog::TEventDescPtr GetCategoryDesc(int32_t category) { return FindEventDesc(category, -1); }

 private:
  std::shared_ptr<CInstConfigBase> m_unit;
  std::shared_ptr<CInstLog> m_log;
  std::unique_ptr<CInstLogViewFactory> m_factory;
};

// The unit's log over its "<serial>.log" in the hardware folder; the log keeps its configuration alive.
std::shared_ptr<CInstLog> CreateInstrumentLog(std::shared_ptr<CInstConfigBase> unit);
// A viewer of the log in the frame, made by the viewer factory of the index; none when the log has no
// such factory.
CInstLogView* CreateFactoryView(const std::shared_ptr<CInstLog>& log, CHVViewFrame* frame, int left, int top, int width,
                                int height, int factoryIndex);
