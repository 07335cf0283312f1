// Analysis conditions from the records of imported foreign files.
#include <algorithm>
#include <cmath>
#include <vector>

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "conditions/pressure/PressureTable.h"
#include "conditions/RecordBlock.h"
#include "foundation/text/Format.h"
#include "gas/models/NISTRefProp.h"

namespace {

constexpr uint32_t kMsgListReordered = 1791;
constexpr uint32_t kMsgBadCount = 8790;
constexpr uint32_t kMsgZeroPo = 8791;
constexpr uint32_t kMsgShortRecord = 8792;
constexpr uint32_t kHishDescription = 8621;
constexpr double kNitrogenBath = 77.15;
// Keeps the adsorption list out of the field behind it: 278 + 1000 * 4 = 4278, where the
// desorption count starts.
constexpr int16_t kKvxMaxPoints = 1000;

enum EGasDataKind { kOth, kGasdatm, kGasdat };
// The description text before the first value of a gas-data record.
constexpr size_t kGasDataTextBytes = 25;

void AppendLine(CStr& message, const CStr& line) { message = FormatStr(CStr(u"%1%%2%\r\n"), message, line); }

// The count and the floats of a list in the record; empty with a message when the count is negative
// or the record cannot hold it.
bool ReadFloatList(CStr& message, const CRecordBlock& record, size_t countAt, size_t valuesAt, size_t limit,
                   std::vector<double>& values) {
  values.clear();
  if (!record.Holds(countAt, 2)) {
    AppendLine(message, CStr::CStrFromId(kMsgShortRecord));
    return false;
  }
  // The count is signed, so stored bytes FF FF read as -1 and are refused before the cast to
  // size_t could turn them into a huge number.
  const int16_t count = record.I16(countAt);
  // Both bounds count floats: with a limit of 1000 but room for only 200 behind valuesAt, a count
  // of 201 fails. A count of 0 passes and leaves the list empty.
  if (count < 0 || static_cast<size_t>(count) > std::min(limit, record.Capacity(valuesAt, 4))) {
    AppendLine(message, FormatId(kMsgBadCount, static_cast<int>(count)));
    return false;
  }
  for (int16_t i = 0; i < count; ++i) values.push_back(record.F32At(valuesAt, static_cast<size_t>(i)));
  return true;
}

// The GASDAT.DAT order: from the first smallest value on, rising to the first largest value, then
// falling; a value against the order is left out. True when nothing was left out before or after.
bool KeepAdsorptionThenDesorption(std::vector<double>& values) {
  if (values.empty()) return true;
  // Both searches take the first of equal values. Whatever stands before the smallest is dropped,
  // and that alone makes the answer false.
  const auto smallest = static_cast<size_t>(std::min_element(values.begin(), values.end()) - values.begin());
  const auto largest = static_cast<size_t>(std::max_element(values.begin(), values.end()) - values.begin());
  std::vector<double> kept;
  bool skipped = false;
  bool rising = true;
  double previous = 0.0;
  for (size_t i = smallest; i < values.size(); ++i) {
    const double v = values[i];
    // Equal neighbours pass in both directions. For 0.1, 0.5, 0.3, 0.9, 0.6, 0.7, 0.2 the rise
    // keeps 0.1, 0.5 and 0.9 and skips 0.3; after the largest value at index 3 the fall keeps 0.6
    // and 0.2 and skips 0.7, so the answer is false.
    if (rising ? v >= previous : v <= previous) {
      kept.push_back(v);
      previous = v;
      if (i == largest) rising = false;
    } else {
      skipped = true;
    }
  }
  values = std::move(kept);
  return !skipped && smallest == 0;
}

}  // namespace

