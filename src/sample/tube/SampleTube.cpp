/*
 * Holds the sample-tube record, reads it in its older and current stored layouts, writes it in the
 * current one, and wraps it as a subset that is either part of an owner or the root of a tube
 * file. Reading and writing pass the members in a fixed stream order, so a change to one needs the
 * matching change to the other. After a read the tube type is settled from the linked subset's
 * capabilities and the process-wide default type. That type then selects the editor template and
 * whether free space comes from zone volumes or calibrated values.
 */
#include "sample/tube/SampleTube.h"

#include <istream>
#include <ostream>

#include "foundation/messages/UserMessage.h"
#include "gas/models/FreeSpace.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "platform/resources/ResourceTemplates.h"
#include "sample/Capabilities.h"
#include "sample/editors/SampleTubeEditor.h"

namespace {

constexpr uint32_t kDefaultDescription = 6961;
constexpr uint32_t kUnknownText = 3433;
constexpr uint32_t kTextNoTubeTemplate = 1771;
constexpr int kOldDescriptionWidth = 51;

uint16_t& DefaultTubeType() {
  static uint16_t type = CSampleTubeData::kTypeK614;
  return type;
}

// The typed volume travels as a plain double and is assigned back only after a good load, so a
// failed read leaves the old volume in place.
void TransferVolume(CDataArchive& archive, DSampleTubeVolume& volume) {
  double value = volume.GetValue();
  archive.Transfer(value);
  if (archive.IsLoadingAndGood()) volume = DSampleTubeVolume(value);
}

// The same round trip through a double for the other typed numbers, again keeping the old value
// when the load fails.
template <typename T>
void TransferNumber(CDataArchive& archive, T& number) {
  double value = number.GetValue();
  archive.Transfer(value);
  if (archive.IsLoadingAndGood()) number = T(value);
}

}  // namespace

void CSampleTubeSystemData::SetDefaults() {
  ambientVolume = DSampleTubeVolume();
  for (int i = 0; i < kStemSizeCount; ++i) {
    ambientStemVolume[i] = DSampleTubeVolume();
    coldStemVolume[i] = DSampleTubeVolume();
    ambientExtraVolume[i] = DSampleTubeVolume();
    coldExtraVolume[i] = DSampleTubeVolume();
  }
}

void CSampleTubeSystemData::SerializeMembers(CDataArchive& archive, uint8_t version) {
  TransferVolume(archive, ambientVolume);
  // A failed transfer ends the loop, and the remaining stem sizes keep the values they had.
  for (int i = 0; i < kStemSizeCount && archive.IsGood(); ++i) {
    TransferVolume(archive, ambientStemVolume[i]);
    // Version 1 has no cold stem volume in the stream. Loading sets it to 0, so it adds nothing to
    // the cold zone and no value from an earlier load survives.
    if (version >= 2)
      TransferVolume(archive, coldStemVolume[i]);
    else if (archive.IsLoading())
      coldStemVolume[i] = DSampleTubeVolume(0.0);
    TransferVolume(archive, ambientExtraVolume[i]);
    TransferVolume(archive, coldExtraVolume[i]);
  }
}

// Compares the stored doubles exactly, without a tolerance.
bool CSampleTubeSystemData::operator==(const CSampleTubeSystemData& other) const {
  if (ambientVolume.GetValue() != other.ambientVolume.GetValue()) return false;
  for (int i = 0; i < kStemSizeCount; ++i)
    if (ambientStemVolume[i].GetValue() != other.ambientStemVolume[i].GetValue() ||
        coldStemVolume[i].GetValue() != other.coldStemVolume[i].GetValue() ||
        ambientExtraVolume[i].GetValue() != other.ambientExtraVolume[i].GetValue() ||
        coldExtraVolume[i].GetValue() != other.coldExtraVolume[i].GetValue())
      return false;
  return true;
}

CSampleTubeData::CSampleTubeData(CCoordSubset* subset) : CLinkSubsetOptions(subset) { SetDefaults(); }

// Affects records that are set to defaults or read afterwards; a record already in memory keeps
// its type.
void CSampleTubeData::SetDefaultSampleTubeType(uint16_t type) { DefaultTubeType() = type; }
uint16_t CSampleTubeData::GetDefaultSampleTubeType() { return DefaultTubeType(); }

bool CSampleTubeData::HasCapability(uint32_t id) const { return HasSampleCapability(GetLinkedSubset(), id); }

void CSampleTubeData::SetDefaults() {
  description = CStr::CStrFromId(kDefaultDescription);
  stemSize = 1;
  tubeVolume = DSampleTubeVolume();
  optionFlag1 = optionFlag2 = hasSystemData = 0;
  systemData.SetDefaults();
  tubeType = DefaultTubeType();
  warmFreeSpace = DFreespaceVolume();
  coldFreeSpace = DFreespaceVolume();
  nonIdeality = DNonIdeality();
  sealType = kSealNone;
}

