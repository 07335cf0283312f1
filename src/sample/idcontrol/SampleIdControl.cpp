/*
 * Makes the identification, file name and target folder for new samples from a counter and text
 * templates, and stores these settings as a versioned record. The counter's digits replace the
 * marks in the identification template, and the result in turn replaces the "$" in the file name
 * template. Advancing the counter and making the texts are separate steps: making an
 * identification or a name leaves the counter alone, so repeated calls give the same text until
 * the counter or a template changes.
 */
#include "sample/idcontrol/SampleIdControl.h"

#include <istream>
#include <ostream>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

constexpr int32_t kSampleFileKind = 1;
constexpr uint32_t kMsgCounterWrapped = 1812;
constexpr uint32_t kMsgMissingFolder = 3084;
constexpr int kShownPathChars = 32;
constexpr char16_t kDigit = u'~';

int CountDigitPositions(const CStr& text) {
  int n = 0;
  for (char16_t c : text.Text()) n += c == kDigit ? 1 : 0;
  return n;
}

void ReadNarrowField(std::istream& in, CStr& text, int width) { text.ReadNarrowChars(in, width); }

void SkipNarrowField(std::istream& in, int width) {
  CStr scratch;
  scratch.ReadNarrowChars(in, width);
}

}  // namespace

NewSampleIDControl::NewSampleIDControl(CCoordSubset* sample) : CCoordSubset(sample) {
  SetDefaults();
  InitFromFile();
}

NewSampleIDControl::NewSampleIDControl() { SetDefaults(); }

// The copy is not bound to the other control's sample. The per-file counters and the current
// identification text are not taken over.
NewSampleIDControl::NewSampleIDControl(const NewSampleIDControl& other) : CCoordSubset() {
  SetDefaults();
  m_counter = other.m_counter;
  CopySettingsFrom(other);
}

void NewSampleIDControl::CopySettingsFrom(const NewSampleIDControl& other) {
  m_idTemplate = other.m_idTemplate;
  m_fileNameTemplate = other.m_fileNameTemplate;
  m_ownNumbering = other.m_ownNumbering;
  m_useOwnDirectory = other.m_useOwnDirectory;
  m_directory = other.m_directory;
}

CStr NewSampleIDControl::GetSampleFolder() { return GetDirectoryInfoOfKind(kSampleFileKind).GetFolder(); }

void NewSampleIDControl::SetDefaults() {
  m_counter = 0;
  m_idTemplate = u"~~~-~~~";
  m_fileNameTemplate = u"$";
  m_ownNumbering = 0;
  m_useOwnDirectory = 0;
  m_directory = GetSampleFolder();
}

// Fields are read in the order WriteMembers puts them out. Version 1 has fixed-width narrow text;
// version 2 has three further strings that are read and dropped; version 3 ends after the
// identification template. Everything before version 4 gets defaults for the file name template,
// both flags and the folder.
bool NewSampleIDControl::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  const uint8_t version = GetStoredVersion();
  archive.Transfer(m_counter);
  if (version == 1) {
    ReadNarrowField(in, m_idTemplate, 9);
    for (int width : {51, 41, 41}) SkipNarrowField(in, width);
  } else {
    archive.Transfer(m_idTemplate);
    if (version == 2)
      for (int i = 0; i < 3; ++i) {
        CStr skipped;
        archive.Transfer(skipped);
      }
  }
  if (version < 4) {
    m_fileNameTemplate = u"$";
    m_ownNumbering = 0;
    m_useOwnDirectory = 0;
    m_directory = GetSampleFolder();
  } else {
    archive.Transfer(m_fileNameTemplate);
    archive.Transfer(m_ownNumbering);
    archive.Transfer(m_useOwnDirectory);
    archive.Transfer(m_directory);
  }
  // Both are tested because the narrow fields are read from the stream directly, not through the
  // archive.
  return archive.IsGood() && in.good();
}

// This order is the stored format. Changing it needs a higher version number and a matching branch
// in ReadMembers, or existing records would be misread.
bool NewSampleIDControl::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_counter);
  archive.Transfer(m_idTemplate);
  archive.Transfer(m_fileNameTemplate);
  archive.Transfer(m_ownNumbering);
  archive.Transfer(m_useOwnDirectory);
  archive.Transfer(m_directory);
  return archive.IsGood();
}

bool NewSampleIDControl::LoadFromFile(const CFileSpec& path, int hubMode) {
  // Loading overwrites the counter along with the other members, so it is saved first and put back
  // whether or not the load succeeds.
  const uint32_t counter = m_counter;
  const bool ok = CCoordSubset::LoadFromFile(path, hubMode);
  m_counter = counter;
  return ok;
}

