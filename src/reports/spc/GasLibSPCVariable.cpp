/*
 * Holds the catalogue of SPC variables: for each id the quantity that formats it, the source that
 * computes it and its labels in four forms. Kinds and LabelId feed Catalogue, which is built once
 * and then read through FindVariable by the label, number and collection code. NeededReportTypes
 * turns a selection of ids into the report types to run, in a fixed order, and DialogOrder ties
 * the ids to the flags of the dialogs.
 */
#include "reports/spc/GasLibSPCVariable.h"

#include <algorithm>

#include "app/FileSubsystem.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace NGasLibSPC {

namespace {

// The table stores the address of this function, so Definition() is called when a number or a
// label is needed, not when the table is built.
template <typename D>
const STypedNumberDef<double>* Of() {
  return &D::Definition();
}

// Report type ids, as looked up in a sample's report list. They are above 0, which is how a report
// source is recognised.
constexpr int kSummary = 100;
constexpr int kBet = 103;
constexpr int kLangmuir = 104;
constexpr int kTPlot = 105;
constexpr int kBjhAdsorption = 106;
constexpr int kBjhDesorption = 107;
constexpr int kHk = 108;
constexpr int kDubinin = 109;
constexpr int kMp = 110;
constexpr int kAlphaS = 116;
constexpr int kDftPoreSize = 118;
constexpr int kDftSurfaceEnergy = 119;
constexpr int kDhAdsorption = 120;
constexpr int kDhDesorption = 121;
constexpr int kDftDualModel = 125;

// The quantity and source of every id, 100 to 157.
struct SKind {
  // Null marks a plain number without a typed quantity, as for id 119 or the user parameters, so
  // it must be tested before the call.
  const STypedNumberDef<double>* (*quantity)();
  int source;
  // A further report type to run for the id, 0 for none; only 107 and 146 have one, the summary.
  int second;
};
const std::array<SKind, kVariableCount>& Kinds() {
  // Row i describes id 100 + i, so the rows must stay in id order. The array's size is fixed: with
  // a row left out it would still compile, but the ids after the gap would shift and the last
  // would get a null quantity and source 0.
  static const std::array<SKind, kVariableCount> kinds = {{
      {Of<DSampleMass>, kSampleInformation, 0},              // 100
      {Of<DFreespaceVolume>, kCollectedData, 0},             // 101
      {Of<DEquilibrationInterval>, kAnalysisConditions, 0},  // 102
      {Of<DEvacRate>, kAnalysisConditions, 0},               // 103
      {Of<DEvacRateMin>, kAnalysisConditions, 0},            // 104
      {Of<DBathTemp>, kCollectedData, 0},                    // 105
      {Of<DPressureAbs>, kCollectedData, 0},                 // 106
      {Of<DSurfaceArea>, kBet, kSummary},                    // 107
      {Of<DSurfaceArea>, kBet, 0},                           // 108
      {Of<DSurfaceArea>, kLangmuir, 0},                      // 109
      {Of<DSurfaceArea>, kTPlot, 0},                         // 110
      {Of<DSurfaceArea>, kTPlot, 0},                         // 111
      {Of<DSurfaceArea>, kBjhAdsorption, 0},                 // 112
      {Of<DSurfaceArea>, kBjhDesorption, 0},                 // 113
      {Of<DPoreVolume>, kSummary, 0},                        // 114
      {Of<DPoreVolume>, kSummary, 0},                        // 115
      {Of<DPoreVolume>, kTPlot, 0},                          // 116
      {Of<DPoreVolume>, kBjhAdsorption, 0},                  // 117
      {Of<DPoreVolume>, kBjhDesorption, 0},                  // 118
      {nullptr, kBet, 0},                                    // 119
      {Of<DMonolayerCapacity>, kBet, 0},                     // 120
      {nullptr, kBet, 0},                                    // 121
      {nullptr, kLangmuir, 0},                               // 122
      {Of<DMonolayerCapacity>, kLangmuir, 0},                // 123
      {nullptr, kLangmuir, 0},                               // 124
      {Of<DPoreSize>, kBjhAdsorption, 0},                    // 125
      {Of<DPoreSize>, kBjhDesorption, 0},                    // 126
      {Of<DSurfaceArea>, kDubinin, 0},                       // 127
      {Of<DPoreVolume>, kDubinin, 0},                        // 128
      {Of<DSurfaceArea>, kDubinin, 0},                       // 129
      {Of<DMonolayerCapacity>, kDubinin, 0},                 // 130
      {Of<DSurfaceArea>, kMp, 0},                            // 131
      {Of<DPoreVolume>, kMp, 0},                             // 132
      {Of<DLength>, kMp, 0},                                 // 133
      {Of<DFreespaceVolume>, kCollectedData, 0},             // 134
      {Of<DFreespaceVolume>, kCollectedData, 0},             // 135
      {Of<DSurfaceArea>, kAlphaS, 0},                        // 136
      {Of<DSurfaceArea>, kAlphaS, 0},                        // 137
      {Of<DDFTSurfaceArea>, kDftPoreSize, 0},                // 138
      {Of<DDFTPoreVolume>, kDftPoreSize, 0},                 // 139
      {Of<DDFTSurfaceArea>, kDftSurfaceEnergy, 0},           // 140
      {Of<DPoreVolume>, kHk, 0},                             // 141
      {Of<DLength>, kHk, 0},                                 // 142
      {nullptr, kSampleInformation, 0},                      // 143
      {nullptr, kSampleInformation, 0},                      // 144
      {nullptr, kSampleInformation, 0},                      // 145
      {Of<DNanoparticleSize>, kBet, kSummary},               // 146
      {Of<DSurfaceArea>, kDhAdsorption, 0},                  // 147
      {Of<DSurfaceArea>, kDhDesorption, 0},                  // 148
      {Of<DPoreVolume>, kDhAdsorption, 0},                   // 149
      {Of<DPoreVolume>, kDhDesorption, 0},                   // 150
      {Of<DPoreSize>, kDhAdsorption, 0},                     // 151
      {Of<DPoreSize>, kDhDesorption, 0},                     // 152
      {Of<DLength>, kSummary, 0},                            // 153
      {Of<DLength>, kSummary, 0},                            // 154
      {Of<DDFTSurfaceArea>, kDftDualModel, 0},               // 155
      {Of<DDFTPoreVolume>, kDftDualModel, 0},                // 156
      {Of<DPortVolume>, kCollectedData, 0},                  // 157
  }};
  return kinds;
}

// The label of an id in a form, from the form's runs of string ids.
uint32_t LabelId(uint16_t id, int form) {
  struct SForm {
    uint32_t first;                  // ids 100 to 142
    uint32_t parameters;             // 143 to 145
    uint32_t nanoparticle;           // 146
    uint32_t dollimore;              // 147 to 152
    // Listed one by one because a form's four strings are not consecutive: they lie 4 apart, with
    // the other forms' strings between them.
    std::array<uint32_t, 4> widths;  // 153 to 156
    uint32_t port;                   // 157
  };
  // One row per form, holding the first string id of each run. Id 135 in form 1 gives 7673 + 35 =
  // 7708, and id 149 in form 3 gives 8088 + 2 = 8090.
  static constexpr SForm kForms[4] = {{7630, 7820, 8158, 8070, {8094, 8098, 8102, 8106}, 8824},
                                      {7673, 7813, 7823, 8076, {8095, 8099, 8103, 8107}, 8825},
                                      {7716, 7816, 8156, 8082, {8096, 8100, 8104, 8108}, 8826},
                                      {7759, 7802, 8157, 8088, {8097, 8101, 8105, 8109}, 8827}};
  // A form outside 0 to 3 falls back to form 0 instead of indexing past the table.
  const SForm& f = kForms[form >= 1 && form <= 3 ? form : 0];
  // The tests go upwards and each relies on those before it having failed. The id must be 100 to
  // 157: a smaller one would wrap in the subtraction, a larger one would get the port label.
  if (id <= 142) return f.first + (id - 100u);
  if (id <= 145) return f.parameters + (id - 143u);
  if (id == 146) return f.nanoparticle;
  if (id <= 152) return f.dollimore + (id - 147u);
  if (id <= 156) return f.widths[id - 153u];
  return f.port;
}

}  // namespace

