/*
 * Turns the control descriptions a script returned into typed controls with values and dialog ids.
 * ReadUserReportControls chooses the target set, ReadControlSet walks its list, and
 * ApplyDescription dispatches on the description's type. Obtain then finds or creates the control,
 * and the kind's code copies the values in. A CPyReadError thrown by the reading helpers is caught
 * in ReadUserReportControls alone, so values are stored as the reading goes and nothing is rolled
 * back.
 */
#include "python/controls/UDRControlRead.h"

#include "python/results/PyRead.h"

using namespace NPyRead;

namespace {

// The pair stands in as a whole: "min" 0 with "max" None gives -1000 to 1000, not 0 to 1000.
constexpr double kDefaultMinimum = -1000.0;
constexpr double kDefaultMaximum = 1000.0;

// What a bool conversion of the bridge takes: Python's truth of a bool or a number.
bool IsBoolLike(const CPyValue& value) { return value.Kind() == EPyKind::Bool || IsNumber(value); }

// The control of the kind under the identifier, created with its dialog ids when the set has none of that
// identifier; null when the identifier belongs to a control of another kind.
template <typename TControl>
TControl* Obtain(CUDRControlSet& set, std::vector<TControl>& controls, const CStr& identifier, bool& created) {
  created = false;
  // The search covers all kinds, so an identifier names one control in the whole set. The cast
  // gives null for a control of another kind, and the set then stays unchanged.
  if (CUDRControl* found = set.FindControl(identifier)) return dynamic_cast<TControl*>(found);
  // Growing the vector may move its controls, so a pointer from an earlier call must not be used
  // once another control of the same kind is created.
  controls.emplace_back();
  controls.back().identifier = identifier;
  set.order.push_back(identifier);
  created = true;
  return &controls.back();
}

// The description's value is a number.
void ApplyNumeric(CUDRNumericField& control, const CPyValue& d) {
  const CPyValue& value = Item(d, "value");
  double minimum = kDefaultMinimum;
  double maximum = kDefaultMaximum;
  const CPyValue& low = Item(d, "min");
  const CPyValue& high = Item(d, "max");
  if (IsBoolLike(low) && IsBoolLike(high)) {
    minimum = Number(low);
    maximum = Number(high);
  }
  // The value and both bounds were looked up above, before the first store, so a missing key
  // throws while the control still holds its earlier values.
  control.label = Text(Item(d, "label"));
  control.minimum = minimum;
  control.maximum = maximum;
  control.value = Number(value);
  control.unitText = CStr(u"degrees");
}

bool ApplyListBox(CUDRListBox& control, const CPyValue& d) {
  const CPyValue& value = Item(d, "value");
  // Tested before any store: a refused description leaves an existing list box with its earlier
  // label and items.
  if (value.Kind() != EPyKind::List) return false;
  control.label = Text(Item(d, "label"));
  // A repeated description replaces the items instead of adding to them.
  control.items.clear();
  for (const CPyValue& element : value.Items()) {
    // Only tuples count as items: [("A", 1), "x", ("B", 0)] gives A checked and B unchecked, and a
    // pair written as a list is passed over.
    if (element.Kind() != EPyKind::Tuple) continue;
    control.items.push_back({CStr::FromUtf8(Str(Index(element, 0))), Truth(Index(element, 1))});
  }
  return true;
}

bool ApplySample(CUDRSample& control, const CPyValue& d) {
  const CPyValue& value = Item(d, "value");
  if (value.Kind() != EPyKind::Dict) return false;
  // The path is reset by each accepted description, while the three maps below are not: a key
  // absent from the new dict keeps its earlier entry.
  control.samplePath = CStr();
  control.label = Text(Item(d, "label"));
  control.description = Text(Item(d, "default description"));
  for (const auto& [keyValue, entry] : value.Entries()) {
    const std::u16string key = CStr::FromUtf8(Str(keyValue)).Text();
    if (entry.Kind() == EPyKind::Str) {
      control.texts[key] = CStr::FromUtf8(entry.Text());
      // A non-empty "sample description" wins over the "default description" stored above; an
      // empty one is kept in the texts but leaves the default showing.
      if (key == u"sample description" && !entry.Text().empty()) control.description = control.texts[key];
    } else if (IsBoolLike(entry)) {
      control.numbers[key] = Number(entry);
    } else if (entry.Kind() == EPyKind::List) {
      // Filled in place after clearing, so an element that fails to convert leaves the elements
      // before it in the list.
      std::vector<double>& list = control.lists[key];
      list.clear();
      for (const CPyValue& number : entry.Items()) list.push_back(Number(number));
    }
  }
  return true;
}

void ApplyGraphBars(CUDRGraphBars& control, const CPyValue& d) {
  const CPyValue& value = Item(d, "value");
  const CPyValue& first = Index(value, 0);
  // Without a number in first place the bars keep their earlier positions and mode.
  if (!IsBoolLike(first)) return;
  const CPyValue& second = Index(value, 1);
  const double a = Number(first);
  if (IsBoolLike(second)) {
    const double b = Number(second);
    // The pair is stored in ascending order: (0.3, 0.1) gives first 0.1 and second 0.3.
    control.first = a < b ? a : b;
    control.second = a < b ? b : a;
    control.mode = CUDRGraphBars::kTwoBars;
  } else {
    // The second position is left as it was; the mode tells that only the first counts.
    control.first = a;
    control.mode = CUDRGraphBars::kOneBar;
  }
}

// Builds a separate vector, so a failed conversion throws before the caller's assignment and the
// control's old list survives.
std::vector<double> Numbers(const CPyValue& list) {
  std::vector<double> numbers;
  for (const CPyValue& item : Sequence(list)) numbers.push_back(Number(item));
  return numbers;
}

bool ApplyDFTModel(CUDRDFTModel& control, const CPyValue& d) {
  const CPyValue& value = Item(d, "value");
  if (value.Kind() != EPyKind::Dict) return false;
  // The presence of "rho min" marks a value that carries a whole model. Without it the model,
  // pressures, widths and kernel stay as they are and only the sample id below is renewed.
  if (value.Find("rho min")) {
    const CStr identifier = Text(Item(value, "identifier"));
    const CStr gas = Text(Item(value, "gas"));
    const double temperature = Number(Item(value, "bath temperature"));
    // Any text other than "dft" gives type 1, and any geometry other than "slit" gives 1 in the
    // next line.
    const int32_t type = Text(Item(value, "type")) == CStr(u"dft") ? 0 : 1;
    const int32_t geometry = Text(Item(value, "geometry")) == CStr(u"slit") ? 0 : 1;
    control.model.Set(control.model.m_kind, type, geometry, temperature, gas, identifier);
    control.rhoMinimum = Number(Item(value, "rho min"));
    control.pressures = Numbers(Item(value, "pressures"));
    control.widths = Numbers(Item(value, "widths"));
    const std::vector<CPyValue>& rows = Sequence(Item(value, "kernel"));
    // The first row fixes the width: [[1, 2], [3, 4, 5]] gives a 2 by 2 kernel without the 5.
    const size_t columns = rows.empty() ? 0 : Sequence(rows.front()).size();
    control.kernel.assign(rows.size(), std::vector<double>(columns, 0.0));
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < columns; ++c) control.kernel[r][c] = Number(Index(rows[r], c));
  }
  control.sampleId = Text(Item(d, "sample id"));
  return true;
}

}  // namespace

