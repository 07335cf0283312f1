/*
 * Simulates port activity with one queue of events per port. Port requests edit these queues;
 * Step, run by the timer, copies each front event into the status record and then usually removes
 * it, so a status request sees a change at the next step rather than at once. Codes 1, 2, 3 and 16
 * stay in front until a request moves them, and an empty queue shows code 0. Calibration requests
 * work on a separate record, which the demonstration unit's script handlers also write.
 */
#include "degas/demo/SimulateKTROperation.h"

#include <algorithm>

#include "platform/os/Clock.h"

namespace {

uint32_t Now() { return static_cast<uint32_t>(platform::clock::WallTime()); }

// The listed ports of a request: at most six, each 0 to 5 (others are passed over), with their list index.
template <class F>
void ForListed(int32_t count, const int32_t (&ports)[kKTRPortCount], F f) {
  const int n = std::clamp<int32_t>(count, 0, kKTRPortCount);
  for (int i = 0; i < n; ++i)
    if (ports[i] >= 0 && ports[i] < kKTRPortCount) f(i, ports[i]);
}

}  // namespace

CSimulateKTROperation::CSimulateKTROperation(CCommDataLink* link)
    : CComKTROpDemoBase(link),
      m_calibration(KTRDefaultCalRecord()),
      m_random(static_cast<std::minstd_rand::result_type>(platform::clock::WallTime())) {
  m_timer.SetCallback([this] { Step(); });
  // The first step fills the status and starts the timer, so the callback has to be set before it.
  Step();
}

CSimulateKTROperation::~CSimulateKTROperation() = default;

std::deque<CSimulateKTROperation::SEvent>* CSimulateKTROperation::PortEvents(int32_t port) {
  return port >= 0 && port < kKTRPortCount ? &m_events[static_cast<size_t>(port)] : nullptr;
}

void CSimulateKTROperation::OnGetCalibration(int32_t selector) {
  m_calibration.selector = selector;
  SendCalibration(m_calibration);
}

void CSimulateKTROperation::OnSetPressureScale(const SKTRCalValue&) {
  // The unit takes its own reading: the sent value is not used.
  m_calibration.pressureScaleTime = Now();
  m_calibration.pressureScaleFactor = 4.901698e-06f;
  SendSettingResult(1);
}

void CSimulateKTROperation::OnSetVacuumLevel(const SKTRCalValue& value) {
  m_calibration.vacuumLevelTime = m_calibration.vacuumLevelTime2 = value.time;
  m_calibration.vacuumLevel = m_calibration.vacuumReference = value.value;
  m_calibration.vacuumGaugeA = m_calibration.vacuumGaugeB = value.value - 0.0001f;
  SendSettingResult(1);
}

// Events are appended, while evacuate and backfill replace the list, so a port resting on a
// lasting code must be continued or cleared before it moves into the program. With optionA 0 and
// two heating steps the codes run 7, 9, 10, 11, 12, 13, 14, 13, 14, 15, 1.
void CSimulateKTROperation::OnStartDegas(const SKTRDegasProgram& program) {
  ForListed(program.count, program.ports, [&](int i, int32_t port) {
    // Programs go by list position, not port number: a request for ports 4 and 1 uses programs 0
    // and 1.
    const SKTRPortProgram& p = program.programs[i];
    std::deque<SEvent>& list = m_events[static_cast<size_t>(port)];
    list.push_back({7, 0, 0, 0, 0});
    list.push_back({p.optionA != 0 ? 20 : 9, 0, 0, 0, 0});
    list.push_back({10, p.evacRate, p.unresEvac, 0, 0});
    list.push_back({11, p.vacuumLevel, 0, 0, 0});
    list.push_back({12, static_cast<float>(static_cast<uint64_t>(p.evacMinutes) * 60), 0, 0, 0});
    const auto count = static_cast<float>(p.stepCount);
    const uint32_t steps = std::min<uint32_t>(p.stepCount, kKTRHeatingSteps);
    for (uint32_t s = 0; s < steps; ++s) {
      const auto step = static_cast<float>(s + 1);
      list.push_back({13, step, count, p.stepRampRate[s], static_cast<float>(p.stepTarget[s])});
      list.push_back({14, step, count, static_cast<float>(p.stepTarget[s]), 0});
    }
    list.push_back({15, 0, 0, 0, 0});
    if (p.optionA != 0) {
      if (p.optionB != 0) list.push_back({16, 0, 0, 0, 0});
      list.push_back({17, 0, 0, 0, 0});
    }
    list.push_back({1, 0, 0, 0, 0});
  });
}

void CSimulateKTROperation::OnStartEvacuate(const SKTREvacuate& r) {
  ForListed(r.count, r.ports, [&](int, int32_t port) {
    m_events[static_cast<size_t>(port)] = {{0, 0, 0, 0, 0},
                                           {7, 0, 0, 0, 0},
                                           {10, r.evacRate, r.unresEvac, 0, 0},
                                           {11, r.vacuumLevel, 0, 0, 0},
                                           {1, 0, 0, 0, 0}};
  });
}

void CSimulateKTROperation::OnStartBackfill(const SKTRBackfill& r) {
  ForListed(r.count, r.ports, [&](int, int32_t port) {
    m_events[static_cast<size_t>(port)] = {{0, 0, 0, 0, 0}, {7, 0, 0, 0, 0}, {20, 0, 0, 0, 0}, {1, 0, 0, 0, 0}};
  });
}

void CSimulateKTROperation::OnHoldPort(int32_t port) {
  // Goes in front, so the interrupted sequence resumes once OnContinuePort removes it.
  if (auto* list = PortEvents(port)) list->push_front({19, 0, 0, 0, 0});
}

void CSimulateKTROperation::OnStopPort(int32_t port) {
  if (auto* list = PortEvents(port)) *list = {{2, 0, 0, 0, 0}};
}

void CSimulateKTROperation::OnClearPort(int32_t port) {
  if (auto* list = PortEvents(port)) list->clear();
}

void CSimulateKTROperation::OnContinuePort(int32_t port) {
  auto* list = PortEvents(port);
  // A sole event stays, so a finished port keeps its code until another request changes the list.
  if (list != nullptr && list->size() >= 2) list->pop_front();
}

void CSimulateKTROperation::Step() {
  for (int p = 0; p < kKTRPortCount; ++p) {
    SKTRPortStatus& entry = m_status.ports[p];
    std::deque<SEvent>& list = m_events[static_cast<size_t>(p)];
    entry.x1 = entry.x2 = entry.x3 = entry.x4 = 0;
    if (list.empty()) {
      entry.code = 0;
      continue;
    }
    // A copy, because the front is popped before its values are used again below.
    const SEvent e = list.front();
    entry.code = e.code;
    entry.x1 = e.x1;
    entry.x2 = e.x2;
    entry.x3 = e.x3;
    entry.x4 = e.x4;
    if (e.code == 1 || e.code == 2 || e.code == 3 || e.code == 16) continue;  // shown until a request
    list.pop_front();
    if (e.code == 19) {
      // The remainder 0 to 32767 becomes a drift of about -1 to 1 per step, while x1 counts the
      // steps held.
      const double r = (static_cast<int>(m_random() % 32768) - 16383) * 6.103701889514923e-05;
      list.push_front({19, e.x1 + 1, static_cast<float>(e.x2 + r), 0, 0});
    }
  }
  m_timer.Start(kStepMs);
}
