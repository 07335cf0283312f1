// The member descriptions of the DFT report types and their parts, registered once.
#include <string>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/options/OptionDescriptions.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/pore/dft/DFTResultGraph.h"
#include "reports/pore/dft/DFTSubReports.h"

namespace {

using NMeta::MakeMemberAccessor;
using NMeta::SMemberEntry;
using NMeta::STypeValue;

TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }
TextFunction Paren(uint32_t a, uint32_t b) { return MakeTextFunctionParen(Text(a), Text(b)); }

// A member described by the registration of its dynamic class, reached through a getter.
template <typename T, typename M, typename Getter>
SMemberEntry Nested(Getter getter, TextFunction label) {
  // The getter hands over an address, so the member is described in place inside its owner and is
  // not copied.
  return MakeMemberAccessor<T>(getter, NMeta::ThroughPointer<const M*>(NMeta::DescribeNestedRecord<M>(0, label)));
}

// A custom member: the describer gets the object and the node of the member.
template <typename T>
SMemberEntry Custom(TextFunction label, std::function<void(const T&, const TextFunction&, STypeValue&)> fill) {
  SMemberEntry entry;
  // An empty label is replaced by the empty-text function, so that the entry's name can be called
  // like any other.
  entry.name = label ? std::move(label) : NMeta::EmptyTextFunction();
  // The callback is captured by value because the entry outlives this call. Without an object
  // address there is nothing to cast, so an empty member is added and fill is not called.
  entry.describe = [fill](const NMeta::SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    fill(*static_cast<const T*>(desc.address), desc.label, node);
    return node;
  };
  return entry;
}

template <typename Derived, typename Base>
bool RegisterBaseOnly(TextFunction name) {
  // For a class that adds no described members of its own: its description consists of the base
  // part alone.
  return NMeta::RegisterType<Derived>(std::move(name), {NMeta::DescribeBasePart<Derived, Base>()});
}

