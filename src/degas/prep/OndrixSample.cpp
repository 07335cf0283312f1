/*
 * Ties a port to an open sample document for the length of a degas run and stores the ties of all
 * six ports in the unit file. AssignFile takes a document, BeginRun copies the conditions into it
 * and reopens it as running, log calls save it entry by entry, and FinishRun marks it degassed and
 * lets it go. COndrixSampleArray writes a presence flag per port followed by the sample's start
 * time and file name; reading them back opens the documents again.
 */
#include "degas/prep/OndrixSample.h"

#include <istream>
#include <ostream>

#include <boost/filesystem.hpp>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/os/Clock.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/SampleInformation.h"

namespace {
constexpr uint32_t kStrWrongStatus = 2641;
constexpr uint32_t kStrNoFolder = 2646;
constexpr uint32_t kStrCannotWrite = 2647;
constexpr int kOpenForRun = 4;
constexpr int kCreateState = 5;

// Gives null when the file is missing, fails to load or is not a CSampleDocument, so callers need
// only test the pointer.
std::unique_ptr<CSampleDocument> OpenDocument(const CFileSpec& file) {
  if (!file.FileExists()) return nullptr;
  std::unique_ptr<CCoordSubset> made = NewGasAdsSample(file, static_cast<EHVIState>(kOpenForRun));
  auto* sample = dynamic_cast<CSampleDocument*>(made.get());
  if (sample == nullptr || !sample->IsLoaded()) return nullptr;
  // Ownership moves only after the checks; until then made destroys the object on an early return.
  // Without the release two owners would delete it.
  made.release();
  return std::unique_ptr<CSampleDocument>(sample);
}

// A file that does not exist yet counts as writable, since it can still be created. For an
// existing one the owner's write permission decides, and a failed query counts as not writable.
bool IsWritable(const CFileSpec& file) {
  boost::system::error_code ec;
  const boost::filesystem::path path(file.GetFullPath().ToUtf8());
  if (!boost::filesystem::exists(path, ec)) return true;
  const auto perms = boost::filesystem::status(path, ec).permissions();
  return !ec && (perms & boost::filesystem::owner_write) != 0;
}
}  // namespace

COndrixSampleGas::COndrixSampleGas() = default;
COndrixSampleGas::~COndrixSampleGas() = default;

void COndrixSampleGas::SetDefaults() {
  CloseSample();
  m_startTime = 0;
}

bool COndrixSampleGas::ReadMembers(std::istream& in) {
  int32_t start = 0;
  in.read(reinterpret_cast<char*>(&start), 4);
  CFileSpec file;
  // Members change only after both the time and the file name have been read, so a truncated
  // record leaves the earlier state in place.
  if (!in.good() || !file.Read(in)) return false;
  m_startTime = start;
  CloseSample();
  // An empty path means that no document was open when the record was written. A named file that
  // cannot be opened also leaves the port without a document, yet the read succeeds because the
  // record itself was complete.
  if (!file.GetFullPath().IsEmpty()) {
    m_sample = OpenDocument(file);
    if (m_sample) m_sample->SetStatus(kStatusReopened);
  }
  return true;
}

// Must keep the order and sizes that ReadMembers expects: four bytes of start time, then the file
// name, which is empty when no document is open.
bool COndrixSampleGas::WriteMembers(std::ostream& out) {
  out.write(reinterpret_cast<const char*>(&m_startTime), 4);
  CFileSpec file;
  GetFileSpec(file);
  return file.Write(out) && out.good();
}

bool COndrixSampleGas::AssignFile(const CFileSpec& file) {
  // Choosing the file that is already open succeeds at once, without loading it a second time.
  if (m_sample && m_sample->GetFileName().GetFullPath() == file.GetFullPath()) return true;
  if (!file.FolderExists()) {
    ShowMessageBox(FormatId(kStrNoFolder, file.GetFullPath()), nullptr, kSeverityNormal);
    return false;
  }
  if (!IsWritable(file)) {
    ShowMessageBox(FormatId(kStrCannotWrite, file.GetFullPath()), nullptr, kSeverityNormal);
    return false;
  }
  std::unique_ptr<CCoordSubset> made = CreateSubsetByType(CGasAdsSample::kSubsetType, file, kCreateState, true);
  auto* sample = dynamic_cast<CGasAdsSample*>(made.get());
  if (sample == nullptr || !sample->IsLoaded() || !sample->SaveAsFile(CFileSpec())) return false;
  const uint16_t status = sample->GetStatus();
  // Only a sample without data or one already degassed may be assigned; a running one, for
  // instance, is refused.
  if (status != kStatusNoData && status != kStatusDegassed) {
    ShowMessageBoxId(kStrWrongStatus, nullptr, kSeverityNormal);
    return false;
  }
  // The old document is replaced only here, so each failure above leaves the port with the sample
  // it had.
  made.release();
  m_sample.reset(sample);
  return true;
}

void COndrixSampleGas::CloseSample() { m_sample.reset(); }

void COndrixSampleGas::GetFileSpec(CFileSpec& out) const { out = m_sample ? m_sample->GetFileName() : CFileSpec(); }

void COndrixSampleGas::SetSampleDescription(const CStr& text) {
  if (m_sample && m_sample->GetSampleInfo()) m_sample->GetSampleInfo()->SetDescription(text);
}

CStr COndrixSampleGas::GetSampleDescription() const {
  return m_sample && m_sample->GetSampleInfo() ? m_sample->GetSampleInfo()->GetDescription() : CStr();
}

