/*
 * Resets a text in place, after which IsEmpty holds again.
 */
#include "reports/render/text/UnitAwareText.h"

void DestroyTextWithNumbers(SUnitAwareText& text) {
  text.values.clear();
  text.templateText.Empty();
}