// Byte offsets into one kind of gas-data record. prepAt and poAt start small groups whose fields
// ReadGasDataRecord finds by fixed steps, and the floats of the pressure list start 2 bytes after
// countAt. The layouts are filled by position, so moving a member here changes the meaning of
// their numbers.
struct CGasAdsAnalysisCond::SGasDataLayout {
  EGasDataKind kind;
  size_t equilibrationAt, toleranceAt, prepAt, poAt, countAt, flagsAt;
};

// An empty list leaves the table without points. The points are made anew, so report flags have to
// be assigned after this call, not before.
void CGasAdsAnalysisCond::SetTargets(const std::vector<double>& relative) {
  m_pressureTable->RemoveAll();
  for (double value : relative) {
    CPressureData point;
    point.SetValue(1, value);
    m_pressureTable->Add(point);
  }
  m_pressureTable->SetTableWord(0);
}

// A record that is too short changes nothing. A bad list still lets the other fields through on
// top of the defaults, but the old targets are put back and the answer is false.
bool CGasAdsAnalysisCond::SetFromKvxRecord(CStr& message, const CRecordBlock& record) {
  constexpr size_t kAdsorptionCountAt = 274, kAdsorptionAt = 278, kDesorptionCountAt = 4278, kDesorptionAt = 4280;
  if (record.GetSize() < kKvxRecordSize) {
    AppendLine(message, CStr::CStrFromId(kMsgShortRecord));
    return false;
  }
  std::vector<double> adsorption, desorption;
  const bool listed = ReadFloatList(message, record, kAdsorptionCountAt, kAdsorptionAt, kKvxMaxPoints, adsorption) &&
                      ReadFloatList(message, record, kDesorptionCountAt, kDesorptionAt, kKvxMaxPoints, desorption);
  // Copied before SetDefaults, which empties the table.
  const CPressureTable kept = *m_pressureTable;
  SetDefaults();
  m_preparation->m_evacuationTime = record.F32(256);
  m_equilibration->SetFixedInterval(record.U16(8282));
  m_freeSpace->m_type = 0;
  m_poAndT->m_poOption = kPoEntered;
  m_poAndT->SetPoPressure(record.F32(8524));
  m_poAndT->m_temperatureOption = kTempEntered;
  m_poAndT->m_bathTemperature = DBathTemp(kNitrogenBath);
  if (!listed) {
    *m_pressureTable = kept;
    return false;
  }
  if (!adsorption.empty() || !desorption.empty()) {
    std::vector<double> targets = adsorption;
    // The first desorption value is left out: adsorption 0.1, 0.5, 0.9 with desorption 0.9, 0.5
    // gives the targets 0.1, 0.5, 0.9, 0.5.
    if (desorption.size() > 1) targets.insert(targets.end(), desorption.begin() + 1, desorption.end());
    SetTargets(targets);
  }
  m_pressureTable->SetTableWord(0);
  return true;
}

// Takes no defaults and adds no target points, so whatever is not set here stays as it was. The
// pressures are marked absolute and the table word is 1, where the other imports leave it at 0.
void CGasAdsAnalysisCond::SetFromHishRecord(const SHishConditions& import) {
  m_description = FormatStr(CStr(u"%1%  (%2%)"), CStr::CStrFromId(kHishDescription), GetFluidLibraryVersionText());
  m_freeSpace->m_type = 0;
  m_freeSpace->m_warm = import.warmFreeSpace;
  m_freeSpace->m_cold = import.coldFreeSpace;
  m_poAndT->m_poOption = kPoEntered;
  m_poAndT->SetPoPressure(import.saturationPressure);
  m_poAndT->m_temperatureOption = kTempEntered;
  m_poAndT->m_bathTemperature = DBathTemp(import.temperature);
  m_absolutePressure = 1;
  m_extraOption = 0;
  m_pressureTable->SetTableWord(1);
}

