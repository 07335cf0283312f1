// The running step's data collection: the port states and data marks of the status fan-out become a
// queue of data requests, served one at a time for the unit; every answer is written into the port's
// collected data and the sample file is saved at once.
#include <algorithm>

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/text/Format.h"
#include "gas/models/FreeSpace.h"
#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/DiagData.h"
#include "instrument/model/InstConfigK614.h"
#include "platform/os/Clock.h"
#include "sample/document/GasAdsSample.h"

using namespace NAnalyzer;

namespace {
// A run of this kind also stores its result in the tube files, and its end does not wait for
// points.
constexpr int kKindFreeSpace = 5;
constexpr uint16_t kPoFromPsatGas = 2;
constexpr int16_t kEnteredFreeSpace = 2;

CGasAdsAnalysisCond* Conditions(CGasAdsSample* sample) {
  return sample ? dynamic_cast<CGasAdsAnalysisCond*>(sample->GetAnalysisConditions()) : nullptr;
}

bool HasBothFreeSpaces(CGasAdsCollectedData& data) {
  return data.GetFreeSpace().IsWarmMeasured() && data.GetFreeSpace().IsColdMeasured();
}

bool HasAnyFreeSpace(CGasAdsCollectedData& data) {
  return data.GetFreeSpace().IsWarmMeasured() || data.GetFreeSpace().IsColdMeasured();
}

bool UsesSecondPoTable(CGasAdsSample* sample) {
  const CGasAdsAnalysisCond* cond = Conditions(sample);
  return cond && cond->GetPoAndT().m_poOption == kPoFromPsatGas;
}

// Counting, requesting and storing readings go through this choice of table, so that the index
// asked for is the index filled. The sample must exist and have collected data, which the callers
// test first.
CPoTable& PoReadingsTable(CGasAdsSample* sample) {
  CGasCollPoAndT& po = sample->GetCollectedData()->GetPoAndT();
  return UsesSecondPoTable(sample) ? po.GetTableD() : po.GetTableA();
}

// Target points the conditions' table produces.
size_t TargetCount(CGasAdsSample* sample) {
  const CGasAdsAnalysisCond* cond = Conditions(sample);
  if (!cond) return 0;
  SExpandedTargets targets;
  cond->GetPressureTable().ExpandTargets(targets);
  return cond->IsAbsolutePressure() ? targets.absolute.size() : targets.relative.size();
}

}  // namespace

uint32_t CAnlysisState::PoReadingsHeld(CGasAdsSample* sample) const {
  return sample && sample->GetCollectedData() ? PoReadingsTable(sample).GetCount() : 0;
}

// The mark only starts a port: one that has already left the not started state keeps the state it
// has, and a mark of 0 changes nothing.
void CAnlysisState::OnPortsActive(uint8_t a0, uint8_t a1, uint8_t a2) {
  const uint8_t active[3] = {a0, a1, a2};
  for (uint32_t port = 0; port < 3; ++port)
    if (PortSample(static_cast<int>(port)) && active[port] == 1 && GetPortState(port) == kNotStarted)
      SetPortState(port, kRunning);
}

// The mark works in both directions. With marks 0, 1, 0 and three running ports, port 1 becomes
// failed; a later 0 sets it running again. A closed port follows the mark too, while stopped,
// finished and unstarted ports are left alone, so a late mark cannot reopen them.
void CAnlysisState::OnPortsFailed(uint8_t f0, uint8_t f1, uint8_t f2) {
  const uint8_t failed[3] = {f0, f1, f2};
  for (uint32_t port = 0; port < 3; ++port) {
    if (!PortSample(static_cast<int>(port))) continue;
    const uint16_t state = GetPortState(port);
    if (state == kRunning || state == kFailed || state == kClosed)
      SetPortState(port, failed[port] != 0 ? kFailed : kRunning);
  }
}

void CAnlysisState::OnFreeSpaceReady(int port, uint16_t first, uint16_t second) {
  CGasAdsSample* sample = PortSample(port);
  if (!sample || GetPortState(static_cast<uint32_t>(port)) == kNotStarted || !sample->GetCollectedData()) return;
  if (HasAnyFreeSpace(*sample->GetCollectedData())) return;
  // One answer brings both the warm and the cold value, so the request waits until both marks are
  // set.
  if (first != 0 && second != 0) {
    SDataRequest entry;
    entry.type = kFreeSpace;
    entry.port = port;
    entry.values[0] = first;
    entry.values[1] = second;
    m_queue.push_back(entry);
  }
  SendNextRequest();
}

