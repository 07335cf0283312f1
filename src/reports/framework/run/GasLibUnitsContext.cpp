/*
 * Keeps one context in a function-local static, so all callers share the same object.
 */
#include "reports/framework/run/GasLibUnitsContext.h"

#include "reports/render/text/UnitsContext.h"

const std::shared_ptr<CUnitsContext>& GetGasLibUnitsContext() {
  static const std::shared_ptr<CUnitsContext> context = CUnitsContext::Create(CStr(u"UnitsContextGasLib"));
  return context;
}