void COndrixSampleGas::Log(int64_t time, const CStr& text) {
  if (!m_sample) return;
  m_sample->AddLogEntry(time, text);
  // Saving after each entry keeps the log on file even if the program ends during the run.
  m_sample->SaveAsFile(CFileSpec());
}

void COndrixSampleGas::LogNow(const CStr& text) { Log(platform::clock::WallTime(), text); }

void COndrixSampleGas::LogAtMinute(uint16_t minute, const CStr& text) {
  // The unit reports minutes since the start, converted here to seconds: start 1000 and minute 5
  // give 1300. The sum is made in 64 bits.
  Log(static_cast<int64_t>(m_startTime) + static_cast<int64_t>(minute) * 60, text);
}

// Null both without a document and when the document is not a CGasAdsSample; callers must test it.
CDegasCond* COndrixSampleGas::GetDegasCond() const {
  auto* gas = dynamic_cast<CGasAdsSample*>(m_sample.get());
  return gas ? gas->GetDegasConditions() : nullptr;
}

bool COndrixSampleGas::BeginRun(CDegasCond& conditions) {
  auto* gas = dynamic_cast<CGasAdsSample*>(m_sample.get());
  if (gas == nullptr) return false;
  conditions.SaveAsFile(CFileSpec());
  // The sample receives its own copy of the values, so the run's conditions are stored with the
  // sample.
  if (CDegasCond* own = gas->GetDegasConditions()) own->CopyValues(conditions);
  if (gas->GetSampleInfo()) gas->GetSampleInfo()->SetPrepDegasFlag(1);
  // The name is copied now because gas points into m_sample and dangles after the reset below.
  const CFileSpec file = gas->GetFileName();
  gas->SaveAsFile(CFileSpec());
  // The old document is closed first; assigning directly would open the file while the old object
  // still existed.
  m_sample.reset();
  m_sample = OpenDocument(file);
  bool ok = m_sample != nullptr;
  if (ok) {
    m_sample->SetStatus(kStatusRunning);
    ok = m_sample->SaveAsFile(CFileSpec());
    // Dropping the document keeps HasSample in step with the false result.
    if (!ok) m_sample.reset();
  }
  // This is the zero point for LogAtMinute, so it must be set before minutes reported by the unit
  // are logged.
  m_startTime = static_cast<int32_t>(platform::clock::WallTime());
  return ok;
}

void COndrixSampleGas::FinishRun() {
  if (!m_sample) return;
  // The degassed status is one that AssignFile accepts, so the same file can be assigned again
  // later.
  m_sample->SetStatus(kStatusDegassed);
  m_sample->SaveAsFile(CFileSpec());
  m_sample.reset();
}

bool COndrixSampleGas::SaveSample() { return m_sample && m_sample->SaveAsFile(CFileSpec()); }

// ---- the array

COndrixSampleArray::COndrixSampleArray(const CFileSpec& unitFile, SampleMaker maker)
    : CCoordSubset(unitFile, kHVIEditing, false), m_maker(std::move(maker)) {
  // Loading waits for the constructor body, because ReadMembers needs m_maker and this class's
  // overrides are not active while the base is being constructed.
  InitFromFile();
  // A missing unit file is no failure: the unit simply starts with empty ports.
  m_readFailed = unitFile.FileExists() && !IsLoaded();
}

COndrixSampleArray::~COndrixSampleArray() = default;

void COndrixSampleArray::SetDefaults() {
  for (auto& p : m_ports) p.reset();
}

bool COndrixSampleArray::ReadMembers(std::istream& in) {
  SetDefaults();
  for (int port = 0; port < kPorts && in.good(); ++port) {
    uint16_t present = 0;
    in.read(reinterpret_cast<char*>(&present), 2);
    if (!in.good()) break;
    if (present == 0 || !m_maker) continue;
    std::shared_ptr<COndrixSample> sample = m_maker();
    if (!sample) continue;
    // The sample enters its port before its record is read, so a port flagged as present stays
    // occupied even if that read fails.
    m_ports[static_cast<size_t>(port)] = sample;
    if (!sample->Read(in)) break;
  }
  return true;
}

// Empty ports are written too, since position alone identifies a port. With only port 2 occupied
// the flags are 0, 0, 1, then its record, then 0, 0, 0.
bool COndrixSampleArray::WriteMembers(std::ostream& out) {
  for (const auto& sample : m_ports) {
    const uint16_t present = sample ? 1 : 0;
    out.write(reinterpret_cast<const char*>(&present), 2);
    if (sample && !sample->Write(out)) return false;
    if (!out.good()) return false;
  }
  return true;
}

// An invalid port number gives null, just like an empty port.
std::shared_ptr<COndrixSample> COndrixSampleArray::GetPortSample(int port) const {
  return port >= 0 && port < kPorts ? m_ports[static_cast<size_t>(port)] : nullptr;
}

// Changes memory only; the unit file follows with Store. Null empties the port, and an invalid
// port number is ignored.
void COndrixSampleArray::SetPortSample(int port, std::shared_ptr<COndrixSample> sample) {
  if (port >= 0 && port < kPorts) m_ports[static_cast<size_t>(port)] = std::move(sample);
}

void COndrixSampleArray::ReleasePortSample(int port) { SetPortSample(port, nullptr); }

// Counts sample objects, not open documents: a port whose file could not be reopened still counts.
bool COndrixSampleArray::HasAnySample() const {
  for (const auto& p : m_ports)
    if (p) return true;
  return false;
}

bool COndrixSampleArray::Store() {
  const bool ok = SaveAsFile(CFileSpec());
  CommitFile();
  return ok;
}
