/*
 * Finds the text of a plot quantity at string id 5320 plus its number: 3 formats 5323 with the
 * current pore-dimension label, while 0 returns 5320 as it stands.
 */
#include "reports/pore/common/PorePlotNames.h"

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"

CStr GetOverlayName(int kind) {
  switch (kind) {
    case 3:
    case 4:
    case 6:
    case 7: return FormatId(uint32_t(5320 + kind), GetUT_BJHPoreDim().GetLabel());
    case 0:
    case 1:
    case 2:
    case 5:
    case 8: return CStr::CStrFromId(uint32_t(5320 + kind));
    default: return CStr(u"INTERNAL: Error in GetOverlayName()");
  }
}
