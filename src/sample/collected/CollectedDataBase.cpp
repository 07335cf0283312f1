/*
 * Holds the header of collected data, moves it to and from an archive, and decides whether a write
 * replaces the stored record or merges into it. One routine both loads and saves the header, so
 * the two orders cannot drift apart; on loading it also accepts an older layout without a marker.
 * Before writing, the hub is asked about the target, and a refusal leads to a merge.
 * AskOnDataWrite gives this object's own answer to such a question from others.
 */
#include "sample/collected/CollectedDataBase.h"

#include <string>
#include <vector>

#include "persistence/containers/Meta.h"
#include "persistence/subsetfile/SubsetFile.h"

namespace {

// The header members, unlabelled, in the order scripts and exports list them.
template <typename Value, typename Getter>
NMeta::SMemberEntry Header(Getter getter, NMeta::SMemberEntry kind) {
  return NMeta::MakeMemberAccessor<CollectedDataBase>([getter](const CollectedDataBase& d) { return Value(getter(d)); },
                                                      std::move(kind));
}

NMeta::SMemberEntry HeaderText(CStr (*getter)(const CollectedDataBase&)) {
  return Header<CStr>(getter, NMeta::DescribeTextMember(0, {}));
}

const NMeta::TTypeRegistration<CollectedDataBase> kHeaderDescription(
    {},
    {Header<int16_t>([](const CollectedDataBase& d) { return d.GetModelLetterCode(); },
                     NMeta::DescribeInt16Member(0, {})),
     Header<int32_t>([](const CollectedDataBase& d) { return d.GetUnitNumber(); }, NMeta::DescribeInt32Member(0, {})),
     Header<int32_t>([](const CollectedDataBase& d) { return d.GetPortNumber(); }, NMeta::DescribeInt32Member(0, {})),
     HeaderText([](const CollectedDataBase& d) { return d.GetModelId(); }),
     HeaderText([](const CollectedDataBase& d) { return d.GetApplicationName(); }),
     HeaderText([](const CollectedDataBase& d) { return d.GetAnalyst(); }),
     HeaderText([](const CollectedDataBase& d) { return d.GetSerialNumber(); }),
     Header<int32_t>([](const CollectedDataBase& d) { return d.GetNoticeFlag(); }, NMeta::DescribeInt32Member(0, {})),
     HeaderText([](const CollectedDataBase& d) { return d.GetStartText(); }),
     HeaderText([](const CollectedDataBase& d) { return d.GetEndText(); }),
     HeaderText([](const CollectedDataBase& d) { return CStr::FromUtf8(std::to_string(d.GetSpareTimeValue())); }),
     HeaderText([](const CollectedDataBase& d) { return d.GetSpareDateText(); }),
     HeaderText([](const CollectedDataBase& d) { return d.GetReportHeaderText(); })});

}  // namespace

void TransferDateTime(CDataArchive& archive, CDateTime& value) {
  if (!archive.IsGood()) return;
  if (archive.IsLoading()) {
    // An unreadable date marks the archive as failed, so later steps that test IsGood stop as
    // well.
    if (!value.ReadBinary(archive.GetInput())) archive.SetFail();
  } else {
    value.WriteBinary(archive.GetOutput());
  }
}

// Takes exactly width bytes from the archive, whatever the text's length, so the next field starts
// at the right place. The text ends at the first zero byte or fills the whole width; after a
// failed read it keeps its old value.
void ReadFixedText(CDataArchive& archive, CStr& text, size_t width) {
  std::vector<char> bytes(width, 0);
  archive.Transfer(bytes.data(), width);
  if (!archive.IsGood()) return;
  size_t length = 0;
  while (length < width && bytes[length] != 0) ++length;
  text = CStr::FromAnsi(std::string_view(bytes.data(), length));
}

CollectedDataBase::CollectedDataBase(const CFileSpec& path, int hubMode) : CCoordSubset(path, hubMode, false) {
  // During construction a subclass's override cannot run, so a subclass has to set the defaults of
  // its own members itself.
  CollectedDataBase::SetDefaults();
}

