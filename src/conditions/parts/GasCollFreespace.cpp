/*
 * Holds what is known about the free space of one gas analysis, stores it and turns it into
 * calculator objects. Values enter from the analysis conditions, the instrument's setters, the
 * archive or one of the record fillers. m_method then decides which volumes count: the measured
 * pair, the entered pair, or volumes worked out from a tube or a correction value. Measured
 * volumes are kept without the port volume, which goes to the calculators separately, so the port
 * volume has to be set before a measured value arrives. The quasi-equilibrium step draws on the
 * table and two calculated sources to correct a whole run.
 */
#include "conditions/parts/GasCollFreespace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "gas/models/FreeSpace.h"
#include "gas/models/GasLaw.h"
#include "gas/po/PoAndT.h"
#include "sample/collected/GasAdsCollectedDataFace.h"
#include "sample/SampleTubeFace.h"

namespace {

// Products taken in single precision, as the older records' values were.
double TimesSingle(float value, float factor) { return static_cast<double>(value * factor); }

// Two volumes show alike at the four decimals of their display.
bool ShowsAs(double volume, double other) {
  // The comparison is made on the printed text, so rounding is exactly that of the display:
  // 1.00004 prints as 1.0000 and matches 1.0, while 1.00006 prints as 1.0001 and does not.
  char a[64];
  char b[64];
  std::snprintf(a, sizeof a, "%.4f", volume);
  std::snprintf(b, sizeof b, "%.4f", other);
  return std::strcmp(a, b) == 0;
}
bool ShowsAsZero(double volume) { return ShowsAs(volume, 0.0); }

// Definition defaults of the stored values.
constexpr double kDefaultFreeSpace = 1.0;
constexpr double kDefaultNonIdeality = 6.2e-05;
// Product capabilities: the entered non-ideality factor, the port volume offset.
constexpr uint32_t kEnteredNonIdealityCapability = 0x2011;
constexpr uint32_t kPortVolumeCapability = 0x2012;
// The instrument model of the older version-5 records that store the use-entered-non-ideality word.
constexpr const char* kNonIdealityModel = "K603";

constexpr double kTs = NGasLaw::kStandardTemperature;
constexpr double kTa = NGasLaw::kWarmReference;
// Report texts of the methods.
constexpr uint32_t kMeasuredText = 6934;
constexpr uint32_t kNotMeasuredText = 8267;
constexpr uint32_t kEnteredText = 6935;
constexpr uint32_t kQuasiText = 6690;
constexpr uint32_t kCalculatedText = 6936;
constexpr uint32_t kNotUsedText = 6701;

}  // namespace

// The constructor runs this before an owner is linked, so the correction switch starts at 0 there;
// a call after SetOwner follows the product's capability. The links to the owner and the tubes are
// kept.
void CGasCollFreespace::SetDefaults() {
  m_method = kEntered;
  m_enteredCold = m_enteredWarm = kDefaultFreeSpace;
  m_correctionSwitch = HasCapability(kEnteredNonIdealityCapability) ? 1 : 0;
  m_nonIdeality = kDefaultNonIdeality;
  m_option1 = m_option2 = 0;
  m_measuredCold = m_measuredWarm = kDefaultFreeSpace;
  m_warmWord = m_coldWord = 0;
  m_useOwnTube = 0;
  m_furtherWord = 0;
  m_listedValue = 0.0;
  m_referenceVolume = 0.0;
  m_portVolume = 0.0;
  // The own tube's record is stored inside this one, so it goes back to its defaults together with
  // it.
  if (m_ownTube != nullptr && m_ownTube->GetTubeRecord() != nullptr) m_ownTube->GetTubeRecord()->SetDefaults();
  m_quasiTable.SetDefaults();
  m_quasiTable.Resize(0);
}

