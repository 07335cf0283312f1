/*
 * Keeps the sample status in step between memory, file attribute 3 and the hub, and decides how
 * the document is shared, loaded and saved. Binding a file reads the status from the attribute;
 * SetStatus changes it and, depending on the hub state, stamps the file or asks the other holder
 * first. A full write keeps a copy of the stored records, writes the parts, then the header
 * attributes, and tells the listeners last. Only a document without an owner stamps its status or
 * saves attributes. The low bits of the load status block saving, the high bits choose the
 * message.
 */
#include "sample/SampleDocument.h"

#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/SampleInformation.h"
#include "sample/log/SampleLog.h"
#include "sample/SavedRecords.h"

namespace {

constexpr uint32_t kMsgUnknownFamily = 3020;
constexpr uint32_t kMsgReadFailed = 2060;
constexpr uint32_t kMsgPartMissing = 2064;
constexpr int kLoggedPathChars = 54;

CStr StatusText(uint16_t status) { return CStr::FromUtf8(std::to_string(status)); }

bool IsOneOf(int state, std::initializer_list<int> states) {
  for (int s : states)
    if (s == state) return true;
  return false;
}

}  // namespace

// The hub question is only noted here, because it needs the subset type, which the subclass
// decides; AskHubOnCreate asks it later.
CSampleDocument::CSampleDocument(const CFileSpec& path, int hubMode, bool flag)
    : CSampleBase(path, hubMode, flag),
      m_askCreate(!path.FileExists() && (hubMode == kHVIEditing || hubMode == kHVIWritable)),
      m_idControl(std::make_unique<NewSampleIDControl>(this)) {}

// Clearing the flag first makes the question a single one. A refusal sets load status 50 (0x32),
// whose low four bits are 2, so IsUnusable holds and SaveAsFile answers false.
void CSampleDocument::AskHubOnCreate() {
  if (!m_askCreate) return;
  m_askCreate = false;
  CHVIHub* hub = CHVIHub::GetHub();
  const SHVIIdentity id{GetSubsetType(), GetFileName()};
  if (hub && hub->AskOnSampleCreate(this, id) == kHVIRefused) m_loadStatus = kLoadRefusedByHub;
}

CSampleDocument::~CSampleDocument() {
  // A nonzero saved status means SetStatus stamped the file and no save in place followed, so the
  // attribute gets back the value it had before the first change.
  if (m_savedStatus != 0 && IsTopSubset())
    if (CSubsetFile* file = GetSubsetFile()) file->SetAttribute(kAttrRecordVersion, StatusText(m_savedStatus));
  m_log.reset();
  m_idControl.reset();
}

bool CSampleDocument::CanShowReport() const { return false; }

bool CSampleDocument::AddLogEntry(int64_t time, const CStr& text) {
  if (!m_log) return false;
  m_log->AddEntry(CDateTime(time), text);
  if (IsSecuredMode())
    AddOrQueueMessage(SMessageItem(GetFileName().GetCompactPath(kLoggedPathChars) + CStr(u": ") + text, kMessageLogOnly,
                                   kSeverityNormal));
  return true;
}

std::vector<SSampleLogEntry> CSampleDocument::GetLogEntries() const {
  std::vector<SSampleLogEntry> entries;
  if (!m_log) return entries;
  for (const CSampleLogItem& item : m_log->GetEntries()) entries.push_back({item.GetTime().ToTime64(), item.GetText()});
  return entries;
}

// The log stays attached even when the answer is false, so AddLogEntry still hands entries to it.
bool CSampleDocument::CreateSampleLog() {
  m_log = std::make_shared<CSampleLog>(this);
  return m_log->IsLoaded();
}

// Leading blanks are skipped and reading stops at the first character that is not a digit: " 12x"
// gives 12. The bound on value ends the loop before it can overflow: "70000" passes 65535 at its
// last digit and gives 8, as do "0" and an empty text.
uint16_t CSampleDocument::ParseStatusText(const CStr& text) {
  const std::string digits = text.ToUtf8();
  unsigned long value = 0;
  size_t i = 0;
  while (i < digits.size() && digits[i] == ' ') ++i;
  for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9' && value <= 0xFFFF; ++i)
    value = value * 10 + static_cast<unsigned long>(digits[i] - '0');
  return value == 0 || value > 0xFFFF ? static_cast<uint16_t>(kSampleNoData) : static_cast<uint16_t>(value);
}

void CSampleDocument::OnBind(CSubsetFile* file) {
  CSampleBase::OnBind(file);
  if (file) m_status = ParseStatusText(file->GetAttribute(kAttrRecordVersion));
}

void CSampleDocument::StampOwnAttribute(uint16_t id, const CStr& text) {
  if (CSubsetFile* file = GetSubsetFile()) file->SetAttribute(id, text);
}