// Each registration pairs a class with the members that make up its description. A member node
// carries the raw value, a readable text and a label, so a new option needs an entry here to show
// up in a description.
bool RegisterAll() {
  RegisterOptionDescriptions();
  using R = CDFTReportType;
  // The derived report types carry a name text of their own, while the common base is registered
  // below with an empty one and supplies the members.
  RegisterBaseOnly<CDFTDualModelReportType, R>(Text(3425));
  RegisterBaseOnly<CDFTPoreSizeReportType, R>(Text(3418));
  std::vector<SMemberEntry> members{
      Nested<R, CDFTRegularization>([](const R& t) { return &t.GetRegularization(); }, Paren(3569, 3626)),
      Nested<R, CDFTModelSpec>([](const R& t) { return &t.GetModel(); }, Paren(3628, 3614)),
      Nested<R, CPressureRange>([](const R& t) { return &t.GetPressureRange(); }, Paren(3566, 3514)),
      Custom<R>(Text(3564),
                [](const R& t, const TextFunction& label, STypeValue& node) {
                  // The parts are gathered under one labelled node, which is added to the owner
                  // once the loop is done.
                  STypeValue list(CStr(), CStr(), label);
                  const CBaseReportList& parts = t.GetParts();
                  for (uint16_t i = 0; i < parts.GetCount(); ++i) {
                    const CBaseReport* part = parts.GetAt(i);
                    // An empty slot is skipped without renumbering: with slot 1 of three empty,
                    // the children are named 1 and 3.
                    if (!part) continue;
                    const CStr position = CStr::FromUtf8(std::to_string(i + 1));
                    // The position is captured by value, because the label function is called
                    // after this pass of the loop has ended.
                    STypeValue child(CStr(), CStr(), [position] { return position; });
                    // The typeid of the dereferenced part gives its dynamic class, and the cast to
                    // a void pointer gives the start of that complete object. The two must belong
                    // together, since the describer casts the bare address back to the class; a
                    // plain base pointer could be off under multiple inheritance.
                    NMeta::DescribeInto(
                        typeid(*part), dynamic_cast<const void*>(part), [position] { return position; }, child);
                    list.members.push_back(std::move(child));
                  }
                  node.members.push_back(std::move(list));
                }),
      Custom<R>(Paren(3563, 3629),
                [](const R& t, const TextFunction& label, STypeValue& node) {
                  const CStr path = t.GetReferenceFileName();
                  // The bare path is the value, and the quoted form is only its readable text.
                  node.members.emplace_back(path, FormatStr(CStr(u"\"%1%\""), path), label);
                }),
      Nested<R, CDFTModelSpec>([](const R& t) { return &t.GetReferenceModel(); }, Paren(3628, 3629)),
      Nested<R, CPressureRange>([](const R& t) { return &t.GetReferencePressureRange(); },
                                MakeTextFunctionParen(Text(3566), MakeTextFunctionJoin(Text(3514), Text(3629)))),
      // The branch is described too, so that an edit of it is recorded like the others.
      Custom<R>(Text(7408),
                [](const R& t, const TextFunction& label, STypeValue& node) {
                  // The number is the value and the branch name its text.
                  node.members.emplace_back(CStr::FromUtf8(std::to_string(t.GetBranch())), t.GetBranchText(), label);
                }),
  };
  NMeta::RegisterType<R>(NMeta::EmptyTextFunction(), std::move(members));
  RegisterBaseOnly<CDFTSurfaceEnergyReportType, R>(Text(3419));

  NMeta::RegisterType<CBaseReport>(
      NMeta::EmptyTextFunction(),
      {Custom<CBaseReport>({}, [](const CBaseReport& part, const TextFunction&, STypeValue& node) {
        // A part is described by its enabled flag, "1" or "0", labelled with its display name. The
        // name is copied into the label function, which therefore does not need the part to stay
        // alive.
        const CStr name = part.GetDisplayName();
        node.members.emplace_back(CStr::FromUtf8(part.IsEnabled() ? "1" : "0"), BoolToStr(part.IsEnabled()),
                                  [name] { return name; });
      })});
  // The chain of base parts, from the concrete table or graph through CDFTSubReport to
  // CBaseReport, is what gives each of these classes the enabled flag.
  RegisterBaseOnly<CDFTSubReport, CBaseReport>(NMeta::EmptyTextFunction());
  RegisterBaseOnly<CDFTIsothermTable, CDFTSubReport>(NMeta::EmptyTextFunction());
  RegisterBaseOnly<CDFTSurfaceEnergyResultTable, CDFTSubReport>(NMeta::EmptyTextFunction());
  RegisterBaseOnly<CDFTGoodnessOfFitGraph, CDFTSubReport>(NMeta::EmptyTextFunction());
  RegisterBaseOnly<CDFTGoodnessVsSmoothing, CDFTSubReport>(NMeta::EmptyTextFunction());

  using C = CColumnArray<NPoreCols::EPoreCols>;
  NMeta::RegisterType<C>(NMeta::EmptyTextFunction(),
                         {Custom<C>(Text(3589), [](const C& columns, const TextFunction& label, STypeValue& node) {
                           // One child per position, labelled from 1, with the stored id as value
                           // and its name as text. An id of 4 in the first place gives a child
                           // labelled 1 with the value 4.
                           STypeValue ids(CStr(), CStr(), label);
                           for (int i = 0; i < C::kCount; ++i) {
                             const CStr position = CStr::FromUtf8(std::to_string(i + 1));
                             const int value = columns.GetStoredColumns()[static_cast<size_t>(i)];
                             ids.members.emplace_back(CStr::FromUtf8(std::to_string(value)), NPoreCols::MetaName(value),
                                                      [position] { return position; });
                           }
                           node.members.push_back(std::move(ids));
                         })});
  RegisterBaseOnly<CPoreColumns, C>(NMeta::EmptyTextFunction());
  using P = CDFTPoreResultTable;
  // The table has the enabled flag from its base part and, beside it, its column set, which is
  // described through the registrations just above.
  NMeta::RegisterType<P>(NMeta::EmptyTextFunction(),
                         {NMeta::DescribeBasePart<P, CDFTSubReport>(),
                          Nested<P, CPoreColumns>([](const P& p) { return &p.GetColumns(); }, Text(3589))});

  using G = CDFTResultGraph;
  // Names the choice of second curves. Values 2 to 7 are put together from shared words: 5 reads
  // as text 3525 followed by 3581 and 3584 in brackets, separated by a comma. A value outside 0 to
  // 10 gets text 3433.
  const auto secondText = [](int32_t value) -> CStr {
    // The strings are looked up when a graph is described, not when the class is registered.
    const auto t = [](uint32_t id) { return CStr::CStrFromId(id); };
    const auto paren = [](const CStr& a, const CStr& b) { return FormatStr(CStr(u"%1% (%2%)"), a, b); };
    const auto join = [](const CStr& a, const CStr& b) { return FormatStr(CStr(u"%1%, %2%"), a, b); };
    switch (value) {
      case 0: return t(3590);
      case 1: return t(3434);
      case 2: return paren(t(3627), t(3584));
      case 3: return paren(t(3627), t(3532));
      case 4: return paren(t(8818), t(3627));
      case 5: return paren(t(3525), join(t(3581), t(3584)));
      case 6: return paren(t(3525), join(t(3581), t(3532)));
      case 7: return paren(t(8815), t(3581));
      case 8: return t(3598);
      case 9: return t(8817);
      case 10: return t(8815);
      default: return t(3433);
    }
  };
  NMeta::RegisterType<G>(
      Text(3636), {NMeta::DescribeBasePart<G, CDFTSubReport>(),
                   Custom<G>(Text(3465),
                             [](const G& g, const TextFunction& label, STypeValue& node) {
                               // Only styles 0 and 1 have a name; any other gets the same fallback
                               // text as an unknown second curve, while its number is still kept
                               // as the value.
                               const uint16_t style = g.GetPlotStyle();
                               node.members.emplace_back(CStr::FromUtf8(std::to_string(style)),
                                                         CStr::CStrFromId(style == 0   ? 3572
                                                                          : style == 1 ? 3638
                                                                                       : 3433),
                                                         label);
                             }),
                   Custom<G>(Text(3637),
                             [secondText](const G& g, const TextFunction& label, STypeValue& node) {
                               // The lambda holds its own copy of secondText, because the
                               // registered entry is used after RegisterAll has returned and its
                               // locals are gone.
                               node.members.emplace_back(CStr::FromUtf8(std::to_string(g.GetSecondCurves())),
                                                         secondText(g.GetSecondCurves()), label);
                             }),
                   Nested<G, CGraphAxisOptions>([](const G& g) { return &g.GetXAxisOptions(); }, Paren(3569, 3596)),
                   Nested<G, CGraphAxisOptions>([](const G& g) { return &g.GetYAxisOptions(); }, Paren(3569, 3597))});
  return true;
}

}  // namespace

bool RegisterDFTDescriptions() {
  // The initialiser of the local static runs at the first call only, so repeated calls do not
  // register the classes again.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}
