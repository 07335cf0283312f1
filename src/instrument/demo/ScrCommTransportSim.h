// CScrCommTransportSim: the demonstration analyzer's script channel (channel 2 of the instrument side): it
// takes a compiled script, runs its steps on a timer through the step handler, records blocks and reports
// its run state (message 11) and the recorded data (message 13).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/runtime/TickTimer.h"
#include "scripts/ScrCommTransport.h"
#include "scripts/ScrRecBlockSet.h"
#include "scripts/ScrSimK614.h"

class CScrCommTransportSim : public CScrCommTransportBase {
 public:
  static constexpr uint32_t kRunStateSize = 28;
  static constexpr uint32_t kMaxScript = 1u << 20;

  CScrCommTransportSim(CCommDataLink* link, int32_t channel = kChannel);
  ~CScrCommTransportSim() override;

  void SetStepHandler(CScrStepSim* handler) { m_handler = handler; }
  void SetWaiting(bool waiting) { m_waiting = waiting; }
  CScrRecBlockSet& Blocks() { return m_blocks; }
  uint8_t GetRunState() const { return m_runState[4]; }
  // Hands each record of the list (u32 type, u32 length, data) to the step handler.
  void ForwardRecords(uint32_t length, const uint8_t* records);
  // Recording into a block and committing it report the run state afterwards (once when nested).
  void RecordBlock(uint16_t block, uint16_t channels);
  void CommitBlock(uint16_t block);

 protected:
  uint8_t* GetReceiveBuffer(uint8_t type, uint32_t size) override;
  void OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) override;
  void OnMessageSent(uint8_t type, const uint8_t* data, uint32_t size) override;
  void OnMessageDropped(uint8_t type, const uint8_t* data, uint32_t size) override;

 private:
  struct SStep {
    uint32_t type;
    uint32_t length;
    size_t offset;  // of the data in the script
  };
  void SendRunState();
  void RunStep();
  void Send(uint8_t type, std::vector<uint8_t> data);
  void BeginNested() { ++m_nested; }
  void EndNested();

  CScrRecBlockSet m_blocks;
  uint8_t m_runState[kRunStateSize] = {};
  uint16_t m_step = 0;
  uint16_t m_highestStep = 0;
  uint16_t m_loopCount = 0;
  size_t m_loopStart = 0;
  std::vector<uint8_t> m_script;
  std::vector<SStep> m_steps;
  size_t m_current = 0;
  bool m_hasScript = false;
  bool m_hold = false;
  bool m_pause = false;
  bool m_skip = false;
  bool m_waiting = false;
  CTickTimer m_timer;
  bool m_stateInFlight = false;
  bool m_sendAgain = false;
  int m_nested = 0;
  bool m_stateDue = false;
  CScrStepSim* m_handler = nullptr;
  std::vector<uint8_t> m_receive;
  std::map<const uint8_t*, std::unique_ptr<std::vector<uint8_t>>> m_sent;
};