void CAnlysisState::OnPoReady(int port, uint8_t readings, uint8_t value, uint16_t count) {
  CGasAdsSample* sample = PortSample(port);
  if (!sample || GetPortState(static_cast<uint32_t>(port)) == kNotStarted || !sample->GetCollectedData()) return;
  if (value != 0 && !sample->GetCollectedData()->GetPoAndT().HasPoAtTime()) {
    SDataRequest entry;
    entry.type = kPoValue;
    entry.port = port;
    entry.values[3] = value;
    entry.values[4] = count;
    m_queue.push_back(entry);
  }
  // With a count of 4, a port holding 3 readings gets an entry and one holding 4 does not.
  // Repeated status may queue the same request again; IsDue drops the surplus once the data is in.
  if (readings != 0 && PoReadingsHeld(sample) < count) {
    SDataRequest entry;
    entry.type = kPoReadings;
    entry.port = port;
    entry.values[2] = readings;
    entry.values[3] = value;
    entry.values[4] = count;
    m_queue.push_back(entry);
  }
  SendNextRequest();
}

void CAnlysisState::OnPointsReady(int port, uint16_t held, uint16_t completed) {
  CGasAdsSample* sample = PortSample(port);
  if (!sample || GetPortState(static_cast<uint32_t>(port)) == kNotStarted || held == 0) return;
  CGasAdsCollectedData* data = sample->GetCollectedData();
  if (!data) return;
  if (held > data->GetPointCount() || completed > data->GetAdsorptionCount()) {
    SDataRequest entry;
    entry.type = kPoints;
    entry.port = port;
    entry.values[5] = held;
    // The completed count is kept for OnPointReply, which takes it from the queued entry.
    entry.values[6] = completed;
    m_queue.push_back(entry);
  }
  SendNextRequest();
}

// Apart from the Po value, an entry is judged against the data held now, not when it was queued,
// so one whose data came with an earlier answer leaves the queue unsent.
bool CAnlysisState::IsDue(const SDataRequest& entry) const {
  CGasAdsSample* sample = PortSample(entry.port);
  if (!sample || !sample->GetCollectedData()) return false;
  CGasAdsCollectedData& data = *sample->GetCollectedData();
  switch (entry.type) {
    case kFreeSpace: return !HasBothFreeSpaces(data);
    case kPoValue: return true;
    case kPoReadings: {
      const uint32_t h = PoReadingsHeld(sample), c = entry.values[4];
      // With c = 5, a port holding 3 is due whatever values[2] says, one holding 4 is due only if
      // values[2] is not 0, and one holding 5 is not due.
      return h + 1 < c || (entry.values[2] != 0 && h < c);
    }
    case kPoints: return data.GetPointCount() < entry.values[5];
    default: return false;
  }
}

// SendNextRequest calls this just after IsDue found the sample and its collected data, so neither
// is tested here. The entry stays in the queue until its answer comes, which lets a lost request
// be sent again.
void CAnlysisState::SendRequest(const SDataRequest& entry) {
  CGasAdsSample* sample = PortSample(entry.port);
  CGasAdsCollectedData& data = *sample->GetCollectedData();
  m_outstanding = 1;
  switch (entry.type) {
    case kFreeSpace: m_status->RequestFreeSpace(entry.port, this); break;
    case kPoValue: m_status->RequestPoValue(entry.port, this); break;
    case kPoReadings: {
      const uint32_t h = PoReadingsHeld(sample);
      // Exactly one missing reading is asked for by its index, more than one as a whole list. With
      // a count of 6, holding 5 asks for index 5 and holding 2 asks for the list. Points follow
      // the same rule below.
      if (h + 1 < entry.values[4])
        m_status->RequestPoReadings(entry.port, this);
      else
        m_status->RequestPoReading(entry.port, static_cast<int16_t>(h), this);
      break;
    }
    case kPoints: {
      const uint32_t s = data.GetPointCount();
      if (s + 1 < entry.values[5])
        m_status->RequestPoints(entry.port, this);
      else
        m_status->RequestPoint(entry.port, static_cast<int16_t>(s), this);
      break;
    }
    default: m_outstanding = 0; return;
  }
  // One timer covers the single request in flight; both the answer and a dropped request stop it.
  m_requestTimer.Start(ReadDataRequestTimeout() * 1000);
}

void CAnlysisState::SendNextRequest() {
  // One request is in flight at a time. A call during that time leaves its entry queued, and
  // AnswerDone comes back here for it.
  if (m_outstanding != 0 || !m_status) return;
  // A head entry no longer due (its data is there, or its port has no sample) is dropped, so that the
  // entries behind it are served.
  while (!m_queue.empty() && !IsDue(m_queue.front())) m_queue.erase(m_queue.begin());
  if (!m_queue.empty()) {
    SendRequest(m_queue.front());
    return;
  }
  // Reached only with an empty queue, so the run is not closed over data still to be fetched.
  CloseRunIfDone();
}

