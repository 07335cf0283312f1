/*
 * Turns small option numbers into display texts. The naming functions handle special values in a
 * switch and pass the rest to IndexedText, which answers the no-value text outside its list;
 * ElementNames adapts such a function to the size_t index of array descriptions.
 */
#include "reports/framework/options/OptionTexts.h"

#include "foundation/text/Format.h"
#include "reports/framework/options/PlotData.h"

CStr IndexedText(const std::initializer_list<uint32_t>& ids, int32_t value) {
  if (value < 0 || static_cast<size_t>(value) >= ids.size()) return NoValueText();
  return CStr::CStrFromId(ids.begin()[value]);
}

std::function<CStr(size_t)> ElementNames(CStr (*name)(int32_t)) {
  return [name](size_t index) { return name(static_cast<int32_t>(index)); };
}

namespace {

CStr Joined(uint32_t id, const CStr& second) { return CStr::CStrFromId(id) + CStr(u", ") + second; }

}  // namespace

CStr PlotFlagName(int32_t index) {
  switch (index) {
    case kPlotAutoX: return Joined(3573, CStr(u"X"));
    case kPlotAutoY: return Joined(3573, CStr(u"Y"));
    case kPlotOverlay: return CStr::CStrFromId(3559);
    default: return IndexedText({3572, 3524}, index);
  }
}

CStr PlotScaleName(int32_t index) { return IndexedText({3574, 3575}, index); }

CStr PlotXAxisName(int32_t value) {
  // Choices 2 and 3 repeat the texts of 0 and 1 with text 3544 added after a comma.
  switch (value) {
    case 2: return Joined(3593, CStr::CStrFromId(3544));
    case 3: return Joined(3594, CStr::CStrFromId(3544));
    case 4: return CStr::CStrFromId(3595);
    default: return IndexedText({3593, 3594}, value);
  }
}
