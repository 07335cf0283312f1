/*
 * Keeps the free-space values of collected data and fills them from analysis conditions,
 * high-pressure volumes or legacy records read at fixed byte offsets. The fillers first reset the
 * further word and port volume, then set the members their source provides and leave the others as
 * they were. Merging compares with a stored copy through operator== before taking it over.
 */
#include "conditions/GasCollFreespace.h"

#include <cmath>

namespace {

// Products taken in single precision, as the older records' values were.
double TimesSingle(float value, float factor) { return static_cast<double>(value * factor); }

// A volume shows as zero at the four decimals of its display.
bool ShowsAsZero(double volume) { return std::fabs(volume) < 0.00005; }

}  // namespace

void CGasCollFreespace::SetDefaults() {
  m_method = 0;
  m_option1 = 0;
  m_option2 = 0;
  m_volume1 = 0.0;
  m_volume2 = 0.0;
  m_nonIdeality = 0.0;
  m_portVolume = 0.0;
  m_correctionSwitch = 0;
  m_listedValue = 0.0;
  m_referenceVolume = 0.0;
  m_furtherWord = 0;
}

// One layout serves all versions, so the order of these transfers is the format in both
// directions.
void CGasCollFreespace::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_method);
  archive.Transfer(m_option1);
  archive.Transfer(m_option2);
  archive.Transfer(m_volume1);
  archive.Transfer(m_volume2);
  archive.Transfer(m_nonIdeality);
  archive.Transfer(m_portVolume);
  archive.Transfer(m_correctionSwitch);
  archive.Transfer(m_listedValue);
  archive.Transfer(m_referenceVolume);
  archive.Transfer(m_furtherWord);
}

// The option words, listed value, reference volume and further word are left untouched.
void CGasCollFreespace::SetFromConditions(uint16_t method, double first, double second, bool correction,
                                          double nonIdeality, double portVolume) {
  m_method = method;
  m_volume1 = first;
  m_volume2 = second;
  m_correctionSwitch = correction ? 1 : 0;
  m_nonIdeality = nonIdeality;
  m_portVolume = portVolume;
}

void CGasCollFreespace::ResetLegacyValues() {
  m_furtherWord = 0;
  m_portVolume = 0.0;
}

void CGasCollFreespace::FillFromKvxRecord(const CRecordBlock& record) {
  ResetLegacyValues();
  SetOptionWords(1, 1);
  // Byte 260 tells whether the value at 8596 is used. A stored 0.5 then gives 0.5 × 760 = 380;
  // with the byte at 0 the volume is 0.
  m_volume1 = record.U8(260) != 0 ? TimesSingle(record.F32(8596), 760.0f) : 0.0;
  m_volume2 = 0.0;
  m_listedValue = record.F32(8406);
}

void CGasCollFreespace::FillFromHighPressure(double firstHeliumVolume, double secondHeliumVolume,
                                             double referenceVolume) {
  ResetLegacyValues();
  // The volumes change places: the second helium volume becomes m_volume1 and the first m_volume2.
  m_volume1 = secondHeliumVolume;
  m_volume2 = firstHeliumVolume;
  // The words are crossed back, so the first word belongs to the first helium volume. With volumes
  // 12.5 and 0.00004 the words are 1 and 0 and the method is 0; only when both show as zero does
  // the method become 2.
  SetOptionWords(ShowsAsZero(m_volume2) ? 0 : 1, ShowsAsZero(m_volume1) ? 0 : 1);
  m_method = m_option1 == 0 && m_option2 == 0 ? 2 : 0;
  m_listedValue = 0.0;
  m_referenceVolume = referenceVolume;
}

void CGasCollFreespace::FillFromK601K605Record(const CRecordBlock& record) {
  ResetLegacyValues();
  m_method = 0;
  m_listedValue = 0.0;
  // For this record kind only the option words are cleared; both volumes keep their previous
  // values.
  if (record.U8(0) == 4) {
    SetOptionWords(0, 0);
    return;
  }
  SetOptionWords(1, 1);
  m_volume1 = TimesSingle(record.F32(197), 273.15f);
  m_volume2 = 0.0;
}

// Takes the volume without testing byte 0, unlike the K601K605 and K609 fillers.
void CGasCollFreespace::FillFromK606Record(const CRecordBlock& record) {
  ResetLegacyValues();
  m_method = 0;
  m_listedValue = 0.0;
  SetOptionWords(1, 1);
  m_volume1 = TimesSingle(record.F32(197), 273.15f);
  m_volume2 = 0.0;
}

void CGasCollFreespace::FillFromK609Record(const CRecordBlock& record) {
  ResetLegacyValues();
  m_listedValue = 0.0;
  // Both option words share this one value, which needs a first byte other than 4 and a nonzero
  // byte 685.
  const uint16_t word = record.U8(0) != 4 && record.U8(685) != 0 ? 1 : 0;
  SetOptionWords(word, word);
  if (word == 1) {
    m_method = 0;
    m_volume1 = TimesSingle(record.F32(197), 273.15f);
    m_volume2 = TimesSingle(record.F32(1729), 273.15f);
  } else {
    // The volumes are not touched here; the method and the zero words tell this case from the
    // other.
    m_method = 2;
  }
}

// Compares before assigning, since the two are alike afterwards. The answer is 1 however many
// members differ.
int CGasCollFreespace::MergeStored(const CGasCollFreespace& stored) {
  const bool changed = !(*this == stored);
  *this = stored;
  return changed ? 1 : 0;
}

// Doubles are compared exactly, so the smallest rounding difference counts as a change.
bool CGasCollFreespace::operator==(const CGasCollFreespace& other) const {
  return m_method == other.m_method && m_option1 == other.m_option1 && m_option2 == other.m_option2 &&
         m_volume1 == other.m_volume1 && m_volume2 == other.m_volume2 && m_nonIdeality == other.m_nonIdeality &&
         m_portVolume == other.m_portVolume && m_correctionSwitch == other.m_correctionSwitch &&
         m_listedValue == other.m_listedValue && m_referenceVolume == other.m_referenceVolume &&
         m_furtherWord == other.m_furtherWord;
}
