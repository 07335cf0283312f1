/*
 * Answers device requests from a simulated status block and simulates an analysis on each port.
 * Requests change the status bytes or the port records, and replies are sent from copies that live
 * until the link is done with them. Time moves with status polling: each type 0 request advances
 * the running ports by one tick before the status is sent. A port receives its analysis block
 * first, is then started through StartPorts, and walks through numbered phases that write free
 * space, Po and points into its answer buffers and the status marks.
 */
#include "instrument/demo/SimulateOper.h"

#include <algorithm>
#include <cstring>

using namespace NAnalyzer;

namespace {
constexpr int kTicksPerStep = 3;  // a step completes once its tick count exceeds this
}

CSimulateOper::CSimulateOper(CCommDataLink* link) : CCommOperationBase(link, 1, true) {
  uint8_t* s = m_status.data();
  const float readings[6] = {1000.0f, 20.0f, 30.0f, 40.0f, 12.34f, 9.2f};
  PutF32(s + NStatus::kManifoldTemperature, 25.0f);
  PutF32(s + NStatus::kTemperature2, 25.0f);
  for (int i = 0; i < 6; ++i) {
    PutF32(s + NStatus::kPressures + 4 * i, readings[i]);
    PutF32(s + NStatus::kPressures2 + 4 * i, readings[i]);
  }
  PutF32(s + NStatus::kServoTarget, 760.0f);
  FillDefaultCalibration(s + NStatus::kCalibration);
  Put32(CalibrationWord(NCalibration::kLowPressureFlagWord), 1);
  // ResetPort also writes the starting Po and the outgas rate, so a zeroed port is not yet in its
  // initial state.
  for (int p = 0; p < kPortCount; ++p) ResetPort(p);
}

CSimulateOper::~CSimulateOper() = default;

// Serves both GetReceiveBuffer and OnMessage, so the two agree on sizes. A type not listed gives
// 0, which means it is accepted without data.
uint32_t CSimulateOper::RequestSize(uint8_t type) {
  switch (type) {
    case 1: return 16;
    case 2:
    case 3: return 8;
    case 4:
    case 5:
    case 7:
    case 17:
    case 18:
    case 19:
    case 21: return 1;
    case 6:
    case 20:
    case 22: return 4;
    case 8: return 12;
    case 11: return 8;
    case 12:
    case 13: return 16;
    case 14:
    case 15: return kCalibrationSize;
    case 16: return kAnalysisBlockSize;
    case 23:
    case 24:
    case 25:
    case 26: return 2;
    case 28: return 80;
    default: return 0;
  }
}

uint8_t* CSimulateOper::GetReceiveBuffer(uint8_t type, uint32_t size) {
  if (size != RequestSize(type)) return nullptr;
  m_receive.assign(size, 0);
  return m_receive.data();
}

void CSimulateOper::Reply(uint8_t type, const uint8_t* data, uint32_t size) {
  uint8_t* copy = nullptr;
  if (size != 0) {
    // The copy lets callers pass local variables or buffers that a later tick will change. The map
    // keeps it alive by its address until the sent or dropped callback.
    auto owned = std::make_unique<uint8_t[]>(size);
    std::memcpy(owned.get(), data, size);
    copy = owned.get();
    m_replies.emplace(copy, std::move(owned));
  }
  // For an empty reply copy is null, no entry was added, and the erase has no effect.
  if (!SendMessage(type, copy, size)) m_replies.erase(copy);
}

void CSimulateOper::OnMessageSent(uint8_t, const uint8_t* data, uint32_t) { m_replies.erase(data); }
void CSimulateOper::OnMessageDropped(uint8_t, const uint8_t* data, uint32_t) { m_replies.erase(data); }

