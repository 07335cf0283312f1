/*
 * Registers, for each conditions record, the labelled members from which a generic description
 * tree is built. RegisterConditionsDescriptions runs RegisterAll once, and each RegisterType call
 * there binds a class to a label and its member entries. An entry holds a describe function that
 * later receives the address of a value or a whole record and appends nodes to the tree. Nested
 * slots go back through DescribeInto by typeid, which is why small entry types such as
 * CDegasTableEntry are registered too.
 */
#include "conditions/ConditionsDescriptions.h"

#include <sstream>

#include "conditions/parts/DegasTable.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "conditions/parts/GasCollFreespace.h"
#include "conditions/parts/GasCollPoAndT.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/PressureTableBase.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "sample/SampleTubeFace.h"

namespace {

using NMeta::MakeMemberAccessor;
using NMeta::MemberOf;
using NMeta::SMemberEntry;
using NMeta::STypeValue;

TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }
TextFunction Paren(uint32_t a, uint32_t b) { return MakeTextFunctionParen(Text(a), Text(b)); }

// Fourteen significant digits, so 0.1 stays 0.1 while 1/3 is cut to 0.33333333333333; the raw text
// does not restore each double exactly.
CStr RawDouble(double value) {
  std::ostringstream out;
  out.precision(14);
  out << value;
  return CStr::FromUtf8(out.str());
}

// A typed number: its raw value, and its text in the current units of its definition.
template <typename Number>
SMemberEntry DescribeNumber(TextFunction label) {
  SMemberEntry entry;
  // A missing label is swapped for the empty text function, so name can be called without a test.
  entry.name = label ? std::move(label) : NMeta::EmptyTextFunction();
  entry.describe = [](const NMeta::SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    // The cast relies on the caller: the accessor must hand over the address of an object of this
    // Number type. A plain double passed here would be read as a formatted number.
    const auto& number = *static_cast<const Number*>(desc.address);
    node.members.emplace_back(RawDouble(static_cast<double>(number.GetValue())), number.FormatValue(), desc.label);
    return node;
  };
  return entry;
}

// A 16-bit flag shown as yes or no.
template <typename T, typename Getter>
SMemberEntry YesNo(Getter getter, TextFunction label) {
  // The comparison runs before the cast, so a nonzero flag becomes 1 and none is lost by
  // narrowing.
  return MakeMemberAccessor<T>(
      [getter](const T& t) { return static_cast<int16_t>(getter(t) != 0); },
      NMeta::DescribeInt16Member(0, std::move(label), [](int16_t v) { return BoolToStr(v != 0); }));
}

// A 16-bit unsigned value as a plain number.
template <typename T, typename Getter>
SMemberEntry Plain16(Getter getter, TextFunction label) {
  // Widening to int32_t keeps the upper half of the range positive: 65535 stays 65535, where an
  // int16_t would show -1.
  return MakeMemberAccessor<T>([getter](const T& t) { return static_cast<int32_t>(getter(t)); },
                               NMeta::DescribeInt32Member(0, std::move(label)));
}

template <typename T, typename Getter>
SMemberEntry PlainDouble(Getter getter, TextFunction label) {
  return MakeMemberAccessor<T>([getter](const T& t) { return static_cast<double>(getter(t)); },
                               NMeta::DescribeDoubleMember(0, std::move(label)));
}

template <typename T, typename Getter>
SMemberEntry Enum16(Getter getter, TextFunction label, uint32_t (*text)(uint16_t)) {
  // The code travels as int32_t and is cast back to uint16_t for the text function, lossless for 0
  // to 65535. That function returns a text id, which CStrFromId resolves. It is a bare function
  // pointer, so a lambda given here may not capture.
  return MakeMemberAccessor<T>(
      [getter](const T& t) { return static_cast<int32_t>(getter(t)); },
      NMeta::DescribeEnumMember(
          0, std::move(label), [text](int32_t v) { return CStr::CStrFromId(text(static_cast<uint16_t>(v))); }, 4));
}