CStr CSampleDocument::GetDescription() const {
  const CSampleInformationBase* info = GetSampleInfo();
  return info ? info->GetDescription() : CSampleBase::GetDescription();
}

void CSampleDocument::SetDescription(const CStr& text) {
  if (CSampleInformationBase* info = GetSampleInfo())
    info->SetDescription(text);
  else
    CSampleBase::SetDescription(text);
}

void CSampleDocument::SetDefaults() {
  m_status = kSampleNoData;
  if (IsTopSubset() && GetHubState() == kHVIEditing) {
    const CSampleInformationBase* info = GetSampleInfo();
    StampOwnAttribute(kAttrRecordVersion, StatusText(m_status));
    StampOwnAttribute(kAttrDescription, GetDescription());
    StampOwnAttribute(kAttrFormatVersion, CStr(u"V01.00"));
    StampOwnAttribute(kAttrKind, CStr(u"Sample"));
    StampOwnAttribute(kAttrListingText, info ? info->GetMethodDescription() : CStr());
  }
  if (m_log) m_log->SetDefaults();
}

// The member changes in every hub state. The editing, writable and exclusive-5 states stamp the
// file and notify the hub, exclusive-4 asks the hub, and other states do no more.
void CSampleDocument::SetStatus(uint16_t status) {
  m_status = status;
  CSubsetFile* file = GetSubsetFile();
  CHVIHub* hub = CHVIHub::GetHub();
  const int state = GetHubState();
  if (IsOneOf(state, {kHVIEditing, kHVIWritable, kHVIExclusive5})) {
    if (IsTopSubset() && file) {
      // Only the first change since the last save in place keeps the old value. With 8 in the
      // file, SetStatus(2) and then SetStatus(1) leave 8 here for the destructor. Zero can mean
      // "nothing kept" because ParseStatusText does not answer 0.
      if (m_savedStatus == 0) m_savedStatus = ParseStatusText(file->GetAttribute(kAttrRecordVersion));
      file->SetAttribute(kAttrRecordVersion, StatusText(status));
    }
    if (hub) hub->NotifyState(this, GetIdentity(), status);
  } else if (state == kHVIExclusive4 && hub) {
    // A holder that grants this has run its own SetStatus in AskOnSampleChange. The attribute is
    // stamped unless the answer is a refusal, and m_savedStatus stays untouched, so the destructor
    // does not undo this stamp.
    const EHVIResponse answer = hub->AskOnSampleChange(this, GetIdentity(), status);
    if (answer != kHVIRefused && IsTopSubset() && file) file->SetAttribute(kAttrRecordVersion, StatusText(status));
  }
}

// The status argument is written only together with kHVIGranted; on any other answer the caller
// must not read it.
EHVIResponse CSampleDocument::AskStatus(const SHVIIdentity& id, uint16_t& status) {
  if (!id.Matches(GetIdentity())) return kHVINotConcerned;
  const int state = GetHubState();
  if (state != kHVIEditing && state != kHVISharingEditing) return kHVINotConcerned;
  status = m_status;
  return kHVIGranted;
}

EHVIResponse CSampleDocument::AskOnSampleChange(const SHVIIdentity& id, uint16_t status) {
  if (!id.Matches(GetIdentity())) return kHVINotConcerned;
  const int state = GetHubState();
  if (state != kHVIEditing && state != kHVISharingEditing) return kHVINotConcerned;
  SetStatus(status);
  return kHVIGranted;
}

// Answers whether another user may join this sample in the proposed state. An identity that is not
// this document's goes to the base class.
EHVIResponse CSampleDocument::AskJoin(const SHVIIdentity& id, int proposed) {
  if (!id.Matches(GetIdentity())) return CSampleBase::AskJoin(id, proposed);
  const int own = GetHubState();
  const auto base = [&]() -> EHVIResponse {
    if (proposed == kHVISharingReadOnly) return kHVIGranted;
    if (proposed == kHVIEditing) return own != kHVIEditing ? kHVIGranted : kHVINotConcerned;
    return kHVINotConcerned;
  };
  // While this document is editing, either exclusive state is granted only if the sample is shown
  // in a window. Exclusive-4 and exclusive-5 may stand beside each other, but neither may be held
  // twice.
  const EHVIResponse shownAnswer = m_shownInWindow ? kHVIGranted : kHVIRefused;
  switch (proposed) {
    case kHVIEditing:
      if (own == kHVIEditing || own == kHVIExclusive5) return kHVIRefused;
      return base();
    case kHVIExclusive4:
      if (own == kHVIEditing) return shownAnswer;
      return own == kHVIExclusive4 ? kHVIRefused : kHVIGranted;
    case kHVIExclusive5:
      if (own == kHVIEditing) return shownAnswer;
      return own == kHVIExclusive5 ? kHVIRefused : kHVIGranted;
    case kHVIWritable: return own == kHVIExclusive5 || own == kHVIWritable ? kHVIRefused : base();
    default: return base();
  }
}