// Writes into the parts as it goes, so after a bad count or Po the fields read before it stay
// changed. The targets go to the caller's list and not to the table, which is why a failure leaves
// the table alone.
bool CGasAdsAnalysisCond::ReadGasDataRecord(CStr& message, uint16_t pressureMode, const CRecordBlock& record, double po,
                                            const SGasDataLayout& layout, std::vector<double>& targets) {
  const size_t prep = layout.prepAt;
  const size_t poAt = layout.poAt;
  // Every fixed field the conversions read lies before the pressure list's count.
  if (!record.Holds(0, layout.countAt + 2)) {
    AppendLine(message, CStr::CStrFromId(kMsgShortRecord));
    return false;
  }
  m_description = CStr::FromUtf8(record.Text(0, kGasDataTextBytes));
  m_equilibration->SetFixedInterval(record.U16(layout.equilibrationAt));
  CGasAdsPressureOpt& pressure = *m_pressureOptions;
  pressure.m_volumeIncrementSwitch = 0;
  pressure.m_absoluteTolerance = record.F32(layout.toleranceAt);
  pressure.m_relativeTolerance = record.F32(layout.toleranceAt + 4);
  CGasAdsAnalysisPrep& preparation = *m_preparation;
  preparation.m_fastEvacuation = record.U8(prep) != 0 ? 1 : 0;
  if (layout.kind == kGasdatm) {
    // In this layout the evacuation time stands at byte 25, where the other two start their
    // preparation group; here that group follows at 29.
    preparation.m_evacuationTime = record.F32(25);
    preparation.m_evacuationPressure = record.F32(prep + 1);
    preparation.m_timedTestEnabled = record.U8(prep + 5) != 0 ? 1 : 0;
    preparation.m_timedTestDuration = record.U16(prep + 6);
  } else {
    preparation.m_evacuationPressure = 10.0;
    preparation.m_timedTestEnabled = record.U8(prep + 1) != 0 ? 1 : 0;
    preparation.m_timedTestDuration = record.U16(prep + 2);
  }
  m_backfill->m_backfillSample = 1;
  m_backfill->m_terminationBackfill = 1;
  m_backfill->m_backfillGasName = CStr(u"N2");
  const double recordPo = record.F32(poAt + 3);
  // The caller's po counts only when the record's byte is set and po is not 0. The pressure stored
  // in the part is the record's own in both cases.
  const bool entered = record.U8(poAt) == 0 || po == 0.0;
  m_poAndT->m_poOption = entered ? kPoEntered : 1;
  m_poAndT->SetPoPressure(recordPo);
  m_poAndT->m_measurementInterval = DPoMeasurementInterval(record.I16(poAt + 1));
  m_poAndT->m_temperatureOption = kTempEntered;
  m_poAndT->m_bathTemperature = DBathTemp(layout.kind == kGasdatm ? record.F32(39) : kNitrogenBath);
  if (!ReadFloatList(message, record, layout.countAt, layout.countAt + 2, SIZE_MAX, targets)) return false;
  // Targets of mode 1 are relative already, so a Po of 0 is accepted here. In other modes a target
  // of 380 with a Po of 760 becomes 0.5.
  if (pressureMode == 1) return true;
  const double usedPo = entered ? recordPo : po;
  // A Po of 0 would make every target infinite.
  if (!(usedPo > 0.0) || !std::isfinite(usedPo)) {
    AppendLine(message, CStr::CStrFromId(kMsgZeroPo));
    return false;
  }
  for (double& value : targets) value /= usedPo;
  return true;
}

