/*
 * Keeps a file name, an open sample and several flags for each port of an analysis. A browsed file
 * is checked against the other ports and the accepted statuses, then loaded from an open window or
 * from disk, and SetPortSample stores the result and keeps the file name and the new-samples flag
 * in step. Samples are held by shared pointers whose deleter hands the document to a window that
 * still shows it. The stored record holds file names but no samples, so these have to be loaded
 * after reading. Most accessors ignore a port that IsValidPort refuses.
 */
#include "sample/samples/AnalysisSamplesData.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/files/AttrCacheDb.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/os/files/PrivateTempFolder.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/SampleDocument.h"
#include "sample/samples/SampleWindows.h"
#include "ui/container/Container.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

constexpr uint8_t kRecordMarker = 1;
constexpr uint32_t kSampleDirectory = 1;
constexpr uint16_t kStatusNoData = kSampleNoData;
constexpr uint16_t kStatusComplete = kSampleComplete;
constexpr int kSaveMode = 3;
constexpr int kReadOnlyMode = 2;

CContainer* WindowShowing(const CSampleDocument* sample) {
  if (!sample) return nullptr;
  for (CContainer* window : FindSampleWindows(sample->GetFileName()))
    if (window->GetSubset() == sample) return window;
  return nullptr;
}

}  // namespace

CAnalysisSamplesData::CAnalysisSamplesData(uint16_t documentType, uint32_t portCount, uint32_t usedStatusMask,
                                           uint32_t acceptedStatusMask)
    : m_statusMaskUsed(usedStatusMask),
      m_statusMaskAccepted(acceptedStatusMask),
      m_portCount(portCount),
      m_sampleFiles(portCount),
      m_samples(portCount),
      m_portSelected(portCount, 0),
      m_portRunState(portCount, 0),
      m_portChanged(portCount, false),
      m_portExtraA(portCount, 0),
      m_portExtraB(portCount, 0),
      m_documentType(documentType),
      m_singlePortMode(portCount == 1) {
  // A constructor cannot reach an override in a derived class, and the qualified call makes that
  // plain.
  CAnalysisSamplesData::SetDefaults();
}

CAnalysisSamplesData::~CAnalysisSamplesData() {
  // Destroying the vector alone would not ask the sample windows to close; ReleaseSample does.
  ReleaseAllSamples();
  RemoveMethodFolder();
}

std::shared_ptr<CSampleDocument> CAnalysisSamplesData::Share(CSampleDocument* sample) {
  // The window is looked up when the last holder lets go, which may be later than the release of
  // the port if a caller has locked the weak pointer. Call Share once per document: two shared
  // pointers made from the same raw pointer would each run this deleter.
  return std::shared_ptr<CSampleDocument>(sample, [](CSampleDocument* doc) {
    if (CContainer* window = WindowShowing(doc))
      window->SetOwnsSubset(true);
    else
      delete doc;
  });
}

// The folder is removed as an empty one, so the method file and the cache have to go first.
// Clearing the folder name lets a later call, such as the destructor's, skip that step.
void CAnalysisSamplesData::RemoveMethodFolder() {
  if (m_methodFile.FileExists()) m_methodFile.DeleteFile();
  // Writing the method file leaves the folder's attribute cache beside it.
  if (!m_methodFile.IsEmpty()) CAttrCacheDb::RemoveFromFolder(m_methodFile);
  if (!m_methodFolder.empty()) platform::paths::RemoveEmptyFolder(m_methodFolder);
  m_methodFolder.clear();
}

void CAnalysisSamplesData::SetDefaults() {
  ReleaseAllSamples();
  for (uint32_t port = 0; port < m_portCount; ++port) {
    m_sampleFiles[port].Clear();
    // ReleaseAllSamples passes over ports that IsValidPort refuses; this reset reaches every port.
    m_samples[port].reset();
    m_portSelected[port] = 0;
    m_portRunState[port] = 0;
    m_portChanged[port] = false;
    m_portExtraA[port] = 0;
    m_portExtraB[port] = 0;
  }
  m_newSamplesOnly = 0;
  // A folder only this user may enter: the method file's name cannot be taken by another user between
  // naming and writing it.
  RemoveMethodFolder();
  m_methodFolder = platform::paths::MakePrivateTempFolder("hvl");
  m_methodFile.Clear();
  // When no folder could be made, the method file name stays empty.
  if (!m_methodFolder.empty()) m_methodFile.SetPath(CStr::FromUtf8(m_methodFolder + "/hvl.MTH"));
}