// The order of the transfers is the stored layout, and reading and writing share it. A new member
// needs a higher kVersion and its own version test, or older records are read out of step.
void CGasCollFreespace::SerializeMembers(CDataArchive& archive, uint8_t version) {
  // The tube record sits in the middle of the layout. Without an object to take it, the members
  // behind it could not be reached, so the archive is failed before anything is transferred.
  CDataContainer* tube = m_ownTube != nullptr ? m_ownTube->GetTubeRecord() : nullptr;
  if (tube == nullptr) {
    archive.SetFail();
    return;
  }
  // Writing ignores the version passed in, so each version-dependent member below is written and
  // the result matches kVersion.
  if (archive.IsStoring()) version = kVersion;
  archive.Transfer(m_enteredCold);
  archive.Transfer(m_enteredWarm);
  // A record below version 3 has no factor; the one already in the object stays.
  if (version >= 3) archive.Transfer(m_nonIdeality);
  archive.Transfer(m_measuredCold);
  archive.Transfer(m_measuredWarm);
  archive.Transfer(*tube);
  archive.Transfer(m_quasiTable);
  TransferMembers(archive, version);
  // Conversion waits until the whole record is read, because it combines the port volume, the
  // volumes and the method, which come from different places in the layout.
  if (archive.IsLoadingAndGood() && version < kVersion) ConvertOlderRecord(version);
}

// The 16-bit block and what follows it.
void CGasCollFreespace::TransferMembers(CDataArchive& archive, uint8_t version) {
  // These seven words are stored in this order, warm flag and warm word ahead of the cold ones;
  // rearranging the list would swap values in existing records.
  for (uint16_t* word : {&m_method, &m_option1, &m_option2, &m_warmWord, &m_coldWord, &m_useOwnTube, &m_furtherWord})
    archive.Transfer(*word);
  if (version >= 2) archive.Transfer(m_listedValue);
  // Loading a record without a port volume sets 0, so a value left over from an earlier record
  // cannot enter later calculations.
  if (version >= 4)
    archive.Transfer(m_portVolume);
  else if (archive.IsLoadingAndGood())
    m_portVolume = 0.0;
  // Version 5 alone does not tell whether the switch word is present; the owner's file model
  // decides. The owner must therefore be linked before such a record is read, otherwise the word
  // is left unread in the stream.
  const bool fileModel = m_owner != nullptr && m_owner->HasFileModel(kNonIdealityModel);
  if (version >= 6 || (version == 5 && fileModel))
    archive.Transfer(m_correctionSwitch);
  else if (archive.IsLoadingAndGood())
    m_correctionSwitch = HasCapability(kEnteredNonIdealityCapability) ? 1 : 0;
  if (version >= 8) archive.Transfer(m_referenceVolume);
}

void CGasCollFreespace::ConvertOlderRecord(uint8_t version) {
  if (version == 4) {
    // The port volume has to be corrected first, since the four subtractions below use the result.
    if (HasCapability(kPortVolumeCapability)) m_portVolume = PortVolumeCorrection(m_portVolume);
    // Entered values still at the default stay as they are.
    if (!ShowsAs(m_enteredCold, kDefaultFreeSpace)) m_enteredCold -= m_portVolume;
    if (!ShowsAs(m_enteredWarm, kDefaultFreeSpace)) m_enteredWarm -= m_portVolume;
    m_measuredCold -= m_portVolume;
    m_measuredWarm -= m_portVolume;
  }
  // Value 1 did not exist before version 7.
  if (version <= 6 && m_method != 0) ++m_method;
}

// Here first is the cold and second the warm volume, the reverse of the order in which the
// calculators take them.
void CGasCollFreespace::SetFromConditions(uint16_t method, double first, double second, bool correction,
                                          double nonIdeality, double portVolume) {
  m_method = method;
  m_enteredCold = first;
  m_enteredWarm = second;
  // For this method GetColdFreeSpace and GetWarmFreeSpace answer the measured pair, so the values
  // must be put there as well. The flags in m_option1 and m_option2 are left alone.
  if (method == kMeasuredFromConditions) {
    m_measuredCold = first;
    m_measuredWarm = second;
  }
  m_correctionSwitch = correction ? 1 : 0;
  m_nonIdeality = nonIdeality;
  if (HasCapability(kPortVolumeCapability)) m_portVolume = PortVolumeCorrection(portVolume);
  m_fromConditions = method == kMeasuredFromConditions;
}

// Without an owner each capability counts as absent.
bool CGasCollFreespace::HasCapability(uint32_t id) const { return m_owner != nullptr && m_owner->HasCapability(id); }

