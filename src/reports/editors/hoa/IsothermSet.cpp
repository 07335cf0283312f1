/*
 * Keeps the ordered isotherms of a notebook and admits only usable ones when samples are added. A
 * path goes through AddSampleFile, which has a new CIso read the file, and then Add, which checks
 * its state and collects the text of a refusal. SelectSampleFiles hands the current paths to the
 * installed chooser and lets ApplySelection rebuild the list from the answer.
 */
#include "reports/editors/hoa/IsothermSet.h"

#include <algorithm>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"

namespace NGasNotebook {

namespace {

constexpr uint32_t kNoFileText = 1504;
// Smallest isotherm record: version, two empty texts' markers, identity, temperature, two counts, word,
// range bounds.
constexpr uint64_t kMinIsoRecordBytes = 1 + 1 + 1 + 16 + 8 + 4 + 4 + 2 + 8 + 8;

CIsothermSet::SampleFileChooser& Chooser() {
  static CIsothermSet::SampleFileChooser chooser;
  return chooser;
}

}  // namespace

void CIsothermSet::SetSampleFileChooser(SampleFileChooser chooser) { Chooser() = std::move(chooser); }

bool CIsothermSet::AddSampleFile(const CFileSpec& sampleFile, CStr& messages) {
  if (!sampleFile.FolderExists() || !sampleFile.FileExists()) {
    messages = FormatId(kNoFileText, sampleFile.GetFullPath());
    return false;
  }
  // A sample already in the set is refused without a text, so false with empty messages means a
  // duplicate.
  if (Contains(sampleFile)) return false;
  return Add(std::make_shared<CIso>(sampleFile, 0), messages);
}

bool CIsothermSet::Add(const IsoPtr& isotherm, CStr& messages) {
  if (!isotherm) return false;
  if (isotherm->GetEffectiveState() == kIsoUsable) {
    m_isotherms.push_back(isotherm);
    return true;
  }
  messages.Append(isotherm->GetStateText());
  messages.AppendChar(u'\n');
  return false;
}

bool CIsothermSet::Remove(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_isotherms.size()) return false;
  m_isotherms.erase(m_isotherms.begin() + index);
  return true;
}

bool CIsothermSet::Contains(const CFileSpec& sampleFile) const {
  return std::any_of(m_isotherms.begin(), m_isotherms.end(),
                     [&](const IsoPtr& iso) { return iso && iso->GetSampleFile().IsSamePath(sampleFile); });
}

bool CIsothermSet::SelectSampleFiles() {
  std::vector<CStr> paths;
  // A null entry becomes an empty path, which ApplySelection skips. The chooser edits this copy,
  // so cancelling leaves the set untouched.
  for (const IsoPtr& iso : m_isotherms) paths.push_back(iso ? iso->GetSampleFile().GetFullPath() : CStr());
  if (!Chooser() || !Chooser()(paths)) return false;
  CStr messages;
  ApplySelection(paths, messages);
  if (!messages.IsBlank()) ShowMessageBox(messages, nullptr, 2);
  return true;
}

void CIsothermSet::ApplySelection(const std::vector<CStr>& paths, CStr& messages) {
  std::vector<IsoPtr> kept;
  // Emptying the list first makes Contains see only what this pass has accepted. With A and B
  // stored and B, C, B chosen, the old B is kept, C is read, the second B is skipped and A is
  // dropped.
  kept.swap(m_isotherms);
  for (const CStr& path : paths) {
    if (path.IsEmpty()) continue;
    const CFileSpec file(path);
    if (Contains(file)) continue;
    auto old = std::find_if(kept.begin(), kept.end(),
                            [&](const IsoPtr& iso) { return iso && iso->GetSampleFile().IsSamePath(file); });
    if (old != kept.end()) {
      // Reusing the stored object keeps its identity, by which isosteres exclude isotherms, and
      // its points are not read again.
      m_isotherms.push_back(*old);
      continue;
    }
    // A new text for each path, because AddSampleFile overwrites it when the file is missing.
    CStr message;
    AddSampleFile(file, message);
    if (!message.IsEmpty()) {
      messages.Append(message);
      if (message.Text().back() != u'\n') messages.AppendChar(u'\n');
    }
  }
}

void CIsothermSet::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  uint16_t count = static_cast<uint16_t>(std::min<size_t>(m_isotherms.size(), UINT16_MAX));
  archive.Transfer(count);
  if (archive.IsStoring()) {
    for (uint16_t i = 0; i < count; ++i) {
      // A null entry is written as a default record, so the number of records still matches the
      // count.
      CIso empty;
      archive.Transfer(m_isotherms[i] ? *m_isotherms[i] : empty);
    }
    return;
  }
  m_isotherms.clear();
  if (!archive.IsGood() || !archive.CheckCount(count, kMinIsoRecordBytes)) return;
  for (uint16_t i = 0; i < count && archive.IsGood(); ++i) {
    auto iso = std::make_shared<CIso>();
    archive.Transfer(*iso);
    // A record that fails part way is not added; those read before it stay in the list.
    if (archive.IsGood()) m_isotherms.push_back(std::move(iso));
  }
}

}  // namespace NGasNotebook