// The ten slots of the dosing table, each an entry's description or an empty value.
SMemberEntry DoseSlots() {
  SMemberEntry entry;
  entry.name = NMeta::EmptyTextFunction();
  // No accessor sits in front of this entry, so the address is that of the whole CGasAdsDoseOpt;
  // use it in the member list of that class and nowhere else.
  entry.describe = [](const NMeta::SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    const auto& options = *static_cast<const CGasAdsDoseOpt*>(desc.address);
    for (uint16_t i = 0; i < CGasAdsDoseOpt::kMaxEntries; ++i) {
      const CGasAdsDoseOptEntry* slot = options.GetEntry(i);
      if (!slot) {
        // An empty slot still adds a child, so child i of the run stays slot i.
        NMeta::AddEmptyMember(node);
        continue;
      }
      STypeValue child(CStr(), CStr(), {});
      NMeta::DescribeInto(typeid(CGasAdsDoseOptEntry), slot, {}, child);
      node.members.push_back(std::move(child));
    }
    return node;
  };
  return entry;
}

// The interval table: one child per entry, labelled by its index.
SMemberEntry EquilibrationSlots() {
  SMemberEntry entry;
  entry.name = Text(3537);
  entry.describe = [](const NMeta::SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    const auto& equil = *static_cast<const CGasAdsAnalysisEquil*>(desc.address);
    // Unlike the dosing slots, the rows hang under one node of their own that carries the label.
    STypeValue table(CStr(), CStr(), desc.label);
    for (uint16_t i = 0; i < CGasAdsAnalysisEquil::kMaxEntries; ++i) {
      // Rows past the entry count show 0 and 0.0 rather than being left out: with a count of 2,
      // row 2 and later are zeros. The getters are not called for those indexes.
      const NGasAdsAnalysisEquil::SEquil value{i < equil.GetEntryCount() ? equil.GetInterval(i) : uint16_t{0},
                                               i < equil.GetEntryCount() ? equil.GetPressureLimit(i) : 0.0};
      const CStr index = CStr::FromUtf8(std::to_string(i));
      // Captured by value because the label function outlives this pass of the loop.
      STypeValue child(CStr(), CStr(), [index] { return index; });
      NMeta::DescribeInto(typeid(NGasAdsAnalysisEquil::SEquil), &value, {}, child);
      table.members.push_back(std::move(child));
    }
    node.members.push_back(std::move(table));
    return node;
  };
  return entry;
}

// The steps of a degas table in use, each by the entry's description.
SMemberEntry DegasStepRows() {
  SMemberEntry entry;
  entry.name = Text(3466);
  entry.describe = [](const NMeta::SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    const auto& table = *static_cast<const CDegasTable*>(desc.address);
    STypeValue steps(CStr(), CStr(), desc.label);
    // Bounded by the steps in use, unlike the fixed slots above; an empty table leaves a labelled
    // node without children.
    for (uint16_t i = 0; i < table.GetCount(); ++i) {
      STypeValue child(CStr(), CStr(), {});
      NMeta::DescribeInto(typeid(CDegasTableEntry), table.GetEntry(i), {}, child);
      steps.members.push_back(std::move(child));
    }
    node.members.push_back(std::move(steps));
    return node;
  };
  return entry;
}

// Text of a free-space method (EnumFreeSpaceType).
CStr FreeSpaceMethodText(int32_t method) {
  switch (method) {
    case 0: return CStr::CStrFromId(8710);
    case 1: return CStr::CStrFromId(8711);
    case 2: return CStr::CStrFromId(3460);
    case 3: return CStr::CStrFromId(8712);
    case 4: return CStr::CStrFromId(3461);
    // Code 5 reuses the text of code 4 with a second text in parentheses; Paren returns a
    // function, so it is called at once.
    case 5: return Paren(3461, 8714)();
    case 6: return CStr::CStrFromId(8713);
    // Codes outside 0 to 6, negative ones included, share one fallback text.
    default: return CStr::CStrFromId(3433);
  }
}

