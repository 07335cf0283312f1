// The HK option vocabulary: the enumerations' texts and the descriptions of the plot record and the
// report type.
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/options/OptionTexts.h"
#include "reports/framework/options/PressureRange.h"
#include "reports/pore/hk/HKReportType.h"

namespace {

// Describes the HK plot record and report type to the member-description registry and turns their
// option values into text. RegisterHKReportDescriptions is the entry point: it has the physical
// parameters and the columns described first, then runs RegisterAll once. The enumeration
// functions at the end serve as callbacks in those descriptions, and they build on one another so
// that a choice reads the same wherever it appears.
TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }
TextFunction Paren(uint32_t a, uint32_t b) { return MakeTextFunctionParen(Text(a), Text(b)); }
// Joins b and c first and uses the result as the second part of the parenthesised text.
TextFunction ParenPair(uint32_t a, uint32_t b, uint32_t c) {
  return MakeTextFunctionParen(Text(a), MakeTextFunctionJoin(Text(b), Text(c)));
}
CStr NoValue() { return CStr::CStrFromId(3433); }

// The trailing call evaluates the text function at once, which gives a string where the other
// helpers give a function.
CStr CumulativeText() { return ParenPair(3525, 3581, 3584)(); }
CStr DifferentialText() { return Paren(8777, 3581)(); }

// Any nonzero word counts as yes, not just 1.
CStr YesNo(int16_t value) { return BoolToStr(value != 0); }

bool RegisterAll() {
  using P = HKPlotData;
  // The overlay is narrowed to a signed 16-bit value before it is widened, so 65535 is described
  // as -1 and HKOverlayEnumText answers the no-value text.
  NMeta::RegisterType<P>(
      NMeta::EmptyTextFunction(),
      {NMeta::DescribeBasePart<P, CPlotData>(),
       NMeta::MakeMemberAccessor<P>([](const P& p) { return p.GetYQuantity(); },
                                    NMeta::DescribeEnumMember(0, Paren(3597, 3465), HKOverlayEnumText, 4)),
       NMeta::MakeMemberAccessor<P>(
           [](const P& p) { return static_cast<int32_t>(static_cast<int16_t>(p.GetOverlay())); },
           NMeta::DescribeEnumMember(0, Text(3465), HKOverlayEnumText, 4))});
  using T = CHKReportType;
  // Simple options are read by value, while the nested parameters, columns and pressure range are
  // reached through their address in the report object. The part words and the plots are described
  // as indexed arrays whose element names come from HKReportEnumText and HKPlotEnumText, so the
  // order of those switches must follow the array order. The answer is the result of this
  // registration alone.
  return NMeta::RegisterType<T>(
      NMeta::EmptyTextFunction(),
      {NMeta::MakeMemberAccessor<T>(
           [](const T& t) { return t.GetReportParts(); },
           NMeta::DescribeIndexedArray(0, Text(3564), NMeta::DescribeInt16Member(0, {}, YesNo), T::kPartWords,
                                       sizeof(uint16_t), ElementNames(HKReportEnumText))),
       NMeta::MakeMemberAccessor<T>([](const T& t) { return static_cast<int32_t>(t.GetIPSelection()); },
                                    NMeta::DescribeEnumMember(0, Text(8810), HKIPSelectionText, 2)),
       NMeta::MakeMemberAccessor<T>([](const T& t) { return t.GetEnteredIP(); },
                                    NMeta::DescribeDoubleMember(0, Paren(8810, 3460))),
       NMeta::MakeMemberAccessor<T>([](const T& t) { return t.GetPoreModel(); },
                                    NMeta::DescribeEnumMember(0, Paren(3614, 3581), HKPoreModelText, 4)),
       NMeta::MakeMemberAccessor<T>([](const T& t) { return static_cast<int16_t>(t.GetChengYangCorrection()); },
                                    NMeta::DescribeInt16Member(0, Paren(3592, 8811), YesNo)),
       NMeta::MakeMemberAccessor<T>([](const T& t) { return &t.GetPhysicalParams(); },
                                    NMeta::ThroughPointer<const CHKPhysicalParams*>(
                                        NMeta::DescribeNestedRecord<CHKPhysicalParams>(0, Text(3468)))),
       NMeta::MakeMemberAccessor<T>(
           [](const T& t) { return &t.GetColumns(); },
           NMeta::ThroughPointer<const HKColumnArray*>(NMeta::DescribeNestedRecord<HKColumnArray>(0, Text(3589)))),
       NMeta::MakeMemberAccessor<T>(
           [](const T& t) { return t.GetPlots(); },
           NMeta::DescribeIndexedArray(0, Text(3559), NMeta::DescribeNestedRecord<HKPlotData>(0, {}), T::kPlotCount,
                                       sizeof(HKPlotData), ElementNames(HKPlotEnumText))),
       NMeta::MakeMemberAccessor<T>([](const T& t) { return &t.GetPressureRange(); },
                                    NMeta::ThroughPointer<const CPressureRange*>(
                                        NMeta::DescribeNestedRecord<CPressureRange>(0, Paren(3566, 3514)))),
       NMeta::MakeMemberAccessor<T>([](const T& t) { return static_cast<int16_t>(t.GetSmoothDistribution()); },
                                    NMeta::DescribeInt16Member(0, Text(3555), YesNo))});
}

}  // namespace

// The value is an index into the part words: 1 and 2 are the two distribution plots, and values
// outside 0 to 3 get the no-value text.
CStr HKReportEnumText(int value) {
  switch (value) {
    case 0: return CStr::CStrFromId(3567);
    case 1: return CumulativeText();
    case 2: return DifferentialText();
    case 3: return CStr::CStrFromId(3578);
    default: return NoValue();
  }
}

// Plot 0 is part 1 and plot 1 is part 2, hence the shift by one. The range check comes first so
// that -1 and 2 do not pick up the names of parts 0 and 3.
CStr HKPlotEnumText(int value) { return value == 0 || value == 1 ? HKReportEnumText(value + 1) : NoValue(); }

CStr HKOverlayEnumText(int value) {
  switch (value) {
    case 0: return CStr::CStrFromId(3590);
    case 1: return CStr::CStrFromId(3434);
    case 2: return CumulativeText();
    case 3: return DifferentialText();
    case 4:
    case 5:
    // Overlays 4 to 6 stand for pore models 0 to 2: overlay 5 is model 1, which takes string 3624.
    case 6: return HKPoreModelText(value - 4);
    case 7: return CStr::CStrFromId(3598);
    default: return NoValue();
  }
}

CStr HKIPSelectionText(int value) {
  return value == 0 ? CStr::CStrFromId(3461) : value == 1 ? CStr::CStrFromId(3460) : NoValue();
}

// Relies on the three model strings having consecutive ids, 3623 to 3625.
CStr HKPoreModelText(int value) {
  return value >= 0 && value <= 2 ? CStr::CStrFromId(static_cast<uint32_t>(3623 + value)) : NoValue();
}

bool RegisterHKReportDescriptions() {
  RegisterHKPhysicalParamsDescriptions();
  RegisterPoreColumnDescriptions();
  // The local static makes RegisterAll run on the first call only; later calls answer the
  // remembered result. The two calls above it are repeated each time.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}
