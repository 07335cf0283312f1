/*
 * Stores the state of one kind of analysis wizard as a binary record and sets up the moves between
 * its steps. The constructor picks a record with or without a file and fills the transition table,
 * but reads nothing; a later Restore brings the stored values in. Reading and writing go through
 * the same fields in the same order, with the running step's progress last. A subclass makes the
 * steps themselves and works on the samples object held by the record.
 */
#include "instrument/analysis/AnalysisWizard.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/GasReviewState.h"
#include "instrument/analysis/SelectSamplesState.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/units/InstrumentOperation.h"
#include "scripts/ScrCommTransport.h"

namespace {

// Indexed by kind, and not in rising order: kind 1 is 1479 and kind 2 is 1478. Sorting the table
// would bind those kinds to each other's stored records.
constexpr uint16_t kRecordTypes[6] = {1477, 1479, 1478, 1480, 1481, 1483};
constexpr uint32_t kPorts = 3;
constexpr uint32_t kUsedStatus = 5;
constexpr uint32_t kAcceptedStatus = 72;
constexpr uint8_t kOldestLayout = 3;
constexpr uint8_t kWithoutSelection = 3;

template <typename T>
bool ReadValue(std::istream& in, T& value) {
  in.read(reinterpret_cast<char*>(&value), sizeof value);
  return in.good();
}

template <typename T>
void WriteValue(std::ostream& out, const T& value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

CAnalysisWizardRecord::CAnalysisWizardRecord(int32_t kind) : m_kind(kind) { CAnalysisWizardRecord::SetDefaults(); }

// Writable, not editing: the unit's other records in the file (the gas selection, the other kinds' wizards)
// hold it at the same time, and an editing join would be refused beside them.
CAnalysisWizardRecord::CAnalysisWizardRecord(int32_t kind, const CFileSpec& file)
    : CCoordSubset(file, kHVIWritable, false), m_kind(kind) {
  CAnalysisWizardRecord::SetDefaults();
}

CAnalysisWizardRecord::~CAnalysisWizardRecord() = default;

uint16_t CAnalysisWizardRecord::SubsetTypeOfKind(int32_t kind) {
  return kind >= 0 && kind <= 5 ? kRecordTypes[kind] : kRecordTypes[0];
}

// The samples object is made once and afterwards reset in place, so a step that shares the pointer
// keeps seeing the record's samples.
void CAnalysisWizardRecord::SetDefaults() {
  if (!samples) samples = std::make_shared<CGasAnalysisSamplesData>(kPorts, kUsedStatus, kAcceptedStatus);
  samples->SetDefaults();
  secondDest.SetDefaults();
  firstDest.SetDefaults();
  poPressure = 0.0;
  bathTemperature = 0.0;
  pcpMode = 0;
  counters.fill(0);
  pcpText = CStr();
  referenceVolume = 0.0;
  selection.Clear();
  stateId = 0;
  progress.clear();
}

bool CAnalysisWizardRecord::ReadMembers(std::istream& in) {
  // Version 0 passes the check below and is read like the current layout, selection included.
  const uint8_t version = GetStoredVersion();
  // The layouts before version 3 are not read: the defaults stand.
  if (version != 0 && version < kOldestLayout) return true;
  uint8_t marker = 0;
  if (!ReadValue(in, marker) || marker != kMarker) return false;
  if (!samples->Read(in) || !secondDest.Read(in) || !firstDest.Read(in)) return false;
  if (!ReadValue(in, poPressure) || !ReadValue(in, bathTemperature) || !ReadValue(in, pcpMode)) return false;
  // The eight 16-bit counters are split 6 + 10 bytes: three blank counters, one per port, then
  // five that GetPcpFileCounter reaches as 3 + mode.
  in.read(reinterpret_cast<char*>(counters.data()), 6);
  in.read(reinterpret_cast<char*>(counters.data()) + 6, 10);
  if (!in.good()) return false;
  pcpText.ReadBinary(in);
  if (!in.good() || !ReadValue(in, referenceVolume)) return false;
  selection.Clear();
  if (version != kWithoutSelection) {
    if (!selection.methodFile.Read(in) || !selection.gasFile.Read(in)) return false;
    for (CFileSpec& tube : selection.tubeFiles)
      if (!tube.Read(in)) return false;
  }
  // The state id may end the record.
  in.read(reinterpret_cast<char*>(&stateId), sizeof stateId);
  if (in.gcount() != static_cast<std::streamsize>(sizeof stateId)) return false;
  progress.clear();
  if (stateId == kRunningStep) {
    // The progress has no stored length; it is whatever is left in the stream. A field added after
    // it would be swallowed here.
    std::ostringstream rest;
    rest << in.rdbuf();
    progress = rest.str();
  }
  // Only the end-of-data and fail flags are dropped; badbit stays set.
  in.clear(in.rdstate() & ~std::ios::failbit & ~std::ios::eofbit);
  return true;
}

bool CAnalysisWizardRecord::WriteMembers(std::ostream& out) {
  WriteValue(out, kMarker);
  if (!samples->Write(out) || !secondDest.Write(out) || !firstDest.Write(out)) return false;
  WriteValue(out, poPressure);
  WriteValue(out, bathTemperature);
  WriteValue(out, pcpMode);
  out.write(reinterpret_cast<const char*>(counters.data()), 6);
  out.write(reinterpret_cast<const char*>(counters.data()) + 6, 10);
  pcpText.WriteBinary(out);
  WriteValue(out, referenceVolume);
  selection.methodFile.Write(out);
  selection.gasFile.Write(out);
  for (const CFileSpec& tube : selection.tubeFiles) tube.Write(out);
  WriteValue(out, stateId);
  if (stateId == kRunningStep) out.write(progress.data(), static_cast<std::streamsize>(progress.size()));
  return out.good();
}

CAnalysisWizard::CAnalysisWizard(int32_t kind, const CFileSpec& recordFile)
    : m_kind(kind),
      m_record(recordFile.IsEmpty() ? std::make_unique<CAnalysisWizardRecord>(kind)
                                    : std::make_unique<CAnalysisWizardRecord>(kind, recordFile)) {
  // The arguments are state, key and next state. With key 1, free space runs 1, 2, 3, 1, quick
  // start 1, 3, 1 and the other kinds 1, 3, 4, 1. Keys 1 and 2 leave step 3 for the same place.
  AddTransition(0, 0, 1);
  AddTransition(1, 3, 0);
  if (kind == kFreeSpace) {
    AddTransition(1, 1, 2);
    AddTransition(2, 0, 1);
    AddTransition(2, 1, 3);
    AddTransition(3, 1, 1);
    AddTransition(3, 2, 1);
  } else {
    AddTransition(1, 1, 3);
  }
  if (kind == kQuickStart) {
    AddTransition(3, 1, 1);
    AddTransition(3, 2, 1);
  }
  if (kind == kNormal || kind == kKrypton || kind == kBlank || kind == kPcp) {
    AddTransition(3, 2, 4);
    AddTransition(3, 1, 4);
    AddTransition(4, 1, 1);
    AddTransition(4, 3, 0);
  }
  SetState(nullptr, 0, 0);
}

CAnalysisWizard::~CAnalysisWizard() = default;

void CAnalysisWizard::UpdateButtons(int16_t id) {
  // A caption of 0 leaves the button's present text.
  const auto set = [this](int n, int shown, int enabled, uint32_t caption) {
    ShowButton(n, shown);
    EnableButton(n, enabled);
    if (caption != 0) SetButtonText(n, CStr().LoadString(caption));
  };
  switch (id) {
    case 1:
      set(0, 0, 1, 0);
      set(1, 1, 1, m_kind == kFreeSpace ? kTextNextFreeSpace : kTextNext);
      set(2, 0, 1, 0);
      set(3, 1, 1, kTextHelp);
      break;
    case 2:
      set(0, 1, 1, 0);
      set(1, 1, 1, kTextNextFreeSpace);
      set(2, 0, 1, 0);
      set(3, 1, 1, 0);
      break;
    // While the run goes on, only button 2 can be pressed; the others are disabled, and 0 and 1
    // are also hidden.
    case 3:
      set(0, 0, 0, 0);
      set(1, 0, 0, 0);
      set(2, 1, 1, kTextStop);
      set(3, 1, 0, kTextHelp);
      break;
    case 4:
      set(0, 0, 0, 0);
      set(1, 1, 1, kTextNextFreeSpace);
      set(2, 0, 0, 0);
      set(3, 1, 1, 0);
      break;
    // Other ids, such as 0 or -1, leave the buttons as they were.
    default: break;
  }
}
