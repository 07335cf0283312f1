/*
 * Ties each port of the unit to the file being degassed there, and turns degas conditions into the
 * program the unit runs. AssignPort replaces a port's state, which opens the sample and marks it
 * running, then fills the program; FinishPort closes the degas but keeps the state; ReleasePort
 * puts an empty state in its place. Each of the three saves the state file as its last step. Both
 * subset classes read their own record first and bind the six conditions afterwards, because
 * binding looks at whether that first read failed.
 */
#include "degas/model/DegasSamplesData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "degas/wizards/EvacBackfill.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumber.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/os/Clock.h"
#include "sample/degascond/DegasCond.h"
#include "sample/SampleDocument.h"

namespace {

bool IsSampleFile(const CFileSpec& file) { return file.GetExtensionWithoutDot().CompareNoCase(CStr(u"SMP")) == 0; }

// A sample's log as the script log monitor writes it.
class CSamplePortLog : public CScrPortLog {
 public:
  // Shares ownership of the sample, so the sample stays open while this log exists. The port state
  // holds the log itself and hands out only weak pointers, which expire once the port is released.
  explicit CSamplePortLog(std::shared_ptr<CSampleBase> sample) : m_sample(std::move(sample)) {}
  void AddLogEntry(int64_t time, const CStr& text) override {
    if (m_sample) m_sample->AddLogEntry(time, text);
  }