// Fills the marks from right to left and keeps other characters. With "~~~-~~~" and counter 1234
// the padded digits are 0001234, giving 001-234. If the counter has more digits than the template
// has marks, the leading ones are dropped.
CStr NewSampleIDControl::MakeSampleId() const {
  const size_t width = static_cast<size_t>(m_idTemplate.GetLength());
  std::u16string digits;
  for (char c : std::to_string(m_counter)) digits.push_back(static_cast<char16_t>(c));
  if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
  std::u16string id = m_idTemplate.Text();
  size_t next = digits.size();
  for (size_t i = id.size(); i-- > 0;) {
    if (id[i] != kDigit) continue;
    id[i] = next > 0 ? digits[--next] : u'0';
  }
  return CStr(std::move(id));
}

// The limit is ten to the number of marks: six marks give 1000000, so 999999 is followed by 0 and
// the message. A template without marks has limit 1 and wraps on each call. The sums use 64 bits,
// so the largest 32-bit counter wraps here too instead of overflowing.
uint32_t NewSampleIDControl::IncrementCounter() {
  const int positions = CountDigitPositions(m_idTemplate);
  uint64_t limit = 1;
  for (int i = 0; i < positions && limit <= UINT32_MAX; ++i) limit *= 10;
  const uint64_t next = uint64_t{m_counter} + 1;
  if (next >= limit || next > UINT32_MAX) {
    ShowMessageItem(SMessageItem(CStr::CStrFromId(kMsgCounterWrapped), kMessageBoxOk, kSeverityNormal), nullptr);
    m_counter = 0;
  } else {
    m_counter = static_cast<uint32_t>(next);
  }
  return m_counter;
}

CStr NewSampleIDControl::MakeFileName(const CStr& text) const {
  CStr name = text.IsEmpty() ? m_fileNameTemplate : text;
  if (name.FindChar(u'$') < 0) name.AppendText(u" $");
  name.ReplaceUntilGone(CStr(u"$"), MakeSampleId());
  // A name, not a path: separators and control characters made by the templates become "_".
  std::u16string safe = name.Text();
  // Runs after the replacement, so characters that came in through the identification template are
  // caught as well.
  for (char16_t& c : safe)
    if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F) c = u'_';
  return CStr(std::move(safe));
}

CStr NewSampleIDControl::GetTargetDirectory() const {
  const CStr fallback = GetSampleFolder();
  if (!m_useOwnDirectory) return fallback;
  CFileSpec folder;
  folder.SetFolder(m_directory);
  // The own folder is used only if it is named and exists; otherwise the user is told of both
  // folders and the sample folder is returned.
  if (!m_directory.IsEmpty() && folder.FolderExists()) return m_directory;
  CFileSpec shown;
  shown.SetFolder(fallback);
  NotifyMessage(
      FormatId(kMsgMissingFolder, folder.GetCompactPath(kShownPathChars), shown.GetCompactPath(kShownPathChars)),
      kSeverityNormal);
  return fallback;
}

uint32_t NewSampleIDControl::SetCounterForFile(const CFileSpec& file, uint32_t number) {
  if (GetFileName().IsSamePath(file)) {
    m_counter = number;
    return m_counter;
  }
  // An entry already in the map is kept: after 5 was stored for a file, a call with 9 still yields
  // 5. The control's own file, handled above, takes the given number each time and gets no map
  // entry.
  auto it = m_fileCounters.emplace(file.GetFullPath().Text(), number).first;
  m_counter = it->second;
  return m_counter;
}

bool NewSampleIDControl::HasCounterForFile(const CFileSpec& file) const {
  return m_fileCounters.count(file.GetFullPath().Text()) != 0;
}

void NewSampleIDControl::ResetDirectory() { m_directory = GetSampleFolder(); }

// The reverse of MakeSampleId: "001-234" gives counter 1234 and template "~~~-~~~". Both outputs
// are written only on success.
bool ParseSampleIdText(const CStr& text, uint32_t& counter, CStr& idTemplate) {
  uint64_t value = 0;
  int digits = 0;
  std::u16string pattern = text.Text();
  for (char16_t& c : pattern) {
    if (c < u'0' || c > u'9') continue;
    value = value * 10 + static_cast<uint64_t>(c - u'0');
    c = kDigit;
    // Stopping at the tenth digit also keeps the running value far inside 64 bits, however long
    // the text is.
    if (++digits > NewSampleIDControl::kMaxDigitPositions) return false;
  }
  if (digits < 3 || value > UINT32_MAX) return false;
  counter = static_cast<uint32_t>(value);
  idTemplate = CStr(std::move(pattern));
  return true;
}
