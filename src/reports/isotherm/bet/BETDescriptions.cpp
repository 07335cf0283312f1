// The member descriptions of the BET options, in the order of their record.
#include <vector>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/isotherm/bet/BETReportType.h"

namespace {

using NMeta::MakeMemberAccessor;
using T = CBETReportType;

TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }
TextFunction Paren(uint32_t a, uint32_t b) { return MakeTextFunctionParen(Text(a), Text(b)); }

// An array of points: a node with one child per element, "x, y" under the element's label.
NMeta::SMemberEntry DescribePointArray(TextFunction label, std::function<CStr(int32_t)> elementName) {
  // Builds an entry whose describe function runs later, so it captures elementName by value and
  // not by reference.
  NMeta::SMemberEntry entry;
  entry.name = std::move(label);
  entry.describe = [elementName](const NMeta::SMemberDesc& desc, NMeta::STypeValue& node) -> NMeta::STypeValue& {
    // Without an object there is nothing to read, so an empty member stands in and the cast below
    // is never reached with a null address.
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    // The cast is unchecked: this description may be paired just with an accessor that yields a
    // std::vector of CHVPoint, as the corner accessor in RegisterAll does.
    const auto& points = *static_cast<const std::vector<CHVPoint>*>(desc.address);
    NMeta::STypeValue child(CStr(), CStr(), desc.label);
    for (size_t i = 0; i < points.size(); ++i) {
      const CStr text = FormatStr(CStr(u"%1%, %2%"), points[i].GetX(), points[i].GetY());
      // The name is worked out now and copied into the label function, which therefore depends on
      // neither the loop index nor elementName when it is called.
      const CStr name = elementName(static_cast<int32_t>(i));
      child.members.emplace_back(text, text, TextFunction([name] { return name; }));
    }
    node.members.push_back(std::move(child));
    return node;
  };
  return entry;
}

// Joins a getter that returns a vector of flags with the description of such an array; names turns
// an element's index into its label.
template <typename Getter>
NMeta::SMemberEntry Flags(Getter getter, TextFunction label, std::function<CStr(int32_t)> names) {
  return MakeMemberAccessor<T>(getter, DescribeFlagArrayMember(std::move(label), std::move(names)));
}

// Builds the whole member list and registers it under text 3403. A new option in the record needs
// its entry at the matching place here.
bool RegisterAll() {
  return NMeta::RegisterType<T>(
      Text(3403),
      {Flags(
           [](const T& t) {
             // Collects the flags in index order, so that element f of the vector belongs to
             // FlagLabel(f). Skipping one would shift the labels of those after it.
             std::vector<uint16_t> flags;
             for (int f = 0; f < T::kFlagCount; ++f) flags.push_back(t.GetFlag(f));
             return flags;
           },
           Text(3561), T::FlagLabel),
       Flags(
           [](const T& t) {
             // Works like the flags above, but over the part switches, with PartLabel naming each
             // position.
             std::vector<uint16_t> parts;
             for (int p = 0; p < T::kPartFlagCount; ++p) parts.push_back(t.GetPart(p));
             return parts;
           },
           Text(3564), T::PartLabel),
       MakeMemberAccessor<T>(
           [](const T& t) {
             // Gathers the axis corners into the vector type that DescribePointArray casts to;
             // corner c is named by ScaleLabel(c).
             std::vector<CHVPoint> corners;
             for (int c = 0; c < T::kCornerCount; ++c) corners.push_back(t.GetCorner(c));
             return corners;
           },
           DescribePointArray(Text(3524), T::ScaleLabel)),
       MakeMemberAccessor<T>([](const T& t) { return &t.GetPressureTable(); },
                             NMeta::ThroughPointer<const CPressureTableBase*>(
                                 NMeta::DescribeNestedRecord<CPressureTableBase>(0, Paren(3576, 3466)))),
       MakeMemberAccessor<T>([](const T& t) { return &t.GetPressureRange(); },
                             NMeta::ThroughPointer<const CPressureRange*>(
                                 NMeta::DescribeNestedRecord<CPressureRange>(0, Paren(3514, 3566)))),
       MakeMemberAccessor<T>([](const T& t) { return t.GetFitRangeStart(); },
                             NMeta::DescribeDoubleMember(0, Paren(8769, 3549))),
       MakeMemberAccessor<T>([](const T& t) { return t.GetFitRangeEnd(); },
                             NMeta::DescribeDoubleMember(0, Paren(8769, 3550))),
       MakeMemberAccessor<T>([](const T& t) { return static_cast<int16_t>(t.GetUsePressureTable()); },
                             NMeta::DescribeInt16Member(0, Text(3576), [](int16_t v) { return BoolToStr(v); }))});
}

}  // namespace

bool RegisterBETReportDescription() {
  // The first call does the registration and later calls return its stored outcome, so calling
  // this more than once does not register the members twice.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}