bool CGasAdsAnalysisCond::SetFromGasData(CStr& message, uint16_t pressureMode, const CRecordBlock& record, double po,
                                         const SGasDataLayout& layout, uint16_t typeCode, bool flag) {
  std::vector<double> targets;
  if (!ReadGasDataRecord(message, pressureMode, record, po, layout, targets)) return false;
  CGasAdsPressureOpt& pressure = *m_pressureOptions;
  CGasAdsFreespace& freeSpace = *m_freeSpace;
  pressure.m_secondDoseSwitch = layout.kind == kGasdatm ? 1 : 0;
  pressure.m_lowPressureDoseSwitch = 0;
  switch (layout.kind) {
    case kOth:
      if (record.U8(62) == 1) {
        freeSpace.m_evacuateSwitch = 0;
        freeSpace.m_outgasSwitch = 1;
        freeSpace.m_outgasDuration = record.U16(40);
      }
      break;
    case kGasdatm:
      pressure.m_secondDose = record.F32(44);
      pressure.m_rangeStart = record.F32(65);
      pressure.m_rangeEnd = record.F32(69);
      if (record.U8(73) != 0) {
        freeSpace.m_type = 0;
      } else {
        freeSpace.m_type = 2;
        // A stored 0 is not taken over; the part then keeps the warm or cold value it had.
        if (record.F32(74) != 0.0f) freeSpace.m_warm = record.F32(74);
        if (record.F32(78) != 0.0f) freeSpace.m_cold = record.F32(78);
      }
      freeSpace.m_evacuationTime = record.F32(82);
      // The byte is sign-extended: 1 stays 1, but 255 becomes 65535.
      freeSpace.m_outgasSwitch = static_cast<uint16_t>(static_cast<int8_t>(record.U8(34)));
      freeSpace.m_outgasDuration = record.U16(37);
      break;
    case kGasdat: {
      const double lowDose = record.F32(46);
      if (lowDose > 0.0) {
        pressure.m_lowPressureDoseSwitch = 1;
        pressure.m_lowPressureDose = lowDose;
      }
      // For other type codes the evacuation and outgas members keep their former values. Option 1
      // from ReadGasDataRecord is raised to 2 here, while an entered Po stays entered.
      if (typeCode == 4) {
        freeSpace.m_evacuateSwitch = flag ? 1 : 0;
        if (flag) freeSpace.m_evacuationTime = 0.25;
        freeSpace.m_outgasSwitch = 1;
        freeSpace.m_outgasDuration = record.U16(40);
        if (m_poAndT->m_poOption != kPoEntered) m_poAndT->m_poOption = 2;
      }
      // Values left out are only reported; the import goes on with the shortened list and still
      // answers true.
      if (!KeepAdsorptionThenDesorption(targets)) AppendLine(message, CStr::CStrFromId(kMsgListReordered));
      break;
    }
  }
  SetTargets(targets);
  if (layout.kind == kGasdatm)
    m_pressureTable->AssignFromOldFlags(record.From(layout.flagsAt));
  else
    m_pressureTable->AssignFromOldFlagsPore(record.From(layout.flagsAt));
  m_pressureTable->SetTableWord(0);
  return true;
}

bool CGasAdsAnalysisCond::SetFromOthRecord(CStr& message, uint16_t pressureMode, const CRecordBlock& record,
                                           double po) {
  static constexpr SGasDataLayout kLayout{kOth, 29, 31, 25, 39, 88, 63};
  return SetFromGasData(message, pressureMode, record, po, kLayout, 0, false);
}

bool CGasAdsAnalysisCond::SetFromGasdatmRecord(CStr& message, uint16_t pressureMode, const CRecordBlock& record,
                                               double po) {
  static constexpr SGasDataLayout kLayout{kGasdatm, 55, 57, 29, 48, 115, 90};
  return SetFromGasData(message, pressureMode, record, po, kLayout, 0, false);
}

bool CGasAdsAnalysisCond::SetFromGasdatRecord(CStr& message, uint16_t pressureMode, const CRecordBlock& record,
                                              double po, uint16_t typeCode, bool flag) {
  // The fixed fields lie as in the layout of SetFromOthRecord, but the flags and the count each
  // start one byte earlier.
  static constexpr SGasDataLayout kLayout{kGasdat, 29, 31, 25, 39, 87, 62};
  return SetFromGasData(message, pressureMode, record, po, kLayout, typeCode, flag);
}
