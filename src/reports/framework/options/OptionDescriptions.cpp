/*
 * Describes the option records to the type registry, so that their members can be listed with
 * labels and formatted values. Each record gets a label and a list of members, and most members
 * pair an accessor that fetches the value with a descriptor that says how to read and name it.
 * Labels are passed as text functions built from string ids, not as finished strings.
 * RegisterOptionDescriptions is the single way in: its first call runs all the registrations, and
 * later calls only return the stored answer.
 */
#include "reports/framework/options/OptionDescriptions.h"

#include <array>
#include <cstddef>
#include <string>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/options/AdsParameters.h"
#include "reports/framework/options/DFTModelSpec.h"
#include "reports/framework/options/DFTRegularization.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/framework/options/OptionTexts.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/options/PressureRange.h"

namespace {

using NMeta::MakeMemberAccessor;
using NMeta::SMemberEntry;

// Short form for the tables below, which name nearly all their labels by string id.
TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }

// SPlotPoint is a plain struct, so its members are described by offsetof. CPlotData keeps its
// arrays private and goes through accessors, whose descriptors start at offset 0 of the fetched
// value. The literal counts 5 and 2 must match the lengths of the flag and point arrays, and the
// sizeof arguments their element types.
void RegisterPlotData() {
  NMeta::RegisterType<SPlotPoint>(
      NMeta::EmptyTextFunction(),
      {NMeta::DescribeDoubleMember(offsetof(SPlotPoint, x), MakeTextFunctionFromText(u"X")),
       NMeta::DescribeDoubleMember(offsetof(SPlotPoint, y), MakeTextFunctionFromText(u"Y"))});
  using P = CPlotData;
  NMeta::RegisterType<P>(
      Text(3569),
      {MakeMemberAccessor<P>([](const P& p) { return p.GetFlags(); },
                             NMeta::DescribeIndexedArray(0, Text(3561), NMeta::DescribeInt16Member(0, {}), 5,
                                                         sizeof(uint16_t), ElementNames(PlotFlagName))),
       MakeMemberAccessor<P>([](const P& p) { return p.GetPoints(); },
                             NMeta::DescribeIndexedArray(0, Text(3571), NMeta::DescribeNestedRecord<SPlotPoint>(0, {}),
                                                         2, sizeof(SPlotPoint), ElementNames(PlotScaleName)))});
}

// AdsData is described first and then used as the nested record of each entry in AdsParameters.
// The entry count comes from AdsParameters::kCount, so only the element type has to be kept in
// step by hand.
void RegisterAdsParameters() {
  NMeta::RegisterType<AdsData>(NMeta::EmptyTextFunction(),
                               {MakeMemberAccessor<AdsData>([](const AdsData& d) { return d.GetName(); },
                                                            NMeta::DescribeTextMember(0, Text(3464))),
                                MakeMemberAccessor<AdsData>([](const AdsData& d) { return d.Value(0); },
                                                            NMeta::DescribeDoubleMember(0, Text(8781))),
                                NMeta::DescribeHiddenMember()});
  NMeta::RegisterType<AdsParameters>(
      NMeta::EmptyTextFunction(),
      {MakeMemberAccessor<AdsParameters>(
          [](const AdsParameters& p) { return p.GetEntries(); },
          NMeta::DescribeIndexedArray(0, Text(3475), NMeta::DescribeNestedRecord<AdsData>(0, {}), AdsParameters::kCount,
                                      sizeof(AdsData), NMeta::PositionName))});
}

// Has the signature the 16-bit descriptors take for a value's text; a value other than 0 counts as
// true.
CStr FlagText(int16_t value) { return BoolToStr(value != 0); }

// Both limits share the text 3514 as the second part of their label and differ only in the first.
// The flag is cast to int16_t because its descriptor reads a 16-bit value.
void RegisterPressureRange() {
  using R = CPressureRange;
  const auto bound = [](uint32_t id) { return MakeTextFunctionParen(Text(id), Text(3514)); };
  NMeta::RegisterType<R>(
      NMeta::EmptyTextFunction(),
      {MakeMemberAccessor<R>([](const R& r) { return r.GetStart(); }, NMeta::DescribeDoubleMember(0, bound(3541))),
       MakeMemberAccessor<R>([](const R& r) { return r.GetEnd(); }, NMeta::DescribeDoubleMember(0, bound(3542))),
       MakeMemberAccessor<R>([](const R& r) { return static_cast<int16_t>(r.GetRelativeFlag()); },
                             NMeta::DescribeInt16Member(0, Text(3543), FlagText))});
}

