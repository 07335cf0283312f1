/*
 * Keeps the degas conditions of a sample as one versioned record and derives from them what a
 * report or an editor has to show. Both constructors end in Build, which chooses number
 * definitions and a ramp-rate kind from the document's capabilities before InitFromFile runs.
 * ReadRecord branches on the stored version to accept older layouts, while WriteRecord knows a
 * single layout that must match the reader's newest path field by field. The scalar values and the
 * step table live side by side: a record read with an empty table gets one step built from the
 * scalar heating values.
 */
#include "sample/degascond/DegasCond.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "persistence/containers/DataArchive.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "sample/Capabilities.h"

namespace {

constexpr uint32_t kDefaultDescription = 8323;
constexpr int kOldDescriptionWidth = 51;
// A level in the older scale: 10.0 * 0.001 gives 0.01, which is also the default of the coarse
// vacuum set point.
constexpr double kOldVacuumLevelDefault = 10.0;
constexpr double kVacuumLevelScale = 0.001;
constexpr uint32_t kCapRampA = 3072;
constexpr uint32_t kCapRampB = 3073;
constexpr uint32_t kCapFineVacuum = 3074;
constexpr uint32_t kCapK610Family = 3076;

// Bundles limits and default with a format. The second format passed on is a copy with width 0, so
// the two differ in width alone and keep the same decimals and style.
template <typename T>
STypedNumberDef<T> Make(const CUnitList& units, SNumberFormat format, T minimum, T maximum, T defaultValue) {
  SNumberFormat text = format;
  text.width = 0;
  STypedNumberDef<T> def(units, format, text);
  def.minimum = minimum;
  def.maximum = maximum;
  def.defaultValue = defaultValue;
  return def;
}

SNumberFormat Fix(int32_t width, int32_t decimals) { return SNumberFormat(width, decimals, SNumberFormat::kFixed); }

// Like the other definitions below, a function-local static: the numbers are given its address, so
// it has to outlive them.
const STypedNumberDef<double>& TempTargetDef() {
  static const auto def = Make<double>(GetUT_AbsTempInternalC(), Fix(3, 0), 20, 450, 30);
  return def;
}
const STypedNumberDef<double>& EvacRateDef() {
  static const auto def = Make<double>(GetUT_GasPressureRate(), Fix(4, 1), 1, 50, 5);
  return def;
}
const STypedNumberDef<double>& UnrestrictedEvacDef() {
  static const auto def = Make<double>(GetUT_GasPressure(), Fix(4, 1), 0.5, 30, 5);
  return def;
}
// The fine variant raises the lower limit from 1e-7 to 0.001 and the default from 0.01 to 0.5; the
// upper limit is 1000 in both.
const STypedNumberDef<double>& VacuumSetPointDef(bool fine) {
  static const auto coarse =
      Make<double>(GetUT_GasPressure(), SNumberFormat(9, 2, SNumberFormat::kScientific), 1e-7, 1000, 0.01);
  static const auto fineDef =
      Make<double>(GetUT_GasPressure(), SNumberFormat(9, 2, SNumberFormat::kScientific), 0.001, 1000, 0.5);
  return fine ? fineDef : coarse;
}
const STypedNumberDef<double>& EvacTimeDef() {
  static const auto def = Make<double>(GetUT_Time_Minutes(), Fix(5, 0), 0, 99999, 10);
  return def;
}
const STypedNumberDef<double>& HoldPressureDef() {
  static const auto def = Make<double>(GetUT_GasPressure(), Fix(4, 0), 1, 1000, 100);
  return def;
}
const STypedNumberDef<unsigned short>& SoakTimeDef() {
  static const auto def = Make<unsigned short>(GetUT_Time_Minutes(), Fix(5, 0), 0, 10000, 10);
  return def;
}
// Capability B decides first, so B alone and A with B both give 0.1 to 10. A alone takes the
// preparation rate's shared definition, and neither gives 5 to 20.
const STypedNumberDef<double>& EvacRampRateDef(bool rampA, bool rampB) {
  static const auto slow = Make<double>(GetUT_AbsTempRate(), Fix(4, 1), 0.1, 10, 10);
  static const auto fast = Make<double>(GetUT_AbsTempRate(), Fix(2, 0), 5, 20, 10);
  if (rampB) return slow;
  return rampA ? DPrepRampRate::Definition() : fast;
}

// Both capabilities give 2, B alone 1, A alone 4 and neither 0. Kind 3 does not come from here,
// though the step table code knows it.
uint16_t RampRateKind(bool rampA, bool rampB) {
  if (rampA && rampB) return 2;
  if (rampB) return 1;
  return rampA ? 4 : 0;
}

// Works in both directions. When loading, the number is rebuilt on its existing definition, and
// only after a good read, so a failed transfer leaves the old value in place.
void TransferValue(CDataArchive& archive, TFormattedNumeric<double>& number) {
  double value = number.GetValue();
  archive.Transfer(value);
  if (archive.IsLoadingAndGood()) number = TFormattedNumeric<double>(number.GetDefinitionPtr(), value);
}

}  // namespace

