/*
 * Keeps a gas-adsorption sample's collected data in its file across record versions and tells
 * listeners about changes. Writing has one layout, while SerializeMembers sends a stored record to
 * one of two readers by its version, and ReadFromFile then completes what older records keep in
 * subsets of their own. Fields an old record lacks are filled with defaults, partly from profile
 * settings cached for the whole process. MergeIntoFile reconciles this object with the stored copy
 * according to the hub state. Setters change a part first and notify afterwards, unless an update
 * is open.
 */
#include "sample/collected/GasAdsCollectedData.h"

#include <algorithm>
#include <optional>

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "gas/models/CompressibilityData.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SeqFileSegment.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ProductCaps.h"
#include "sample/imports/IsothermTextImport.h"
#include "sample/tube/SampleTube.h"

namespace {

// The function-local static is built on first use, and the reference lets the getter fill and the
// reset empty the same object.
std::optional<SFreeSpaceProfile>& CachedProfile() {
  static std::optional<SFreeSpaceProfile> profile;
  return profile;
}

// Version 1 records derive the adsorption count: the last occurrence of the highest first pressure.
uint16_t DeriveAdsorptionCount(const CPressureTable& table) {
  double highest = -9999.0;
  uint32_t count = 0;
  for (uint32_t i = 0; i < table.GetCount(); ++i) {
    const double p = table.GetPoint(i).GetValue(0);
    // With >= a repeated maximum moves the count on: pressures 10, 50, 50, 30 give 3, where >
    // would give 2. An empty table gives 0.
    if (p >= highest) {
      highest = p;
      count = i + 1;
    }
  }
  return static_cast<uint16_t>(std::min<uint32_t>(count, UINT16_MAX));
}

}  // namespace

// The reference points into the cache, so don't hold it across ResetFreeSpaceProfile.
const SFreeSpaceProfile& GetFreeSpaceProfile() {
  auto& cached = CachedProfile();
  if (!cached) {
    SFreeSpaceProfile profile;
    // Without a defaults object the struct's own values (factor 0.003, correction 0, both switches
    // off) are cached too, and they stay until the next reset.
    if (CDefaults* defaults = GetDefaults()) {
      const CFileSpec ini = defaults->GetIniFileSpec();
      int32_t value = 0;
      ini.GetProfileInt(CStr(u"Testing"), CStr(u"DisableFSFactor"), value, 0);
      profile.m_disabled = value != 0;
      ini.GetProfileInt(CStr(u"Testing"), CStr(u"OverrideFSFactor"), value, 0);
      profile.m_override = value != 0;
      ini.GetProfileDouble(CStr(u"Private"), CStr(u"FSFactor"), profile.m_factor, 0.003);
      ini.GetProfileDouble(CStr(u"Private"), CStr(u"NonidealityCorrection"), profile.m_nonIdeality, 0.0);
    }
    cached = profile;
  }
  return *cached;
}

void ResetFreeSpaceProfile() { CachedProfile().reset(); }

CGasAdsCollectedData::CGasAdsCollectedData(const CFileSpec& path, int hubMode) : CollectedDataBase(path, hubMode) {
  // The static local limits the registration to the first object built through this constructor.
  static const bool described = RegisterMemberDescriptions();
  (void)described;
  // The free-space part gets its owner and tube before the defaults and the file contents reach
  // it.
  m_freeSpace.SetOwner(this);
  m_freeSpace.SetOwnTubeData(&m_ownTube);
  CGasAdsCollectedData::SetDefaults();
  InitFromFile();
  DecideForeignCopy();
  // The Po part gets a plain pointer while ownership stays here, so replacing this object later
  // calls for another SetOwner.
  m_psatAdsorptive = std::make_unique<CCollPsatAdsorptiveData>(this);
  m_poAndT.SetOwner(this, m_psatAdsorptive.get());
}

