// Control descriptions of a script applied to control sets: ids from the set's counters, values updated
// in place, the type tests that skip and the missing keys that stop the reading.
#include <gtest/gtest.h>

#include "python/controls/UDRControlRead.h"
#include "python/results/PyJson.h"
#include "python/results/PyRead.h"

using pytest::Py;

namespace {

// JSON has no tuples, and the reader tells them from lists, so values that need one are built here
// and not parsed.
CPyValue Tuple(std::vector<CPyValue> items) { return CPyValue::Tuple(std::move(items)); }
CPyValue Num(double x) { return CPyValue::Float(x); }

// Parses the plain part of a description and then sets its value directly, for values that JSON
// text cannot express.
CPyValue WithValue(const std::string& json, CPyValue value) {
  CPyValue description = Py(json);
  description.Set("value", std::move(value));
  return description;
}

// Either bar may be a default CPyValue, which stands for a bar that is not given.
CPyValue Bars(const char* id, CPyValue first, CPyValue second) {
  return WithValue(std::string(R"({"type": "xbar", "subtype": "range", "id": ")") + id + "\"}",
                   Tuple({std::move(first), std::move(second)}));
}

// One description of every kind, with the values given.
CPyValue EveryKind(double number, const char* text) {
  // The text goes into the JSON unescaped, so it must hold no quote or backslash.
  const std::string t = text;
  // The literal is cut wherever a given value goes in. std::to_string writes 5 as 5.000000, so the
  // numeric control gets a JSON number with a fraction.
  CPyValue list = Py(R"([
    {"type": "text", "id": "text", "value": ")" +
                     t + R"("},
    {"type": "numeric", "subtype": "double", "id": "numeric", "label": "Mass", "value": )" +
                     std::to_string(number) +
                     R"(, "units": "g", "min": 0, "max": 100},
    {"type": "static", "subtype": "text", "id": "static", "value": ")" +
                     t + R"("},
    {"type": "file select", "id": "file", "value": "/data/)" +
                     t + R"(", "label": "Select file...",
     "default description": "none"},
    {"type": "checkbox", "id": "check", "value": true},
    {"type": "subdialog", "modal": true, "controls": "a,b", "id": "sub", "label": "range", "value": "range"},
    {"type": "sample", "subtype": "physisorption", "id": "sample", "label": "Sample", "default description": "",
     "value": {"sample description": ")" +
                     t + R"(", "mass": 0.5, "relative pressure": [0.1, 0.2], "other": null}},
    {"type": "dft model", "id": "dft", "sample id": "sample", "value": {}}
  ])");
  // The list box and the range bars need tuples, so they are appended to the eight parsed
  // descriptions, which makes ten.
  list.Append(WithValue(R"({"type": "listbox", "subtype": "checklist", "id": "list", "label": "Reports"})",
                        CPyValue::List({Tuple({Py("\"" + t + "\""), CPyValue::Bool(true)})})));
  list.Append(Bars("bars", Num(number), Num(1)));
  return list;
}

}  // namespace