// Layouts by stored version: below 5 the description is a fixed field of 51 narrow characters,
// version 1 ends after the system data, and version 3 alone has a port volume between the cold
// free space and the non-ideality. A false result does not roll back members already read.
bool CSampleTubeData::ReadMembers(std::istream& in) {
  const uint8_t v = GetStoredVersion();
  CDataArchive archive(in);
  // Taken before the transfers below overwrite both members; needed for the restore further down.
  const uint16_t keptHasSystemData = hasSystemData;
  const CSampleTubeSystemData keptSystemData = systemData;
  if (v >= 5)
    archive.Transfer(description);
  else
    description.ReadNarrowChars(in, kOldDescriptionWidth);
  archive.Transfer(stemSize);
  TransferVolume(archive, tubeVolume);
  const bool goodAfterVolume = archive.IsGood();
  archive.Transfer(optionFlag1);
  archive.Transfer(optionFlag2);
  archive.Transfer(hasSystemData);
  if (goodAfterVolume) archive.Transfer(systemData);
  // Loading a record without system data over one that has it keeps the present system volumes and
  // sets the flag back to 1, so a tube file cannot wipe them.
  if (keptHasSystemData && !hasSystemData) {
    hasSystemData = 1;
    systemData = keptSystemData;
  }
  if (v >= 2) {
    archive.Transfer(tubeType);
    // K610 needs capability 0x410 or 0x2010 on the linked subset; with neither, the stored type is
    // read as K603.
    if (tubeType == kTypeK610 && !HasCapability(0x410) && !HasCapability(0x2010)) tubeType = kTypeK603;
    TransferNumber(archive, warmFreeSpace);
    TransferNumber(archive, coldFreeSpace);
    // The port volume must be read even when it is not used, or the non-ideality would be taken
    // from the wrong place in the stream. Only with capability 0x2012 is its correction
    // subtracted, by the same amount from the warm and the cold free space.
    if (v == 3) {
      DPortVolume port;
      TransferNumber(archive, port);
      if (HasCapability(0x2012)) {
        const double correction = PortVolumeCorrection(port.GetValue());
        warmFreeSpace = DFreespaceVolume(warmFreeSpace.GetValue() - correction);
        coldFreeSpace = DFreespaceVolume(coldFreeSpace.GetValue() - correction);
      }
    }
    TransferNumber(archive, nonIdeality);
    archive.Transfer(sealType);
  } else {
    // Version 1 stored no tube type, so the capabilities decide, with 0x2012 tested first. If
    // neither case applies, the type the record had before the read stays.
    if (HasCapability(0x2012))
      tubeType = kTypeK610;
    else if (HasCapability(0x401) && !HasCapability(0x2010))
      tubeType = kTypeK603;
    warmFreeSpace = DFreespaceVolume();
    coldFreeSpace = DFreespaceVolume();
    nonIdeality = DNonIdeality();
    sealType = kSealNone;
  }
  // Runs for every version, after the type is settled. A version 1 record with capability 0x2012
  // first becomes K610 above, then K614 here if the default type is K614; under any other default
  // it stays K610.
  if (tubeType == kTypeK610 && DefaultTubeType() == kTypeK614) tubeType = kTypeK614;
  // The old description is read straight from the stream, past the archive, so the stream's own
  // state counts too.
  return archive.IsGood() && in.good();
}

// Writes the version 5 order whatever version was read. No port volume is written, so a correction
// applied while reading version 3 is not applied again on the next load.
bool CSampleTubeData::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(description);
  archive.Transfer(stemSize);
  TransferVolume(archive, tubeVolume);
  archive.Transfer(optionFlag1);
  archive.Transfer(optionFlag2);
  archive.Transfer(hasSystemData);
  archive.Transfer(systemData);
  archive.Transfer(tubeType);
  TransferNumber(archive, warmFreeSpace);
  TransferNumber(archive, coldFreeSpace);
  TransferNumber(archive, nonIdeality);
  archive.Transfer(sealType);
  return archive.IsGood();
}

// Sums the stem's ambient volume and the common ambient volume, plus the extra volume unless
// optionFlag2 is set. With 5, 2 and 1 the result is 8, or 7 with the flag set.
double CSampleTubeData::GetAmbientZoneVolume() const {
  const uint16_t i = GetStemIndex();
  double volume = systemData.ambientStemVolume[i].GetValue() + systemData.ambientVolume.GetValue();
  if (!optionFlag2) volume += systemData.ambientExtraVolume[i].GetValue();
  return volume;
}