// The message is appended, so a caller can collect several errors in one text. An empty family or
// an absent file manager counts as unknown.
bool CSampleDocument::CheckFamily(CStr& errorText) const {
  const CSubsetFile* file = GetSubsetFile();
  const CStr family = file ? file->GetAttribute(kAttrFamily) : CStr();
  const CFileManager* manager = GetFileManager();
  if (manager && !family.IsEmpty() && manager->IsKnownFamilyName(family)) return true;
  errorText += FormatId(kMsgUnknownFamily, GetFileName().GetFullPath(), family);
  errorText += CStr(u"\r\n");
  return false;
}

bool CSampleDocument::HasModelAttribute(const CStr& text) const {
  const CSubsetFile* file = GetSubsetFile();
  return file && (file->GetAttribute(kAttrProduct) == text || file->GetAttribute(kAttrFamily) == text);
}

void CSampleDocument::WriteHeader(CSubsetFile* file) {
  if (!file) return;
  const int state = GetHubState();
  // In exclusive-4 the status must be exactly 2; a combination such as 2 + 4 = 6 does not pass,
  // and the file keeps its attribute.
  if ((m_status == kSampleAnalysing && state == kHVIExclusive4) || state == kHVIEditing || state == kHVIWritable)
    file->SetAttribute(kAttrRecordVersion, StatusText(m_status));
  const CSampleInformationBase* info = GetSampleInfo();
  file->SetAttribute(kAttrDescription, GetDescription());
  file->SetAttribute(kAttrFormatVersion, CStr(u"V01.00"));
  // The kind follows the extension of the file being written, so the same document becomes a
  // "Method" when saved to an .MTH file.
  const bool method = file->GetFileSpec().IsSameExtension(CFileSpec(CStr(u"*.MTH")));
  file->SetAttribute(kAttrKind, CStr(method ? u"Method" : u"Sample"));
  file->SetAttribute(kAttrListingText, info ? info->GetMethodDescription() : CStr());
}

// The qualified call is needed: a virtual one would return to WriteToFile below, which calls
// WriteParts again without end.
bool CSampleDocument::WriteParts(CSubsetFile* file) { return CSampleBase::WriteToFile(file); }

bool CSampleDocument::WriteToFile(CSubsetFile* file) {
  if (!IsLoaded() || !file) return false;
  // Must be taken before the first part is written, since Restore can only go back to what was
  // read here.
  CSavedRecords before(*file);
  if (!WriteParts(file)) {
    before.Restore();
    return false;
  }
  bool ok = true;
  if (IsTopSubset()) {
    WriteHeader(file);
    ok = file->SaveAttributes();
  }
  // Reached once the parts are written, even if saving the attributes failed; a restored file
  // sends no notice.
  CSampleWrittenNotify::NotifyAll(GetFileName(), file->GetFileSpec());
  return ok;
}

// Nothing to write at this level; answering true lets the exclusive-4 save go on to the
// attributes.
bool CSampleDocument::WriteCollectedData(CSubsetFile*) { return true; }

bool CSampleDocument::SaveAsFile(const CFileSpec& path) {
  if (!IsLoaded() || IsUnusable()) return false;
  // An empty path means saving in place. Exclusive-5 then writes the whole document, exclusive-4
  // only the collected data and the attributes, and other states go to the base class.
  if (path.IsEmpty()) {
    // From here on the stamped status counts as the file's own, and the destructor no longer puts
    // the earlier one back.
    m_savedStatus = 0;
    const int state = GetHubState();
    CSubsetFile* own = GetSubsetFile();
    if (state == kHVIExclusive5) return WriteToFile(own);
    if (state == kHVIExclusive4) {
      if (!WriteCollectedData(own)) return false;
      return !IsTopSubset() || !own || own->SaveAttributes();
    }
  }
  return CSampleBase::SaveAsFile(path);
}

void CSampleDocument::ReportLoadError() {
  if ((m_loadStatus & 0x0F) > 2) {
    CSampleBase::ReportLoadError();
    return;
  }
  const uint16_t bits = static_cast<uint16_t>((m_loadStatus >> 4) & 0x0F);
  // For example, 0x20 has low bits 0 and high bits 2 and gives message 2060, while 0x30 gives
  // 2064. Other high bits fall back to the base class's message.
  const uint32_t id = bits == 2 ? kMsgReadFailed : bits == 3 ? kMsgPartMissing : 0;
  if (id == 0) {
    CSampleBase::ReportLoadError();
    return;
  }
  CStr text = FormatId(id, GetFileName().GetFullPath());
  if (!m_unusablePart.IsEmpty()) text = FormatStr(CStr(u"%1%\n(%2%)"), text, m_unusablePart);
  ShowMessageBox(text, nullptr, kSeverityNormal);
}
