/*
 * Copies the name, temperature and points of one sample file into an entry that then no longer
 * needs the file. A new entry reads through one shared reader, from LoadFromSample to SetPoints,
 * and the constructor keeps the outcome in m_state. A stored entry is filled by SerializeMembers
 * instead and marked kIsoRestored, after which GetEffectiveState judges it from its data.
 */
#include "reports/editors/hoa/Iso.h"

#include <algorithm>

#include "platform/os/accounts/SecureRandom.h"
#include "reports/editors/hoa/SampleIsothermReader.h"

namespace NGasNotebook {

namespace {

SampleIsothermReader& Reader() {
  static SampleIsothermReader reader = ReadSampleIsotherm;
  return reader;
}

uint32_t StateTextId(int state) {
  switch (state) {
    case kIsoNoIsotherm: return 6288;
    case kIsoNoFile: return 6289;
    case kIsoTooFewPoints: return 6290;
    case kIsoNotSample: return 6291;
    default: return 0;
  }
}

}  // namespace

SIsoIdentity NewIsoIdentity() {
  SIsoIdentity id{};
  if (platform::FillRandom(id.data(), id.size()) != 0) return SIsoIdentity{};
  // Only the high four bits are fixed: a random 0xFF becomes 0x4F here, and 0xBF in the variant
  // byte below.
  id[6] = static_cast<uint8_t>((id[6] & 0x0F) | 0x40);  // version 4
  id[8] = static_cast<uint8_t>((id[8] & 0x3F) | 0x80);  // variant 1
  return id;
}

// One reader serves every CIso in the process. An empty function puts ReadSampleIsotherm back, so
// LoadFromSample is never left with nothing to call.
void CIso::SetSampleReader(SampleIsothermReader reader) {
  Reader() = reader ? std::move(reader) : SampleIsothermReader(ReadSampleIsotherm);
}

CIso::CIso(const CFileSpec& sampleFile, uint16_t keptWord)
    : m_sampleFile(sampleFile), m_identity(NewIsoIdentity()), m_keptWord(keptWord) {
  // LoadFromSample tests m_keptWord, which the initialiser list has already set by now. With a
  // non-zero word the state stays kIsoNotRead.
  if (keptWord == 0) m_state = LoadFromSample();
}

CIso::CIso() = default;

int CIso::LoadFromSample() {
  if (m_keptWord != 0) return kIsoNotRead;
  // Taken before the file is looked for, so an entry whose sample is missing still has a name to
  // show.
  m_name = m_sampleFile.GetName();
  if (!m_sampleFile.FileExists()) return kIsoNoFile;
  SSampleIsotherm isotherm;
  const int state = Reader()(m_sampleFile, isotherm);
  if (state != kIsoUsable) return state;
  if (isotherm.m_points.size() <= 1) return kIsoTooFewPoints;
  m_temperature = isotherm.m_temperature;
  SetPoints(isotherm.m_points, isotherm.m_points.size());
  return kIsoUsable;
}

void CIso::SetPoints(const std::vector<std::pair<double, double>>& points, size_t n) {
  if (points.size() < n) return;
  m_pressures.SetCount(static_cast<uint32_t>(n));
  m_quantities.SetCount(static_cast<uint32_t>(n));
  double highest = 0;
  for (uint32_t i = 0; i < n; ++i) {
    m_pressures[i] = points[i].first;
    m_quantities[i] = points[i].second;
    highest = std::max(highest, points[i].first);
  }
  // The search for the highest pressure starts at 0, so pressures of 5, 300 and 750 give the range
  // 0 to 750, and an empty list gives 0 to 0.
  m_rangeLow = std::min(highest, 0.0);
  m_rangeHigh = std::max(highest, 0.0);
}

int CIso::GetEffectiveState() const {
  if (m_state != kIsoRestored) return m_state;
  // Only the stored path is tested, not the disk, so a restored entry stays usable after its
  // sample file is gone.
  if (m_sampleFile.IsEmpty()) return kIsoNoFile;
  // The negated comparison also turns away a NaN temperature.
  if (!(m_temperature > 0)) return kIsoNoIsotherm;
  if (m_pressures.GetCount() < 2) return kIsoTooFewPoints;
  return kIsoUsable;
}

CStr CIso::GetStateText() const {
  const uint32_t id = StateTextId(GetEffectiveState());
  return id ? CStr::CStrFromId(id) : CStr();
}

CStr CIso::GetDisplayName() const {
  if (m_name.GetLength() <= kDisplayNameLength) return m_name;
  CStr text = m_name.Left(kDisplayNameLength);
  text.Append(u"...");
  return text;
}

std::vector<std::pair<double, double>> CIso::GetPoints() const {
  std::vector<std::pair<double, double>> points;
  const uint32_t n = std::min(m_pressures.GetCount(), m_quantities.GetCount());
  points.reserve(n);
  for (uint32_t i = 0; i < n; ++i) points.emplace_back(m_pressures[i], m_quantities[i]);
  return points;
}

void CIso::SetDefaults() {
  m_state = kIsoNotRead;
  m_sampleFile.Clear();
  m_name = CStr();
  m_identity = SIsoIdentity{};
  m_temperature = kDefaultTemperature;
  m_pressures.RemoveAll();
  m_quantities.RemoveAll();
  m_keptWord = 0;
  m_rangeLow = kDefaultRangeBound;
  m_rangeHigh = kDefaultRangeBound;
}

void CIso::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  if (archive.IsLoading()) {
    if (!archive.IsGood() || !m_sampleFile.Read(archive.GetInput())) {
      archive.SetFail();
      return;
    }
  } else if (!m_sampleFile.Write(archive.GetOutput())) {
    archive.SetFail();
    return;
  }
  archive.Transfer(m_name);
  archive.Transfer(m_identity.data(), m_identity.size());
  archive.Transfer(m_temperature);
  archive.Transfer(m_pressures);
  archive.Transfer(m_quantities);
  archive.Transfer(m_keptWord);
  archive.Transfer(m_rangeLow);
  archive.Transfer(m_rangeHigh);
  // Pressures and quantities are pairs: counts that differ make the record unusable.
  if (archive.IsLoading() && m_pressures.GetCount() != m_quantities.GetCount()) archive.SetFail();
  // The state is not part of the record, so it is set here for GetEffectiveState to resolve.
  if (archive.IsLoadingAndGood()) m_state = kIsoRestored;
}

}  // namespace NGasNotebook
