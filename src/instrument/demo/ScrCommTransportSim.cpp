/*
 * Plays a received script against a step handler and reports progress to the far side of the link.
 * A script message is cut into steps, and a timer then runs them one at a time; marks, loops and
 * block steps are handled here, while other types go to the handler. State reports are merged: one
 * is in flight at a time, and changes made inside a nested section wait for its end. Outgoing
 * buffers stay owned here until the link says they were sent or dropped.
 */
#include "instrument/demo/ScrCommTransportSim.h"

#include <cstring>
#include <random>

#include "instrument/link/AnalyzerLayouts.h"

using NAnalyzer::Get16;
using NAnalyzer::Get32;
using NAnalyzer::Put16;

namespace {
std::minstd_rand& Random() {
  static std::minstd_rand generator(static_cast<unsigned>(std::random_device{}()));
  return generator;
}
constexpr uint32_t kStepMark = 0x7FF1, kLoopStart = 0x7FF2, kLoopEnd = 0x7FF3, kStepMark2 = 0x7FFD;
constexpr uint32_t kSelectBlock = 0x7FF8, kBlockChannels = 0x7FF9, kFillBlock = 0x7FFC;
}  // namespace

CScrCommTransportSim::CScrCommTransportSim(CCommDataLink* link, int32_t channel)
    : CScrCommTransportBase(link, channel) {
  NAnalyzer::Put32(m_runState + 18, 256);
  m_timer.SetCallback([this] { RunStep(); });
}

CScrCommTransportSim::~CScrCommTransportSim() = default;

uint8_t* CScrCommTransportSim::GetReceiveBuffer(uint8_t type, uint32_t size) {
  // Sizes are checked before allocating, so a large announced size costs no memory: 4 bytes for
  // type 2, up to 1 MiB for a script, 64 bytes for the rest.
  if ((type == 2 && size != 4) || (type == 3 && size > kMaxScript) || (type != 2 && type != 3 && size > 64))
    return nullptr;
  m_receive.assign(size, 0);
  return m_receive.data();
}

void CScrCommTransportSim::Send(uint8_t type, std::vector<uint8_t> data) {
  auto owned = std::make_unique<std::vector<uint8_t>>(std::move(data));
  const uint8_t* p = owned->data();
  const auto size = static_cast<uint32_t>(owned->size());
  // The link gets a bare pointer, so the bytes must outlive this call. The map is keyed by that
  // pointer, and the entry goes in before SendMessage so that a completion callback can find it.
  m_sent.emplace(p, std::move(owned));
  if (!SendMessage(type, p, size)) {
    m_sent.erase(p);
    // A refused report will bring no completion, and a flag left set would block later reports.
    if (type == 11) m_stateInFlight = false;
  }
}

void CScrCommTransportSim::OnMessageSent(uint8_t type, const uint8_t* data, uint32_t) {
  m_sent.erase(data);
  if (type != 11) return;
  m_stateInFlight = false;
  // However many reports were asked for meanwhile, one follows, built from the values held now.
  if (m_sendAgain) {
    m_sendAgain = false;
    SendRunState();
  }
}

void CScrCommTransportSim::OnMessageDropped(uint8_t type, const uint8_t* data, uint32_t) {
  m_sent.erase(data);
  if (type == 11) m_stateInFlight = m_sendAgain = false;
}

void CScrCommTransportSim::SendRunState() {
  // The nesting test comes before the in-flight test, so a nested change is noted once and sent by
  // the outermost EndNested.
  if (m_nested > 0) {
    m_stateDue = true;
    return;
  }
  if (m_stateInFlight) {
    m_sendAgain = true;
    return;
  }
  Put16(m_runState + 6, m_step);
  Put16(m_runState + 8, m_highestStep);
  const auto blocks = m_blocks.List();
  std::vector<uint8_t> data(m_runState, m_runState + kRunStateSize);
  // The fixed 28 bytes are followed by 8 bytes per block, so two blocks make a 44-byte message.
  // The count goes into the copy and leaves m_runState unchanged.
  Put16(data.data() + 26, static_cast<uint16_t>(blocks.size()));
  for (const auto& b : blocks) {
    uint8_t e[8] = {};
    Put16(e, b.id);
    Put16(e + 2, b.channels);
    Put16(e + 4, b.records);
    data.insert(data.end(), e, e + 8);
  }
  m_stateInFlight = true;
  Send(11, std::move(data));
}

void CScrCommTransportSim::EndNested() {
  if (--m_nested == 0 && m_stateDue) {
    m_stateDue = false;
    SendRunState();
  }
}

void CScrCommTransportSim::RecordBlock(uint16_t block, uint16_t channels) {
  BeginNested();
  m_blocks.RecordBlock(block, channels);
  SendRunState();
  EndNested();
}

void CScrCommTransportSim::CommitBlock(uint16_t block) {
  // The nested section holds the report back until the commit is done; inside an outer section it
  // waits for that one too.
  BeginNested();
  m_blocks.Commit(block);
  SendRunState();
  EndNested();
}