void CSimulateOper::OnMessage(uint8_t type, uint8_t* b, uint32_t size) {
  if (size != RequestSize(type) || (size != 0 && b == nullptr)) return;
  uint8_t* s = m_status.data();
  const auto mask = [b] { return Get16(b); };
  switch (type) {
    case 0:
      // The sole source of simulated time: without status requests a started port stays where it
      // is.
      Tick();
      Reply(100, s, kStatusSize);
      break;
    // The first word clears bits, the second sets them, and setting wins. With status 0110, clear
    // 0010 and set 1000 the result is 1100.
    case 1: Put32(s, (Get32(s) & ~Get32(b)) | Get32(b + 4)); break;
    case 3: SetServo(Get16(b) != 0, Get16(b + 2), GetF32(b + 4)); break;
    case 4: Put16(s + NStatus::kServoOn, b[0] != 0 ? 1 : 0); break;
    case 5: Put16(s + NStatus::kServoMode, b[0]); break;
    case 6: std::memcpy(s + NStatus::kServoTarget, b, 4); break;
    case 7: {
      uint8_t* e = s + NStatus::kElevator;
      // Here 1 starts raising, 2 starts lowering and 0 settles a movement into its end position:
      // {0,0,1,0} becomes {1,0,0,0}. MoveElevator numbers its commands differently, so the two
      // must not be exchanged.
      if (b[0] == 1) {
        const uint8_t v[4] = {0, 0, 1, 0};
        std::memcpy(e, v, 4);
      } else if (b[0] == 2) {
        const uint8_t v[4] = {0, 0, 0, 1};
        std::memcpy(e, v, 4);
      } else if (b[0] == 0) {
        if (e[2]) e[0] = 1, e[1] = 0;
        if (e[3]) e[0] = 0, e[1] = 1;
        e[2] = e[3] = 0;
      }
      break;
    }
    case 8: {
      const uint16_t selection = Get16(b + 8);
      const uint16_t bits[4] = {0x10, 0x01, 0x02, 0x04};
      for (int i = 0; i < 4; ++i)
        if (selection & bits[i]) {
          Put32(CalibrationWord(25 + i), Get32(b + 4));
          Put32(CalibrationWord(43 + i), 0);
        }
      const uint8_t one = 1;
      Reply(110, &one, 1);
      break;
    }
    case 9:
      // Clears the same word pairs that type 8 writes.
      for (int i = 0; i < 4; ++i) Put32(CalibrationWord(25 + i), 0), Put32(CalibrationWord(43 + i), 0);
      break;
    case 10:
      for (int i = 0; i < 4; ++i) Put32(CalibrationWord(31 + i), 0), Put32(CalibrationWord(49 + i), 0);
      break;
    case 11:
      Put32(CalibrationWord(37), Get32(b + 4));
      Put32(CalibrationWord(55), 0);
      break;
    case 12:
      Put32(CalibrationWord(23), Get32(b + 12));
      Put32(CalibrationWord(41), 0);
      std::memcpy(CalibrationWord(58), b, 12);
      break;
    case 13:
      Put32(CalibrationWord(24), Get32(b + 12));
      Put32(CalibrationWord(42), 0);
      std::memcpy(CalibrationWord(18), b, 12);
      break;
    case 14:
    case 15: {
      // The flag word lies inside the calibration that is about to be overwritten, so it is saved
      // and put back; an incoming calibration cannot change it.
      const uint32_t lowPressure = Get32(CalibrationWord(NCalibration::kLowPressureFlagWord));
      std::memcpy(s + NStatus::kCalibration, b, kCalibrationSize);
      Put32(CalibrationWord(NCalibration::kLowPressureFlagWord), lowPressure);
      Reply(101, nullptr, 0);
      break;
    }
    case 16: {
      const int p = b[0];
      if (p >= kPortCount) break;
      // Clears the previous results and returns the port to phase 0, but does not touch the block,
      // which the copy below replaces whole. The port stays idle until StartPorts marks it.
      ResetPort(p);
      std::memcpy(m_ports[static_cast<size_t>(p)].block.data(), b, kAnalysisBlockSize);
      const uint8_t port = static_cast<uint8_t>(p);
      Reply(102, &port, 1);
      break;
    }
    case 17:
    case 18:
    case 19:
    case 21:
    case 20:
    case 22: {
      // Types 20 and 22 carry a 16-bit index first, so their port number is the third byte; the
      // others have it in the first.
      const int p = (type == 20 || type == 22) ? b[2] : b[0];
      if (p >= kPortCount) break;
      SPort& port = m_ports[static_cast<size_t>(p)];
      if (type == 17) {
        // The port number is stamped on each request because ResetPort zeroes the answer buffers,
        // and a request may come before anything was recorded.
        Put32(port.freeSpace, static_cast<uint32_t>(p));
        Reply(103, port.freeSpace, sizeof port.freeSpace);
      } else if (type == 18 || type == 20) {
        Put16(port.poValue, static_cast<uint16_t>(p));
        if (type == 20) Put16(port.poValue + NAnswer::kPoValueCount, Get16(b));
        Reply(type == 18 ? 104 : 106, port.poValue, sizeof port.poValue);
      } else if (type == 19) {
        Put16(port.poList.data(), static_cast<uint16_t>(p));
        Reply(105, port.poList.data(), NAnswer::kPoListSize);
      } else if (type == 21) {
        Put16(port.pointList.data(), static_cast<uint16_t>(p));
        Reply(107, port.pointList.data(), NAnswer::kPointListSize);
      } else {
        Put16(port.point, static_cast<uint16_t>(p));
        Put16(port.point + 2, Get16(b));
        Reply(108, port.point, sizeof port.point);
      }
      break;
    }
    // Releases a port held in phase 4; its next tick takes the prompt away and moves on.
    case 23: ForPorts(mask(), [this](int p) { m_ports[static_cast<size_t>(p)].sealWait = false; }); break;
    case 24:
    case 25: ForPorts(mask(), [this, type](int p) { PortBlock(p)[NPort::kFailed] = type == 24 ? 1 : 0; }); break;
    case 26:
      ForPorts(mask(), [this](int p) {
        m_ports[static_cast<size_t>(p)].sealWait = false;
        StopPort(p);
      });
      break;
    case 27: {
      m_reference = 735.0f;
      uint8_t value[4];
      PutF32(value, m_reference);
      Reply(109, value, 4);
      break;
    }
    case 28: Reply(113, nullptr, 0); break;
    default: break;
  }
}

