// The member descriptions of the isotherm report type's options, in the order of its record.
#include <vector>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/isotherm/IsothermReportType.h"

namespace {

using NMeta::MakeMemberAccessor;
using T = CIsothermReportType;

TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }
TextFunction Paren(uint32_t a, TextFunction b) { return MakeTextFunctionParen(Text(a), std::move(b)); }
TextFunction Join(uint32_t a, uint32_t b) { return MakeTextFunctionJoin(Text(a), Text(b)); }

// The plot number is captured by value because the accessor is kept after this call returns. The
// getter hands out the address of the options, which ThroughPointer follows to describe the nested
// record without copying it.
NMeta::SMemberEntry PlotMember(int plot, TextFunction label) {
  return MakeMemberAccessor<T>(
      [plot](const T& t) { return &t.GetPlotOptions(plot); },
      NMeta::ThroughPointer<const CPlotData*>(NMeta::DescribeNestedRecord<CPlotData>(0, std::move(label))));
}

// The getter returns a fresh vector of flags, and names turns a position in that vector into its
// label. The order in which a getter fills the vector therefore has to match the label function
// passed with it.
template <typename Getter>
NMeta::SMemberEntry FlagsMember(Getter getter, TextFunction label, std::function<CStr(int32_t)> names) {
  return MakeMemberAccessor<T>(getter, DescribeFlagArrayMember(std::move(label), std::move(names)));
}

bool RegisterAll() {
  // The entries follow the order of the record, so a new option belongs at its place in that
  // order, not simply at the end.
  return NMeta::RegisterType<T>(
      Text(3402),
      {PlotMember(1, Paren(3569, Join(3568, 3580))), PlotMember(2, Paren(3569, Join(3568, 3593))),
       PlotMember(3, Paren(3569, MakeTextFunctionJoin3(Text(3568), Text(3594), Text(3544)))),
       PlotMember(4, Paren(3569, MakeTextFunctionJoin3(Text(3568), Text(3593), Text(3544)))),
       PlotMember(5, Paren(3569, Join(3568, 3595))),
       FlagsMember(
           [](const T& t) {
             std::vector<uint16_t> flags;
             // Position c is table column c, the index TabularLabel receives.
             for (int c = 0; c < 3; ++c) flags.push_back(t.GetTableColumn(c));
             return flags;
           },
           Paren(3569, Text(3567)), T::TabularLabel),
       MakeMemberAccessor<T>([](const T& t) { return t.GetQuantityBasis(); },
                             NMeta::DescribeEnumMember(0, Paren(3569, Text(8804)), T::QuantityBasisLabel, 2)),
       MakeMemberAccessor<T>([](const T& t) { return t.GetSurfaceArea().GetValue(); },
                             NMeta::DescribeDoubleMember(0, Text(3627))),
       FlagsMember(
           [](const T& t) {
             // Adsorption is put at position 0 and desorption at 1, each reduced to 1 or 0, and
             // BranchLabel names them by these positions.
             return std::vector<uint16_t>{static_cast<uint16_t>(t.IsBranchOn(T::kAdsorption) ? 1 : 0),
                                          static_cast<uint16_t>(t.IsBranchOn(T::kDesorption) ? 1 : 0)};
           },
           Paren(3569, Text(3568)), T::BranchLabel),
       FlagsMember(
           [](const T& t) {
             std::vector<uint16_t> flags;
             // The loop runs to kPartFlagCount, so a further part flag appears here by itself but
             // needs a text in PartLabel.
             for (int p = 0; p < T::kPartFlagCount; ++p) flags.push_back(t.IsPartOn(p) ? 1 : 0);
             return flags;
           },
           Paren(3465, Text(3580)), T::PartLabel),
       MakeMemberAccessor<T>([](const T& t) { return t.GetMolarMass().GetValue(); },
                             NMeta::DescribeDoubleMember(0, Paren(3489, Text(3468)))),
       MakeMemberAccessor<T>([](const T& t) { return t.GetInterPlotType(); },
                             NMeta::DescribeEnumMember(0, Paren(3465, Text(3576)), T::InterPlotLabel, 2))});
}

}  // namespace

bool RegisterIsothermReportDescription() {
  // The function's static runs the registration on the first call only; later calls return the
  // stored result, so calling this repeatedly does not register the type twice.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}