bool ApplyDescription(CUDRControlSet& set, const CPyValue& d) {
  const EUDRControlKind kind = UDRControlKindOf(Text(Item(d, "type")).ToUtf8());
  // Decided before the id is read, so a description of an unknown type needs no "id" key.
  if (kind == kUDRNoControl) return false;
  const CStr identifier = Text(Item(d, "id"));
  bool created = false;
  switch (kind) {
    case kUDRText:
      if (auto* c = Obtain(set, set.texts, identifier, created)) {
        // Ids are drawn at creation only, so describing a control again keeps its id. The first
        // two text fields of a set get 2550 and 2551.
        if (created) c->dialogId = set.nextEditId++;
        c->value = Text(Item(d, "value"));
      }
      return true;
    case kUDRStatic:
      if (auto* c = Obtain(set, set.statics, identifier, created)) {
        if (created) c->dialogId = set.nextStaticId++;
        c->value = Text(Item(d, "value"));
      }
      return true;
    case kUDRFileSelect:
      if (auto* c = Obtain(set, set.fileSelects, identifier, created)) {
        if (created) {
          c->dialogId = set.nextButtonId++;
          c->descriptionId = set.nextStaticId++;
        }
        c->value = Text(Item(d, "value"));
        c->label = Text(Item(d, "label"));
        c->defaultDescription = Text(Item(d, "default description"));
      }
      return true;
    case kUDRNumeric:
      if (auto* c = Obtain(set, set.numerics, identifier, created)) {
        if (created) {
          c->dialogId = set.nextEditId++;
          c->labelId = set.nextNumericLabelId++;
        }
        // Tested after the creation: a new control whose value is refused stays in the set with
        // its ids and default values.
        if (!IsBoolLike(Item(d, "value"))) return false;
        ApplyNumeric(*c, d);
      }
      return true;
    case kUDRCheckBox:
      if (auto* c = Obtain(set, set.checkBoxes, identifier, created)) {
        if (created) c->dialogId = set.nextCheckId++;
        c->value = Truth(Item(d, "value"));
      }
      return true;
    case kUDRSubDialog:
      if (auto* c = Obtain(set, set.subDialogs, identifier, created)) {
        if (created) c->dialogId = set.nextButtonId++;
        c->label = Text(Item(d, "label"));
        c->controls = Text(Item(d, "controls"));
      }
      return true;
    case kUDRListBox:
      if (auto* c = Obtain(set, set.listBoxes, identifier, created)) {
        if (created) {
          c->dialogId = set.nextListId++;
          // Sets one static id aside without storing it, so that later controls do not receive it.
          ++set.nextStaticId;
        }
        return ApplyListBox(*c, d);
      }
      return true;
    case kUDRSample:
      if (auto* c = Obtain(set, set.samples, identifier, created)) {
        if (created) {
          c->dialogId = set.nextButtonId++;
          c->descriptionId = set.nextStaticId++;
        }
        const CStr subtype = Text(Item(d, "subtype"));
        // The subtype is fixed by the first description, though the key is read from every one and
        // must be present each time.
        if (created) c->subtype = subtype;
        return ApplySample(*c, d);
      }
      return true;
    case kUDRGraphBars:
      // Bars draw no ids from the counters, so their dialogId remains 0.
      if (auto* c = Obtain(set, set.graphBars, identifier, created)) ApplyGraphBars(*c, d);
      return true;
    case kUDRDFTModel:
      if (auto* c = Obtain(set, set.dftModels, identifier, created)) {
        if (created) {
          // The first model of a fresh set gets 2586, 2575 and 2587 in slots 1 to 3, and dialogId
          // repeats 2587. The order of the draws decides the numbers.
          c->modelIds[1] = set.nextDFTId++;
          c->modelIds[2] = set.nextStaticId++;
          c->modelIds[3] = set.nextDFTId++;
          c->dialogId = c->modelIds[3];
        }
        return ApplyDFTModel(*c, d);
      }
      return true;
    case kUDRNoControl: break;
  }
  return false;
}

void ReadControlSet(CUDRControlSet& set, const CPyValue& controlList, const CStr& setId) {
  set.title = setId;
  // The result of each description is ignored, so a skipped one does not stop those after it.
  // Controls already in the set are kept.
  for (const CPyValue& description : Sequence(controlList))
    if (description.Kind() == EPyKind::Dict && Truth(description)) ApplyDescription(set, description);
}

bool ReadUserReportControls(const CPyValue& controls, CUDRControlSet& first, CUDRControlSet& second, CStr& error) {
  try {
    const std::vector<CPyValue>& sets = Sequence(controls);
    for (size_t i = 0; i < sets.size(); ++i) {
      // Skipped sets still count in the index: with [None, X], X goes to the second set.
      if (!Truth(sets[i])) continue;
      const CPyValue& list = Item(sets[i], "control set");
      if (!Truth(list)) continue;
      // From the third item on, controls join those already in the second set, whose title becomes
      // that of the last item applied.
      ReadControlSet(i == 0 ? first : second, list, Text(Item(sets[i], "set id")));
    }
    return true;
  } catch (const CPyReadError& failure) {
    error = CStr::FromUtf8(failure.what());
    return false;
  }
}