CollectedDataBase::CollectedDataBase(CCoordSubset* owner) : CCoordSubset(owner) { CollectedDataBase::SetDefaults(); }

void CollectedDataBase::SetDefaults() {
  m_modelLetter = 32;
  m_unit = 0;
  m_port = 0;
  m_modelId.Empty();
  m_application.Empty();
  m_serial.Empty();
  m_reportHeader.Empty();
  m_analyst.Empty();
  m_notice = 0;
  m_start.Clear();
  m_end.Clear();
  m_spareTime[0] = m_spareTime[1] = 0;
  m_spareDate.Clear();
}

// Stored values below 32 count from 'A', so 2 gives 'C'; 32 to 126 are the character itself, so 67
// also gives 'C'; anything higher gives 'Z'.
char16_t CollectedDataBase::GetModelLetter() const {
  if (m_modelLetter < 32) return static_cast<char16_t>(u'A' + m_modelLetter);
  if (m_modelLetter <= 126) return static_cast<char16_t>(m_modelLetter);
  return u'Z';
}

CStr CollectedDataBase::GetStartText() const {
  CDateTime copy = m_start;
  return copy.IsClear() ? CStr() : copy.FormatLocal();
}

CStr CollectedDataBase::GetSpareDateText() const {
  CDateTime copy = m_spareDate;
  return copy.IsClear() ? CStr() : copy.FormatLocal();
}

CStr CollectedDataBase::GetEndText() const {
  CDateTime copy = m_end;
  return copy.IsClear() ? CStr() : copy.FormatLocal();
}

void CollectedDataBase::TransferHeader(CDataArchive& archive) {
  uint16_t version = kHeaderVersion;
  if (archive.IsLoading()) {
    if (!archive.IsGood()) return;
    // Peeking leaves the byte in the stream. In the older layout it is already the model letter,
    // which ReadLegacyHeaderFields has to read again.
    const auto first = archive.GetInput().peek();
    if (first == std::char_traits<char>::eof() || static_cast<uint8_t>(first) != kHeaderMarker) {
      ReadLegacyHeaderFields(archive);
      // The older layout does not hold these members; they are emptied so that values from an
      // earlier load do not remain.
      m_port = 0;
      m_modelId.Empty();
      m_application.Empty();
      m_analyst.Empty();
      m_spareTime[0] = m_spareTime[1] = 0;
      m_spareDate.Clear();
      m_reportHeader.Empty();
      return;
    }
  }
  uint8_t marker = kHeaderMarker;
  archive.Transfer(marker);
  // Saving writes the current version; loading replaces it by the stored one, which steers the
  // conditions below. The order of the transfers is the stored layout and must not change. A
  // version 3 header, for example, has the spare times but neither analyst nor report header.
  archive.Transfer(version);
  archive.Transfer(m_modelLetter);
  archive.Transfer(m_unit);
  archive.Transfer(m_port);
  archive.Transfer(m_modelId);
  archive.Transfer(m_application);
  archive.Transfer(m_serial);
  // Skipped in the middle of the sequence, because in versions before 4 the notice flag directly
  // follows the serial number.
  if (version >= 4) archive.Transfer(m_analyst);
  archive.Transfer(m_notice);
  TransferDateTime(archive, m_start);
  TransferDateTime(archive, m_end);
  if (version >= 3) {
    archive.Transfer(m_spareTime[0]);
    archive.Transfer(m_spareTime[1]);
    TransferDateTime(archive, m_spareDate);
  }
  if (version >= 5) archive.Transfer(m_reportHeader);
  if (archive.IsLoading()) {
    // Members newer than the loaded version are reset, so that reusing an object does not mix two
    // headers.
    if (version < 5) m_reportHeader.Empty();
    if (version < 4) m_analyst.Empty();
    if (version < 3) {
      m_spareTime[0] = m_spareTime[1] = 0;
      m_spareDate.Clear();
    }
  }
}