void CSimulateOper::SetServo(bool on, uint16_t mode, float target) {
  uint8_t* s = m_status.data();
  PutF32(s + NStatus::kServoTarget, target);
  Put16(s + NStatus::kServoMode, mode);
  Put16(s + NStatus::kServoOn, on ? 1 : 0);
  // There is no gradual approach: with the servo on, the first and the sixth reading (offset 20 =
  // 5 * 4) take the target at once. Switching it off leaves them as they are.
  if (on) {
    PutF32(s + NStatus::kPressures, target);
    PutF32(s + NStatus::kPressures + 20, target);
  }
}

void CSimulateOper::ChangeValves(uint32_t open, uint32_t close) {
  uint8_t* s = m_status.data();
  // Closing wins over opening: from 0, open 0110 with close 0010 gives 0100.
  Put32(s, (Get32(s) | open) & ~close);
}

void CSimulateOper::MoveElevator(uint8_t command) {
  uint8_t* e = m_status.data() + NStatus::kElevator;  // raised, lowered, raising, lowering
  const uint8_t raising[4] = {0, 0, 1, 0}, lowering[4] = {0, 0, 0, 1};
  if (command == 0) {
    // A movement starts just from the opposite state, raised or raising here. While all four bytes
    // are zero, commands 0 and 1 both do nothing.
    if (e[2] || e[0]) std::memcpy(e, lowering, 4);
  } else if (command == 1) {
    if (e[3] || e[1]) std::memcpy(e, raising, 4);
  } else if (command == 2) {
    // Stopping completes the movement: raising becomes raised, lowering becomes lowered. An
    // elevator at rest is unchanged.
    if (e[3])
      e[0] = 0, e[1] = 1, e[3] = 0;
    else if (e[2])
      e[0] = 1, e[1] = 0, e[2] = 0;
  } else {
    std::memset(e, 0, 4);
  }
}

