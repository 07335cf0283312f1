#include "instrument/model/InstLogConfig.h"

CInstLogConfig::CInstLogConfig(std::shared_ptr<CInstConfigBase> unit) : m_unit(std::move(unit)) {
  NInstLog::RegisterCategoryDescs();
  m_log = CInstLog::Create(m_unit);
  m_factory = std::make_unique<CInstLogViewFactory>(m_log);
  m_factory->ClearOffered();
  for (int bit : {0, 1, 2}) m_factory->SetCategoryShown(bit, true);
}