// Null without a file subsystem or when the registered default subset is not a gas-adsorption
// sample, so callers must test it. The result points into that default sample and is fetched anew
// for each use.
const CGasAdsSmpInfo* DefaultSampleInformation() {
  const CFileSubsystem* files = GetFileSubsystem();
  if (!files) return nullptr;
  const auto* sample =
      dynamic_cast<const CGasAdsSample*>(files->GetFileTypeInfo(CGasAdsSample::kSubsetType).defaultSubset);
  return sample ? sample->GetGasAdsSmpInfo() : nullptr;
}

const std::array<SVariableDef, kVariableCount>& Catalogue() {
  // The lambda runs on the first call only; later calls return the same array, so pointers handed
  // out by FindVariable stay valid.
  static const std::array<SVariableDef, kVariableCount> catalogue = [] {
    std::array<SVariableDef, kVariableCount> out{};
    for (size_t i = 0; i < kVariableCount; ++i) {
      const auto id = static_cast<uint16_t>(kFirstId + i);
      const SKind& kind = Kinds()[i];
      out[i] = {id,
                kind.quantity,
                kind.source,
                kind.second,
                {LabelId(id, 0), LabelId(id, 1), LabelId(id, 2), LabelId(id, 3)}};
    }
    return out;
  }();
  return catalogue;
}