// The ramp rate and vacuum set point start with their no-capability definitions; Build replaces
// both once the base class exists and can be asked for capabilities.
CDegasCond::CDegasCond(const CFileSpec& path, int hubMode)
    : CCoordSubset(path, hubMode, false),
      evacRampRate(&EvacRampRateDef(false, false), 0.0),
      evacTargetTemp(&TempTargetDef()),
      evacRate(&EvacRateDef()),
      unrestrictedEvacFrom(&UnrestrictedEvacDef()),
      vacuumSetPoint(&VacuumSetPointDef(false)),
      evacTime(&EvacTimeDef()),
      heatTargetTemp(&TempTargetDef()),
      soakTime(&SoakTimeDef()),
      holdPressure(&HoldPressureDef()) {
  Build();
}

CDegasCond::CDegasCond(CCoordSubset* owner, uint16_t subsetType)
    : CCoordSubset(owner),
      evacRampRate(&EvacRampRateDef(false, false), 0.0),
      evacTargetTemp(&TempTargetDef()),
      evacRate(&EvacRateDef()),
      unrestrictedEvacFrom(&UnrestrictedEvacDef()),
      vacuumSetPoint(&VacuumSetPointDef(false)),
      evacTime(&EvacTimeDef()),
      heatTargetTemp(&TempTargetDef()),
      soakTime(&SoakTimeDef()),
      holdPressure(&HoldPressureDef()) {
  // Set before Build, because GetSubsetType answers from this member and Build goes on to
  // InitFromFile.
  m_subsetType = subsetType;
  Build();
}

CDegasCond::~CDegasCond() = default;

void CDegasCond::Build() {
  const bool rampA = HasCapability(kCapRampA);
  const bool rampB = HasCapability(kCapRampB);
  const bool fine = HasCapability(kCapFineVacuum);
  evacRampRate = TFormattedNumeric<double>(&EvacRampRateDef(rampA, rampB), 0.0);
  vacuumSetPoint = TFormattedNumeric<double>(&VacuumSetPointDef(fine));
  SetRampRateKind(RampRateKind(rampA, rampB));
  description = CStr::CStrFromId(kDefaultDescription);
  // Comes last: TransferValue keeps whatever definition a number already has, so the ranges must
  // be chosen before a record is loaded into them.
  InitFromFile();
}

// Keeps the member and the table on the same kind. GetRowRampRate asks the table for it while
// GetRampRateKind answers from the member.
void CDegasCond::SetRampRateKind(uint16_t kind) {
  m_rampRateKind = kind;
  m_table.SetKind(static_cast<int16_t>(kind));
}

bool CDegasCond::HasCapability(uint32_t id) const { return HasSampleCapability(this, id); }

// Rebuilds each number from its own definition, so ranges chosen by capability survive.
// Description and table are left alone, which ReadRecord relies on when a version 2 record has
// just filled them.
void CDegasCond::ResetValues() {
  const auto reset = [](TFormattedNumeric<double>& number) {
    number = TFormattedNumeric<double>(number.GetDefinitionPtr());
  };
  for (TFormattedNumeric<double>* number : {&evacRampRate, &evacTargetTemp, &evacRate, &unrestrictedEvacFrom,
                                            &vacuumSetPoint, &evacTime, &heatTargetTemp, &holdPressure})
    reset(*number);
  heatRampRate = DPrepRampRate();
  soakTime = TFormattedNumeric<unsigned short>(soakTime.GetDefinitionPtr());
  backfill = 1;
  backfillType = 0;
}

void CDegasCond::SetDefaults() {
  description = CStr::CStrFromId(kDefaultDescription);
  m_table.SetDefaults();
  ResetValues();
}