CGasAdsCollectedData::CGasAdsCollectedData(CCoordSubset* owner) : CollectedDataBase(owner) {
  static const bool described = RegisterMemberDescriptions();
  (void)described;
  m_freeSpace.SetOwner(this);
  m_freeSpace.SetOwnTubeData(&m_ownTube);
  CGasAdsCollectedData::SetDefaults();
  InitFromFile();
  DecideForeignCopy();
  m_psatAdsorptive = std::make_unique<CCollPsatAdsorptiveData>(this);
  m_poAndT.SetOwner(this, m_psatAdsorptive.get());
}

CGasAdsCollectedData::~CGasAdsCollectedData() = default;

void CGasAdsCollectedData::SetDefaults() {
  CollectedDataBase::SetDefaults();
  m_pressureTable.SetDefaults();
  m_poAndT.SetDefaults();
  m_freeSpace.SetDefaults();
  m_compressibility.SetDefaults();
  SetModelId(CStr());
  SetPortNumber(1);
  // This replaces the member's initial 0.0075 during construction; without profile settings the
  // factor becomes 0.003.
  m_freeSpaceFactor = GetFreeSpaceProfile().ProfileFactor();
  m_nonIdealityCorrection = GetFreeSpaceProfile().ProfileNonIdeality();
  m_compressibilityText.Empty();
}

// The version matters only when loading, since storing has a single layout.
void CGasAdsCollectedData::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsStoring()) {
    WriteBody(archive);
  } else if (version <= 2) {
    ReadLegacyRecord(archive, version);
  } else {
    ReadBody(archive, version);
  }
}

// The order here is the file format. Any change to it needs a higher kVersion and a matching
// version branch in ReadBody, or existing records would be read out of step.
void CGasAdsCollectedData::WriteBody(CDataArchive& archive) {
  TransferHeader(archive);
  archive.Transfer(m_pressureTable);
  archive.Transfer(m_poAndT);
  archive.Transfer(m_freeSpace);
  archive.Transfer(m_freeSpaceFactor);
  archive.Transfer(m_nonIdealityCorrection);
  archive.Transfer(m_compressibilityText);
  // These two calls write to the raw output instead of going through Transfer, hence the explicit
  // checks of the archive's state.
  if (archive.IsGood()) RealMatrixWrite(archive.GetOutput(), m_massSpectra);
  if (archive.IsGood()) RealArrayWrite(archive.GetOutput(), m_massList);
  archive.Transfer(m_compressibility);
  archive.Transfer(m_scanData);
}

// Each version test decides whether bytes are consumed, so one wrong bound shifts everything after
// it. A version 11 record, for example, yields model id, port, factor, correction, application
// name, text and spectra here, but leaves the compressibility data to ReadFromFile.
void CGasAdsCollectedData::ReadBody(CDataArchive& archive, uint8_t version) {
  TransferHeader(archive);
  archive.Transfer(m_pressureTable);
  archive.Transfer(m_poAndT);
  archive.Transfer(m_freeSpace);
  if (!archive.IsGood()) return;
  if (version <= 12) {
    CStr modelId;
    if (version <= 10)
      ReadFixedText(archive, modelId, kLegacyModelIdWidth);
    else
      archive.Transfer(modelId);
    // Port and model id go into locals first, so a failed read leaves the current values alone.
    uint16_t port = 0;
    archive.Transfer(port);
    if (!archive.IsGood()) return;
    SetModelId(modelId);
    SetPortNumber(port);
  }
  if (version >= 4)
    archive.Transfer(m_freeSpaceFactor);
  else
    m_freeSpaceFactor = GetFreeSpaceProfile().ProfileFactor();
  // Versions 4 to 7 hold the factor but no correction, which is why the two have separate tests.
  if (version >= 8)
    archive.Transfer(m_nonIdealityCorrection);
  else
    m_nonIdealityCorrection = GetFreeSpaceProfile().ProfileNonIdeality();
  // From version 13 neither branch runs, and the name stays as it was after the header.
  if (version >= 6 && version <= 12) {
    CStr application;
    archive.Transfer(application);
    SetApplicationName(application);
  } else if (version <= 5) {
    SetApplicationName(CStr());
  }
  if (!archive.IsGood()) return;
  bool text = version >= 10;
  bool spectra = version >= 10;
  if (version == 9) {
    // The narrow text marker tells the variant; the four bytes stay in the stream.
    text = CStr::PeekNarrowMarker(archive.GetInput());
    // A version 9 record holds either the text or the spectra, never both.
    spectra = !text;
  }
  if (text)
    archive.Transfer(m_compressibilityText);
  else
    m_compressibilityText.Empty();
  if (spectra) {
    if (archive.IsGood()) RealMatrixRead(archive.GetInput(), m_massSpectra);
    if (archive.IsGood()) RealArrayRead(archive.GetInput(), m_massList);
  } else {
    m_massSpectra.RemoveAll();
    m_massList.RemoveAll();
  }
  if (version >= 12) archive.Transfer(m_compressibility);
  if (version >= 14) archive.Transfer(m_scanData);
}