void CAnalysisSamplesData::GetExcludedRange(uint32_t port, uint32_t& start, uint32_t& length) const {
  // Both results are set before the port is checked, so a refused port gives an empty range at 0.
  start = length = 0;
  if (!IsValidPort(port)) return;
  start = m_portExtraA[port];
  length = m_portExtraB[port];
}

void CAnalysisSamplesData::SetExcludedRange(uint32_t port, uint32_t start, uint32_t length) {
  if (!IsValidPort(port)) return;
  m_portExtraA[port] = start;
  m_portExtraB[port] = length;
}

bool CAnalysisSamplesData::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  uint8_t marker = 0;
  archive.Transfer(marker);
  if (!archive.IsGood()) return false;
  if (marker != kRecordMarker) return false;
  uint16_t newOnly = 0;
  archive.Transfer(newOnly);
  // The names are read into a local list first, so a record that breaks off leaves the present
  // names and the flag unchanged. The record holds no count: it must have been written with the
  // same number of ports.
  std::vector<CFileSpec> files(m_portCount);
  for (CFileSpec& file : files)
    if (!archive.IsGood() || !file.Read(in)) return false;
  if (!archive.IsGood()) return false;
  m_newSamplesOnly = newOnly;
  for (uint32_t port = 0; port < m_portCount; ++port) {
    CFileSpec& file = files[port];
    // A vanished file empties only its own port and does not make the read fail.
    if (!file.IsEmpty() && !file.FileExists()) {
      PopupMessage(FormatId(kMsgStoredFileMissing, file.GetCompactPath(kShownPathChars)), kSeverityNormal);
      file.Clear();
    }
    m_sampleFiles[port] = file;
  }
  return true;
}

bool CAnalysisSamplesData::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  uint8_t marker = kRecordMarker;
  archive.Transfer(marker);
  archive.Transfer(m_newSamplesOnly);
  // Empty names are written too, because the place in the record is what ties a name to its port.
  for (const CFileSpec& file : m_sampleFiles) file.Write(out);
  return out.good();
}

bool CAnalysisSamplesData::IsValidPort(uint32_t port) const {
  // With three ports, 0 to 2 pass and 3 does not. In single-port mode only m_selectedPort passes,
  // and the other ports are treated as if they did not exist.
  if (port >= m_portCount) return false;
  return !m_singlePortMode || port == m_selectedPort;
}

bool CAnalysisSamplesData::CanCloseSampleWindows() {
  // The first refusal ends the loop; windows of earlier ports have had their close request by
  // then.
  for (uint32_t port = 0; port < m_portCount; ++port)
    if (!CanCloseFileWindow(m_sampleFiles[port])) return false;
  return true;
}

bool CAnalysisSamplesData::CanCloseFileWindow(const CFileSpec& file) const {
  for (CContainer* window : FindSampleWindows(file))
    if (!window->RequestClose(true)) return false;
  return true;
}

void CAnalysisSamplesData::LoadSample(uint32_t port, const CFileSpec& file, int openMode, bool mustExist,
                                      uint16_t documentType) {
  if (!m_productName.IsEmpty()) SelectCurrentProductCaps(m_productName);
  // A port that holds a sample is left alone, so callers must release it before loading another.
  // This also lets ReloadAllSamples run over all ports and fill only the empty ones.
  if (!IsValidPort(port) || m_samples[port] || file.IsEmpty()) return;
  // This refusal and the next two return without touching the port, so its file name stays. The
  // failure at the end of the method clears the name through SetPortSample.
  if (!file.FolderExists()) {
    ShowMessageBox(FormatId(kMsgFolderMissing, file.GetFullPath()), nullptr, kSeverityNormal);
    return;
  }
  CFileManager* manager = GetFileManager();
  if (manager && manager->IsApplicationFile(file)) {
    ShowMessageBox(FormatId(kMsgApplicationFile, file.GetFileName()), nullptr, kSeverityNormal);
    return;
  }
  if (openMode != kReadOnlyMode && !file.CanWrite(true)) {
    ShowMessageBox(FormatId(kMsgNotWritable, file.GetFileName()), nullptr, kSeverityNormal);
    return;
  }
  for (CContainer* window : FindSampleWindows(file)) {
    auto* shown = dynamic_cast<CSampleDocument*>(window->GetSubset());
    // Only a sample without data is taken over from its window. With any other status the search
    // goes on, and the file is opened separately below.
    if (shown && shown->GetStatus() == kStatusNoData) {
      // The list holds the sample from now on; the window gets it back if it outlives the list's hold.
      window->SetOwnsSubset(false);
      window->SetHoldFlag(0);
      SetPortSample(port, Share(shown));
      return;
    }
  }
  std::shared_ptr<CSampleDocument> sample;
  const bool exists = file.FileExists();
  // If the file must exist and does not, the sample stays null and the message below reports it.
  if (!mustExist || exists) {
    // The given type, else the type the file holds, else the list's own.
    uint16_t type = documentType;
    std::unique_ptr<CCoordSubset> subset;
    if (type == 0 && exists) {
      subset = OpenSubsetFile(file, openMode, true);
    } else {
      subset = CreateSubsetByType(type != 0 ? type : m_documentType, file, openMode, true);
    }
    // The type is tested before the release, so a subset that is no sample is still owned by the
    // unique pointer and deleted with it.
    if (dynamic_cast<CSampleDocument*>(subset.get())) {
      sample = Share(static_cast<CSampleDocument*>(subset.release()));
      if (!exists) sample->UseDefaultMethod();
    }
  }
  // A sample may exist and still be unusable. It is then dropped with the local pointer on return.
  if (!sample || !sample->IsLoaded() || !sample->GetSubsetFile()) {
    PopupMessage(FormatId(kMsgNotASample, file.GetFileName()), kSeverityNormal);
    SetPortSample(port, nullptr);
    return;
  }
  SetPortSample(port, sample);
}

