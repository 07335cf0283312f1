/*
 * Guards converters that read older records at fixed offsets: the record must hold every byte from
 * 0 up to end, otherwise the shortfall is logged as information and false is returned.
 */
#include "reports/pore/common/OldRecordFields.h"

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"

bool HoldsOldRecordFields(const CRecordBlock& record, size_t end, const CStr& family) {
  if (record.Holds(0, end)) return true;
  LogMessage(FormatStr(CStr(u"The older record of %1% bytes is too short for the %2% settings (%3% bytes); they "
                            u"keep their values."),
                       static_cast<uint32_t>(record.GetSize()), family, static_cast<uint32_t>(end)),
             kSeverityInfo);
  return false;
}