bool CGasAdsCollectedData::ReadFromFile(CSubsetFile* file) {
  bool ok = CCoordSubset::ReadFromFile(file);
  const uint8_t version = GetStoredVersion();
  // Three cases: below 9 the table gets defaults, 9 to 11 read it from a separate subset, and from
  // 12 on ReadBody has already filled it.
  if (ok && version < 9) {
    m_compressibility.SetDefaults();
  } else if (ok && version < 12) {
    CCompressibilityData legacy(this, m_compressibility, CCompressibilityData::kCollectedDataType);
    ok = legacy.ReadFromFile(file, version);
  }
  if (file != nullptr && file->HasSubset(CCollPsatAdsorptiveData::kCollPsatSubsetType))
    ok = m_psatAdsorptive->ReadFromFile(file) && ok;
  return ok;
}

bool CGasAdsCollectedData::WriteToFile(CSubsetFile* file) {
  const bool ok = CollectedDataBase::WriteToFile(file);
  // Same order as in reading: a failed record doesn't keep the adsorptive from being written.
  return m_psatAdsorptive->WriteToFile(file) && ok;
}

void CGasAdsCollectedData::ReadLegacyRecord(CDataArchive& archive, uint8_t version) {
  uint16_t skipped = 0;
  uint16_t freeSpaceWord = 0;
  double first = 0.0;
  double second = 0.0;
  archive.Transfer(skipped);
  archive.Transfer(freeSpaceWord);
  archive.Transfer(first);
  archive.Transfer(second);
  ReadLegacyHeaderFields(archive);
  if (!archive.IsGood()) return;
  // The old record has one word, which serves as both option words.
  m_freeSpace.SetOptionWords(freeSpaceWord, freeSpaceWord);
  // The volumes are stored in reverse order: 10.0 followed by 30.0 becomes SetVolumes(30.0, 10.0).
  m_freeSpace.SetVolumes(second, first);
  // The Po table is read from the raw input, so its failure has to be passed on to the archive by
  // hand.
  if (!m_poAndT.ReadLegacyPoTable(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  CPressureTable& table = m_pressureTable.GetPointTable();
  archive.Transfer(table);
  if (!archive.IsGood()) return;
  // Version 2 stores the count right after the table; version 1 has none, so it is worked out from
  // the pressures.
  if (version == 2) {
    uint16_t count = 0;
    archive.Transfer(count);
    m_pressureTable.SetAdsorptionCount(count);
  } else {
    m_pressureTable.SetAdsorptionCount(DeriveAdsorptionCount(table));
  }
  CFileManager* manager = GetFileManager();
  SetModelId(manager ? manager->GetFamilyName(kSubsetType) : CStr());
  SetPortNumber(1);
  // These are fixed values, whereas ReadBody takes missing ones from the profile.
  m_freeSpaceFactor = 0.003;
  m_nonIdealityCorrection = 0.0;
  SetApplicationName(CStr());
}

// True only for a method code of at most 1 with both option words zero.
bool CGasAdsCollectedData::NeedsPostAnalysisFreeSpace() const {
  return m_freeSpace.GetMethodCode() <= 1 && m_freeSpace.GetOptionWord(0) == 0 && m_freeSpace.GetOptionWord(1) == 0;
}

// The disable switch counts here only together with the override. With 0.0075 stored and 0.003 in
// the profile, override gives 0.003, override plus disable gives 0, and disable alone leaves
// 0.0075.
double CGasAdsCollectedData::GetEffectiveFreeSpaceFactor() const {
  const auto& profile = GetFreeSpaceProfile();
  return profile.m_override ? profile.ProfileFactor() : m_freeSpaceFactor;
}

double CGasAdsCollectedData::GetEffectiveNonIdealityCorrection() const {
  const auto& profile = GetFreeSpaceProfile();
  return profile.m_override ? profile.ProfileNonIdeality() : m_nonIdealityCorrection;
}

bool CGasAdsCollectedData::HasFileModel(const char* model) const {
  const CSubsetFile* file = GetSubsetFile();
  return file != nullptr && file->GetAttribute(0) == CStr::FromUtf8(model);
}

bool CGasAdsCollectedData::HasCapability(uint32_t id) const {
  const CSubsetOptions& own = GetSharedState();
  // A set equal to a default-built one counts as absent. Any other set decides alone, with no
  // fallback to the current product when it lacks the capability.
  if (!(own == CSubsetOptions())) return own.HasCapability(id) != 0;
  const auto& current = GetCurrentProductCaps();
  return current && current->HasCapability(id) != 0;
}

std::shared_ptr<CReadSegment> CGasAdsCollectedData::OpenScanSegment(uint16_t subsetType) {
  CSubsetFile* file = GetSubsetFile();
  if (file == nullptr || !file->HasSubset(subsetType)) return nullptr;
  auto segment = file->OpenReadSegment(this, subsetType, false);
  // An unusable segment is turned into null, so callers have one failure to test for.
  return segment && segment->IsUsable() ? segment : nullptr;
}

// Null entries are the free places. Listeners aren't owned and must be removed before they are
// destroyed; one added twice is called twice.
void CGasAdsCollectedData::AddListener(CCollectedDataListener* listener) {
  if (listener == nullptr) return;
  auto free = std::find(m_listeners.begin(), m_listeners.end(), nullptr);
  if (free != m_listeners.end()) *free = listener;
}

void CGasAdsCollectedData::RemoveListener(CCollectedDataListener* listener) {
  // Places are cleared without shifting the others, so a listener that removes itself while being
  // notified causes no other to be skipped.
  for (auto& place : m_listeners)
    if (place == listener) place = nullptr;
}

void CGasAdsCollectedData::EndUpdate() {
  // Ignoring an unmatched call keeps the unsigned counter from wrapping to 65535, which would
  // silence NotifyListeners.
  if (m_updateNesting == 0) return;
  // Only the outermost end notifies, whether or not anything changed: two BeginUpdate calls, three
  // SetPoint calls and two EndUpdate calls give one notification.
  if (--m_updateNesting == 0)
    for (auto* listener : m_listeners)
      if (listener != nullptr) listener->OnCollectedDataChanged(*this);
}

void CGasAdsCollectedData::NotifyListeners() {
  if (m_updateNesting != 0) return;
  for (auto* listener : m_listeners)
    if (listener != nullptr) listener->OnCollectedDataChanged(*this);
}

void CGasAdsCollectedData::SetPoint(uint32_t index, double pressure, double dosed, uint16_t minutes, bool advance) {
  m_pressureTable.SetPoint(index, pressure, dosed, minutes, advance);
  NotifyListeners();
}

void CGasAdsCollectedData::SetFreeSpaceValues(double first, double second) {
  m_freeSpace.SetVolumes(first, second);
  NotifyListeners();
}

// All three values are set before the single notification, so listeners don't see a half-changed
// set.
void CGasAdsCollectedData::SetPoAndTValues(double po, double analysisTemperature, double ambientTemperature) {
  m_poAndT.SetEnteredPo(po);
  m_poAndT.SetBathTemperature(analysisTemperature);
  m_poAndT.SetAmbientTemperature(ambientTemperature);
  NotifyListeners();
}

void CGasAdsCollectedData::OnCollectedData(const SHVIIdentity& id, int /*value*/) {
  if (!id.Matches(GetIdentity())) return;
  const int state = GetHubState();
  // The qualified call rereads through the base and bypasses this class's ReadFromFile with its
  // additional subset steps.
  if (state == kHVIEditing || state == kHVIExclusive5 || state == kHVISharingEditing)
    CCoordSubset::ReadFromFile(GetSubsetFile());
}

bool CGasAdsCollectedData::MergeIntoFile(CSubsetFile* file) {
  CGasAdsCollectedData stored(file->GetFileSpec(), kHVISharingReadOnly);
  // Unless the stored copy opened in the read-only sharing state, nothing is merged or written.
  if (stored.GetHubState() != kHVISharingReadOnly) return false;
  const int state = GetHubState();
  if (state == kHVIEditing || state == kHVIWritable) {
    // The three merges run as separate statements because a short-circuiting condition could skip
    // some of them. If all return 0, the file is left as it is and the result is true.
    const int points = m_pressureTable.MergeStoredPoints(stored.m_pressureTable);
    const int po = m_poAndT.MergeStored(stored.m_poAndT);
    const int space = m_freeSpace.MergeStored(stored.m_freeSpace);
    TakeMergedHeader(stored);
    m_freeSpaceFactor = stored.m_freeSpaceFactor;
    m_nonIdealityCorrection = stored.m_nonIdealityCorrection;
    if (points == 0 && po == 0 && space == 0) return true;
    return CCoordSubset::WriteToFile(file);
  }
  if (state == kHVIExclusive4) {
    // Here this object's data win, and only the point flags and option words come from the stored
    // copy.
    m_pressureTable.CopyPointFlags(stored.m_pressureTable);
    m_freeSpace.CopyOptionWordsFrom(stored.m_freeSpace);
    const bool ok = CCoordSubset::WriteToFile(file);
    // Notifying after the write lets a receiver that rereads the file, as OnCollectedData does,
    // find the new record.
    if (CHVIHub* hub = CHVIHub::GetHub(); hub && !GetIdentity().IsEmpty())
      hub->NotifyCollectedData(this, GetIdentity(), 0);
    return ok;
  }
  return CCoordSubset::WriteToFile(file);
}

int CGasAdsCollectedData::ImportIsothermText(std::istream& in, const CFileSpec* file) {
  // The importer parses the text and hands the points back through the lambda, which keeps their
  // reduction in ImportTextPoints.
  const NIsothermText::SImportResult result = NIsothermText::ImportIsothermText(
      in, file, [this](bool relative, const std::vector<double>& p, const std::vector<double>& q) {
        return ImportTextPoints(relative, p, q);
      });
  if (!result.m_message.IsEmpty()) ShowMessageBox(result.m_message, nullptr, 2);
  return result.m_answer;
}

// The free space reads the tube's zone volumes through the tube's face.
void CGasAdsCollectedData::SetSampleTube(const CSampleTube* tube) {
  // Both pointers must change together, or the listing and the free space would use different
  // tubes. The tube isn't owned here.
  m_sampleTube = tube;
  m_freeSpace.SetSampleTube(tube);
}
