#include "instrument/units/CommInstInitBase.h"

#include "foundation/text/Format.h"

bool CCommInstInitBase::OnLinkTrouble(uint32_t missed) {
  if (missed < kLinkTroubleLimit) return false;
  ShutDownAllSystems();
  return true;
}

void CCommInstInitBase::ShowError(uint32_t stringId) {
  PopupMessage(FormatId(stringId, GetUnitName()), kSeverityNormal);
}

SMessageReply CCommInstInitBase::Ask(const CStr& text) { return AskYesNo(text, nullptr, kSeverityNormal); }

void CCommInstInitBase::SetStatusTextId(uint32_t stringId) {
  m_statusTextId = stringId;
  SetStatusText(CStr().LoadString(stringId));
}