// Turns the single heating stage into step 0 when the table has no steps; a table with steps is
// not touched.
void CDegasCond::AddStepWhenEmpty() {
  if (m_table.GetCount() != 0) return;
  CDegasTableEntry step;
  // Pulled into the soak temperature's range, as the table's reader pulls every stored step.
  const STypedNumberDef<double>& soak = DSoakTemp::Definition();
  // The fraction is cut off before the range is applied, so a target of 120.9 enters the clamps as
  // 120.
  step.m_soakTemperature =
      DSoakTemp(std::clamp(soak.ClampAsDisplayed(std::trunc(heatTargetTemp.GetValue())), soak.minimum, soak.maximum));
  step.m_soakTime = UISoakTime(soakTime.GetValue());
  // The one heating rate serves two of the step's rates; its other members keep what the entry's
  // constructor gave them.
  step.m_preparationUnitRate = DOXRampRate(heatRampRate.GetValue());
  step.m_degasUnitRate = DKTRampRate(heatRampRate.GetValue());
  m_table.InsertEntry(step, 0);
}

// Version 1 has no fields to read, version 2 has the description and the table, and later versions
// add the scalar values. Fields have no tags, so each branch must consume exactly what its version
// stored. A false answer can leave values read before the failure in place.
bool CDegasCond::ReadRecord(std::istream& in) {
  const uint8_t v = GetStoredVersion();
  CDataArchive archive(in);
  if (v == 1) {
    SetDefaults();
  } else {
    if (v <= 4)
      description.ReadNarrowChars(in, kOldDescriptionWidth);
    else
      archive.Transfer(description);
    if (!archive.IsGood()) return false;
    archive.Transfer(m_table);
    if (!archive.IsGood()) return false;
  }
  if (v <= 2) {
    // Records up to version 2 are taken as kind 0, whatever kind Build derived from the
    // capabilities.
    SetRampRateKind(0);
    ResetValues();
  } else {
    // Versions 3 to 7 have a 16-bit value here. It is dropped, but must be consumed or each later
    // field would be read two bytes too early.
    if (v <= 7) {
      uint16_t ignored = 0;
      archive.Transfer(ignored);
    }
    for (TFormattedNumeric<double>* number : {&evacRampRate, &evacTargetTemp, &evacRate, &unrestrictedEvacFrom})
      TransferValue(archive, *number);
    // Versions 3 to 5 store the level a thousand times larger: 500 becomes 0.5. If the level
    // cannot be read, the set point becomes 0.01 before the method answers false.
    if (v < 6) {
      double level = kOldVacuumLevelDefault;
      const bool good = archive.IsGood();
      if (good) archive.Transfer(level);
      if (!archive.IsGood()) level = kOldVacuumLevelDefault;
      vacuumSetPoint.SetValue(level * kVacuumLevelScale);
      if (!good || !archive.IsGood()) return false;
    } else {
      TransferValue(archive, vacuumSetPoint);
    }
    TransferValue(archive, evacTime);
    // The heating rate has its own type and the soak time is an integer, so neither fits
    // TransferValue; both repeat its rule of assigning only after a good read.
    double heatRate = heatRampRate.GetValue();
    archive.Transfer(heatRate);
    if (archive.IsGood()) heatRampRate = DPrepRampRate(heatRate);
    TransferValue(archive, heatTargetTemp);
    unsigned short soak = soakTime.GetValue();
    archive.Transfer(soak);
    if (archive.IsGood()) soakTime = TFormattedNumeric<unsigned short>(soakTime.GetDefinitionPtr(), soak);
    TransferValue(archive, holdPressure);
    archive.Transfer(backfill);
    if (v < 4)
      backfillType = 0;
    else
      archive.Transfer(backfillType);
    // Version 6 alone ends with two more 16-bit values, which are read and dropped.
    if (v == 6) {
      uint16_t ignored[2] = {};
      archive.Transfer(ignored[0]);
      archive.Transfer(ignored[1]);
    }
  }
  if (!archive.IsGood()) return false;
  // Has to wait until here, since the step is built from the heating rate, target temperature and
  // soak time read above.
  AddStepWhenEmpty();
  return archive.IsGood();
}

// The order is that of ReadRecord's path for version 8. A change of order, type or number of
// fields needs a higher kVersion and a branch in the reader, or stored records would be misread.
bool CDegasCond::WriteRecord(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(description);
  archive.Transfer(m_table);
  for (TFormattedNumeric<double>* number :
       {&evacRampRate, &evacTargetTemp, &evacRate, &unrestrictedEvacFrom, &vacuumSetPoint, &evacTime})
    TransferValue(archive, *number);
  double heatRate = heatRampRate.GetValue();
  archive.Transfer(heatRate);
  TransferValue(archive, heatTargetTemp);
  unsigned short soak = soakTime.GetValue();
  archive.Transfer(soak);
  TransferValue(archive, holdPressure);
  archive.Transfer(backfill);
  archive.Transfer(backfillType);
  return archive.IsGood();
}

