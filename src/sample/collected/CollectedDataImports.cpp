// The legacy sources of collected data: KVX isotherm records, high-pressure files and the older
// 3072-byte records.
#include "gas/models/NISTRefProp.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/imports/HighPressureData.h"
#include "sample/imports/LegacyDateTime.h"

namespace {

constexpr uint32_t kReferenceModelText = 8621;
// Offsets in the record at which the sample mass is read as a 32-bit float, one for the KVX layout
// and one for the older layouts.
constexpr size_t kKvxMass = 8520;
constexpr size_t kOlderMass = 193;
constexpr size_t kNameWidth = 64;
constexpr size_t kKvxTimeWidth = 10;
constexpr size_t kOlderTimeWidth = 9;

// Offsets of the four date and time texts of a record, with the one width they share and the flag
// that tells the parser whether the day comes first.
struct SDateFields {
  size_t m_startTime, m_startDate, m_endTime, m_endDate, m_width;
  bool m_dayFirst;
};

constexpr SDateFields kKvxDates{8556, 8566, 8576, 8586, kKvxTimeWidth, true};
// The four fields adjoin: 157 plus four times 9 is 193, which is where the mass of the older
// layouts starts. A changed width would therefore read into the next field.
constexpr SDateFields kOlderDates{157, 166, 175, 184, kOlderTimeWidth, false};

}  // namespace

// Run first by the record imports, so that an object already holding data does not keep its old
// notice flag, factor, correction or application name. Nothing else is reset here; the importers
// overwrite the other fields themselves.
void CGasAdsCollectedData::ResetForLegacySource() {
  SetNoticeFlag(0);
  m_freeSpaceFactor = 0.0075;
  m_nonIdealityCorrection = 0.0;
  SetApplicationName(CStr());
}

namespace {

// The parser takes the date before the time, while the records store the time first; the named
// offsets keep the two from being swapped.
void SetDates(CollectedDataBase& data, const CRecordBlock& record, const SDateFields& at) {
  data.SetStart(ParseLegacyDateTime(record.Text(at.m_startDate, at.m_width), record.Text(at.m_startTime, at.m_width),
                                    at.m_dayFirst));
  data.SetEnd(
      ParseLegacyDateTime(record.Text(at.m_endDate, at.m_width), record.Text(at.m_endTime, at.m_width), at.m_dayFirst));
}

void SetSource(CollectedDataBase& data, const CStr& model, const CStr& serial, uint16_t port, uint8_t code,
               uint16_t unit) {
  data.SetModelId(model);
  data.SetSerialNumber(serial);
  data.SetPortNumber(port);
  data.SetModelLetterCode(code);
  data.SetUnitNumber(unit);
}

// The codes are below 32 and so are shown as 'A' plus the code: 2 gives 15 and the letter P, 3
// gives 14 and O, and other bytes give 16 and Q.
uint8_t K601K605Code(const CRecordBlock& record) {
  switch (record.U8(201)) {
    case 2: return 15;
    case 3: return 14;
    default: return 16;
  }
}

}  // namespace

void CGasAdsCollectedData::ImportKvxRecord(const CRecordBlock& record) {
  ResetForLegacySource();
  // The default code 18 shows as S and stays when the word at 144 is none of 0, 1 and 2; those
  // give V, U and T.
  uint8_t code = 18;
  switch (record.I16(144)) {
    case 1: code = 20; break;
    case 0: code = 21; break;
    case 2: code = 19; break;
    default: break;
  }
  SetSource(*this, CStr::FromAnsi(record.Text(148, kNameWidth)), CStr::FromAnsi(record.Text(8381, kNameWidth)), 1, code,
            0);
  SetDates(*this, record, kKvxDates);
  m_poAndT.ClearMeasuredPo();
  m_freeSpace.FillFromKvxRecord(record);
  m_pressureTable.FillFromKvxRecord(record);
  // Has to come last: it reads the pressures and per-gram quantities of the filled points and
  // calculates with the Po and free space set above.
  DeriveDosedQuantities(record.F32(kKvxMass));
}