CReportDataItemBase* CGasCollFreespace::AddReportItems(CReportPageData* page, CReportDataItemBase* previous,
                                                       bool showTitle) const {
  CReportDataItemBase* last = m_quasiTable.AddReportItems(page, previous, showTitle);
  if (m_sampleTube) last = m_sampleTube->AddReportItems(page, last, showTitle);
  return last;
}

// The fillers call this first, so that a quasi-equilibrium table or port volume of an earlier
// analysis does not mix with the new record. Entered volumes and the non-ideality factor are not
// touched.
void CGasCollFreespace::ResetLegacyValues() {
  m_furtherWord = 0;
  m_portVolume = 0.0;
  m_quasiTable.Resize(0);
}

void CGasCollFreespace::FillFromKvxRecord(const CRecordBlock& record) {
  ResetLegacyValues();
  SetOptionWords(1, 1);
  m_warmWord = m_coldWord = 0;
  // This layout's product with 760 is taken in double precision.
  m_measuredCold = record.U8(260) != 0 ? static_cast<double>(record.F32(8596)) * 760.0 : 0.0;
  m_measuredWarm = 0.0;
  m_listedValue = record.F32(8406);
}

// The first helium volume is the warm one and the second the cold one. Flags and method are
// derived from them: volumes of 0.00003 and 25.0 give the flags 0 and 1 and method 0, as one
// usable volume is enough.
void CGasCollFreespace::FillFromHighPressure(double firstHeliumVolume, double secondHeliumVolume,
                                             double referenceVolume) {
  ResetLegacyValues();
  m_measuredCold = secondHeliumVolume;
  m_measuredWarm = firstHeliumVolume;
  // The volumes must be assigned before this line and the flags before the next, as each step
  // reads the result of the one before.
  SetOptionWords(ShowsAsZero(m_measuredWarm) ? 0 : 1, ShowsAsZero(m_measuredCold) ? 0 : 1);
  m_method = m_option1 == 0 && m_option2 == 0 ? 2 : 0;
  m_warmWord = m_coldWord = 0;
  m_correctionSwitch = 0;
  m_listedValue = 0.0;
  m_referenceVolume = referenceVolume;
}

// A first byte of 4 marks a record without a measured free space.
void CGasCollFreespace::FillFromK601K605Record(const CRecordBlock& record) {
  FillMeasuredColdFreeSpace(record, record.U8(0) != 4);
}

void CGasCollFreespace::FillFromK606Record(const CRecordBlock& record) { FillMeasuredColdFreeSpace(record, true); }

// Shared by the two fillers above. The early return leaves the volumes and measurement words as
// they were.
void CGasCollFreespace::FillMeasuredColdFreeSpace(const CRecordBlock& record, bool measured) {
  ResetLegacyValues();
  m_method = 0;
  m_listedValue = 0.0;
  if (!measured) {
    SetOptionWords(0, 0);
    return;
  }
  SetOptionWords(1, 1);
  m_warmWord = m_coldWord = 0;
  // The product is rounded to float before it is widened; a double product would differ in the
  // last digits and fail the exact comparison in operator==. A stored 0.1 gives about 27.315.
  m_measuredCold = TimesSingle(record.F32(197), 273.15f);
  m_measuredWarm = 0.0;
}

// Unlike the two layouts before it, this one also carries a warm volume. Without a measurement the
// method becomes 2 (kEntered) and the measured volumes keep their values.
void CGasCollFreespace::FillFromK609Record(const CRecordBlock& record) {
  ResetLegacyValues();
  m_listedValue = 0.0;
  // Both conditions are needed: a first byte other than 4 with a 0 at 685 still counts as not
  // measured.
  const uint16_t word = record.U8(0) != 4 && record.U8(685) != 0 ? 1 : 0;
  SetOptionWords(word, word);
  if (word == 1) {
    m_method = 0;
    m_warmWord = m_coldWord = 0;
    m_measuredCold = TimesSingle(record.F32(197), 273.15f);
    m_measuredWarm = TimesSingle(record.F32(1729), 273.15f);
  } else {
    m_method = 2;
  }
}