bool CDegasCond::WriteToFile(CSubsetFile* file) {
  if (!CCoordSubset::WriteToFile(file)) return false;
  // As part of a document the record is done here: the attributes describe the whole file, and the
  // owning document sets them for itself.
  if (GetOwner()) return true;
  CFileManager* manager = GetFileManager();
  file->SetAttribute(kAttrProduct, manager ? manager->GetFamilyName(kSubsetType) : CStr());
  file->SetAttribute(kAttrFormatVersion, CStr(u"V01.00"));
  file->SetAttribute(kAttrKind, CStr(u"DgCond"));
  file->SetAttribute(kAttrDescription, description);
  file->SetAttribute(kAttrRecordVersion, CStr::FromUtf8(std::to_string(kVersion)));
  return file->SaveAttributes();
}

// The subset type is not copied, so a record stored under another type keeps its place in its own
// file. A new value member needs a line here as well as in ReadRecord, WriteRecord and
// ResetValues.
void CDegasCond::CopyValues(const CDegasCond& other) {
  if (this == &other) return;
  description = other.description;
  m_table.CopyFrom(other.m_table);
  evacRampRate = other.evacRampRate;
  evacTargetTemp = other.evacTargetTemp;
  evacRate = other.evacRate;
  unrestrictedEvacFrom = other.unrestrictedEvacFrom;
  vacuumSetPoint = other.vacuumSetPoint;
  evacTime = other.evacTime;
  heatRampRate = other.heatRampRate;
  heatTargetTemp = other.heatTargetTemp;
  soakTime = other.soakTime;
  holdPressure = other.holdPressure;
  backfill = other.backfill;
  backfillType = other.backfillType;
  m_rampRateKind = other.m_rampRateKind;
}

namespace {

// The reference may point into the table, so use it at once and do not hold it across a change of
// the table.
const CDegasTableEntry& StepOrDefault(const CDegasTable& table, uint16_t index) {
  static const CDegasTableEntry defaultStep;
  const CDegasTableEntry* step = table.GetEntry(index);
  return step ? *step : defaultStep;
}

}  // namespace

double CDegasCond::GetRowSoakTemp(uint16_t index) const {
  return StepOrDefault(m_table, index).m_soakTemperature.GetValue();
}
uint16_t CDegasCond::GetRowSoakTime(uint16_t index) const {
  return StepOrDefault(m_table, index).m_soakTime.GetValue();
}
// The table's kind selects which of the step's rates applies; a kind for which the step has no
// rate gives 0.
double CDegasCond::GetRowRampRate(uint16_t index) const {
  const TFormattedNumeric<double>* rate = StepOrDefault(m_table, index).RampRateOfKind(m_table.GetKind());
  return rate ? rate->GetValue() : 0.0;
}

// The capability is enough by itself. Otherwise the file's family attribute decides, and without a
// file the answer is false.
bool CDegasCond::IsK610Family() const {
  if (HasCapability(kCapK610Family)) return true;
  const CSubsetFile* file = GetSubsetFile();
  return file && file->GetAttribute(kAttrFamily).Compare(CStr(u"K610")) == 0;
}

// Capability 3072 is tested first, so 3073 without it still gives layout 0.
int CDegasCond::GetLayout() const {
  if (!HasCapability(kCapRampA)) return 0;
  if (HasCapability(kCapRampB)) return 1;
  return IsK610Family() ? 3 : 2;
}

// Layout 0 does not look at backfillType: it has one text for on and one for off. The other
// layouts share the text for off but tell type 0 from the rest when backfill is on.
uint32_t CDegasCond::GetBackfillTextId() const {
  if (GetLayout() == 0) return backfill ? 10348 : 10349;
  if (!backfill) return 10349;
  return backfillType == 0 ? 8354 : 8355;
}

// Makes the same tests in the same order as GetLayout: layouts 0, 1, 2 and 3 go with templates
// 5051, 5052, 5050 and 5053. Change both together, or editor and report will disagree.
uint32_t CDegasCond::GetEditorTemplateId() const {
  if (!HasCapability(kCapRampA)) return 5051;
  if (HasCapability(kCapRampB)) return 5052;
  return IsK610Family() ? 5053 : 5050;
}