// The run's own sample-tube record, described by its own class; empty without one.
SMemberEntry OwnTubeRecord() {
  SMemberEntry entry;
  entry.name = NMeta::EmptyTextFunction();
  entry.describe = [](const NMeta::SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    const auto* record = static_cast<const CGasCollFreespace*>(desc.address);
    // A missing record, tube or tube record all end in the same empty member. The test must
    // precede typeid(*data), which throws std::bad_typeid for a null pointer to a polymorphic
    // class.
    CSampleTubeFace* tube = record ? record->GetOwnTubeData() : nullptr;
    const CDataContainer* data = tube ? tube->GetTubeRecord() : nullptr;
    if (!data) return NMeta::AddEmptyMember(desc, node);
    STypeValue child(CStr(), CStr(), desc.label);
    // For a polymorphic class, typeid of the dereferenced pointer names the object's actual class,
    // so the derived record's member list is looked up, not that of CDataContainer.
    NMeta::DescribeInto(typeid(*data), data, {}, child);
    node.members.push_back(std::move(child));
    return node;
  };
  return entry;
}

// The quasi-equilibrium points, one child each: amount, pressure and minutes.
SMemberEntry QuasiPoints() {
  SMemberEntry entry;
  entry.name = NMeta::EmptyTextFunction();
  entry.describe = [](const NMeta::SMemberDesc& desc, STypeValue& node) -> STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    const auto& table = static_cast<const CGasCollFreespace*>(desc.address)->GetQuasiTable();
    STypeValue points(CStr(), CStr(), desc.label);
    for (const CQuasiPellionPoint& point : table) {
      STypeValue child(CStr(), CStr(), {});
      // The cast gives the braced list the single element type it needs. Raw text fills both
      // places, without units or names, so the order amount, pressure, minutes is what tells the
      // values apart.
      for (double value : {point.m_amount, point.m_pressure, static_cast<double>(point.m_minutes)})
        child.members.emplace_back(RawDouble(value), RawDouble(value), NMeta::EmptyTextFunction());
      points.members.push_back(std::move(child));
    }
    node.members.push_back(std::move(points));
    return node;
  };
  return entry;
}

