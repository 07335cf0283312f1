// The member descriptions of the BJH and Dollimore-Heal options: the plot record, the members common to
// the four types in the order of their record, and each type as that common part.
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/options/OptionTexts.h"
#include "reports/framework/options/PressureRange.h"
#include "reports/pore/bjh/BJHReportType.h"

namespace {

using NMeta::MakeMemberAccessor;
using NMeta::SMemberEntry;
using NMeta::STypeValue;
using T = CBJHBaseReportType;

// Gives a function that yields the text, not the text itself, so the descriptions hold label
// functions that are called when a label is needed. Code that wants the string at once has to call
// the result, as BJHPlotEnumText does with its trailing parentheses.
TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }
TextFunction Paren(uint32_t a, uint32_t b) { return MakeTextFunctionParen(Text(a), Text(b)); }
TextFunction ParenPair(uint32_t a, uint32_t b, uint32_t c) {
  return MakeTextFunctionParen(Text(a), MakeTextFunctionJoin(Text(b), Text(c)));
}
// The common fallback of the name functions below: a stored number outside the known choices still
// gets a text and never indexes past a table.
CStr NoValue() { return CStr::CStrFromId(3433); }
CStr YesNo(int16_t value) { return BoolToStr(value != 0); }

// The same coding steers GetColumnValues: 0 reads the values at the fixed table's sizes, and a
// nonzero kind takes the engine's own intervals.
CStr TabularKindText(int32_t value) {
  return value == 0 ? CStr::CStrFromId(3466) : value == 1 ? CStr::CStrFromId(3438) : NoValue();
}
CStr CorrectionText(int32_t value) {
  static constexpr uint32_t kIds[] = {3586, 8774, 8775};
  // The range test has to come before the lookup, since the value is a stored number and kIds has
  // just three entries.
  return value >= 0 && value <= 2 ? CStr::CStrFromId(kIds[value]) : NoValue();
}
// "3525, 3584 (3587)" and "3525, 3584 (3588)".
CStr CumulativePlotDataText(int32_t value) {
  if (value != 0 && value != 1) return NoValue();
  // The joined label is only a function at this point; the final parentheses call it to get the
  // string.
  return MakeTextFunctionJoin(Text(3525), Paren(3584, value == 0 ? 3587 : 3588))();
}

const Equation* EquationOf(const T& t, int32_t type) { return &t.GetEquation(type); }

// Describes one equation of the type as a nested record. The lambda keeps the equation's number by
// value because it runs later, when an object is described, long after this function has returned.
SMemberEntry EquationMember(int32_t type, uint32_t label) {
  return MakeMemberAccessor<T>(
      [type](const T& t) { return EquationOf(t, type); },
      NMeta::ThroughPointer<const Equation*>(NMeta::DescribeNestedRecord<Equation>(0, Text(label))));
}

template <typename Getter>
SMemberEntry Number(Getter getter, TextFunction label) {
  // The getter returns a plain double, so callers unwrap typed sizes with GetValue() first. The
  // description then holds the stored number, not one converted to the display unit.
  return MakeMemberAccessor<T>(getter, NMeta::DescribeDoubleMember(0, std::move(label)));
}

template <typename Getter>
SMemberEntry Choice(Getter getter, TextFunction label, CStr (*names)(int32_t), size_t width) {
  // The name function takes an int32_t, so getters of other types cast their value to that before
  // it gets here.
  return MakeMemberAccessor<T>(getter, NMeta::DescribeEnumMember(0, std::move(label), names, width));
}