void CollectedDataBase::ReadLegacyHeaderFields(CDataArchive& archive) {
  archive.Transfer(m_modelLetter);
  archive.Transfer(m_unit);
  ReadFixedText(archive, m_serial, kLegacySerialWidth);
  archive.Transfer(m_notice);
  TransferDateTime(archive, m_start);
  TransferDateTime(archive, m_end);
}

// Takes over the stored header for a merge. Application name, analyst and report header are not
// copied and keep this object's values.
void CollectedDataBase::TakeMergedHeader(const CollectedDataBase& stored) {
  // Stores the resolved letter instead of the raw value: a raw 2 arrives here as 'C', that is 67.
  m_modelLetter = static_cast<uint8_t>(stored.GetModelLetter());
  m_unit = stored.m_unit;
  m_serial = stored.m_serial;
  m_notice = stored.m_notice;
  m_start.SetFromTime64(stored.m_start.ToTime64());
  m_end.SetFromTime64(stored.m_end.ToTime64());
  // A clear date has to stay clear, because the text getters give an empty text only for that; the
  // round trip through a time number is not relied on for it.
  if (stored.m_start.IsClear()) m_start.Clear();
  if (stored.m_end.IsClear()) m_end.Clear();
  m_modelId = stored.m_modelId;
  m_port = stored.m_port;
  m_spareTime[0] = stored.m_spareTime[0];
  m_spareTime[1] = stored.m_spareTime[1];
  m_spareDate = stored.m_spareDate;
}

// Remembers whether another holder refused the write at this moment. WriteToFile then merges into
// the own file even if the hub no longer refuses later.
void CollectedDataBase::DecideForeignCopy() {
  m_foreignCopy = false;
  const int state = GetHubState();
  if (state != kHVIEditing && state != kHVIExclusive5 && state != kHVISharingEditing) return;
  CHVIHub* hub = CHVIHub::GetHub();
  if (hub == nullptr || GetIdentity().IsEmpty()) return;
  m_foreignCopy = hub->AskOnDataWrite(this, GetIdentity(), 0) == kHVIRefused;
}

bool CollectedDataBase::WriteToFile(CSubsetFile* file) {
  if (file == nullptr) return false;
  CHVIHub* hub = CHVIHub::GetHub();
  if (hub == nullptr) return CCoordSubset::WriteToFile(file);
  // Joining the own identity again would reset the own hub state.
  const bool own =
      SHVIIdentity{GetSubsetType(), file->GetFileSpec()}.Matches(GetIdentity()) && !GetIdentity().IsEmpty();
  // A foreign target is joined for reading only so that the hub can be asked about it; that join
  // is left again after the write, whether or not it succeeded.
  const SHVIIdentity id =
      own ? GetIdentity() : hub->JoinSubset(this, GetSubsetType(), file->GetFileSpec(), kHVIReading);
  // Without an identity there is nothing to ask the hub about, so nothing is written.
  if (id.IsEmpty()) return false;
  bool ok;
  // The remembered refusal counts only for the own file; a copy saved elsewhere depends on the
  // hub's present answer alone.
  if (hub->AskOnDataWrite(this, id, 0) == kHVIRefused || (own && m_foreignCopy))
    ok = MergeIntoFile(file);
  else
    ok = CCoordSubset::WriteToFile(file);
  if (!own) hub->Leave(this, id);
  // The result of the write is answered, not assumed.
  return ok;
}

EHVIResponse CollectedDataBase::AskOnDataWrite(const SHVIIdentity& id, int /*value*/) {
  if (!id.Matches(GetIdentity())) return kHVINotConcerned;
  const int state = GetHubState();
  // The range test relies on the order of the hub state values: each state from kHVIEditing up to
  // kHVIWritable refuses, which makes the asking writer merge. A state added between them would
  // refuse too.
  return state >= kHVIEditing && state <= kHVIWritable ? kHVIRefused : kHVIGranted;
}