// Differs from the record imports: there is no reset and no dosed quantity is derived. The model
// identifier set here is the one HasReferenceModelId compares with, so the data counts as
// reference data from then on. An end time is not set.
void CGasAdsCollectedData::ImportHighPressureRecord(const NZerith::SData& data) {
  SetModelId(CStr::CStrFromId(kReferenceModelText));
  SetSerialNumber(GetFluidLibraryVersionText());
  SetStart(data.m_collectionTime);
  m_compressibility.SetCorrectFreeSpace(0);
  m_poAndT.SetFromImportedTemperatures(data.m_heliumTemperature, data.m_analysisTemperature, data.m_po);
  m_freeSpace.FillFromHighPressure(data.m_heliumFreeVolume[0], data.m_heliumFreeVolume[1], data.m_referenceVolume);
  m_pressureTable.FillFromHighPressureData(data.m_pressures, data.m_quantities, data.m_highestPressureIndex);
}

void CGasAdsCollectedData::ImportK601K605Record(const CRecordBlock& record) {
  ResetForLegacySource();
  SetSource(*this, CStr(u"K601/K605"), CStr(u"K601/K605"), record.U16(155), K601K605Code(record), 1);
  SetDates(*this, record, kOlderDates);
  // Po goes first because the pressure table is filled with the help of the entered Po value; the
  // other way round it would work with the Po held before the import.
  m_poAndT.SetMeasuredPoFromRecord(record, false);
  m_freeSpace.FillFromK601K605Record(record);
  m_pressureTable.FillFromK601K605Record(record, m_poAndT.GetEnteredPo().GetValue());
  DeriveDosedQuantities(record.F32(kOlderMass));
}

// The port number read from the record also serves as the unit number. The table is filled from
// the record alone, without a Po value being passed to it.
void CGasAdsCollectedData::ImportK606Record(const CRecordBlock& record) {
  ResetForLegacySource();
  const uint16_t port = record.U16(155);
  SetSource(*this, CStr(u"K606"), CStr(u"K606"), port, 17, port);
  SetDates(*this, record, kOlderDates);
  m_poAndT.SetMeasuredPoFromRecordIfMeasured(record);
  m_freeSpace.FillFromK606Record(record);
  m_pressureTable.FillFromK606Record(record);
  DeriveDosedQuantities(record.F32(kOlderMass));
}

// Byte 201 is taken as the model letter code as it stands, not mapped as for K601/K605: 3 shows as
// D and 65 as A.
void CGasAdsCollectedData::ImportK609Record(const CRecordBlock& record) {
  ResetForLegacySource();
  SetSource(*this, CStr(u"K609"), CStr(u"K609"), 1, record.U8(201), 1);
  SetDates(*this, record, kOlderDates);
  m_poAndT.SetMeasuredPoFromRecord(record, true);
  m_freeSpace.FillFromK609Record(record);
  m_pressureTable.FillFromK609Record(record, m_poAndT.GetEnteredPo().GetValue());
  DeriveDosedQuantities(record.F32(kOlderMass));
}

// Sets no dates, so start and end keep what they held. Code 0 shows as the letter A. The flag
// chooses which of the two older layouts is used for Po, free space and points alike; mixing them
// would read fields at the wrong places.
void CGasAdsCollectedData::ImportVelmacoreRecord(const CRecordBlock& record, bool k609Layout) {
  ResetForLegacySource();
  SetSource(*this, CStr(u"Velmacore"), CStr(u"ENTERED"), 1, 0, 9);
  if (k609Layout) {
    m_poAndT.SetMeasuredPoFromRecord(record, true);
    m_freeSpace.FillFromK609Record(record);
    m_pressureTable.FillFromK609Record(record, m_poAndT.GetEnteredPo().GetValue());
  } else {
    m_poAndT.SetMeasuredPoFromRecord(record, false);
    m_freeSpace.FillFromK601K605Record(record);
    m_pressureTable.FillFromK601K605Record(record, m_poAndT.GetEnteredPo().GetValue());
  }
  DeriveDosedQuantities(record.F32(kOlderMass));
}

// Record kind 4 is tested first, because it overrides the choice by source: such a record goes to
// the Velmacore import, except that kind Sk is left alone. For other record kinds, a source
// without a case here changes nothing.
void CGasAdsCollectedData::ImportOlderRecord(const SOlderImport& older) {
  const CRecordBlock record = older.Block();
  if (older.RecordKind() == 4) {
    if (older.m_kind != EForeignKind::Sk) ImportVelmacoreRecord(record, older.m_kind == EForeignKind::Sm);
    return;
  }
  switch (older.m_kind) {
    case EForeignKind::Si: ImportK601K605Record(record); break;
    case EForeignKind::Sk: ImportK606Record(record); break;
    case EForeignKind::Sm: ImportK609Record(record); break;
    default: break;
  }
}