// The rows the fixed pore table holds, each a nested record named by its position; no rows give an empty
// array node.
SMemberEntry FixedTableRows(TextFunction label) {
  SMemberEntry entry;
  entry.name = std::move(label);
  // Written by hand because the number of rows is known only from the object, unlike the part and
  // plot arrays, whose lengths are compile-time constants.
  entry.describe = [](const NMeta::SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    // Without an object there is no table to read, so this must return before the cast and
    // dereference below.
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    const CFixedPoreTable& table = static_cast<const T*>(desc.address)->GetFixedPoreTable();
    STypeValue rows(CStr(), CStr(), desc.label);
    for (uint16_t i = 0; i < table.GetCount(); ++i) {
      // The index is captured by value because the row's label function can be called after the
      // loop has moved on; a reference to i would be dangling by then.
      STypeValue row(CStr(), CStr(), [i] { return NMeta::PositionName(i); });
      NMeta::DescribeInto(typeid(CFixedPoreData), &table.GetAt(i), NMeta::FindTypeEntry(typeid(CFixedPoreData)).name,
                          row);
      // Each row is finished before it is moved into the array node, and the array node is moved
      // into the parent only after the loop, so nothing is changed after it has been handed over.
      rows.members.push_back(std::move(row));
    }
    node.members.push_back(std::move(rows));
    return node;
  };
  return entry;
}

// Registers the descriptions from the inside out: the column and fixed table parts, the plot
// record, the part common to the four types, and last the types themselves. The result is always
// true; it exists so that a static variable can be initialised with it.
bool RegisterAll() {
  RegisterPoreColumnDescriptions();
  RegisterFixedPoreTableDescriptions();
  using P = CBJHPlotData;
  NMeta::RegisterType<P>(
      NMeta::EmptyTextFunction(),
      {NMeta::DescribeBasePart<P, CPlotData>(),
       MakeMemberAccessor<P>([](const P& p) { return static_cast<int32_t>(p.GetXAxis()); },
                             NMeta::DescribeEnumMember(0, Paren(3596, 3571), PlotXAxisName, 2)),
       MakeMemberAccessor<P>([](const P& p) { return static_cast<int32_t>(p.GetYQuantity()); },
                             NMeta::DescribeEnumMember(0, Paren(3597, 3465), BJHPlotDataEnumText, 2)),
       MakeMemberAccessor<P>([](const P& p) { return static_cast<int32_t>(p.GetOverlay()); },
                             NMeta::DescribeEnumMember(0, Text(3465), BJHPlotDataEnumText, 2))});
  // The common part gets an empty name because it is not a report of its own; the four concrete
  // types registered below carry the names and refer to it as their base part. A member added here
  // therefore shows up in all four.
  NMeta::RegisterType<T>(
      NMeta::EmptyTextFunction(),
      {Choice([](const T& t) { return t.GetThicknessCurve(); }, Text(8776), CThicknessFunction::TypeName, 4),
       EquationMember(CThicknessFunction::kHalsey, 8770),
       EquationMember(CThicknessFunction::kHarkinsJura, 8771),
       EquationMember(CThicknessFunction::kCarbonBlack, 8772),
       EquationMember(CThicknessFunction::kBroekhoffDeBoer, 8773),
       EquationMember(CThicknessFunction::kTable, 3615),
       EquationMember(CThicknessFunction::kKrukJaroniecSayari, 8774),
       Number([](const T& t) { return t.GetLowerSizeLimit().GetValue(); }, ParenPair(3644, 3581, 3549)),
       Number([](const T& t) { return t.GetUpperSizeLimit().GetValue(); }, ParenPair(3644, 3581, 3550)),
       Number([](const T& t) { return t.GetStoredPoreFraction(); }, Paren(3583, 3581)),
       MakeMemberAccessor<T>(
           [](const T& t) { return t.GetReportParts(); },
           NMeta::DescribeIndexedArray(0, Text(3564), NMeta::DescribeInt16Member(0, {}, YesNo), T::kPartWords,
                                       sizeof(uint16_t), ElementNames(BJHReportEnumText))),
       Choice([](const T& t) { return static_cast<int32_t>(t.GetTabularReportKind()); }, Text(3567), TabularKindText,
              2),
       MakeMemberAccessor<T>([](const T& t) { return static_cast<int16_t>(t.GetPoreDimensionFlag()); },
                             NMeta::DescribeInt16Member(0, Text(3555), YesNo)),
       Choice([](const T& t) { return t.GetCorrection(); }, Text(3592), CorrectionText, 4),
       Choice([](const T& t) { return static_cast<int32_t>(t.GetCumulativePlotData()); }, Text(3584),
              CumulativePlotDataText, 2),
       FixedTableRows(Paren(3466, 3581)),
       MakeMemberAccessor<T>(
           [](const T& t) { return &t.GetAdsorptionParameters(); },
           NMeta::ThroughPointer<const AdsParameters*>(NMeta::DescribeNestedRecord<AdsParameters>(0, Text(3468)))),
       MakeMemberAccessor<T>(
           [](const T& t) { return &t.GetColumns(); },
           NMeta::ThroughPointer<const BJHColumnArray*>(NMeta::DescribeNestedRecord<BJHColumnArray>(0, Text(3589)))),
       MakeMemberAccessor<T>(
           [](const T& t) { return t.GetPlots(); },
           NMeta::DescribeIndexedArray(0, Text(3559), NMeta::DescribeNestedRecord<CBJHPlotData>(0, {}), T::kPlotCount,
                                       sizeof(CBJHPlotData), ElementNames(BJHPlotEnumText))),
       MakeMemberAccessor<T>([](const T& t) { return &t.GetPressureRange(); },
                             NMeta::ThroughPointer<const CPressureRange*>(
                                 NMeta::DescribeNestedRecord<CPressureRange>(0, Paren(3566, 3514))))});
  // Each concrete type lists its base part only. An option belonging to just one of them would
  // have to be added to that type's own list.
  NMeta::RegisterType<CBJHAdReportType>(Text(3406), {NMeta::DescribeBasePart<CBJHAdReportType, T>()});
  NMeta::RegisterType<CBJHDesReportType>(Text(3407), {NMeta::DescribeBasePart<CBJHDesReportType, T>()});
  NMeta::RegisterType<CDHAdReportType>(Text(3420), {NMeta::DescribeBasePart<CDHAdReportType, T>()});
  NMeta::RegisterType<CDHDesReportType>(Text(3421), {NMeta::DescribeBasePart<CDHDesReportType, T>()});
  return true;
}

}  // namespace

