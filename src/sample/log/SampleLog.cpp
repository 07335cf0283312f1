/*
 * Holds the dated entries of a sample, loads and stores them, and turns them into report rows. The
 * stored version decides how they come in: a version-2 record carries only a count of further
 * subsets, whose entries a helper object appends to the same list, while the other versions hold
 * the entries in the record itself. Writing uses the current form. Before a write the other
 * holders are asked through the hub, and a refusal decides whether the log is read again first or
 * the holders are told afterwards.
 */
#include "sample/log/SampleLog.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "app/settings/OptionKeyNotify.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/fields/EditField.h"

namespace {

constexpr uint32_t kCommentTemplate = 1109;
constexpr int kCommentEdit = 1017;
constexpr uint32_t kCommentFormat = 2035;
constexpr uint32_t kTitleSecured = 3724;
constexpr uint32_t kTitle = 3313;
// The smallest stored entry: the date-time form and a narrow text of length 0.
constexpr uint64_t kMinEntrySize = CDateTime::kBinarySize + 2;

}  // namespace

void CSampleLogItem::Clear() {
  m_time.Clear();
  m_text.Empty();
}

bool CSampleLogItem::Read(std::istream& in) {
  if (!m_time.ReadBinary(in)) return false;
  // The form is chosen for each entry, so one log can mix wide and narrow texts.
  if (CStr::PeekWideMarker(in)) {
    m_text.ReadBinary(in);
    return in.good();
  }
  CDataArchive archive(in);
  uint16_t length = 0;
  archive.Transfer(length);
  // The length comes from the stream, so it is checked at one byte per character before the text
  // is read with it.
  if (!archive.IsGood() || !archive.CheckCount(length, 1)) return false;
  m_text.ReadNarrowChars(in, length);
  return in.good();
}

bool CSampleLogItem::Write(std::ostream& out) const {
  if (!m_time.WriteBinary(out)) return false;
  m_text.WriteBinary(out);
  return out.good();
}

CSampleLog::CSampleLog(CCoordSubset* owner) : CCoordSubset(owner) {
  // This runs in the constructor body because the base constructor could not reach the overrides
  // of this class.
  InitFromFile();
  if (IsLoaded() && GetStoredVersion() == 2)
    if (CSubsetFile* file = GetSubsetFile()) ReadLogSubsets(*file);
}

CSampleLog::~CSampleLog() = default;

// The listeners and the count of log subsets stay as they are; ReadFromFile sets the count to 0
// itself.
void CSampleLog::SetDefaults() {
  m_entries.clear();
  m_reserved = 0;
}

bool CSampleLog::ReadEntries(std::istream& in, uint32_t count) {
  CDataArchive archive(in);
  if (!archive.CheckCount(count, kMinEntrySize)) return false;
  // Entries read before a failure stay in the list; ReadFromFile drops them with SetDefaults when
  // the record cannot be read.
  for (uint32_t i = 0; i < count; ++i) {
    CSampleLogItem item;
    if (!item.Load(in)) return false;
    m_entries.push_back(std::move(item));
  }
  return true;
}

bool CSampleLog::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  archive.Transfer(m_reserved);
  const uint8_t version = GetStoredVersion();
  // Here the record ends after the count. The entries need the file and not this stream, so the
  // constructor or ReadFromFile fetches them afterwards.
  if (version == 2) {
    archive.Transfer(m_logSubsetCount);
    return archive.IsGood();
  }
  uint32_t count = 0;
  // Version 1 counts in 16 bits, at most 65535 entries; the current form, which WriteMembers
  // produces, counts in 32.
  if (version == 1) {
    uint16_t count16 = 0;
    archive.Transfer(count16);
    count = count16;
  } else {
    archive.Transfer(count);
  }
  return archive.IsGood() && ReadEntries(in, count);
}

bool CSampleLog::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_reserved);
  uint32_t count = static_cast<uint32_t>(m_entries.size());
  archive.Transfer(count);
  for (const CSampleLogItem& item : m_entries)
    if (!item.Save(out)) return false;
  return archive.IsGood();
}

bool CSampleLog::ReadFromFile(CSubsetFile* file) {
  if (!IsLoaded() || !file) return false;
  // Reading appends to the list, so without this a second read would hold every entry twice.
  SetDefaults();
  m_logSubsetCount = 0;
  if (!file->ReadSubset(*this, true)) {
    SetDefaults();
    return false;
  }
  return GetStoredVersion() != 2 || ReadLogSubsets(*file);
}

bool CSampleLog::ReadLogSubsets(CSubsetFile& file) {
  for (uint16_t i = 0; i < m_logSubsetCount; ++i) {
    // The helper appends straight to this log, so the subsets must be read with rising index
    // (1100, 1101 and so on) to keep the entries in order.
    CSampleLogSubset part(this, i);
    part.SetLoaded(true);
    if (!file.ReadSubsetFromFile(part)) return false;
  }
  return true;
}

