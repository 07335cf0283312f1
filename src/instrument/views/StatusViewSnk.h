// CStatusViewSnk turns the per-port notices of a unit's status source into the update operations of a status
// panel; CFullStatusView, CLastPointStatusView and CLiveGraphStatusView join a panel and the adapter into one
// window. The sample flag of the last sample notice (an analysis in absolute pressures) hides relative
// pressure and Po on every port. The analyzer's quantity adsorbed is shown per gram of the port's sample
// mass while the source knows it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "instrument/model/StatusSrc.h"
#include "instrument/views/GasAdsStatusView.h"

class CInstConfigBase;

class CStatusViewSnk : public CStatusSnk {
 public:
  CStatusViewSnk(CStatusSrc* source, CGasAdsStatusView* panel) : CStatusSnk(source), m_panel(panel) {}

  void OnPortSample(int port, uint16_t value, const CStr& sample, const CStr& second, uint8_t flag) override;
  void OnPortState(int port, uint8_t runState, bool failed, uint32_t progress) override;
  void OnPortStep(int port, uint8_t shown, uint16_t a, uint16_t b) override;
  void OnPortPressures(int port, uint8_t valid, float pressure, float relative) override;
  void OnPortVolume(int port, uint8_t valid, float quantity) override;
  void OnPortPo(int port, uint8_t valid, float po) override;
  void OnPortMessage(int port, uint8_t shown, const CStr& text) override;
  void OnPortMessageFormat(int port, const CStr& first, const CStr& second) override;
  void OnPortsActive(uint8_t port0, uint8_t port1, uint8_t port2) override;
  void OnPortElapsedTime(int port, uint8_t shown, int minutes, int seconds) override;

  bool IsHidingRelative() const { return m_hide != 0; }

 private:
  static uint8_t Port(int port) { return static_cast<uint8_t>(port); }
  void ShowQuantity(int port);

  CGasAdsStatusView* m_panel;
  std::array<uint32_t, 3> m_active{};
  // The quantity adsorbed as the analyzer sent it (valid flag and value), per port.
  std::array<uint8_t, 3> m_quantityValid{};
  std::array<float, 3> m_quantity{};
  uint8_t m_hide = 0;
};

class CFullStatusView : public CGasAdsStatusView, public CStatusViewSnk {
 public:
  CFullStatusView(CStatusSrc* source, CHVViewFrame* frame, const std::shared_ptr<CInstConfigBase>& config);
};

class CLastPointStatusView : public CGasAdsLastPointStatusView, public CStatusViewSnk {
 public:
  CLastPointStatusView(CStatusSrc* source, CHVViewFrame* frame, const std::shared_ptr<CInstConfigBase>& config);
  int GetMinimumWidth() const override { return 130 * CharWidth(); }
  int GetPreferredHeight() const override { return 4 * LineHeight() + 4; }
};

class CLiveGraphStatusView : public CGasAdsLiveGraphStatusView, public CStatusViewSnk {
 public:
  CLiveGraphStatusView(CStatusSrc* source, CHVViewFrame* frame);
  int GetMinimumWidth() const override { return 130 * CharWidth(); }
  int GetPreferredHeight() const override { return 3 * LineHeight() + 10; }
};