TEST(UDRControlRead, EveryKindTakesItsIdsAndAppliedTwiceKeepsThem) {
  CUDRControlSet set;
  ReadControlSet(set, EveryKind(5, "first"), CStr(u"controls"));
  // A copy of the state after the first pass, against which the second pass must show the same
  // order and the same next edit id.
  const CUDRControlSet once = set;
  ReadControlSet(set, EveryKind(7, "second"), CStr(u"again"));
  EXPECT_EQ(set.title, CStr(u"again"));
  // Had the second pass made new controls instead of finding the old ones by id, the order would
  // hold twenty entries and the counters would have moved on.
  EXPECT_EQ(set.order, once.order);
  EXPECT_EQ(set.order.size(), 10u);
  EXPECT_EQ(set.texts.size(), 1u);
  EXPECT_EQ(set.numerics.size(), 1u);
  EXPECT_EQ(set.graphBars.size(), 1u);
  // Counters: edit 2550, numeric label 2555, button 2570, static 2575, check 2580, list 2585, DFT 2586.
  EXPECT_EQ(set.texts[0].dialogId, 2550);
  // The text control took 2550, so the numeric one gets 2551 from the same edit counter, while its
  // label comes from a counter of its own.
  EXPECT_EQ((std::vector<int32_t>{set.numerics[0].dialogId, set.numerics[0].labelId}),
            (std::vector<int32_t>{2551, 2555}));
  EXPECT_EQ(set.statics[0].dialogId, 2575);
  // A file select draws on two counters: the first button id, and the second static id because the
  // static control already took 2575. The sub-dialog and the sample then continue with buttons
  // 2571 and 2572, and the sample's description with static 2577.
  EXPECT_EQ((std::vector<int32_t>{set.fileSelects[0].dialogId, set.fileSelects[0].descriptionId}),
            (std::vector<int32_t>{2570, 2576}));
  EXPECT_EQ(set.checkBoxes[0].dialogId, 2580);
  EXPECT_EQ(set.subDialogs[0].dialogId, 2571);
  EXPECT_EQ((std::vector<int32_t>{set.samples[0].dialogId, set.samples[0].descriptionId}),
            (std::vector<int32_t>{2572, 2577}));
  const CUDRDFTModel& dft = set.dftModels[0];
  // The DFT model takes one static id, 2578, between two ids of its own counter, 2586 and 2587.
  // Its first model id stays 0, and its dialog id equals the last one.
  EXPECT_EQ((std::vector<int32_t>{dft.modelIds[0], dft.modelIds[1], dft.modelIds[2], dft.modelIds[3], dft.dialogId}),
            (std::vector<int32_t>{0, 2586, 2578, 2587, 2587}));
  EXPECT_EQ(set.listBoxes[0].dialogId, 2585);
  // The DFT model used 2578 and the list box, which comes later, 2579, so the next free static id
  // is 2580.
  EXPECT_EQ(set.nextStaticId, 2580) << "a list box takes a static id as well";
  EXPECT_EQ(set.graphBars[0].dialogId, 0);
  EXPECT_EQ(set.nextEditId, once.nextEditId);
  // The values are those of the second description.
  EXPECT_EQ(set.texts[0].value, CStr(u"second"));
  EXPECT_DOUBLE_EQ(set.numerics[0].value, 7.0);
  EXPECT_EQ(set.numerics[0].unitText, CStr(u"degrees"));
  EXPECT_EQ(set.fileSelects[0].value, CStr(u"/data/second"));
  EXPECT_TRUE(set.checkBoxes[0].value);
  EXPECT_EQ(set.subDialogs[0].controls, CStr(u"a,b"));
  EXPECT_EQ(set.listBoxes[0].items, (std::vector<CUDRListBox::SItem>{{CStr(u"second"), true}}));
  // The second pass gave the bars as 7 and 1; they are stored with the smaller one first.
  EXPECT_EQ((std::vector<double>{set.graphBars[0].first, set.graphBars[0].second}), (std::vector<double>{1, 7}));
  const CUDRSample& sample = set.samples[0];
  EXPECT_EQ(sample.subtype, CStr(u"physisorption"));
  EXPECT_EQ(sample.description, CStr(u"second"));
  EXPECT_DOUBLE_EQ(sample.numbers.at(u"mass"), 0.5);
  EXPECT_EQ(sample.lists.at(u"relative pressure"), (std::vector<double>{0.1, 0.2}));
  // A null in the sample's value is dropped: its key appears in none of the three maps.
  EXPECT_EQ(sample.texts.count(u"other") + sample.numbers.count(u"other") + sample.lists.count(u"other"), 0u);
  // The pointer leads into the set's own vector and not to a copy, and the id is compared with its
  // case.
  EXPECT_EQ(set.FindControl(CStr(u"bars")), &set.graphBars[0]);
  EXPECT_EQ(set.FindControl(CStr(u"Bars")), nullptr);
}

TEST(UDRControlRead, NumericRanges) {
  struct SCase {
    const char* range;
    double minimum, maximum;
  };
  // The two limits count as a pair. When either is null or a string, both fall back to -1000 and
  // 1000, so a valid minimum of 0 is lost along with a null maximum.
  for (const SCase& c :
       {SCase{R"("min": 0, "max": null)", -1000, 1000}, SCase{R"("min": 0, "max": 5)", 0, 5},
        SCase{R"("min": "0", "max": 5)", -1000, 1000}, SCase{R"("min": -2.5, "max": 1e6)", -2.5, 1e6}}) {
    // A fresh set for each case keeps the limits of the case before from showing through.
    CUDRControlSet set;
    EXPECT_TRUE(ApplyDescription(
        set, Py(std::string(R"({"type": "numeric", "id": "n", "label": "", "value": 3, )") + c.range + "}")));
    ASSERT_EQ(set.numerics.size(), 1u);
    EXPECT_DOUBLE_EQ(set.numerics[0].minimum, c.minimum) << c.range;
    EXPECT_DOUBLE_EQ(set.numerics[0].maximum, c.maximum) << c.range;
    EXPECT_DOUBLE_EQ(set.numerics[0].value, 3.0);
  }
}