// Answers 1 however many members differ, and 0 when none does. The own tube record is copied too,
// but operator== does not look at it, so a difference there alone answers 0.
int CGasCollFreespace::MergeStored(const CGasCollFreespace& stored) {
  // Has to be worked out before the assignment, after which both sides are equal.
  const bool changed = !(*this == stored);
  // The links stay this record's; the own tube record takes the stored copy's values.
  CSampleTubeFace* ownTube = m_ownTube;
  const CGasAdsCollectedDataFace* owner = m_owner;
  const CSampleTubeFace* sampleTube = m_sampleTube;
  *this = stored;
  // The links must be back before CopyOwnTubeRecord runs. With the copied links, both sides would
  // name the same tube record and nothing would be transferred.
  m_ownTube = ownTube;
  m_owner = owner;
  m_sampleTube = sampleTube;
  CopyOwnTubeRecord(stored);
  return changed ? 1 : 0;
}

// The record is reached through its CDataContainer base, so its values travel as written bytes
// through a memory stream. If either record is missing, both are the same object, or writing
// fails, this one stays as it is.
void CGasCollFreespace::CopyOwnTubeRecord(const CGasCollFreespace& other) {
  CDataContainer* mine = m_ownTube != nullptr ? m_ownTube->GetTubeRecord() : nullptr;
  CDataContainer* theirs = other.m_ownTube != nullptr ? other.m_ownTube->GetTubeRecord() : nullptr;
  if (mine != nullptr && theirs != nullptr && mine != theirs) {
    std::stringstream bytes;
    if (theirs->Write(bytes)) mine->Read(bytes);
  }
}

// Together with CopyMeasurements this divides the record into two groups that share no member, so
// either can be taken over without disturbing the other.
void CGasCollFreespace::CopySetup(const CGasCollFreespace& other) {
  m_method = other.m_method;
  m_enteredCold = other.m_enteredCold;
  m_enteredWarm = other.m_enteredWarm;
  m_correctionSwitch = other.m_correctionSwitch;
  m_nonIdeality = other.m_nonIdeality;
  m_useOwnTube = other.m_useOwnTube;
  CopyOwnTubeRecord(other);
  m_portVolume = other.m_portVolume;
}

// The measured volumes come over as stored, already less the other record's port volume; the port
// volume itself belongs to CopySetup.
void CGasCollFreespace::CopyMeasurements(const CGasCollFreespace& other) {
  m_option1 = other.m_option1;
  m_option2 = other.m_option2;
  m_measuredCold = other.m_measuredCold;
  m_measuredWarm = other.m_measuredWarm;
  m_warmWord = other.m_warmWord;
  m_coldWord = other.m_coldWord;
  m_quasiTable = other.m_quasiTable;
  m_furtherWord = other.m_furtherWord;
  m_listedValue = other.m_listedValue;
}

// Doubles are compared exactly. The table counts are compared before std::equal, which would
// otherwise read past the end of a shorter second table.
bool CGasCollFreespace::operator==(const CGasCollFreespace& other) const {
  return m_method == other.m_method && m_option1 == other.m_option1 && m_option2 == other.m_option2 &&
         m_enteredCold == other.m_enteredCold && m_enteredWarm == other.m_enteredWarm &&
         m_measuredCold == other.m_measuredCold && m_measuredWarm == other.m_measuredWarm &&
         m_nonIdeality == other.m_nonIdeality && m_portVolume == other.m_portVolume &&
         m_correctionSwitch == other.m_correctionSwitch && m_listedValue == other.m_listedValue &&
         m_referenceVolume == other.m_referenceVolume && m_furtherWord == other.m_furtherWord &&
         m_warmWord == other.m_warmWord && m_coldWord == other.m_coldWord && m_useOwnTube == other.m_useOwnTube &&
         m_quasiTable.GetCount() == other.m_quasiTable.GetCount() &&
         std::equal(m_quasiTable.begin(), m_quasiTable.end(), other.m_quasiTable.begin());
}

// Passes 0.0 where MakeFreeSpaceSource passes the port volume. The calculator takes the warm
// volume first.
std::shared_ptr<CFreeSpace> CGasCollFreespace::MakeFreeSpaceCalculator(double factor) const {
  return std::make_shared<CEnteredFreeSpace>(GetWarmFreeSpace(), GetColdFreeSpace(), factor, 0.0);
}

// The port volume is subtracted once, at this moment: 21.5 with a port volume of 1.5 is stored as
// 20.0. A later SetPortVolume does not adjust it.
void CGasCollFreespace::SetMeasuredColdFreeSpace(double value, uint16_t word) {
  m_measuredCold = value - m_portVolume;
  m_coldWord = word;
  m_option2 = 1;
}