// Names the part words: 0 is the tabular report, 7 the summary and 1 to 6 the plots. The plot
// names count from 0, hence the shift: part 3 takes the name of plot 2.
CStr BJHReportEnumText(int value) {
  switch (value) {
    case 0: return CStr::CStrFromId(3567);
    case 7: return CStr::CStrFromId(3578);
    default: return value >= 1 && value <= 6 ? BJHPlotEnumText(value - 1) : NoValue();
  }
}

// These positions match the curve indexes of GetYAxisTitle: 0 to 2 are the volume plots and 3 to 5
// the area plots, each in the order cumulative, differential, log differential.
CStr BJHPlotEnumText(int value) {
  switch (value) {
    case 0: return ParenPair(3525, 3581, 3584)();
    case 1: return Paren(8777, 3581)();
    case 2: return Paren(8778, 3581)();
    case 3: return ParenPair(3585, 3581, 3584)();
    case 4: return Paren(8779, 3581)();
    case 5: return Paren(8780, 3581)();
    default: return NoValue();
  }
}

// Names a plot's quantity or overlay, which share one coding. Values 2 to 7 are the six
// distributions, so 5 takes the name of plot 3. For an overlay, EmitPlotPart treats 1 as the other
// data sets of the list and 8 as the imported pore data.
CStr BJHPlotDataEnumText(int value) {
  switch (value) {
    case 0: return CStr::CStrFromId(3590);
    case 1: return CStr::CStrFromId(3434);
    case 8: return CStr::CStrFromId(3598);
    default: return value >= 2 && value <= 7 ? BJHPlotEnumText(value - 2) : NoValue();
  }
}

bool RegisterBJHDescriptions() {
  // The static is initialised on the first call only, so repeated calls don't register the types
  // twice. The language also makes this first call safe against threads entering together.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}