TEST(UDRControlRead, RangeBars) {
  struct SCase {
    CPyValue first, second;
    double expectFirst, expectSecond;
    int32_t mode;
  };
  // Each case starts from bars at 8 and 9. Two numbers replace both and are sorted, so 5 and 2
  // give 2 and 5. A first number alone moves the first bar to 3, leaves the second at 9 and
  // switches to one bar. Without a first number nothing changes, even if a second is given.
  const std::vector<SCase> cases = {{Num(5), Num(2), 2, 5, CUDRGraphBars::kTwoBars},
                                    {Num(3), CPyValue(), 3, 9, CUDRGraphBars::kOneBar},
                                    {CPyValue(), CPyValue(), 8, 9, CUDRGraphBars::kTwoBars},
                                    {CPyValue(), Num(1), 8, 9, CUDRGraphBars::kTwoBars}};
  for (const SCase& c : cases) {
    CUDRControlSet set;
    // Gives 9 and 8, stored as 8 and 9, so that the next call has old values to keep or replace.
    ASSERT_TRUE(ApplyDescription(set, Bars("b", Num(9), Num(8))));
    EXPECT_TRUE(ApplyDescription(set, Bars("b", c.first, c.second)));
    EXPECT_EQ((std::vector<double>{set.graphBars[0].first, set.graphBars[0].second}),
              (std::vector<double>{c.expectFirst, c.expectSecond}));
    EXPECT_EQ(set.graphBars[0].mode, c.mode);
  }
}

TEST(UDRControlRead, ListItemsAndSkippedDescriptions) {
  CUDRControlSet set;
  // The bare string is passed over because it is no tuple. In the tuples the first item becomes
  // text, so 4 reads "4", and the second counts by its truth as in Python: 0 is unchecked, 1.5 is
  // checked.
  const CPyValue items = CPyValue::List({Tuple({Py("\"a\""), CPyValue::Bool(true)}), Py("\"b\""),
                                         Tuple({Py("\"c\""), CPyValue::Int(0)}), Tuple({CPyValue::Int(4), Num(1.5)})});
  EXPECT_TRUE(ApplyDescription(set, WithValue(R"({"type": "listbox", "id": "l", "label": "L"})", items)));
  EXPECT_EQ(set.listBoxes.at(0).items,
            (std::vector<CUDRListBox::SItem>{{CStr(u"a"), true}, {CStr(u"c"), false}, {CStr(u"4"), true}}));
  // Type tests that skip: the value keeps what it had.
  EXPECT_FALSE(ApplyDescription(set, WithValue(R"({"type": "listbox", "id": "l", "label": "L"})", Tuple({}))));
  // A tuple where a list is expected is skipped whole, so the three items read before stay.
  EXPECT_EQ(set.listBoxes[0].items.size(), 3u);
  EXPECT_FALSE(ApplyDescription(set, Py(R"({"type": "numeric", "id": "n", "value": "x"})")));
  // The control was created, since at(0) finds it, but its limits were not read, or the fallback
  // of 1000 would stand here. The missing label raised nothing either, so the value's type is
  // tested before the label is asked for.
  EXPECT_DOUBLE_EQ(set.numerics.at(0).maximum, 0.0);
  EXPECT_FALSE(ApplyDescription(set, Py(R"({"type": "sample", "subtype": "mercury", "id": "s", "value": []})")));
  EXPECT_FALSE(ApplyDescription(set, Py(R"({"type": "dft model", "id": "d", "value": 1})")));
  EXPECT_FALSE(ApplyDescription(set, Py(R"({"type": "Text", "id": "t", "value": "v"})")));
  // A type is matched with its case, so "Text" is no known kind and not even an empty control is
  // made.
  EXPECT_EQ(set.FindControl(CStr(u"t")), nullptr);
  // An identifier of another kind changes nothing and counts as applied.
  EXPECT_TRUE(ApplyDescription(set, Py(R"({"type": "text", "id": "l", "value": "v"})")));
  EXPECT_TRUE(set.texts.empty());
  // The numeric, sample and DFT descriptions were skipped for their values, yet their ids are in
  // the order: a control of a known kind is entered before its value is tested.
  EXPECT_EQ(set.order, (std::vector<CStr>{CStr(u"l"), CStr(u"n"), CStr(u"s"), CStr(u"d")}));
}

