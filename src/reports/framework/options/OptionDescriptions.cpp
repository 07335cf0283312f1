#include "reports/framework/options/OptionDescriptions.h"

#include <cstddef>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/options/AdsParameters.h"
#include "reports/framework/options/OptionTexts.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/PressureRange.h"

namespace {

using NMeta::MakeMemberAccessor;
using NMeta::SMemberEntry;

TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }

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

CStr FlagText(int16_t value) { return BoolToStr(value != 0); }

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

bool RegisterAll() {
  RegisterPressureRange();
  RegisterPlotData();
  RegisterAdsParameters();
  return true;
}

}  // namespace

bool RegisterOptionDescriptions() {
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}
