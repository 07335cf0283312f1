/*
 * Tells the NMeta registry how to turn report options, overlays, report types and parts into trees
 * of value, display text and label. RegisterAll builds one entry list per class, and the derived
 * option classes pull in their base's entries through DescribeBasePart. Whole lists go through
 * ListMember, which makes one node and lets a filler append the children. The lambdas run later,
 * when an object is described, so they read its state at that moment. DescribeFlagArrayMember
 * offers the same list shape for flag vectors described elsewhere.
 */
#include "reports/framework/types/ReportDescriptions.h"

#include <string>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/run/BaseReport.h"
#include "reports/framework/run/OverlayList.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/framework/types/ReportTypeBase.h"

namespace {

using NMeta::MakeMemberAccessor;
using NMeta::SMemberDesc;
using NMeta::SMemberEntry;
using NMeta::STypeValue;

TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }
TextFunction Paren(uint32_t a, uint32_t b) { return MakeTextFunctionParen(Text(a), Text(b)); }

// Positions are shown counting from one, so index 0 gives "1".
CStr Position(size_t index) { return CStr::FromUtf8(std::to_string(index + 1)); }
TextFunction PositionLabel(size_t index) {
  const CStr name = Position(index);
  // The text is captured by value because the label function outlives this call.
  return [name] { return name; };
}

// A member of T that is a whole list: a node {empty, empty, label} whose children the filler appends.
template <typename T, typename Fill>
SMemberEntry ListMember(TextFunction label, Fill fill) {
  SMemberEntry entry;
  // An empty TextFunction is replaced here, so callers may pass {} for a list without a label.
  entry.name = label ? std::move(label) : NMeta::EmptyTextFunction();
  entry.describe = [fill](const SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    // Without an object there is nothing to cast, so an empty member is added and the filler is
    // not run.
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    STypeValue list(CStr(), CStr(), desc.label);
    // The address is untyped; the cast holds only if the entry is registered for T itself, as each
    // use below does.
    fill(*static_cast<const T*>(desc.address), list);
    node.members.push_back(std::move(list));
    return node;
  };
  return entry;
}

// An object as its registered description into a child labelled by its position, with the children
// of that description named by the position joined to their own labels.
void AppendPositioned(const std::type_info& type, const void* object, size_t index, STypeValue& list) {
  // The description goes into a scratch node first, so that only its children reach the list and
  // the wrapper node is dropped.
  STypeValue scratch;
  NMeta::DescribeInto(type, object, NMeta::EmptyTextFunction(), scratch);
  const CStr name = Position(index);
  for (STypeValue& child : scratch.members) {
    // The position is put straight in front of the label: a child labelled "Area" of the object at
    // index 2 becomes "3Area".
    child.label = name + child.label;
    list.members.push_back(std::move(child));
  }
}

CStr FlagText(int16_t value) { return BoolToStr(value != 0); }