uint16_t CSimulateOper::TargetCount(int p) const {
  // The count comes from the received block, so it is capped here; AddPoint relies on this to stay
  // inside its target and answer arrays.
  return std::min<uint16_t>(Get16(m_ports[static_cast<size_t>(p)].block.data() + NBlock::kTargetCount),
                            static_cast<uint16_t>(NBlock::kMaxTargets));
}

void CSimulateOper::StartPorts(uint16_t mask) {
  ForPorts(mask, [this](int p) {
    uint8_t* pb = PortBlock(p);
    pb[NPort::kMessage] = 33;
    pb[NPort::kActive] = 1;
    Put16(pb + NPort::kStepB, TargetCount(p));
    // This byte is what marks a port as running: Tick skips ports where it is zero, and
    // IsAnyPortRunning tests it.
    pb[NPort::kStepShown] = 1;
  });
}

bool CSimulateOper::IsAnyPortRunning() const {
  for (int p = 0; p < kPortCount; ++p)
    if (m_status[NPort::Block(p) + NPort::kStepShown] != 0) return true;
  return false;
}

void CSimulateOper::ResetPort(int p) {
  SPort& port = m_ports[static_cast<size_t>(p)];
  std::memset(PortBlock(p), 0, NPort::kBlockSize);
  std::memset(m_status.data() + NPort::FreeSpaceMarks(p), 0, 4);
  std::memset(m_status.data() + NPort::PoMarks(p), 0, 4);
  std::memset(m_status.data() + NPort::PointMarks(p), 0, 4);
  std::memset(port.freeSpace, 0, sizeof port.freeSpace);
  std::memset(port.point, 0, sizeof port.point);
  std::fill(port.poList.begin(), port.poList.end(), 0);
  std::fill(port.pointList.begin(), port.pointList.end(), 0);
  std::memset(port.poValue, 0, sizeof port.poValue);
  // RecordPo adds 1 before it is read, so the first recorded Po is 741.
  PutF32(port.poValue + NAnswer::kPoValueValue, 740.0f);
  port.sealWait = false;
  port.phase = 0;
  port.ticks = 0;
  PutF32(m_status.data() + NPort::kOutgasRate, 4.0e-6f);
}

void CSimulateOper::StopPort(int p) {
  uint8_t* pb = PortBlock(p);
  // Ends the ticking by clearing the running mark. Phase, tick count and recorded results stay;
  // ResetPort is what clears them.
  pb[NPort::kActive] = pb[NPort::kStepShown] = pb[NPort::kMessage] = pb[NPort::kSealPrompt] = 0;
}

void CSimulateOper::Tick() {
  for (int p = 0; p < kPortCount; ++p)
    if (PortBlock(p)[NPort::kStepShown] != 0) TickPort(p);
}

void CSimulateOper::NextPortState(int p) {
  SPort& port = m_ports[static_cast<size_t>(p)];
  // Each phase counts its own ticks from zero.
  port.ticks = 0;
  // A full analysis goes 0, 1, 2, 3, 4, 5, 6 and back to 0; a free space analysis leaves out 3 to
  // 5 and goes from 2 straight to 6.
  if (port.phase == 2 && port.block[NBlock::kFreeSpaceAnalysis] != 0)
    port.phase = 6;
  else
    port.phase = port.phase == 6 ? 0 : port.phase + 1;
}

