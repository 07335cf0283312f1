/*
 * Keeps one program-wide pair of callbacks, a maker and a flag setter, and passes requests for
 * part editors on to them, so the conditions editors need not know the classes of those pages.
 */
#include "conditions/editors/analysis/ConditionsPartEditors.h"

#include <utility>

namespace {

struct SMakers {
  ConditionsPartEditorMaker make;
  ConditionsPartFlagSetter setFlag;
};

SMakers& Makers() {
  static SMakers makers;
  return makers;
}

}  // namespace

void SetConditionsPartEditorMaker(ConditionsPartEditorMaker maker, ConditionsPartFlagSetter setter) {
  // Replaces both callbacks together: installing a maker without a setter also drops the earlier
  // setter.
  Makers() = {std::move(maker), std::move(setter)};
}

CHVEditor* MakeConditionsPartEditor(EConditionsPart part, uint32_t templateId, CGasAdsAnalysisCond& conditions,
                                    platform::win::Hwnd parent, const CFileSpec& file, bool absolute) {
  return Makers().make ? Makers().make(part, templateId, conditions, parent, file, absolute) : nullptr;
}

void SetConditionsPartEditorFlag(EConditionsPart part, CHVEditor& editor, bool absolute) {
  if (Makers().setFlag) Makers().setFlag(part, editor, absolute);
}

ConditionsPartEditorMaker GetConditionsPartEditorMaker() { return Makers().make; }

ConditionsPartFlagSetter GetConditionsPartFlagSetter() { return Makers().setFlag; }
