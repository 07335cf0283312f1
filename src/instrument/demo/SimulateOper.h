// CSimulateOper: the demonstration analyzer's answers to the device requests (channel 1 of the instrument
// side): a simulated status block and, per port, a simulated analysis of free space, Po and points.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommTransport.h"

class CSimulateOper : public CCommOperationBase {
 public:
  explicit CSimulateOper(CCommDataLink* link);
  ~CSimulateOper() override;

  const uint8_t* GetStatus() const { return m_status.data(); }
  // The analysis block the port last received.
  const std::vector<uint8_t>& GetPortBlock(int port) const { return m_ports[static_cast<size_t>(port)].block; }
  // For the script hooks.
  void StartPorts(uint16_t mask);
  bool IsAnyPortRunning() const;
  void MoveElevator(uint8_t command);
  void SetServo(bool on, uint16_t mode, float target);
  void ChangeValves(uint32_t open, uint32_t close);

  // Bytes the request's payload must have (none: the request is taken without data).
  static uint32_t RequestSize(uint8_t type);

 protected:
  void OnMessageSent(uint8_t type, const uint8_t* data, uint32_t size) override;
  void OnMessageDropped(uint8_t type, const uint8_t* data, uint32_t size) override;
  uint8_t* GetReceiveBuffer(uint8_t type, uint32_t size) override;
  void OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) override;

 private:
  struct SPort {
    std::vector<uint8_t> block = std::vector<uint8_t>(NAnalyzer::kAnalysisBlockSize, 0);
    int phase = 0;
    int ticks = 0;
    bool sealWait = false;
    uint8_t freeSpace[NAnalyzer::NAnswer::kFreeSpaceSize] = {};
    uint8_t poValue[NAnalyzer::NAnswer::kPoValueSize] = {};
    std::vector<uint8_t> poList = std::vector<uint8_t>(NAnalyzer::NAnswer::kPoListSize, 0);
    uint8_t point[NAnalyzer::NAnswer::kPointSize] = {};
    std::vector<uint8_t> pointList = std::vector<uint8_t>(NAnalyzer::NAnswer::kPointListSize, 0);
  };

  void Reply(uint8_t type, const uint8_t* data, uint32_t size);
  void Tick();
  void TickPort(int p);
  void NextPortState(int p);
  void ResetPort(int p);
  void StopPort(int p);
  void RecordFreeSpace(int p);
  void RecordPo(int p);
  bool AddPoint(int p);
  uint16_t TargetCount(int p) const;
  uint8_t* PortBlock(int p) { return m_status.data() + NAnalyzer::NPort::Block(p); }
  uint8_t* CalibrationWord(int n) { return m_status.data() + NAnalyzer::NStatus::kCalibration + 4 * n; }
  template <class F>
  void ForPorts(uint16_t mask, F f) {
    for (int p = 0; p < NAnalyzer::kPortCount; ++p)
      if (mask & (1u << p)) f(p);
  }

  std::vector<uint8_t> m_status = std::vector<uint8_t>(NAnalyzer::kStatusSize, 0);
  std::array<SPort, NAnalyzer::kPortCount> m_ports;
  std::vector<uint8_t> m_receive;
  std::map<const uint8_t*, std::unique_ptr<uint8_t[]>> m_replies;
  float m_reference = 0.0f;
};