void CGasCollFreespace::SetMeasuredWarmFreeSpace(double value, uint16_t word) {
  m_measuredWarm = value - m_portVolume;
  m_warmWord = word;
  m_option1 = 1;
}

// One measured value is enough here, whereas GetTypeTextId wants both: with just the warm one this
// answers false, but the text is still kNotMeasuredText.
bool CGasCollFreespace::IsMeasurementMissing() const {
  return (m_method == kMeasured || m_method == kMeasuredFromConditions) && !IsWarmMeasured() && !IsColdMeasured();
}

uint32_t CGasCollFreespace::GetTypeTextId() const {
  switch (m_method) {
    case kMeasured:
    case kMeasuredFromConditions:
    case kMeasuredOther: return IsWarmMeasured() && IsColdMeasured() ? kMeasuredText : kNotMeasuredText;
    case kEntered: return kEnteredText;
    case kQuasiEquilibrium: return kQuasiText;
    case kCalculatedFromTube:
    case kCalculatedFromCorrection: return kCalculatedText;
    // This code has no name in EFreeSpaceType but can be present in m_method, for example when
    // ConvertOlderRecord raises a stored 6.
    case 7: return kNotUsedText;
    default: return 0;
  }
}

uint32_t CGasCollFreespace::GetEditorTemplateId(bool reducedForm, bool portVolumeForm) {
  if (reducedForm) return 5462;
  return portVolumeForm ? 5461 : 5455;
}

// The tube's factor counts only in calibrated mode; in any other case, a missing tube included,
// the record's own is answered.
double CGasCollFreespace::GetNonIdeality() const {
  if (m_method == kCalculatedFromTube && m_sampleTube != nullptr &&
      m_sampleTube->GetFreeSpaceMode() == CSampleTubeFace::kModeCalibrated)
    return m_sampleTube->GetNonIdeality();
  return m_nonIdeality;
}

std::shared_ptr<CFreeSpace> CGasCollFreespace::MakeFreeSpaceSource(uint16_t method, double mass, double density,
                                                                   double factor, const CTemperatureInfo& temperatures,
                                                                   uint16_t fallback) const {
  // The replacement is made once. A fallback that is itself kQuasiEquilibrium ends in the default
  // case, which gives zero volumes rather than a null pointer.
  if (method == kQuasiEquilibrium) method = fallback;
  switch (method) {
    case kMeasured:
    case kMeasuredFromConditions:
    case kMeasuredOther:
      return std::make_shared<CMeasuredFreeSpace>(m_measuredWarm, m_measuredCold, factor, m_portVolume);
    case kEntered: return std::make_shared<CEnteredFreeSpace>(m_enteredWarm, m_enteredCold, factor, m_portVolume);
    case kCalculatedFromTube:
    case kCalculatedFromCorrection: return MakeCalculatedFreeSpace(mass, density, factor, temperatures, false);
    default: return std::make_shared<CFreeSpace>(0.0, 0.0, factor, m_portVolume);
  }
}