TEST(UDRControlRead, ADFTModelWithItsKernel) {
  CUDRControlSet set;
  // The kernel has one row for each of the two pressures and one column for each of the three
  // widths.
  ASSERT_TRUE(ApplyDescription(set, Py(R"({"type": "dft model", "id": "d", "sample id": "s", "value": {
      "rho min": 0.5, "identifier": "N2 at 77 K", "gas": "N2", "bath temperature": 77.35, "type": "nldft",
      "geometry": "slit", "pressures": [0.1, 0.2], "widths": [3, 4, 5], "kernel": [[1, 2, 3], [4, 5, 6]]}})")));
  const CUDRDFTModel& model = set.dftModels.at(0);
  EXPECT_EQ(model.model.m_identifier, CStr(u"N2 at 77 K"));
  // The names are stored as numbers: "nldft" as type 1 and "slit" as geometry 0.
  EXPECT_EQ((std::vector<int32_t>{model.model.m_type, model.model.m_geometry}), (std::vector<int32_t>{1, 0}));
  EXPECT_DOUBLE_EQ(model.model.m_bathTemperature, 77.35);
  EXPECT_EQ(model.kernel, (std::vector<std::vector<double>>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(model.widths.size(), 3u);
  EXPECT_EQ(model.sampleId, CStr(u"s"));
  // ApplyDescription itself lets the error out as an exception; ReadUserReportControls, tested
  // below, returns false and a text.
  EXPECT_THROW(ApplyDescription(set, Py(R"({"type": "dft model", "id": "d", "sample id": "s", "value": {
      "rho min": 0.5, "identifier": "x", "gas": "N2", "bath temperature": 77, "type": "dft", "geometry": "slit",
      "pressures": [], "widths": [], "kernel": [[1, 2], [3]]}})")),
               CPyReadError)
      << "a row shorter than the first";
}

TEST(UDRControlRead, TheListOfSetsAndItsErrors) {
  // Four sets go into two targets. The first fills one, and the later ones are merged into the
  // other. The empty description in the second set is passed over without an error, and so is the
  // set without controls.
  const CPyValue controls = Py(R"([
    {"set id": "first", "control set": [{"type": "checkbox", "id": "a", "value": false}]},
    {"set id": "second", "control set": [{"type": "checkbox", "id": "b", "value": true}, {}]},
    {"set id": "empty", "control set": []},
    {"set id": "third", "control set": [{"type": "text", "id": "c", "value": "x"}]}
  ])");
  CUDRControlSet first, second;
  CStr error;
  ASSERT_TRUE(ReadUserReportControls(controls, first, second, error)) << error.ToUtf8();
  EXPECT_EQ(first.title, CStr(u"first"));
  EXPECT_EQ(first.order, std::vector<CStr>{CStr(u"a")});
  // Of the merged sets, the last one with controls gives the title, while the controls of both
  // remain.
  EXPECT_EQ(second.title, CStr(u"third"));
  EXPECT_EQ(second.order, (std::vector<CStr>{CStr(u"b"), CStr(u"c")}));

  struct SCase {
    const char* controls;
    const char* error;
  };
  // The texts are those Python itself would give: a missing key is a KeyError with the key quoted,
  // a wrong type a TypeError naming the type found. In the last case the set is itself a list, so
  // looking up a key in it gives Python's message about list indices.
  for (const SCase& c :
       {SCase{R"([{"control set": [{"type": "text", "id": "a", "value": "v"}]}])", "KeyError: 'set id'"},
        SCase{R"([{"set id": "s", "control set": [{"type": "text", "id": "a"}, )"
              R"({"type": "text", "id": "b", "value": "v"}]}])",
              "KeyError: 'value'"},
        SCase{R"([{"set id": "s", "control set": [{"type": "checkbox", "value": true}]}])", "KeyError: 'id'"},
        SCase{R"([{"set id": "s", "control set": [{"type": "text", "id": 3, "value": "v"}]}])",
              "TypeError: expected str instance, int found"},
        SCase{R"([{"set id": 1, "control set": [{"type": "text", "id": "a", "value": "v"}]}])",
              "TypeError: expected str instance, int found"},
        SCase{R"([{"set id": "s", "control set": [{"type": "numeric", "id": "n", "value": 1,)"
              R"( "min": 0, "max": 1}]}])",
              "KeyError: 'label'"},
        SCase{R"([["not a dict"]])", "TypeError: list indices must be integers or slices, not str"}}) {
    CUDRControlSet a, b;
    CStr text;
    EXPECT_FALSE(ReadUserReportControls(Py(c.controls), a, b, text));
    EXPECT_EQ(text.ToUtf8(), c.error) << c.controls;
    // A control may already be entered when its value turns out to be missing, so a first text
    // with an empty value is accepted as well as none. The "v" of the first case must not be
    // there, as its set has no id.
    EXPECT_TRUE(a.texts.empty() || a.texts[0].value.IsEmpty()) << "no description after the error applied";
  }
}
