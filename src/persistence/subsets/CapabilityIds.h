// The product capability ids the conditions editors ask a capability set (CSubsetOptions), each named once by
// what it switches there. Ids 0x400 to 0x422 are rows of the shell's table (app/settings/ProductCapabilityTable),
// 0x2000 to 0x2019 rows of the built-in tables (BuiltInProductCaps).
#pragma once

#include <cstdint>

namespace NCapability {

// The Po-and-temperature form 5222.
inline constexpr uint32_t kPoAndTCombinedForm = 0x400;  // 1024
// The backfill page of the analysis conditions.
inline constexpr uint32_t kBackfill = 0x403;  // 1027
// The collect-type analysis-conditions editor (a choice of collect type).
inline constexpr uint32_t kCollectType = 0x404;  // 1028
// Po entered at intervals; the preparation, equilibration and measured-table Po-and-temperature forms that go
// with it.
inline constexpr uint32_t kPoAtIntervals = 0x405;  // 1029
// The evacuation rate per minute (and no vacuum set-point fields).
inline constexpr uint32_t kEvacuationRatePerMinute = 0x406;  // 1030
// The cold free space alone: its own free-space form and the offset of the cold space.
inline constexpr uint32_t kColdFreeSpace = 0x407;  // 1031
// The Po table of the Po-and-temperature editors and its form.
inline constexpr uint32_t kPoTable = 0x408;  // 1032
// The dose-options page of the collect-type editor.
inline constexpr uint32_t kHighPressure = 0x40A;  // 1034
// The preparation's vacuum set-point fields.
inline constexpr uint32_t kVacuumSetpoint = 0x40F;  // 1039
// The dose options of the analysis editors, the preparation's evacuation-rate fields; without it the compact
// dose amounts.
inline constexpr uint32_t kDoseOptions = 0x410;  // 1040
// The heating mantle of the preparation and its form.
inline constexpr uint32_t kHeatingMantle = 0x411;  // 1041
// A second free-space form.
inline constexpr uint32_t kSecondFreeSpace = 0x412;  // 1042
// The separate Po-and-temperature editor (a Po and a temperature radio group).
inline constexpr uint32_t kSeparatePoAndT = 0x413;  // 1043
// Dosing per pressure point; its analysis and options forms and the collect-type editor's backfill form.
inline constexpr uint32_t kPerPointDosing = 0x416;  // 1046
// The backfill form of the analysis editor of the other products.
inline constexpr uint32_t kBackfillForm = 0x417;  // 1047
// Every Po choice of the Po-and-temperature editors and the collected-data forms.
inline constexpr uint32_t kAllPoChoices = 0x418;  // 1048
// The vacuum set-point as a level rather than a pressure.
inline constexpr uint32_t kVacuumLevel = 0x419;  // 1049
// The ambient temperature of the Po-and-temperature editors.
inline constexpr uint32_t kAmbientTemperature = 0x41A;  // 1050
// The decant options.
inline constexpr uint32_t kDecants = 0x41B;  // 1051
// No combined Po choice (button 12600 hidden); the all-choices Po-and-temperature form.
inline constexpr uint32_t kNoCombinedPo = 0x41D;  // 1053

// Every adsorptive offered, blends too.
inline constexpr uint32_t kBlends = 0x2004;  // 8196
// The gas-data correction of the free space (its file and switch).
inline constexpr uint32_t kGasDataCorrection = 0x2007;  // 8199
// The pressure-options page.
inline constexpr uint32_t kPressureOptions = 0x200C;  // 8204
// Fields editable while the record is shared with a running analysis (lock mask 5 rather than 7).
inline constexpr uint32_t kEditWhileShared = 0x200E;  // 8206
// The adsorptive's editor from the Po-and-temperature editors.
inline constexpr uint32_t kAdsorptiveEditor = 0x200F;  // 8207
// The free-space volume labels and wide entry fields; the dose options with their own form.
inline constexpr uint32_t kFreeSpaceLabels = 0x2010;  // 8208
// The non-ideality factor of the free space.
inline constexpr uint32_t kNonIdeality = 0x2011;  // 8209

}  // namespace NCapability