uint32_t CAnalysisSamplesData::ReadFileStatus(const CFileSpec& file) {
  CFileManager* manager = GetFileManager();
  CStr text = manager ? manager->GetAttributeText(file, 3) : CStr();
  text.Trim();
  // A file without a status text counts as a sample without data, so a new file can pass the mask
  // in AssignSampleFile.
  if (text.IsEmpty()) return kStatusNoData;
  const std::string digits = text.ToUtf8();
  // C notation: "0x" hexadecimal, a leading 0 octal, else decimal; a text that is no number is 0.
  try {
    size_t used = 0;
    const unsigned long value = std::stoul(digits, &used, 0);
    // The whole text must be the number: for "12ab" stoul stops after 2 of 4 characters, and the
    // answer is 0. As 0 shares no bit with any mask, AssignSampleFile refuses such a file.
    return used == digits.size() ? static_cast<uint32_t>(value) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

bool CAnalysisSamplesData::IsFileFreeForPort(uint32_t port, const CFileSpec& file) {
  if (!IsValidPort(port)) return false;
  for (uint32_t other = 0; other < m_portCount; ++other) {
    // The port itself is passed over, so its present file may be assigned to it again.
    if (other == port || !m_sampleFiles[other].IsSamePath(file)) continue;
    ShowMessageBox(FormatId(kMsgFileOnOtherPort, file.GetFileName()), nullptr, kSeverityNormal);
    return false;
  }
  return true;
}

bool CAnalysisSamplesData::ApplyMethodToPort(uint32_t /*port*/) { return false; }

bool CAnalysisSamplesData::AssignSampleFile(uint32_t port, const CFileSpec& file) {
  if (!IsValidPort(port) || !IsFileFreeForPort(port, file)) return false;
  // One common bit is enough: with a mask of 6, status 4 passes and status 1 is refused.
  if ((ReadFileStatus(file) & m_statusMaskAccepted) == 0) {
    ShowMessageBox(FormatId(kMsgStatusRefused, file.GetFullPath()), nullptr, kSeverityNormal);
    return false;
  }
  // LoadSample does nothing for an occupied port, so the old sample has to go first. It is not
  // brought back if the load fails.
  ReleaseSample(port);
  m_sampleFiles[port] = file;
  LoadSample(port, file, kSaveMode, false, 0);
  // LoadSample returns nothing; whether it succeeded shows only in the slot.
  CSampleDocument* sample = m_samples[port].get();
  if (!sample) return false;
  sample->SetSampleId();
  sample->SaveAsFile(CFileSpec());
  m_portChanged[port] = true;
  return true;
}

void CAnalysisSamplesData::SetPortSample(uint32_t port, std::shared_ptr<CSampleDocument> sample) {
  if (!IsValidPort(port)) return;
  // The count is taken before the sample is stored, so the flag is raised only by a call that
  // finds the list empty. A sample whose status meets the used mask lowers it, and further new
  // samples do not raise it again: new, used, new ends at 0. An emptied list ends at 0 as well.
  if (CountLoadedSamples() == 0) m_newSamplesOnly = 1;
  m_samples[port] = std::move(sample);
  if (CSampleDocument* held = m_samples[port].get()) {
    if ((held->GetStatus() & m_statusMaskUsed) != 0) m_newSamplesOnly = 0;
    m_sampleFiles[port] = held->GetFileName();
  } else {
    m_sampleFiles[port].Clear();
  }
  if (CountLoadedSamples() == 0) m_newSamplesOnly = 0;
}

void CAnalysisSamplesData::ReleaseSample(uint32_t port) {
  if (!IsValidPort(port) || !m_samples[port]) return;
  if (CContainer* window = WindowShowing(m_samples[port].get())) {
    // If the window stays open in spite of the request, the deleter finds it and leaves the
    // document to it. The file name of the port is kept, and ReloadAllSamples opens the sample
    // again from it.
    window->SetHoldFlag(0);
    window->RequestClose(true);
  }
  m_samples[port].reset();
}

// Answers 1 if at least one sample was loaded at the start, otherwise 0.
int CAnalysisSamplesData::ReleaseAllSamples() {
  if (CountLoadedSamples() == 0) return 0;
  for (uint32_t port = 0; port < m_portCount; ++port) ReleaseSample(port);
  return 1;
}

uint32_t CAnalysisSamplesData::ReloadAllSamples(int openMode) {
  // Loaded ports keep their samples. The files must exist here, so a missing one is reported and
  // not created anew.
  for (uint32_t port = 0; port < m_portCount; ++port)
    if (IsValidPort(port)) LoadSample(port, m_sampleFiles[port], openMode, true, 0);
  const uint32_t count = CountLoadedSamples();
  m_newSamplesOnly = count > 0 ? 1 : 0;
  return count;
}

void CAnalysisSamplesData::LoadPortSample(uint32_t port, int openMode, bool mustExist, uint16_t documentType) {
  if (IsValidPort(port)) LoadSample(port, m_sampleFiles[port], openMode, mustExist, documentType);
}

void CAnalysisSamplesData::SaveAllSamples() {
  for (const auto& sample : m_samples)
    if (sample) sample->SaveAsFile(CFileSpec());
}

void CAnalysisSamplesData::SetAnalystInAllSamples(const CStr& analyst) {
  // Ports whose samples were released get them back first, otherwise they would be passed over
  // below.
  ReloadAllSamples(kSaveMode);
  for (uint32_t port = 0; port < m_portCount; ++port) {
    CSampleDocument* sample = m_samples[port].get();
    // A complete sample keeps the analyst who ran it; the others still get theirs.
    if (!sample || sample->GetStatus() == kStatusComplete) continue;
    // Only gas adsorption samples with collected data take the name, but each sample that reaches
    // this point is saved.
    if (auto* gas = dynamic_cast<CGasAdsSample*>(sample); gas && gas->GetCollectedData())
      gas->GetCollectedData()->SetAnalyst(analyst);
    sample->SaveAsFile(CFileSpec());
  }
}

CFileSpec CAnalysisSamplesData::GetSampleFile(uint32_t port) const {
  return IsValidPort(port) ? m_sampleFiles[port] : CFileSpec();
}

void CAnalysisSamplesData::ClearSampleFile(uint32_t port) {
  // Only the name goes; a sample loaded on the port stays there.
  if (IsValidPort(port)) m_sampleFiles[port].Clear();
}

std::weak_ptr<CSampleDocument> CAnalysisSamplesData::GetSample(uint32_t port) const {
  // The weak pointer does not keep the sample alive, so callers have to lock it and be ready for
  // null.
  return IsValidPort(port) ? m_samples[port] : std::weak_ptr<CSampleDocument>();
}

CSampleDocument* CAnalysisSamplesData::GetSamplePtr(uint32_t port) const {
  // The raw pointer is good only as long as something still holds the sample; releasing the port
  // can end that.
  return IsValidPort(port) ? m_samples[port].get() : nullptr;
}

uint32_t CAnalysisSamplesData::CountLoadedSamples() const {
  return static_cast<uint32_t>(std::count_if(m_samples.begin(), m_samples.end(), [](const auto& s) { return !!s; }));
}

CContainer* CAnalysisSamplesData::FindSampleWindow(uint32_t port) const {
  // The leading :: is needed because this method hides the free function of the same name.
  return IsValidPort(port) ? ::FindSampleWindow(m_sampleFiles[port]) : nullptr;
}

void CAnalysisSamplesData::OpenSampleWindow(uint32_t port) {
  if (!IsValidPort(port)) return;
  if (CContainer* window = FindSampleWindow(port)) {
    window->BringUp();
    return;
  }
  CSampleDocument* sample = m_samples[port].get();
  if (!sample) return;
  // A sample made for a new name may have no file yet, so it is saved before its window opens.
  if (!sample->GetFileName().FileExists()) sample->SaveAsFile(CFileSpec());
  if (CContainer* window = sample->OpenWindow()) {
    // The list keeps the sample; the window only shows it.
    window->SetOwnsSubset(false);
    window->SetHoldFlag(0);
  }
}

bool CAnalysisSamplesData::IsPortSelected(uint32_t port) const {
  return IsValidPort(port) && m_portSelected[port] != 0;
}

void CAnalysisSamplesData::SetPortSelected(uint32_t port, uint16_t value) {
  if (IsValidPort(port)) m_portSelected[port] = value;
}

uint16_t& CAnalysisSamplesData::PortSelectedRef(uint32_t port) {
  static uint16_t refused = 0;
  refused = 0;
  return IsValidPort(port) ? m_portSelected[port] : refused;
}

uint16_t CAnalysisSamplesData::GetPortRunState(uint32_t port) const {
  return IsValidPort(port) ? m_portRunState[port] : 0;
}

void CAnalysisSamplesData::SetPortRunState(uint32_t port, uint16_t value) {
  if (IsValidPort(port)) m_portRunState[port] = value;
}

bool CAnalysisSamplesData::AnyPortInState(uint16_t state) const {
  for (uint32_t port = 0; port < m_portCount; ++port)
    if (IsValidPort(port) && m_portRunState[port] == state) return true;
  return false;
}

// In secured mode the answer is false whatever the ports are doing.
bool CAnalysisSamplesData::AnyPortRunningUnsecured() const { return !IsSecuredMode() && AnyPortInState(1); }

bool CAnalysisSamplesData::IsPortChanged(uint32_t port) const { return IsValidPort(port) && m_portChanged[port]; }

void CAnalysisSamplesData::SetPortChanged(uint32_t port, bool changed) {
  if (IsValidPort(port)) m_portChanged[port] = changed;
}

bool CAnalysisSamplesData::BrowseSampleFiles(uint32_t port, bool allowSeveral) {
  if (!IsValidPort(port)) return false;
  SFileSelectMode mode = GetFileSelectMode(3);
  mode.SetTitleId(kBrowseTitleId);
  // Several files may be picked only when starting from port 0, where they can spread over all the
  // ports.
  mode.SetListFlag(allowSeveral && port == 0 && m_portCount > 1);
  CFileSelectorInfo& info = GetDirectoryInfo(kSampleDirectory);
  CFileSpec start;
  start.SetFolder(info.GetFolder());
  start.SetFileName(CStr(u"*.SMP"));
  CFileSelector selector(mode, start, &info, m_statusMaskAccepted, CStr(), nullptr);
  selector.AddFilterPattern(CStr(u"*.SMP"));
  for (const CStr& name : m_initialSelection) selector.AddInitialFile(name);
  if (!selector.RunSelection()) return false;
  const std::vector<CFileSpec> chosen = selector.GetSelectedFiles();
  if (chosen.empty()) return false;
  // Files fill the ports from the given one upwards: with three ports and port 1, two fit. The
  // port was checked above, so the subtraction cannot wrap.
  if (chosen.size() > m_portCount - port) {
    ShowMessageBox(FormatId(kMsgTooManyFiles, m_portCount), nullptr, kSeverityNormal);
    return false;
  }
  const CFileSpec reported(selector.GetSelectedFile());
  uint32_t target = port;
  for (const CFileSpec& file : chosen) {
    // The target moves on even when a file is skipped. If the second of three files from port 0 is
    // refused, port 1 gets none of them and the third still goes to port 2.
    const uint32_t current = target++;
    if (!CanCloseFileWindow(file)) continue;
    // The steps below run only for the file the selector reports as its single selection, and only
    // once it is assigned. That success also means the slot used for the method parts is not null.
    if (!AssignSampleFile(current, file) || !file.IsSamePath(reported)) continue;
    if (CSampleDocument* defaults = CSampleDocument::GetDefaultDocument(m_documentType)) defaults->NextSampleId(true);
    if (m_methodFile.FileExists()) m_samples[current]->CopyPartsFromFile(m_methodFile, false);
  }
  // True says that a choice was made and handled, not that each file found its port.
  return true;
}