bool CSampleLog::WriteToFile(CSubsetFile* file) {
  if (!IsLoaded() || !file) return false;
  CHVIHub* hub = CHVIHub::GetHub();
  const SHVIIdentity own = GetIdentity();
  SHVIIdentity target{kSubsetType, file->GetFileSpec()};
  bool joined = false;
  // For a file other than its own, the log joins the target as a reader while it writes. The flag
  // makes sure that only a join made here is left again at the end.
  if (hub && !own.Matches(target)) {
    target = hub->JoinSubset(this, kSubsetType, file->GetFileSpec(), kHVIReading);
    joined = true;
  }
  if (target.IsEmpty()) return false;
  // Without a hub nobody can object, and the record is written at once.
  const EHVIResponse answer = hub ? hub->AskOnDataWrite(this, target, 0) : kHVINotConcerned;
  bool ok = true;
  if (answer != kHVIRefused) {
    ok = file->WriteSubset(*this);
  } else {
    // A refusal does not prevent the write. In the first three states the log reads its own file
    // again beforehand; in kHVIExclusive4 it writes first and then notifies under its own
    // identity, which makes editing holders read again in OnCollectedData.
    const int state = GetHubState();
    if (state == kHVIEditing || state == kHVIWritable || state == kHVIExclusive5) {
      if (CSubsetFile* ownFile = GetSubsetFile()) ReadFromFile(ownFile);
      ok = file->WriteSubset(*this);
    } else {
      ok = file->WriteSubset(*this);
      if (ok && hub && state == kHVIExclusive4 && !own.IsEmpty()) hub->NotifyCollectedData(this, own, 0);
    }
  }
  if (joined && hub) hub->Leave(this, target);
  return ok;
}

EHVIResponse CSampleLog::AskOnDataWrite(const SHVIIdentity& id, int) {
  // Requests for the same log in another file are no concern of this object.
  if (!id.Matches(GetIdentity())) return kHVINotConcerned;
  const int state = GetHubState();
  const bool holding =
      state == kHVIEditing || state == kHVIExclusive4 || state == kHVIExclusive5 || state == kHVIWritable;
  return holding ? kHVIRefused : kHVIGranted;
}

void CSampleLog::OnCollectedData(const SHVIIdentity& id, int) {
  if (!id.Matches(GetIdentity())) return;
  const int state = GetHubState();
  // Only these two states read again; in any other the list in memory stays as it is.
  if (state != kHVIEditing && state != kHVIExclusive5) return;
  if (CSubsetFile* file = GetSubsetFile()) ReadFromFile(file);
}

void CSampleLog::AddEntry(const CDateTime& time, const CStr& text) {
  if (text.IsEmpty()) return;
  // The entry goes to the end whatever its time, so the order by age depends on callers adding
  // entries as they happen.
  m_entries.emplace_back(time, text);
  // A listener may leave the list while it is told.
  const std::vector<CSampleLogNotify*> listeners = m_listeners;
  // A listener that joins during this round first hears of the next entry.
  for (CSampleLogNotify* listener : listeners) listener->OnLogEntryAdded();
}

bool CSampleLog::AddComment(platform::win::Hwnd parent) {
  CStr comment;
  CMessageFormDlg dialog(parent, kCommentTemplate);
  // The field gets a pointer to the comment, which is declared before the dialog so that it
  // outlives it.
  dialog.AddField(std::make_unique<CHVTextEditField>(kCommentEdit, &comment, 512));
  if (!dialog.RunModal() || comment.IsEmpty()) return false;
  AddEntry(CDateTime(), FormatId(kCommentFormat, comment));
  return true;
}

void CSampleLog::AddListener(CSampleLogNotify* listener) {
  // A listener is held once at most, so it hears of each entry once however often it was added.
  if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    m_listeners.push_back(listener);
}

void CSampleLog::RemoveListener(CSampleLogNotify* listener) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

uint32_t CSampleLog::GetLogReportTitleId() { return IsSecuredMode() ? kTitleSecured : kTitle; }

std::vector<std::vector<CStr>> CSampleLog::MakeReportRows() const {
  std::vector<std::vector<CStr>> rows;
  if (m_entries.empty()) {
    rows.push_back({CStr(), CStr(), CStr()});
    return rows;
  }
  // With 2500 entries the rows start at index 500. The comparison comes first because the unsigned
  // subtraction would wrap for a shorter log.
  const size_t first = m_entries.size() > kReportedEntries ? m_entries.size() - kReportedEntries : 0;
  for (size_t i = first; i < m_entries.size(); ++i) {
    // The entry is const here, so the local form is made on a copy, and before its texts are
    // taken.
    CDateTime time = m_entries[i].GetTime();
    time.FormatLocal();
    rows.push_back({time.GetDateText(), time.GetTimeText(), m_entries[i].GetText()});
  }
  return rows;
}

CReportDataItemBase* CSampleLog::AddReportTable(CReportPageData& page, CReportDataItemBase* previous) const {
  struct SColumn {
    uint32_t heading;
    int32_t width;
    int32_t alignment;
  };
  // The widths add up to 700, the span from 75 to 775 given to the table, so a changed width needs
  // another one to make up for it.
  static constexpr SColumn kColumns[] = {{2036, 100, 1}, {2037, 100, 1}, {2038, 500, 0}};
  CReportColumnTable table(&page, CStr::CStrFromId(GetLogReportTitleId()), 3, 75, 775);
  for (uint16_t i = 0; i < 3; ++i) {
    table.SetColumnHeadingText(i, CStr::CStrFromId(kColumns[i].heading));
    table.GetColumnInfo(i)->width = kColumns[i].width;
    table.GetColumnInfo(i)->alignment = kColumns[i].alignment;
  }
  for (const auto& row : MakeReportRows())
    for (uint16_t i = 0; i < 3; ++i) table.AppendCellText(i, row[i]);
  return table.PlaceAfter(previous);
}

bool CSampleLogSubset::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  uint16_t count = 0;
  archive.Transfer(count);
  if (!archive.IsGood() || !archive.CheckCount(count, kMinEntrySize)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    CSampleLogItem item;
    if (!item.Load(in)) return false;
    // Entries go into the log one by one, so those before a failing one remain there.
    m_log->AppendEntry(std::move(item));
  }
  return true;
}