// Built like the ambient zone, but the tube's own volume takes the place of the common ambient
// volume.
double CSampleTubeData::GetColdZoneVolume() const {
  const uint16_t i = GetStemIndex();
  double volume = systemData.coldStemVolume[i].GetValue() + tubeVolume.GetValue();
  if (!optionFlag2) volume += systemData.coldExtraVolume[i].GetValue();
  return volume;
}

void CSampleTubeData::SetFreeSpaces(double warm, double cold) {
  warmFreeSpace = DFreespaceVolume(warm);
  coldFreeSpace = DFreespaceVolume(cold);
}

// Lists the members one by one, so a new member must be added here or copies will silently lack
// it. The link stays, so capabilities are still asked of this record's own subset.
void CSampleTubeData::CopyValues(const CSampleTubeData& other) {
  description = other.description;
  tubeType = other.tubeType;
  optionFlag1 = other.optionFlag1;
  optionFlag2 = other.optionFlag2;
  stemSize = other.stemSize;
  tubeVolume = other.tubeVolume;
  hasSystemData = other.hasSystemData;
  systemData = other.systemData;
  warmFreeSpace = other.warmFreeSpace;
  coldFreeSpace = other.coldFreeSpace;
  nonIdeality = other.nonIdeality;
  sealType = other.sealType;
}

// The texts have consecutive ids: size 2 gives 7594, while size 3 gives the unknown text.
CStr CSampleTubeData::StemSizeText(uint16_t size) {
  return CStr::CStrFromId(size < kStemSizeCount ? 7592 + size : kUnknownText);
}

CStr CSampleTubeData::TubeTypeText(uint16_t type) {
  switch (type) {
    case kTypeK610: return CStr(u"K610");
    case kTypeK603: return CStr(u"K603");
    case kTypeK614: return CStr(u"K614");
    default: return CStr::CStrFromId(kUnknownText);
  }
}

CStr CSampleTubeData::SealTypeText(uint16_t type) {
  switch (type) {
    case kSealNone: return CStr::CStrFromId(7001);
    case kSealFrit: return CStr::CStrFromId(7002) + CStr(u" / ") + CStr::CStrFromId(7606);
    case kSealOther: return CStr::CStrFromId(7003);
    default: return CStr::CStrFromId(kUnknownText);
  }
}

// The read is started in the body because m_data must already be built, with its defaults, before
// a file can fill it.
CSampleTube::CSampleTube(const CFileSpec& path, int hubMode) : CCoordSubset(path, hubMode, false), m_data(this) {
  InitFromFile();
}

CSampleTube::CSampleTube(CCoordSubset* owner) : CCoordSubset(owner), m_data(this) { InitFromFile(); }

void CSampleTube::SerializeMembers(CDataArchive& archive, uint8_t) { archive.Transfer(m_data); }

bool CSampleTube::WriteToFile(CSubsetFile* file) {
  if (!CCoordSubset::WriteToFile(file)) return false;
  // A tube inside an owner writes only its record; the attributes below describe a file whose root
  // is the tube.
  if (GetOwner()) return true;
  CFileManager* manager = GetFileManager();
  // The product name is the family name for this subset type, else the one for type 0; without a
  // file manager it stays empty.
  CStr family = manager ? manager->GetFamilyName(kSubsetType) : CStr();
  if (family.IsEmpty() && manager) family = manager->GetFamilyName(0);
  file->SetAttribute(kAttrProduct, family);
  file->SetAttribute(kAttrFormatVersion, CStr(u"V01.00"));
  file->SetAttribute(kAttrKind, CStr(u"SampTube"));
  file->SetAttribute(kAttrDescription, m_data.description);
  return file->SaveAttributes();
}

uint32_t CSampleTube::GetEditorTemplateId() const {
  switch (m_data.tubeType) {
    case CSampleTubeData::kTypeK610: return 5240;
    case CSampleTubeData::kTypeK614: return 5320;
    // K603 and any type outside the enumeration end here, and the capability picks between the two
    // templates.
    default: return HasSampleCapability(this, 0x2010) ? 5322 : 5323;
  }
}

int CSampleTube::CreateEditPages(CContainer* container) {
  const uint32_t templateId = GetEditorTemplateId();
  // Looked up before the editor is made, so a missing template gives the message and 0 pages
  // rather than a page without a dialog.
  if (!platform::resources::FindDialogTemplate(templateId)) {
    NotifyMessageId(kTextNoTubeTemplate, kSeverityNormal);
    return 0;
  }
  new CSampleTubeEditor(templateId, this, container);  // a page of the container, which owns it
  return 1;
}

uint16_t CSampleTube::GetFreeSpaceMode() const {
  return m_data.tubeType == CSampleTubeData::kTypeK610 ? kModeVolumes : kModeCalibrated;
}
