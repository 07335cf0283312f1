#include "sample/SampleDocument.h"

#include "app/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"

bool CSampleDocument::CanShowReport() const { return false; }

bool CSampleDocument::AddLogEntry(int64_t time, const CStr& text) {
  m_log.push_back({time, text});
  if (IsSecuredMode()) LogMessage(GetFileName().GetFullPath() + CStr(u": ") + text, kSeverityNormal);
  return true;
}
