// CInstLogViewFactory: makes the instrument log viewers of one unit and decides which of the six boxes
// they offer (bit i offers box i), whether they show the number column, and the optional extra action
// with its button label.
#pragma once

#include <bitset>
#include <functional>
#include <memory>

#include "foundation/text/Str.h"
#include "security/instlog/InstLogBase.h"
#include "security/instlog/InstLogViewFilter.h"

class CInstLogView;

namespace NInstLog {
class CViewFactory {
 public:
  virtual ~CViewFactory() = default;
};
}  // namespace NInstLog

class CInstLogViewFactory : public NInstLog::CViewFactory {
 public:
  using ExtraAction = std::function<void(CInstLogView& view)>;

  explicit CInstLogViewFactory(std::shared_ptr<NInstLog::CInstLogBase> log) : m_log(std::move(log)) {}

  void SetCategoryShown(int bit, bool shown) {
    if (bit >= 0 && bit < static_cast<int>(NInstLog::kViewBoxCount)) m_offered.set(static_cast<size_t>(bit), shown);
  }
  bool IsOffered(size_t box) const { return box < NInstLog::kViewBoxCount && m_offered.test(box); }
  void ClearOffered() { m_offered.reset(); }

  void SetExtraAction(ExtraAction action, const CStr& label) {
    m_extraAction = std::move(action);
    m_extraLabel = label;
  }
  const ExtraAction& GetExtraAction() const { return m_extraAction; }
  const CStr& GetExtraLabel() const { return m_extraLabel; }

  void SetNumberColumn(bool on) { m_numberColumn = on; }
  bool HasNumberColumn() const { return m_numberColumn; }

  const std::shared_ptr<NInstLog::CInstLogBase>& GetLog() const { return m_log; }

 private:
  std::shared_ptr<NInstLog::CInstLogBase> m_log;
  std::bitset<NInstLog::kViewBoxCount> m_offered;
  ExtraAction m_extraAction;
  CStr m_extraLabel;
  bool m_numberColumn = false;
};