void CAnlysisState::CloseRunIfDone() {
  if (!m_samples || m_endSent || GetRunMark() != CWizzardState::kRunning) return;
  const bool demo = m_config && m_config->IsDemo();
  // A run in which no port has started yet (the replay of the status at the start) is not over.
  bool examined = false;
  for (uint32_t port = 0; port < m_samples->GetPortCount(); ++port) {
    const uint16_t state = GetPortState(port);
    if (state == kNotStarted) continue;
    examined = true;
    // One running, failed or closed port keeps the run open, while ports not started were passed
    // over above.
    if (state != kStopped && state != kFinished) return;
    if (!demo) continue;
    CGasAdsSample* sample = PortSample(static_cast<int>(port));
    if (!sample) return;
    // A finished port waits for the points still to be fetched; a stopped one measures no more.
    if (state == kFinished && m_kind != kKindFreeSpace && sample->GetCollectedData() &&
        sample->GetCollectedData()->GetPointCount() < TargetCount(sample))
      return;
  }
  if (!examined) return;
  // Set before the acknowledgement so that it goes out once, even if the call leads back here.
  m_endSent = true;
  if (m_script) m_script->AcknowledgeEnd();
}

// Each answer handler ends here even when it stored nothing, since otherwise the outstanding mark
// would block the queue.
void CAnlysisState::AnswerDone(int32_t type, int port) {
  m_requestTimer.Stop();
  // List and single answers share a type, so either form finds its entry; with duplicates the
  // first goes and IsDue judges the rest.
  const auto it = std::find_if(m_queue.begin(), m_queue.end(),
                               [&](const SDataRequest& e) { return e.type == type && e.port == port; });
  if (it != m_queue.end()) m_queue.erase(it);
  m_outstanding = 0;
  SendNextRequest();
}

void CAnlysisState::OnDataRequestDropped(int /*port*/) {
  // The link lost the request: it goes again at once.
  m_requestTimer.Stop();
  // The entry is still queued, so clearing the mark is enough for SendNextRequest to repeat it if
  // it is still due.
  m_outstanding = 0;
  SendNextRequest();
}

void CAnlysisState::OnFreeSpaceReply(const uint8_t* r) {
  // This answer has a 32-bit port, while the others start with a signed 16-bit one.
  const int port = static_cast<int>(Get32(r));
  CGasAdsSample* sample = PortSample(port);
  if (sample && GetPortState(static_cast<uint32_t>(port)) != kNotStarted && sample->GetCollectedData()) {
    const uint16_t warmCount = Get16(r + 4), coldCount = Get16(r + 6);
    const double warm = GetF32(r + 8), cold = GetF32(r + 12);
    CGasCollFreespace& fs = sample->GetCollectedData()->GetFreeSpace();
    fs.SetMeasuredColdFreeSpace(cold, coldCount);
    fs.SetMeasuredWarmFreeSpace(warm, warmCount);
    SaveSample(sample);
    if (m_kind == kKindFreeSpace && m_selection && static_cast<size_t>(port) < m_selection->tubeFiles.size()) {
      CFileSpec& tube = m_selection->tubeFiles[static_cast<size_t>(port)];
      // The sample keeps the measured values; the tube file gets them less the port's correction.
      // Warm 30 and cold 90 with a correction of 2 are stored as 28 and 88.
      const double correction = PortVolumeCorrection(PortVolume(static_cast<uint32_t>(port)));
      if (!tube.IsEmpty()) NSampleTubeFreeSpace::StoreTubeFreeSpace(tube, warm - correction, cold - correction);
      tube.Clear();
    }
    if (m_referenceSample && port == 1 && m_referenceSample->GetCollectedData()) {
      CGasAdsCollectedData& ref = *m_referenceSample->GetCollectedData();
      CGasCollFreespace& rfs = ref.GetFreeSpace();
      // Cold goes before warm in this call, and the reference sample keeps its own correction
      // switch and non-ideality factor.
      rfs.SetFromConditions(kEnteredFreeSpace, cold, warm, rfs.GetTemperatureCorrectionSwitch(),
                            rfs.GetNonIdealityFactor(), 0.0);
      LogToSample(m_referenceSample.get(), FormatId(kTextReferenceFreeSpace, warm, cold));
      SaveSample(m_referenceSample.get());
    }
  }
  AnswerDone(kFreeSpace, port);
}

void CAnlysisState::OnPoValueReply(const uint8_t* r) {
  const int port = static_cast<int16_t>(Get16(r));
  CGasAdsSample* sample = PortSample(port);
  if (sample && GetPortState(static_cast<uint32_t>(port)) != kNotStarted && sample->GetCollectedData()) {
    const double value = GetF32(r + NAnswer::kPoValueValue);
    sample->GetCollectedData()->GetPoAndT().SetPoAtTime(value, Get16(r + NAnswer::kPoValueCount));
    LogToSample(sample, FormatId(kTextPoValue, value));
    SaveSample(sample);
  }
  AnswerDone(kPoValue, port);
}

