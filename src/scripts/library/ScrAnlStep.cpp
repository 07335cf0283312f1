/*
 * Ends a record or repeat block in the compiled script; neither needs the prompt number or data
 * list.
 */
#include "scripts/library/ScrAnlStep.h"

#include "scripts/ScrScriptK614.h"

bool CScrAnlRecordStop::Emit(CScrScriptBase& buffer, uint16_t /*prompt*/, const CScrDataList& /*data*/) {
  return buffer.EmitRecordStop();
}

bool CScrAnlRepeatStop::Emit(CScrScriptBase& buffer, uint16_t /*prompt*/, const CScrDataList& /*data*/) {
  return buffer.EmitRepeatEnd();
}