// The cases are tried in order: own tube, correction value, no tube, tube with known volumes,
// calibrated tube. The own tube is used only if the caller asks for it and the record's switch is
// on.
std::shared_ptr<CFreeSpace> CGasCollFreespace::MakeCalculatedFreeSpace(double mass, double density, double factor,
                                                                       const CTemperatureInfo& temperatures,
                                                                       bool useOwnTube) const {
  const double t = temperatures.GetAnalysisTemperature();
  const auto entered = [&] {
    return std::make_shared<CEnteredFreeSpace>(m_enteredWarm, m_enteredCold, factor, m_portVolume);
  };
  if (useOwnTube && m_useOwnTube != 0 && m_ownTube != nullptr) {
    if (t == 0.0) return entered();
    // Each zone's volume is converted to standard temperature by kTs over the zone's temperature.
    // If kTs / t is 3.5, a cold zone of 20 counts as 70 in the cold free space, and the ambient
    // zone counts the same in both. No sample volume is taken off here.
    const double vc = m_ownTube->GetColdZoneVolume();
    const double va = m_ownTube->GetAmbientZoneVolume();
    return std::make_shared<CFreeSpace>((vc + va) * kTs / kTa, vc * kTs / t + va * kTs / kTa, factor, m_portVolume);
  }
  if (m_method == kCalculatedFromCorrection) {
    // Gas the sample displaces: a mass of 0.5 at density 2 fills 0.25, which at kTs / t of 3.5 is
    // 0.875, so a correction value of 10 gives 9.125. A density or temperature of 0 leaves the
    // value uncorrected.
    const double e = density != 0.0 && t != 0.0 ? mass / density * kTs / t : 0.0;
    return std::make_shared<CFreeSpace>(0.0, m_listedValue - e, factor, m_portVolume);
  }
  if (m_sampleTube == nullptr) return entered();
  if (m_sampleTube->GetFreeSpaceMode() == CSampleTubeFace::kModeVolumes) {
    if (t == 0.0) return entered();
    // A density not above 0 counts as 1, so the mass itself serves as the volume. The sample is
    // taken off the cold zone only.
    const double vs = mass / (density > 0.0 ? density : 1.0);
    const double vc = m_sampleTube->GetColdZoneVolume() - vs;
    const double warmZone = m_sampleTube->GetAmbientZoneVolume() * kTs / kTa;
    return std::make_shared<CFreeSpace>(vc * kTs / kTa + warmZone, vc * kTs / t + warmZone, factor, m_portVolume);
  }
  return std::make_shared<CCalculatedFreeSpace>(temperatures, m_sampleTube->GetCalibratedWarmFreeSpace(),
                                                m_sampleTube->GetCalibratedColdFreeSpace(), mass, density, factor,
                                                m_portVolume);
}

void CGasCollFreespace::ApplyQuasiEquilibrium(std::vector<double>& results, const std::vector<double>& quantities,
                                              const std::vector<double>& pressures,
                                              const std::vector<uint32_t>& elapsedMs, double mass, double density,
                                              double factor, const CTemperatureInfo& temperatures, double nonIdeality,
                                              double factor2) const {
  // Cleared ahead of the checks, so that an early return hands back an empty list and not the
  // caller's old results.
  results.clear();
  // A mass not above 0 gives no quantity per gram rather than a division by it.
  if (m_method != kQuasiEquilibrium || m_quasiTable.IsEmpty() || !(mass > 0.0)) return;
  const double t = temperatures.GetAnalysisTemperature();
  const auto gas = [&](const CFreeSpace& source, double pressure) {
    return FreeSpaceGasFactor(source.GetWarmFreeSpace(true), source.GetColdFreeSpace(true), pressure, t, nonIdeality,
                              factor2, source.GetFreeSpaceFactor());
  };
  // Same calculation twice: the first for the sample's tube, the second for the own tube the table
  // refers to. With m_useOwnTube at 0, or no own tube linked, both give the same volumes.
  const auto sample = MakeCalculatedFreeSpace(mass, density, factor, temperatures, false);
  const auto reference = MakeCalculatedFreeSpace(mass, density, factor, temperatures, true);
  // Lists of unequal length are cut to the shortest, so no index runs past an end.
  const size_t count = std::min({quantities.size(), pressures.size(), elapsedMs.size()});
  results.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const double p = pressures[i];
    // Whole minutes, rounded down: 119999 ms looks up minute 1. The 16-bit value reaches 65535
    // minutes, about 45 days.
    const auto minutes = static_cast<uint16_t>(elapsedMs[i] / 60000);
    const double b = m_quasiTable.GetPressureAt(minutes);
    const double a = m_quasiTable.GetAmountAt(minutes);
    const double n1 = gas(*sample, p);
    const double n2 = gas(*reference, b);
    // A reference pressure of 0 holds no gas to scale.
    const double below = (b * nonIdeality + 1.0) * b;
    // Scales the reference from its pressure b to the sample's pressure p, including non-ideality.
    // With a factor of 0, p = 200 and b = 100 give k = 2.
    const double k = below != 0.0 ? (p * nonIdeality + 1.0) * p / below : 0.0;
    // The table amount beyond its own free-space gas is scaled and removed together with the
    // sample's free-space gas. For a quantity of 50, a = 12, n2 = 10, k = 2, n1 = 30 and a mass of
    // 0.5 the result is (50 - 34) / 0.5 = 32.
    results.push_back((quantities[i] - ((a - n2) * k + n1)) / mass);
  }
}