 private:
  std::shared_ptr<CSampleBase> m_sample;
};

// A sample that is not a CSampleDocument reads as status 0, and SetStatusOf leaves it unchanged.
uint16_t StatusOf(const CSampleBase& sample) {
  const auto* document = dynamic_cast<const CSampleDocument*>(&sample);
  return document ? document->GetStatus() : 0;
}

void SetStatusOf(CSampleBase& sample, uint16_t status) {
  if (auto* document = dynamic_cast<CSampleDocument*>(&sample)) document->SetStatus(status);
}

// The program's ramp-rate number: a temperature rate of format 4.1 from 0.1 to 10.
const CTypedNumberDefBase& RampRateNumber() {
  static const CTypedNumberDefBase def(GetUT_AbsTempRate(), SNumberFormat(4, 1, SNumberFormat::kFixed),
                                       SNumberFormat(4, 1, SNumberFormat::kFixed));
  return def;
}

// Limits the rate to 0.1 to 10 and adds a note only when the change shows in the formatted text. A
// given 12.5 is used as 10 and noted; 10.01 is also used as 10, but without a note if both print
// alike.
float ClampedRampRate(double given, std::vector<CStr>& notes) {
  const double used = std::clamp(given, 0.1, 10.0);
  const CTypedNumberDefBase& def = RampRateNumber();
  const CStr unit = CStr(u" ") + def.GetUnitLabelText();
  const CStr givenText = def.FormatDoubleText(given) + unit;
  const CStr usedText = def.FormatDoubleText(used) + unit;
  if (givenText != usedText) notes.push_back(FormatId(NKTR::CDegasSamplesData::kTextRampClamped, givenText, usedText));
  return static_cast<float>(used);
}

// Doubles held as unsigned words: truncated towards zero, negative ones as 0.
uint32_t Truncated(double value) {
  // The negated test also catches NaN, whose conversion to an integer would be undefined. 350.9
  // becomes 350, and values too large for the word become its maximum.
  if (!(value > 0)) return 0;
  return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

}  // namespace

std::shared_ptr<CSampleBase> OpenPortSample(const CFileSpec& file, int openMode) {
  if (!IsSampleFile(file)) return nullptr;
  std::unique_ptr<CCoordSubset> subset = OpenSubsetFile(file, openMode, false);
  // Tested before the release below, so that a subset of another kind is still owned by the unique
  // pointer and is destroyed on return.
  if (dynamic_cast<CSampleBase*>(subset.get()) == nullptr) return nullptr;
  return std::shared_ptr<CSampleBase>(static_cast<CSampleBase*>(subset.release()));
}

// ---- one port ----

CPortState::CPortState(const CFileSpec& file, const CStr& title)
    : m_file(file), m_title(title.IsEmpty() ? file.GetFullPath() : title) {
  Open();
}

CPortState::~CPortState() = default;

void CPortState::Open() {
  m_sample = OpenPortSample(m_file, kOpenMode);
  m_log = m_sample ? std::make_shared<CSamplePortLog>(m_sample) : nullptr;
}

void CPortState::SetDefaults() {
  m_log.reset();
  m_sample.reset();
  m_endState = 0;
  m_file = CFileSpec();
  m_title = CStr();
}

void CPortState::SerializeMembers(CDataArchive& archive, uint8_t) {
  // When saving, this local carries the path out; when loading, the transfer overwrites it and the
  // file is rebuilt from it. The order of the three transfers is the stored layout.
  CStr path = m_file.GetFullPath();
  archive.Transfer(m_endState);
  archive.Transfer(path);
  archive.Transfer(m_title);
  // Saving ends here, so writing the state file does not close or reopen a sample held for a
  // running degas.
  if (!archive.IsLoadingAndGood()) return;
  m_file = CFileSpec(path);
  m_log.reset();
  m_sample.reset();
  if (m_file.IsEmpty()) return;
  // A file gone meanwhile frees the port.
  if (!m_file.FileExists()) {
    // IsFree looks only at the file, so clearing it is what frees the port.
    m_file = CFileSpec();
    m_title = CStr();
    return;
  }
  Open();
}

void CPortState::MarkDegasStarted(const CStr& logText) {
  if (!m_sample) return;
  SetStatusOf(*m_sample, kSampleDegasRunning);
  m_sample->AddLogEntry(platform::clock::WallTime(), logText);
  m_sample->SaveAsFile(CFileSpec());
}

void CPortState::FinishDegas(bool endedWithCode2) {
  // Set before the sample is checked, because a port degassed from a conditions file has no sample
  // and ReleasePort still chooses its text by this value.
  m_endState = endedWithCode2 ? 1 : 0;
  // The status changes below, so a repeated end report finds the sample no longer running and adds
  // no second log entry.
  if (!m_sample || StatusOf(*m_sample) != kSampleDegasRunning) return;
  SetStatusOf(*m_sample, kSampleDegassed);
  m_sample->AddLogEntry(platform::clock::WallTime(),
                        CStr().LoadString(endedWithCode2 ? kTextStartedLogEnded : kTextStartedLogFinished));
  m_sample->SaveAsFile(CFileSpec());
}

// ---- the six conditions of a file ----

namespace NKTR {

CPortConditionsSubset::CPortConditionsSubset(const CFileSpec& file, int hubMode) : CCoordSubset(file, hubMode, false) {}

CPortConditionsSubset::~CPortConditionsSubset() {
  // The conditions were built with a pointer to this subset, so they are destroyed while it is
  // still whole.
  for (auto& conditions : m_conditions) conditions.reset();
}

void CPortConditionsSubset::BindConditions() {
  // The port index gives the subset type: port 0 is stored as 1386, port 5 as 1391.
  for (size_t i = 0; i < m_conditions.size(); ++i)
    m_conditions[i] = std::make_unique<CDegasCond>(this, static_cast<uint16_t>(kFirstPortCondType + i));
  // The load message names the first port whose conditions could not be read, unless the own record failed.
  for (size_t i = 0; i < m_conditions.size() && !HasFailedRead(); ++i)
    if (m_conditions[i]->HasFailedRead()) MarkDamaged(false, FormatId(kTextPortConditions, static_cast<int>(i) + 1));
  if (IsComplete() && !IsDamaged()) Save();
}

bool CPortConditionsSubset::IsPortDamaged(int port) const {
  // An index outside the ports yields no conditions, so only the subset's own record counts for
  // it. A failed own record makes every port damaged.
  const CDegasCond* conditions = GetConditions(port);
  return HasFailedRead() || (conditions && conditions->HasFailedRead());
}

CDegasCond* CPortConditionsSubset::GetConditions(int port) const {
  // Also null until BindConditions has run. The subset keeps ownership, so callers must not hold
  // the pointer beyond its life.
  return port >= 0 && port < kKTRPortCount ? m_conditions[static_cast<size_t>(port)].get() : nullptr;
}

bool CPortConditionsSubset::ReadFromFile(CSubsetFile* file) {
  bool ok = CCoordSubset::ReadFromFile(file);
  // The read stands before "&& ok" so that the remaining conditions are still read after one
  // fails, and each keeps its own result for IsPortDamaged. Entries not bound yet are skipped.
  for (auto& conditions : m_conditions)
    if (conditions) ok = conditions->ReadFromFile(file) && ok;
  return ok;
}

bool CPortConditionsSubset::WriteToFile(CSubsetFile* file) {
  if (!CCoordSubset::WriteToFile(file)) return false;
  for (auto& conditions : m_conditions)
    if (conditions && !conditions->WriteToFile(file)) return false;
  return true;
}

bool CPortConditionsSubset::Save() { return SaveAsFile(CFileSpec()); }

bool CPortConditionsSubset::IsComplete() const {
  if (!IsLoaded()) return false;
  return std::all_of(m_conditions.begin(), m_conditions.end(), [](const auto& c) { return c && c->IsLoaded(); });
}

// ---- the ports ----

CDegasSamplesData::CDegasSamplesData(const CFileSpec& stateFile) : CPortConditionsSubset(stateFile, kHVIWritable) {
  // The states must exist before InitFromFile, since SerializeMembers dereferences each one
  // without a check.
  for (auto& port : m_ports) port = std::make_unique<CPortState>();
  InitFromFile();
  BindConditions();
}

CDegasSamplesData::~CDegasSamplesData() = default;

void CDegasSamplesData::SetDefaults() {
  for (auto& port : m_ports)
    if (port) port->SetDefaults();
}

// Version 1 stored an evacuate/backfill record after the ports: it is read and dropped (bytes left unread
// would refuse the whole record, and with it the ports still degassing).
void CDegasSamplesData::SerializeMembers(CDataArchive& archive, uint8_t version) {
  // No count or port number is stored; a state belongs to a port by its position alone.
  for (auto& port : m_ports) archive.Transfer(*port);
  if (archive.IsLoadingAndGood() && version == 1) {
    NEvacBackfill::CCond dropped;
    archive.Transfer(dropped);
  }
}

std::shared_ptr<CSampleBase> CDegasSamplesData::GetPortSample(int port) const {
  return port >= 0 && port < kKTRPortCount ? m_ports[static_cast<size_t>(port)]->GetSample() : nullptr;
}

// Fills only the entries of rows that exist and leaves the other step entries as they were, so the
// caller passes a zeroed program. Temperatures, pressures and times held as words lose their
// fraction.
void CDegasSamplesData::FillProgram(const CDegasCond& c, SKTRPortProgram& program, std::vector<CStr>& notes) {
  program.rampRate = ClampedRampRate(c.evacRampRate.GetValue(), notes);
  program.evacRate = static_cast<float>(c.evacRate.GetValue());
  program.tempTarget = Truncated(c.evacTargetTemp.GetValue());
  program.unresEvac = static_cast<float>(c.unrestrictedEvacFrom.GetValue());
  program.vacuumLevel = static_cast<float>(c.vacuumSetPoint.GetValue());
  program.evacMinutes = Truncated(c.evacTime.GetValue());
  const uint16_t rows = c.GetDegasTable().GetCount();
  program.stepCount = rows;
  program.holdPressure = Truncated(c.holdPressure.GetValue());
  // Any nonzero backfill gives 1. The option below is set from the type alone, whether or not
  // backfill is on.
  program.optionA = c.backfill != 0 ? 1 : 0;
  program.optionB = c.backfillType == 1 ? 1 : 0;
  const uint16_t filled = std::min<uint16_t>(rows, kKTRHeatingSteps - 1);
  for (uint16_t i = 0; i < filled; ++i) {
    program.stepRampRate[i] = ClampedRampRate(c.GetRowRampRate(i), notes);
    program.stepTarget[i] = Truncated(c.GetRowSoakTemp(i));
    program.stepSoak[i] = c.GetRowSoakTime(i);
  }
}

void CDegasSamplesData::AssignPort(int port, const CStr& title, const CDegasCond& conditions, const CStr& logText,
                                   SKTRPortProgram& program) {
  if (port < 0 || port >= kKTRPortCount) return;
  const auto index = static_cast<size_t>(port);
  if (CDegasCond* stored = GetConditions(port)) stored->CopyValues(conditions);
  // The port's file is the one the conditions came from, a sample or a conditions file. An empty
  // title becomes its full path.
  m_ports[index] = std::make_unique<CPortState>(conditions.GetFileName(), title);
  m_ports[index]->MarkDegasStarted(logText);
  std::vector<CStr> notes;
  FillProgram(conditions, program, notes);
  if (!notes.empty()) {
    // The set sorts the notes and drops equal ones: three steps clamped from 12.5 to 10 give one
    // line.
    std::set<std::u16string> sorted;
    for (const CStr& note : notes) sorted.insert(note.Text());
    CStr text;
    for (const auto& note : sorted) text.Append(CStr(note)).Append(CStr(u"\r\n"));
    PopupMessage(text, 1);
  }
  Save();
}

void CDegasSamplesData::FinishPort(int port, bool endedWithCode2) {
  if (port < 0 || port >= kKTRPortCount) return;
  m_ports[static_cast<size_t>(port)]->FinishDegas(endedWithCode2);
  Save();
}

void CDegasSamplesData::ReleasePort(int port, const CStr& unitName) {
  if (port < 0 || port >= kKTRPortCount) return;
  // A reference to the array's entry, so the assignment below replaces the port's state. The end
  // state and title are read before that. The entry is never left null, which GetPortState relies
  // on.
  auto& state = m_ports[static_cast<size_t>(port)];
  if (!state->IsFree()) {
    const CStr end = FormatId(state->GetEndState() == 1 ? kTextReleasedEnded : kTextReleasedIdle, state->GetTitle());
    PopupMessage(FormatId(kTextReleased, unitName, port + 1, end), 2);
  }
  state = std::make_unique<CPortState>();
  Save();
}

// ---- the quick-start conditions ----

CQuickStartData::CQuickStartData(const CFileSpec& configFile) : CPortConditionsSubset(configFile, kHVIWritable) {
  InitFromFile();
  if (CSubsetFile* file = GetSubsetFile()) file->SetAttribute(0, CStr());
  BindConditions();
}

CQuickStartData::~CQuickStartData() = default;

}  // namespace NKTR