// Each describer must fit what its accessor yields, since describers such as DescribeNumber cast
// an untyped address. Changing a field's type means changing the template argument here too.
bool RegisterAll() {
  using P = PoAndTDC;
  // Enum codes go through lambdas to be widened, while the typed fields are bound by member
  // pointer.
  NMeta::RegisterType<P>(Text(8680),
                         {Enum16<P>([](const P& p) { return p.m_poOption; }, Paren(3582, 3465), PoEnumText),
                          Enum16<P>([](const P& p) { return p.m_temperatureOption; }, Paren(3509, 3465), TempEnumText),
                          MemberOf(&P::m_measurementInterval, DescribeNumber<DPoMeasurementInterval>(Text(3536))),
                          MemberOf(&P::m_enteredPo, DescribeNumber<DPoPress>(Paren(3582, 3460))),
                          MemberOf(&P::m_bathTemperature, DescribeNumber<DBathTemp>(Text(3509))),
                          MemberOf(&P::m_option4Po, DescribeNumber<DPoPress>(Paren(8753, 3462))),
                          MemberOf(&P::m_ambientTemperature, DescribeNumber<DAmbientTemperature>(Paren(3509, 3551))),
                          MemberOf(&P::m_gasMnemonic, NMeta::DescribeTextMember(0, Text(3470))),
                          MemberOf(&P::m_gasName, NMeta::DescribeTextMember(0, Text(3531))),
                          MemberOf(&P::m_psatTable, NMeta::DescribeNestedRecord<CPsatVsTDC>(0, Text(3491))),
                          MemberOf(&P::m_maxManifoldPressure, NMeta::DescribeDoubleMember(0, Text(3482))),
                          MemberOf(&P::m_temperatureCalculationPo, DescribeNumber<DPoPress>(Paren(3582, 3462)))});

  using E = CGasAdsDoseOptEntry;
  // This list serves each filled slot that DoseSlots passes to DescribeInto. The pressure and dose
  // amount are typed numbers with their own formatting; the alternate value is shown as a plain
  // double.
  NMeta::RegisterType<E>(
      NMeta::EmptyTextFunction(),
      {MakeMemberAccessor<E>([](const E& e) { return e.GetPressure(); },
                             DescribeNumber<DPressureRel>(Paren(3514, 3542))),
       Enum16<E>([](const E& e) { return e.GetDoseType(); }, Paren(3471, 3465), DoseTypeText),
       MakeMemberAccessor<E>([](const E& e) { return e.GetDoseAmount(); }, DescribeNumber<DDoseIncrement>(Text(8707))),
       PlainDouble<E>([](const E& e) { return e.GetAlternateValue(); }, Text(8749))});
  using D = CGasAdsDoseOpt;
  // The count is a member of its own, since DoseSlots yields the same number of children whether
  // or not the slots are filled.
  NMeta::RegisterType<D>(Text(8697),
                         {Plain16<D>([](const D& d) { return d.GetEntryCount(); }, Text(3548)), DoseSlots(),
                          YesNo<D>([](const D& d) { return d.m_lowPressureFlag; }, Text(8735)),
                          PlainDouble<D>([](const D& d) { return d.m_lowPressureAmount; }, Text(8736)),
                          PlainDouble<D>([](const D& d) { return d.m_lowPressureLower; }, Paren(8737, 3549)),
                          PlainDouble<D>([](const D& d) { return d.m_lowPressureUpper; }, Paren(8737, 3550))});

  using S = NGasAdsAnalysisEquil::SEquil;
  // EquilibrationSlots builds temporary SEquil values and looks this list up by their type, so
  // both fields of a row get their labels here.
  NMeta::RegisterType<S>(NMeta::EmptyTextFunction(),
                         {Plain16<S>([](const S& s) { return s.interval; }, Text(3536)),
                          PlainDouble<S>([](const S& s) { return s.pressure; }, Paren(3514, 3543))});
  using Q = CGasAdsAnalysisEquil;
  // The count tells which rows of EquilibrationSlots are real and which are zero filler. The
  // captureless lambda adapts EquilibrationMethodText to the uint16_t signature Enum16 expects.
  NMeta::RegisterType<Q>(Text(8694),
                         {Plain16<Q>([](const Q& q) { return q.GetEntryCount(); }, Text(3536)), EquilibrationSlots(),
                          Plain16<Q>([](const Q& q) { return q.GetHighPressureDelay(); }, Text(3538)),
                          Enum16<Q>([](const Q& q) { return q.GetMethod(); }, Text(3539),
                                    [](uint16_t m) { return EquilibrationMethodText(m); }),
                          Plain16<Q>([](const Q& q) { return q.GetMethodValue(); }, Text(3540))});

  using G = CDegasTableEntry;
  // Four rates share text 8665, so the label does not tell them apart; each has its own number
  // type, which sets its formatting and must match the field.
  NMeta::RegisterType<G>(NMeta::EmptyTextFunction(),
                         {MemberOf(&G::m_soakTemperature, DescribeNumber<DSoakTemp>(Text(8666))),
                          MemberOf(&G::m_preparationUnitRate, DescribeNumber<DOXRampRate>(Text(8665))),
                          MemberOf(&G::m_degasUnitRate, DescribeNumber<DKTRampRate>(Text(8665))),
                          MemberOf(&G::m_mantleRate, DescribeNumber<DHeatingMantleRampRate>(Text(8665))),
                          MemberOf(&G::m_preparationRate, DescribeNumber<DPrepRampRate>(Text(8665))),
                          MemberOf(&G::m_soakTime, DescribeNumber<UISoakTime>(Text(8673)))});
  using T = CDegasTable;
  // DegasStepRows casts to CDegasTable, so it fits this list alone; each row then uses the entry
  // list registered above.
  NMeta::RegisterType<T>(Text(8677),
                         {Plain16<T>([](const T& t) { return t.GetCount(); }, Text(3464)), DegasStepRows()});

  using R = CGasAdsAnalysisPrep;
  // m_degasSteps nests a whole CDegasTable, giving three levels: this record, the table and its
  // steps. The elevator operation bypasses Enum16, so ElevatorOperationText gets the int32_t value
  // without a cast to uint16_t.
  NMeta::RegisterType<R>(
      Text(6665), {YesNo<R>([](const R& r) { return r.m_fastEvacuation; }, Text(8669)),
                   PlainDouble<R>([](const R& r) { return r.m_evacuationRate; }, Text(8667)),
                   PlainDouble<R>([](const R& r) { return r.m_evacuationPressure; }, Text(8668)),
                   PlainDouble<R>([](const R& r) { return r.m_evacuationTime; }, Text(8672)),
                   YesNo<R>([](const R& r) { return r.m_timedTestEnabled; }, Text(8686)),
                   Plain16<R>([](const R& r) { return r.m_timedTestDuration; }, Text(8687)),
                   YesNo<R>([](const R& r) { return r.m_extraPrepOption; }, Text(8708)),
                   MemberOf(&R::m_vacuumSetpoint, DescribeNumber<DVacSet>(Text(8671))),
                   MemberOf(&R::m_vacuumSetpointPressure, DescribeNumber<TFormattedNumeric<double>>(Text(8670))),
                   PlainDouble<R>([](const R& r) { return r.m_evacuationRatePerMinute; }, Paren(8667, 8714)),
                   YesNo<R>([](const R& r) { return r.m_heatingEnabled; }, Text(8690)),
                   MemberOf(&R::m_targetTemperature, DescribeNumber<DKTTempTarget>(Text(8666))),
                   MemberOf(&R::m_mantleRampRate, DescribeNumber<DHeatingMantleRampRate>(Text(8665))),
                   MemberOf(&R::m_holdPressure, DescribeNumber<DKTHoldPress>(Text(8674))),
                   MemberOf(&R::m_degasSteps, NMeta::DescribeNestedRecord<CDegasTable>(0, Text(8677))),
                   MakeMemberAccessor<R>(
                       [](const R& r) { return r.m_elevatorOperation; },
                       NMeta::DescribeEnumMember(
                           0, Text(3534), [](int32_t v) { return CStr::CStrFromId(ElevatorOperationText(v)); }, 4))});

  using B = CGasAdsAnalysisBackf;
  NMeta::RegisterType<B>(Text(8693), {YesNo<B>([](const B& b) { return b.m_backfillSample; }, Text(3541)),
                                      YesNo<B>([](const B& b) { return b.m_terminationBackfill; }, Text(3542)),
                                      MemberOf(&B::m_backfillGasName, NMeta::DescribeTextMember(0, Text(3469)))});

  using F = CGasCollFreespace;
  // Many members here have the empty label, so position is what identifies them; keep the order
  // when adding one. Measured volumes run cold then warm, but the flags and words run warm then
  // cold. OwnTubeRecord and QuasiPoints take the whole record, not a member.
  NMeta::RegisterType<F>(
      Text(8692), {PlainDouble<F>([](const F& f) { return f.GetEnteredColdFreeSpace(); }, Paren(8700, 3460)),
                   PlainDouble<F>([](const F& f) { return f.GetEnteredWarmFreeSpace(); }, Paren(8701, 3460)),
                   PlainDouble<F>([](const F& f) { return f.GetNonIdealityFactor(); }, Text(3484)),
                   PlainDouble<F>([](const F& f) { return f.GetMeasuredColdFreeSpace(); }, NMeta::EmptyTextFunction()),
                   PlainDouble<F>([](const F& f) { return f.GetMeasuredWarmFreeSpace(); }, NMeta::EmptyTextFunction()),
                   OwnTubeRecord(), QuasiPoints(),
                   MakeMemberAccessor<F>([](const F& f) { return static_cast<int32_t>(f.GetMethodCode()); },
                                         NMeta::DescribeEnumMember(0, Text(3465), FreeSpaceMethodText, 4)),
                   YesNo<F>([](const F& f) { return f.IsWarmMeasured(); }, NMeta::EmptyTextFunction()),
                   YesNo<F>([](const F& f) { return f.IsColdMeasured(); }, NMeta::EmptyTextFunction()),
                   Plain16<F>([](const F& f) { return f.GetWarmMeasurementWord(); }, NMeta::EmptyTextFunction()),
                   Plain16<F>([](const F& f) { return f.GetColdMeasurementWord(); }, NMeta::EmptyTextFunction()),
                   YesNo<F>([](const F& f) { return f.GetUseOwnTubeData(); }, NMeta::EmptyTextFunction()),
                   Plain16<F>([](const F& f) { return f.GetReservedWord(); }, NMeta::EmptyTextFunction()),
                   PlainDouble<F>([](const F& f) { return f.GetCorrection(); }, NMeta::EmptyTextFunction()),
                   PlainDouble<F>([](const F& f) { return f.GetPortVolume(); }, NMeta::EmptyTextFunction()),
                   YesNo<F>([](const F& f) { return f.GetTemperatureCorrectionSwitch(); }, Paren(3484, 3526))});

  using PP = CPoPoint;
  // The result of GetPo is wrapped in a DPoPress because DescribeNumber<DPoPress> casts the
  // address it gets to that type.
  NMeta::RegisterType<PP>(NMeta::EmptyTextFunction(),
                          {MakeMemberAccessor<PP>([](const PP& p) { return DPoPress(p.GetPo()); },
                                                  DescribeNumber<DPoPress>(NMeta::EmptyTextFunction())),
                           Plain16<PP>([](const PP& p) { return p.GetMinutes(); }, NMeta::EmptyTextFunction())});
  using C = CGasCollPoAndT;
  // Takes a pointer to a table getter so the five tables share one description. The inner lambda
  // deduces a value return, so the rows are read from a copy of the table, and each row uses the
  // CPoPoint list above.
  const auto table = [](const CPoTable& (C::*get)() const, TextFunction label) {
    return MakeMemberAccessor<C>(
        [get](const C& c) { return (c.*get)(); },
        NMeta::DescribeTableRows<CPoTable>(0, std::move(label), NMeta::DescribeNestedRecord<PP>(0, {})));
  };
  // Table D is listed before table C, so do not infer the order from the letters. HasPoAtTime is
  // turned into 1 or 0 and shown as a plain number, where YesNo would show words.
  NMeta::RegisterType<C>(
      Text(8680),
      {MakeMemberAccessor<C>([](const C& c) { return c.GetEnteredPo(); }, DescribeNumber<DPoPress>(Paren(3582, 3460))),
       MakeMemberAccessor<C>([](const C& c) { return c.GetPoAtTime(); }, DescribeNumber<DPoPress>(Paren(3582, 8753))),
       MakeMemberAccessor<C>([](const C& c) { return c.GetBathTemperature(); },
                             DescribeNumber<DBathTemp>(Paren(3509, 3460))),
       table(&C::GetTableA, Paren(3466, 8750)), table(&C::GetTableB, Paren(3466, 8752)),
       table(&C::GetTableD, Paren(3466, 8751)), table(&C::GetTableC, Paren(3466, 8754)),
       Enum16<C>([](const C& c) { return c.GetPoOption(); }, Paren(3582, 3465), PoEnumText),
       Plain16<C>([](const C& c) { return c.HasPoAtTime() ? 1 : 0; }, NMeta::EmptyTextFunction()),
       Plain16<C>([](const C& c) { return c.GetPoAtTimeMinutes(); }, NMeta::EmptyTextFunction()),
       Enum16<C>([](const C& c) { return c.GetTemperatureOption(); }, Paren(3509, 3465), TempEnumText),
       MakeMemberAccessor<C>([](const C& c) { return c.GetStoredAmbientTemperature(); },
                             DescribeNumber<DAmbientTemperature>(Paren(3509, 3551))),
       MakeMemberAccessor<C>([](const C& c) { return c.GetPsatTable(); },
                             NMeta::DescribeNestedRecord<CPsatVsTDC>(0, Text(3491))),
       table(&C::GetTableE, Paren(3466, 8757))});

  using PT = CPressureTableBase;
  // The inherited TDynamicTableBase<CPressureData, 0> part is described through the base, and the
  // class adds its own flag. RegisterAll returns the result of this registration alone; those of
  // the earlier calls are not looked at.
  return NMeta::RegisterType<PT>(Text(8695),
                                 {NMeta::DescribeBasePart<PT, TDynamicTableBase<CPressureData, 0>>(),
                                  YesNo<PT>([](const PT& t) { return t.GetAbsolute(); }, Paren(8681, 3466))});
}

}  // namespace

bool RegisterConditionsDescriptions() {
  // A function-local static is initialized on the first call, once even with several threads, so
  // repeated calls do not register twice; they return the stored result. Call this before these
  // types are described.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}