void CSimulateOper::TickPort(int p) {
  SPort& port = m_ports[static_cast<size_t>(p)];
  uint8_t* pb = PortBlock(p);
  Put16(pb + NPort::kElapsed, static_cast<uint16_t>(Get16(pb + NPort::kElapsed) + 1));
  ++port.ticks;
  const uint8_t* blk = port.block.data();
  const auto progress = [pb] { return Get32(pb + NPort::kProgress); };
  const auto setProgress = [pb](uint32_t v) { Put32(pb + NPort::kProgress, v); };
  switch (port.phase) {
    case 0: NextPortState(p); break;
    case 1:
    case 2:
      // Without measured free space each of the two phases passes in a single tick. Otherwise each
      // completes on its fourth tick: progress goes 20, then 40 at the end of phase 1, and 60 at
      // the end of phase 2.
      if (blk[NBlock::kFreeSpaceMeasured] == 0) {
        NextPortState(p);
      } else if (port.ticks <= kTicksPerStep) {
        if (progress() == 0) setProgress(20);
      } else {
        setProgress(progress() + 20);
        // Must come before NextPortState, since RecordFreeSpace tells the two measurements apart
        // by the current phase.
        RecordFreeSpace(p);
        NextPortState(p);
      }
      break;
    case 3:
      if (blk[NBlock::kPoMode] == 1) {
        NextPortState(p);
      } else if (port.ticks > kTicksPerStep) {
        setProgress(80);
        RecordPo(p);
        NextPortState(p);
      }
      break;
    case 4:
      // Asks once and then waits for request 23 or 26 to clear sealWait. The prompt byte is still
      // 1 at that moment, which keeps this test from asking again on the following tick.
      if (pb[NPort::kSealPrompt] == 0 && blk[NBlock::kSealPromptEnabled] != 0 && !port.sealWait) {
        pb[NPort::kSealPrompt] = 1;
        port.sealWait = true;
      }
      if (port.sealWait) break;
      pb[NPort::kSealPrompt] = 0;
      NextPortState(p);
      break;
    case 5:
      pb[NPort::kActive] = 1;
      // Runs on the first tick of the phase, so progress starts again from 0 and then counts
      // points.
      if (pb[NPort::kRunState] != 2) {
        pb[NPort::kRunState] = 2;
        setProgress(0);
      }
      if (port.ticks > kTicksPerStep) {
        // Three targets give points on ticks 4, 8 and 12 of the phase. The third call returns
        // false and moves the port on; with no targets that happens on tick 4 without a point.
        if (AddPoint(p))
          port.ticks = 0;
        else
          NextPortState(p);
        if (blk[NBlock::kPoMode] != 1) RecordPo(p);
      }
      break;
    case 6:
      pb[NPort::kRunState] = 3;
      setProgress(50);
      if (port.ticks > kTicksPerStep) {
        // StopPort makes this the last tick of the run, and NextPortState returns the phase to 0
        // for another start. Run state and progress are not covered by StopPort, so they are
        // cleared separately.
        StopPort(p);
        NextPortState(p);
        pb[NPort::kRunState] = 0;
        setProgress(0);
      }
      break;
    default: port.phase = 0; break;
  }
}

void CSimulateOper::RecordFreeSpace(int p) {
  SPort& port = m_ports[static_cast<size_t>(p)];
  const uint16_t elapsed = Get16(PortBlock(p) + NPort::kElapsed);
  uint8_t* marks = m_status.data() + NPort::FreeSpaceMarks(p);
  // Phase 1 fills the first value and its time, phase 2 the second. Port 2 reports 13.1234 and
  // then 30.1234.
  if (port.phase == 1) {
    PutF32(port.freeSpace + 8, static_cast<float>(p + 11.1234));
    Put16(port.freeSpace + 4, elapsed);
    Put16(marks, 1);
  } else {
    PutF32(port.freeSpace + 12, static_cast<float>(p + 28.1234));
    Put16(port.freeSpace + 6, elapsed);
    Put16(marks + 2, 1);
  }
}

void CSimulateOper::RecordPo(int p) {
  SPort& port = m_ports[static_cast<size_t>(p)];
  Put16(port.poValue, static_cast<uint16_t>(p));
  PutF32(port.poValue + NAnswer::kPoValueValue, GetF32(port.poValue + NAnswer::kPoValueValue) + 1.0f);
  Put16(port.poValue + NAnswer::kPoValueCount, static_cast<uint16_t>(Get16(port.poValue + NAnswer::kPoValueCount) + 1));
  uint8_t* marks = m_status.data() + NPort::PoMarks(p);
  // The first byte says that a Po exists; the 16-bit count at offset 2 grows with each record.
  marks[0] = 1;
  Put16(marks + 2, static_cast<uint16_t>(Get16(marks + 2) + 1));
}