void CScrCommTransportSim::OnMessage(uint8_t type, uint8_t* b, uint32_t size) {
  if (size != 0 && b == nullptr) return;
  switch (type) {
    case 0: SendRunState(); break;
    case 2:
      if (size == 4) Send(13, m_blocks.Read(Get16(b), Get16(b + 2), CScrCommTransport::kMaxRecordsSize));
      break;
    case 3: {
      m_script.assign(b, b + size);
      m_steps.clear();
      // The steps: each u32 type, u32 length and its data, all within what arrived.
      for (size_t at = 0; at + 8 <= m_script.size();) {
        const uint32_t t = Get32(m_script.data() + at), n = Get32(m_script.data() + at + 4);
        // n is bounded before it is used in 8 + n, which is 32-bit arithmetic and could wrap. A
        // step that runs past the end stops the parsing, and the steps before it are kept.
        if (n > m_script.size() - at - 8) break;
        m_steps.push_back(SStep{t, n, at + 8});
        at += 8 + n;
      }
      m_current = 0;
      m_hasScript = true;
      m_runState[4] = 1;
      m_skip = false;
      m_loopCount = 0;
      SendRunState();
      m_blocks.Restart();
      m_timer.Start(500);
      break;
    }
    case 4:
      m_pause = false;
      RunStep();
      break;
    case 7:
    case 8:
      m_hold = type == 7;
      m_runState[5] = m_hold ? 1 : 0;
      SendRunState();
      break;
    case 9:
      // Jumping past the last step leaves the closing work to the next RunStep, where m_skip
      // selects end state 4 instead of 3.
      m_current = m_steps.size();
      m_skip = true;
      m_runState[4] = 4;
      SendRunState();
      break;
    case 10:
      std::memset(m_runState, 0, sizeof m_runState);
      SendRunState();
      m_blocks.Clear();
      m_timer.Stop();
      m_waiting = false;
      break;
    default: break;
  }
}

void CScrCommTransportSim::ForwardRecords(uint32_t length, const uint8_t* records) {
  if (m_handler == nullptr) return;
  for (uint32_t at = 0; at + 8 <= length;) {
    const uint32_t t = Get32(records + at), n = Get32(records + at + 4);
    // Same framing rule as for scripts: a record longer than the remaining bytes ends the walk.
    if (n > length - at - 8) break;
    m_handler->RunStep(t, n, records + at + 8);
    at += 8 + n;
  }
}

void CScrCommTransportSim::RunStep() {
  if (m_skip) m_pause = false;
  // Nothing is consumed here; the timer is armed again so the same step is tried later.
  if (m_pause || m_hold || (m_handler != nullptr && !m_handler->IsReady())) {
    m_timer.Start(1000);
    return;
  }
  if (!m_hasScript) return;
  // True just for the last index, for example 4 of 5 steps. The handler may clear m_waiting during
  // this run; the next timer call then takes the normal path, which runs the step once more and
  // consumes it.
  if (m_current + 1 >= m_steps.size() && m_current < m_steps.size() && m_waiting) {
    // The last step waits for the instrument: it is run again, not consumed.
    const SStep& s = m_steps[m_current];
    SendRunState();
    if (m_handler != nullptr) m_handler->RunStep(s.type, s.length, m_script.data() + s.offset);
    m_timer.Start(1000);
    return;
  }
  if (m_current < m_steps.size()) {
    // The index advances before the step runs, so a loop start can store it as the first step of
    // the body, and a loop end can overwrite it.
    const SStep s = m_steps[m_current++];
    const uint8_t* d = m_script.data() + s.offset;
    // An argument beyond the step's own data reads as 0 instead of taking bytes from the next
    // step.
    const auto arg16 = [&](uint32_t at) { return s.length >= at + 2 ? Get16(d + at) : uint16_t{0}; };
    switch (s.type) {
      case kStepMark:
      case kStepMark2:
        m_step = arg16(0);
        if (m_step > m_highestStep) m_highestStep = m_step;
        break;
      case kLoopStart:
        m_loopCount = arg16(0);
        m_loopStart = m_current;
        break;
      case kLoopEnd:
        // A count of 3 runs the body three times: 3 becomes 2 and jumps, 2 becomes 1 and jumps,
        // then 1 falls through. Counts 0 and 1 both run it once.
        if (m_loopCount > 1) {
          --m_loopCount;
          m_current = m_loopStart;
        }
        break;
      case 0x7FF6:
      case 0x7FF7: break;
      case kSelectBlock: RecordBlock(arg16(0), 1); break;
      case kBlockChannels: RecordBlock(arg16(0), arg16(2)); break;
      case kFillBlock: {
        const uint16_t block = arg16(0), count = arg16(2);
        // The handler gets the first chance to fill the block; without one, or when it returns
        // false, each channel gets a random whole number from 0 to 9.
        if (m_handler == nullptr || !m_handler->FillBlock(block, count, d)) {
          BeginNested();
          std::uniform_int_distribution<int> value(0, 9);
          for (uint16_t i = 0; i < count && i < m_blocks.Channels(block); ++i)
            m_blocks.SetValue(block, i, static_cast<float>(value(Random())));
          CommitBlock(block);
          EndNested();
        }
        break;
      }
      default:
        SendRunState();
        if (m_handler != nullptr) m_handler->RunStep(s.type, s.length, d);
        break;
    }
  }
  // Tested after the step, so the script closes in the same call that consumed its last step, and
  // the timer is not armed again.
  if (m_current >= m_steps.size() && !m_waiting) {
    m_steps.clear();
    m_script.clear();
    m_hasScript = false;
    m_runState[4] = m_skip ? 4 : 3;
    SendRunState();
    m_blocks.Close();
    return;
  }
  m_timer.Start(1000);
}