const SVariableDef* FindVariable(uint16_t id) {
  // The range check keeps the index within the array; id 157 gives the last entry, 57.
  if (id < kFirstId || id > kLastId) return nullptr;
  return &Catalogue()[id - kFirstId];
}

// Id 0 counts as valid but has no catalogue entry, so code that accepts it must still expect null
// from FindVariable.
bool IsValidVariableId(uint16_t id) { return id == 0 || FindVariable(id) != nullptr; }

CStr GetVariableLabel(uint16_t id, int form) {
  if (id == 0) return CStr::CStrFromId(2101);
  const SVariableDef* def = FindVariable(id);
  if (!def) return CStr();
  // User parameters take the name given in the default sample, whatever the form; without such a
  // sample the label is empty. The catalogue's label ids for them are not used here.
  if (id >= 143 && id <= 145) {
    const CGasAdsSmpInfo* info = DefaultSampleInformation();
    if (!info) return CStr();
    return info->GetUserParameters().GetAt(static_cast<uint16_t>(id - 143u)).name;
  }
  const uint32_t label = def->labels[static_cast<size_t>(form >= 1 && form <= 3 ? form : 0)];
  const CStr unit = def->quantity ? def->quantity()->GetUnitLabelText() : GetPlainNumberDef(0).GetUnitLabelText();
  static constexpr uint16_t kPoreDimensionIds[] = {125, 126, 151, 152, 153, 154};
  // The labels of these six ids take two texts, the selected pore dimension and then the unit. The
  // others get the unit alone, even lengths such as 133 and 142.
  if (std::find(std::begin(kPoreDimensionIds), std::end(kPoreDimensionIds), id) != std::end(kPoreDimensionIds))
    return FormatId(label, GetUnitSelection_BJHPoreDim()->GetSelectedText(), unit);
  return FormatId(label, unit);
}

std::vector<int> NeededReportTypes(const std::vector<uint16_t>& ids) {
  // The order in which types are run and later asked for values. CollectGasLibSPCData takes the
  // first answer, so moving an entry can change which type supplies a value, and a type absent
  // from this array is never returned.
  static constexpr int kOrder[] = {
      kMp,           kBet,     kLangmuir, kDubinin, kTPlot,       kBjhAdsorption,    kBjhDesorption, kDhAdsorption,
      kDhDesorption, kSummary, kAlphaS,   kHk,      kDftPoreSize, kDftSurfaceEnergy, kDftDualModel};
  std::vector<int> wanted;
  for (uint16_t id : ids) {
    const SVariableDef* def = FindVariable(id);
    if (!def) continue;
    // Variables read from a part of the sample need no report.
    if (def->source > 0) wanted.push_back(def->source);
    if (def->secondSource > 0) wanted.push_back(def->secondSource);
    // The BET values are also the summary's.
    if (def->source == kBet) wanted.push_back(kSummary);
  }
  // Walking kOrder rather than wanted both sorts the types and drops duplicates: ids 120 and 131
  // want 103, 100 and 110, and come back as 110, 103, 100.
  std::vector<int> needed;
  for (int type : kOrder)
    if (std::find(wanted.begin(), wanted.end(), type) != wanted.end()) needed.push_back(type);
  return needed;
}

const std::array<uint16_t, kVariableCount>& DialogOrder() {
  static const std::array<uint16_t, kVariableCount> order = [] {
    std::array<uint16_t, kVariableCount> out{};
    for (size_t i = 0; i < kVariableCount; ++i) out[i] = static_cast<uint16_t>(kFirstId + i);
    // Position 34 becomes id 135 and position 35 id 134; everywhere else the position is the id
    // minus 100. Code that turns a flag into an id must therefore go through this array.
    std::swap(out[34], out[35]);
    return out;
  }();
  return order;
}

}  // namespace NGasLibSPC

TFormattedNumeric<double> CGasLibSPCVariable::GetNumeric(double value) const {
  const NGasLibSPC::SVariableDef* def = NGasLibSPC::FindVariable(GetId());
  // An unknown id is formatted like one without a quantity, as a plain number. The definition here
  // is GetPlainNumberDef(3), while GetVariableLabel takes its unit text from GetPlainNumberDef(0).
  if (!def || !def->quantity) return TFormattedNumeric<double>(&GetPlainNumberDef(3), value);
  return TFormattedNumeric<double>(def->quantity(), value);
}