void CAnlysisState::OnPoReadingsReply(const uint8_t* r) {
  const int port = static_cast<int16_t>(Get16(r));
  CGasAdsSample* sample = PortSample(port);
  if (sample && GetPortState(static_cast<uint32_t>(port)) != kNotStarted && sample->GetCollectedData()) {
    // The count comes with the answer, so it is capped at kListEntries before it is used to step
    // through the buffer.
    const uint16_t n = std::min<uint16_t>(Get16(r + 2), static_cast<uint16_t>(NAnswer::kListEntries));
    CPoTable& table = PoReadingsTable(sample);
    for (uint16_t i = 0; i < n; ++i) {
      // Entries are 8 bytes after a 4-byte head: entry 2 starts at 4 + 16 = 20. The list fills
      // from index 0 and so rewrites readings already held.
      const uint8_t* e = r + 4 + 8u * i;
      table.SetPoint(i, GetF32(e), Get16(e + 4));
    }
    SaveSample(sample);
  }
  AnswerDone(kPoReadings, port);
}

void CAnlysisState::OnPoReadingReply(const uint8_t* r) {
  const int port = static_cast<int16_t>(Get16(r));
  CGasAdsSample* sample = PortSample(port);
  if (sample && GetPortState(static_cast<uint32_t>(port)) != kNotStarted && sample->GetCollectedData()) {
    const uint16_t index = Get16(r + 2);
    const float value = GetF32(r + 4);
    CPoTable& table = PoReadingsTable(sample);
    // Taken before SetPoint, which can raise the count. A reading sent again is therefore not
    // fresh and does not reach the nitrogen diagnostics twice.
    const bool fresh = index >= table.GetCount();
    table.SetPoint(index, value, Get16(r + 8));
    const CGasAdsAnalysisCond* cond = Conditions(sample);
    if (fresh && !UsesSecondPoTable(sample) && cond && m_diag &&
        cond->GetAnalysisAdsorptive().GetGasName().CompareNoCase(CStr(u"N2")) == 0)
      m_diag->AddNitrogenP0(value);
    SaveSample(sample);
  }
  AnswerDone(kPoReadings, port);
}

void CAnlysisState::OnPointsReply(const uint8_t* r) {
  const int port = static_cast<int16_t>(Get16(r));
  CGasAdsSample* sample = PortSample(port);
  if (sample && GetPortState(static_cast<uint32_t>(port)) != kNotStarted && sample->GetCollectedData()) {
    CGasAdsCollectedData& data = *sample->GetCollectedData();
    const uint16_t n = std::min<uint16_t>(Get16(r + 2), static_cast<uint16_t>(NAnswer::kListEntries));
    const uint16_t completed = Get16(r + 4);
    data.BeginUpdate();
    for (uint16_t i = 0; i < n; ++i) {
      // Entries are 16 bytes after an 8-byte head, so entry 1 starts at 24. With completed = 7,
      // points 0 to 6 get the last argument true and the rest false.
      const uint8_t* e = r + 8 + 16u * i;
      data.GetPressureTable().SetPoint(i, GetF32(e), GetF32(e + 4), Get16(e + 8), i < completed);
    }
    // The points' relative pressures and quantities are reckoned before the file is written, so that the
    // file never holds a point without them.
    data.CopyPointsToArrays(false);
    SaveSample(sample);
    data.EndUpdate();
  }
  AnswerDone(kPoints, port);
}

void CAnlysisState::OnPointReply(const uint8_t* r) {
  const int port = static_cast<int16_t>(Get16(r));
  CGasAdsSample* sample = PortSample(port);
  // Found before AnswerDone erases it, since the completed count is taken from the entry. Without
  // an entry the point is not stored.
  const auto entry = std::find_if(m_queue.begin(), m_queue.end(),
                                  [&](const SDataRequest& e) { return e.type == kPoints && e.port == port; });
  if (sample && GetPortState(static_cast<uint32_t>(port)) != kNotStarted && sample->GetCollectedData() &&
      entry != m_queue.end()) {
    CGasAdsCollectedData& data = *sample->GetCollectedData();
    const uint16_t index = Get16(r + 2);
    data.BeginUpdate();
    data.GetPressureTable().SetPoint(index, GetF32(r + 4), GetF32(r + 8), Get16(r + 12), index < entry->values[6]);
    // Run before the save, as for the list, so that the file holds the new point with its derived
    // values.
    data.CopyPointsToArrays(false);
    SaveSample(sample);
    data.EndUpdate();
  }
  AnswerDone(kPoints, port);
}