bool CSimulateOper::AddPoint(int p) {
  SPort& port = m_ports[static_cast<size_t>(p)];
  uint8_t* marks = m_status.data() + NPort::PointMarks(p);
  const uint16_t count = TargetCount(p);
  // The number of points held is also the index of the new one, so this mark must not be raised
  // until the lists are written.
  const uint16_t n = Get16(marks);
  // The held count never passes the targets the block holds (nor the 2,000 entries of the lists).
  if (count == 0 || n >= count) return false;
  const uint8_t* blk = port.block.data();
  const uint16_t split = Get16(blk + NBlock::kSplitIndex);
  const uint16_t elapsed = Get16(PortBlock(p) + NPort::kElapsed);
  const uint32_t value = Get32(blk + NBlock::kPointValues + 4u * n);
  // Targets are fractions of 760, shifted by the port number so that ports differ: target 0.5 on
  // port 2 gives pressure 382 and quantity 38.2.
  const float pressure = static_cast<float>(static_cast<double>(GetF32(blk + NBlock::kTargets + 4u * n)) * 760.0 + p);
  const float quantity = pressure / 10.0f;
  // Rises by 0.1 per point: the fourth point (n = 3) on port 2 gets 743.3.
  const float po = static_cast<float>(n * 0.1 + (p + 741.0));

  Put16(port.point, static_cast<uint16_t>(p));
  Put16(port.point + 2, n);
  PutF32(port.point + 4, pressure);
  PutF32(port.point + 8, quantity);
  Put32(port.point + 12, elapsed);
  Put32(port.point + 16, value);

  uint8_t* list = port.pointList.data();
  Put16(list + 2, static_cast<uint16_t>(Get16(list + 2) + 1));
  // Points below the split index are counted a second time. With split 4 and 10 targets this count
  // stops at 4 while the total goes on to 10.
  if (n < split) Put16(list + 4, static_cast<uint16_t>(Get16(list + 4) + 1));
  // Entries of 16 bytes follow an 8-byte header, so point 2 starts at offset 40.
  uint8_t* entry = list + 8 + 16u * n;
  PutF32(entry, pressure);
  PutF32(entry + 4, quantity);
  Put32(entry + 8, elapsed);
  Put32(entry + 12, value);

  uint8_t* poList = port.poList.data();
  Put16(poList, static_cast<uint16_t>(p));
  // Here entries are 8 bytes after a 4-byte header: point 2 has its Po at offset 20 and its time
  // at 24.
  PutF32(poList + 4 + 8u * n, po);
  Put32(poList + 8 + 8u * n, elapsed);
  Put16(poList + 2, static_cast<uint16_t>(Get16(poList + 2) + 1));

  uint8_t* pb = PortBlock(p);
  PutF32(pb + NPort::kPressure, pressure);
  PutF32(pb + NPort::kQuantity, pressure / 10.0f - pressure / 40.0f);
  PutF32(pb + NPort::kRelativePressure, pressure / po);
  PutF32(pb + NPort::kPo, po);
  Put16(pb + NPort::kStepA, static_cast<uint16_t>(Get16(pb + NPort::kStepA) + 1));
  pb[NPort::kPressureValid] = pb[NPort::kQuantityValid] = pb[NPort::kPoValid] = 1;

  const uint16_t held = static_cast<uint16_t>(n + 1);
  Put16(marks, held);
  if (n < split) Put16(marks + 2, static_cast<uint16_t>(Get16(marks + 2) + 1));
  // Multiplying before dividing keeps the percentage: 1 of 3 gives 33, 3 of 3 gives 100. The early
  // return above rules out a zero count.
  Put32(pb + NPort::kProgress, static_cast<uint32_t>(held) * 100u / count);
  // False with the last point as well as when none could be added, so TickPort leaves the phase
  // without an extra wait.
  return held < count;
}