void RegisterDFTChoices() {
  using M = CDFTModelSpec;
  // The getters are lambdas without captures, which convert to the plain function pointers taken
  // here; a getter that captured something would not compile. The size 4 is that of the int32_t
  // they return, so the two must change together.
  const auto number = [](int32_t (*get)(const M&), uint32_t label, CStr (*names)(int32_t)) {
    return MakeMemberAccessor<M>(get, NMeta::DescribeEnumMember(0, Text(label), names, 4));
  };
  const auto text = [](CStr (*get)(const M&), uint32_t label) {
    return MakeMemberAccessor<M>(get, NMeta::DescribeTextMember(0, Text(label)));
  };
  NMeta::RegisterType<M>(
      NMeta::EmptyTextFunction(),
      {number([](const M& m) { return m.m_kind; }, 3617, DFTCategoryName),
       number([](const M& m) { return m.m_type; }, 3465, DFTTypeName),
       number([](const M& m) { return m.m_geometry; }, 3618, DFTGeometryName),
       text([](const M& m) { return m.m_gas; }, 3469), text([](const M& m) { return m.m_identifier; }, 3464),
       text([](const M& m) { return m.m_text3; }, 3465), text([](const M& m) { return m.m_text4; }, 3531),
       MakeMemberAccessor<M>([](const M& m) { return m.m_bathTemperature; },
                             NMeta::DescribeDoubleMember(0, MakeTextFunctionParen(Text(3509), Text(3619))))});

  using R = CDFTRegularization;
  NMeta::RegisterType<R>(
      NMeta::EmptyTextFunction(),
      {MakeMemberAccessor<R>([](const R& r) { return static_cast<int32_t>(r.GetType()); },
                             NMeta::DescribeEnumMember(0, Text(3465), DFTRegularizationTypeName, 4)),
       MakeMemberAccessor<R>(
           [](const R& r) {
             // GetValueAt hands out one value at a time, while the indexed descriptor walks a
             // contiguous block with a stride of sizeof(double). The values are therefore gathered
             // into an array returned by value, and the elements are labelled "0", "1" and so on.
             std::array<double, R::kCount> values{};
             for (size_t i = 0; i < R::kCount; ++i) values[i] = r.GetValueAt(i);
             return values;
           },
           NMeta::DescribeIndexedArray(0, Text(3475), NMeta::DescribeDoubleMember(0, {}), R::kCount, sizeof(double),
                                       [](size_t i) { return CStr::FromUtf8(std::to_string(i)); })),
       MakeMemberAccessor<R>([](const R& r) { return static_cast<int16_t>(r.GetFlag() ? 1 : 0); },
                             NMeta::DescribeInt16Member(0, MakeTextFunctionParen(Text(3555), Text(3616)), FlagText))});
}

// Sizes and increments are described as vectors, because their lengths differ from set to set. The
// first and last volumes reuse the increments' label 3532, told apart by a second text.
void RegisterImportedPoreData() {
  using D = CImportedPoreDataSet;
  const auto paren = [](uint32_t a, uint32_t b) { return MakeTextFunctionParen(Text(a), Text(b)); };
  NMeta::RegisterType<D>(Text(3528), {MakeMemberAccessor<D>([](const D& d) { return d.GetName(); },
                                                            NMeta::DescribeTextMember(0, Text(3531))),
                                      MakeMemberAccessor<D>([](const D& d) { return d.GetSizes().Values(); },
                                                            NMeta::DescribeDoubleVector(0, Text(3527))),
                                      MakeMemberAccessor<D>([](const D& d) { return d.GetIncrements().Values(); },
                                                            NMeta::DescribeDoubleVector(0, Text(3532))),
                                      MakeMemberAccessor<D>([](const D& d) { return d.GetFirst(); },
                                                            NMeta::DescribeDoubleMember(0, paren(3532, 3529))),
                                      MakeMemberAccessor<D>([](const D& d) { return d.GetLast(); },
                                                            NMeta::DescribeDoubleMember(0, paren(3532, 3530)))});
}

// Answers true only so that the call can initialise the static below.
bool RegisterAll() {
  RegisterImportedPoreData();
  RegisterDFTChoices();
  RegisterPressureRange();
  RegisterPlotData();
  RegisterAdsParameters();
  return true;
}

}  // namespace

bool RegisterOptionDescriptions() {
  // A local static is initialised once, even when several threads arrive together. The
  // registrations must not construct a record whose constructor calls this function, as
  // CPlotData's does: entering the initialisation again from within itself is undefined behaviour.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}
