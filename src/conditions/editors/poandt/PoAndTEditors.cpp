/*
 * Puts the two Po and temperature pages in front of whatever part-editor maker and flag setter are
 * registered at the time of the call. Each new function handles its two parts itself and hands the
 * other parts to the function it captured, so several installers can be chained.
 */
#include "conditions/editors/poandt/PoAndTEditors.h"

#include <utility>

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/editors/analysis/ConditionsPartEditors.h"
#include "conditions/editors/poandt/CombinedPoAndTEditor.h"
#include "conditions/editors/poandt/SeparatePoAndTEditor.h"

void InstallConditionsPoAndTEditors() {
  // The earlier functions have to be fetched before the registration at the end; fetched later,
  // they would be the new ones, and forwarding would call itself without end.
  ConditionsPartEditorMaker otherMaker = GetConditionsPartEditorMaker();
  ConditionsPartFlagSetter otherSetter = GetConditionsPartFlagSetter();
  // The absolute-pressure flag opens and switches the pages in entry-only mode.
  auto maker = [otherMaker](EConditionsPart part, uint32_t templateId, CGasAdsAnalysisCond& conditions,
                            platform::win::Hwnd parent, const CFileSpec& file, bool absolute) -> CHVEditor* {
    if (part == EConditionsPart::PoAndTemperature)
      return new CCombinedPoAndTEditor(templateId, &conditions.GetPoAndT(), parent, file, absolute);
    if (part == EConditionsPart::SeparatePoAndTemperature)
      return new CSeparatePoAndTEditor(templateId, &conditions.GetPoAndT(), parent, file, absolute);
    return otherMaker ? otherMaker(part, templateId, conditions, parent, file, absolute) : nullptr;
  };
  auto setter = [otherSetter](EConditionsPart part, CHVEditor& editor, bool absolute) {
    if (part == EConditionsPart::PoAndTemperature) {
      // The cast leaves an editor of another class untouched instead of switching its mode.
      if (auto* page = dynamic_cast<CCombinedPoAndTEditor*>(&editor)) page->SetEntryOnly(absolute);
    } else if (part == EConditionsPart::SeparatePoAndTemperature) {
      if (auto* page = dynamic_cast<CSeparatePoAndTEditor*>(&editor)) page->SetEntryOnly(absolute);
    } else if (otherSetter) {
      otherSetter(part, editor, absolute);
    }
  };
  SetConditionsPartEditorMaker(std::move(maker), std::move(setter));
}