bool RegisterAll() {
  using B = CReportOptionsBase;
  // Registered with an empty name, because these entries are also reused as the base part of the
  // subset options below. The count and the list of selected ids are separate entries read from
  // the same options object.
  NMeta::RegisterType<B>(
      NMeta::EmptyTextFunction(),
      {MakeMemberAccessor<B>([](const B& b) { return static_cast<int32_t>(b.GetSelectedCount()); },
                             NMeta::DescribeInt32Member(0, Paren(3562, 3560))),
       ListMember<B>(Paren(3562, 3561),
                     [](const B& b, STypeValue& list) {
                       const auto& ids = b.GetSelectedIds();
                       for (size_t i = 0; i < ids.size(); ++i) {
                         // The id serves as both the value and the shown text, in decimal.
                         const CStr value = CStr::FromUtf8(std::to_string(ids[i]));
                         list.members.emplace_back(value, value, PositionLabel(i));
                       }
                     }),
       MakeMemberAccessor<B>([](const B& b) { return b.GetName(); }, NMeta::DescribeTextMember(0, Text(3531))),
       MakeMemberAccessor<B>([](const B& b) { return static_cast<int16_t>(b.IsSmoothingOn()); },
                             NMeta::DescribeInt16Member(0, Text(3555), FlagText)),
       MakeMemberAccessor<B>(
           [](const B& b) { return &b.GetOverlays(); },
           NMeta::ThroughPointer<const OverlayList*>(NMeta::DescribeNestedRecord<OverlayList>(0, Text(3559)))),
       MakeMemberAccessor<B>([](const B& b) { return &b.GetTypes(); },
                             NMeta::ThroughPointer<const CReportListBase*>(
                                 NMeta::DescribeNestedRecord<CReportListBase>(0, Text(3564))))});

  using S = CReportOptionsSubset;
  // The base part comes first, so the common options precede the subset's own members.
  NMeta::RegisterType<S>(
      NMeta::EmptyTextFunction(),
      {NMeta::DescribeBasePart<S, B>(),
       MakeMemberAccessor<S>([](const S& s) { return s.GetTubeDiameter(); },
                             NMeta::DescribeDoubleMember(0, Paren(8650, 3527))),
       MakeMemberAccessor<S>([](const S& s) { return static_cast<int16_t>(s.GetTranspirationSwitch()); },
                             NMeta::DescribeInt16Member(0, Text(8766), FlagText)),
       ListMember<S>(Text(8767), [](const S& s, STypeValue& list) {
         const CImportedPoreDataSetList& sets = s.GetImported();
         for (uint32_t i = 0; i < sets.GetCount(); ++i) {
           STypeValue child(CStr(), CStr(), PositionLabel(i));
           // Each imported set is described into its own child, which already carries its position
           // as label.
           NMeta::DescribeInto(typeid(CImportedPoreDataSet), sets.GetAt(i), {}, child);
           list.members.push_back(std::move(child));
         }
       })});

  using G = CGasAdsReportOpt;
  // Adds no members of its own; it only gives the subset's description a name.
  NMeta::RegisterType<G>(Text(3437), {NMeta::DescribeBasePart<G, S>()});

  using O = OverlayList;
  NMeta::RegisterType<O>(NMeta::EmptyTextFunction(), {ListMember<O>({}, [](const O& o, STypeValue& list) {
                           // Every overlay slot gets a child, named or not, so a child's position
                           // always matches its slot.
                           for (int i = 0; i < O::kMaxOverlays; ++i) {
                             const CStr name = o.GetName(i);
                             // The value is the bare name, while the shown text has it in double
                             // quotes.
                             list.members.emplace_back(name, FormatStr(CStr(u"\"%s\""), name),
                                                       PositionLabel(static_cast<size_t>(i)));
                           }
                         })});

  using L = CReportListBase;
  NMeta::RegisterType<L>(Text(3564), {ListMember<L>({}, [](const L& l, STypeValue& list) {
                           for (int i = 0; i < l.GetCount(); ++i) {
                             const CReportTypeBase* type = l.GetTypeAt(i);
                             // typeid(*type) names the object's dynamic type, and dynamic_cast to
                             // const void* gives the address of that complete object. The two must
                             // go together: a base address paired with the derived type would be
                             // misread. Null entries are skipped but still use up a position, so
                             // with the second of three missing the labels start with 1 and 3.
                             if (type) AppendPositioned(typeid(*type), dynamic_cast<const void*>(type), i, list);
                           }
                         })});

  using P = CBaseReportList;
  return NMeta::RegisterType<P>(NMeta::EmptyTextFunction(), {ListMember<P>({}, [](const P& p, STypeValue& list) {
                                  for (uint16_t i = 0; i < p.GetCount(); ++i) {
                                    const CBaseReport* part = p.GetAt(i);
                                    // Missing parts leave no child.
                                    if (!part) continue;
                                    const CStr name = part->GetDisplayName();
                                    // The child's value is "1" or "0" for the enabled state, and
                                    // its label is the part's display name, captured by value.
                                    list.members.emplace_back(CStr::FromUtf8(part->IsEnabled() ? "1" : "0"),
                                                              BoolToStr(part->IsEnabled()), [name] { return name; });
                                  }
                                })});
}

}  // namespace

bool RegisterReportDescriptions() {
  // The function-local static runs the registration on the first call only, also when several
  // threads make that call at once.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}

NMeta::SMemberEntry DescribeFlagArrayMember(TextFunction label, std::function<CStr(int32_t)> elementName) {
  NMeta::SMemberEntry entry;
  entry.name = label ? std::move(label) : NMeta::EmptyTextFunction();
  entry.describe = [elementName](const NMeta::SMemberDesc& desc, NMeta::STypeValue& node) -> NMeta::STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    // The address must be that of a std::vector<uint16_t>; the cast cannot check it.
    const auto& flags = *static_cast<const std::vector<uint16_t>*>(desc.address);
    NMeta::STypeValue array(CStr(), CStr(), desc.label);
    for (size_t i = 0; i < flags.size(); ++i) {
      // With no elementName function the children get empty names. The value keeps the stored
      // number, so a flag of 2 has the value "2" while its shown text is that of true.
      const CStr name = elementName ? elementName(static_cast<int32_t>(i)) : CStr();
      array.members.emplace_back(CStr::FromUtf8(std::to_string(flags[i])), BoolToStr(flags[i] != 0),
                                 [name] { return name; });
    }
    node.members.push_back(std::move(array));
    return node;
  };
  return entry;
}
