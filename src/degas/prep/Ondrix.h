// COndrix: one preparation unit on a channel of its chain's link: its identification, the state of its
// six ports as the status replies report them, the texts shown for each port, the entries it writes into
// the ports' samples and the degas table that starts a port.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "degas/prep/OndrixCom.h"
#include "foundation/files/FileSpec.h"
#include "foundation/runtime/TickTimer.h"
#include "platform/win/WindowTypes.h"

class CDegasCond;
class COndrixChain;
class COndrixSample;
class COndrixSampleArray;

// What a unit tells its status window.
class COndrixStatusView {
 public:
  virtual ~COndrixStatusView() = default;
  virtual void ShowPortSampleText(int port, const CStr& text) = 0;
  virtual void ShowPortStatusText(int port, const CStr& text) = 0;
  virtual void ShowPortTemperature(int port, uint16_t value) = 0;
  virtual void ShowPortSetPoint(int port, uint16_t value) = 0;
  virtual void ShowPortValve(int port, bool open) = 0;
  // Shown normally and brought to the top.
  virtual void BringUp() = 0;
  // The unit goes away: forget it and close the window.
  virtual void Close() = 0;
  // The window that the unit's dialogs open over; none when it has no window.
  virtual platform::win::Hwnd GetOwnerWindow() const { return platform::win::Hwnd::None; }
};

struct SOndrixPortInfo {
  CStr sampleFile;
  CStr statusText;
  uint16_t temperature = 0;
  uint16_t setPoint = 0;
  uint16_t valve = 0;
};

class COndrix : public COndrixSnk {
 public:
  enum EUnitState : int32_t { kNew = 0, kIdentified = 1, kRefused = 2 };
  enum EStartState : int32_t { kStartNone = 0, kStartChoosing = 1, kStartSent = 2 };
  static constexpr int kPorts = NOndrix::kPorts;
  static constexpr int kShownPathChars = 54;
  static constexpr int kMaxSentSteps = 5;
  static constexpr uint16_t kResendAfter = 20;

  struct SPort {
    uint16_t temperature = 0;
    uint16_t setPoint = 0;
    uint16_t valve = 0;
    int32_t phase = NOndrix::kPhaseIdle;
    uint16_t step = 0;
    uint16_t remaining = 0;
    CStr statusText;
    int32_t message = NOndrix::kMessageNone;
    uint16_t messageStep = 0;
    uint16_t minute = 0;
  };

  // The status window of a unit (the real one, or a test's); null when it cannot be made.
  using StatusViewMaker = std::function<COndrixStatusView*(COndrix& unit)>;
  static void SetStatusViewMaker(StatusViewMaker maker);

  COndrix(COndrixChain* chain, int32_t commandId, int32_t unitNumber, int32_t address, const CFileSpec& unitFile);
  ~COndrix() override;
  COndrix(const COndrix&) = delete;
  COndrix& operator=(const COndrix&) = delete;

  void AttachChannel(CSimpleCom* link, bool resetPorts);
  // Clears the channel's owner and deletes the channel.
  void DetachChannel();

  int32_t OnIdentified(const CStr& model, const CStr& first, const CStr& serial) override;
  void OnCommunicationLost() override;
  void OnPortState(uint16_t port, uint16_t temperature, uint16_t setPoint, uint16_t valve) override;
  void OnPortIdle(uint16_t port) override;
  void OnPortRamping(uint16_t port, uint16_t step) override;
  void OnPortSoaking(uint16_t port, uint16_t step, uint16_t remaining) override;
  void OnPortComplete(uint16_t port) override;
  void OnPortNoMessage(uint16_t port) override;
  void OnPortMessageS(uint16_t port, uint16_t step, uint16_t minute) override;
  void OnPortMessageF(uint16_t port, uint16_t minute) override;
  void OnPortMessageT(uint16_t port, uint16_t minute, uint16_t t1, uint16_t t2) override;
  void OnPortMessageE(uint16_t port, uint16_t minute) override;
  void OnPortMessageK(uint16_t port, uint16_t minute) override;
  void OnPortMessageC(uint16_t port, uint16_t minute) override;
  void OnPortUpdateEnd(uint16_t port) override;

  // Port commands; false without a channel or when the request was dropped.
  bool CancelPort(int port);
  bool SendSkip(int port);
  bool SetValve(int port, bool open);
  bool SetPortTemperature(int port, uint32_t setPoint);
  void LogToSample(int port, const CStr& text);
  SOndrixPortInfo GetPortInfo(int port) const;
  void SendPortDegasTable(int port);
  // The conditions a start sent, for a port whose sample could not be opened again (resent from them).
  void SetStartConditions(int port, std::shared_ptr<CDegasCond> conditions);
  void RemoveSample(int port);

  void ShowStatusWindow();
  void CloseStatusWindow();
  // The window tells the unit it is gone.
  void ForgetStatusWindow(const COndrixStatusView* view);
  COndrixStatusView* GetStatusWindow() const { return m_window; }
  // The menu commands (status window, start, information) and their enable states.
  void StartRun();
  void ShowInformation();
  bool IsCommandEnabled(int offset) const;

  int32_t GetUnitState() const { return m_state; }
  int32_t GetUnitNumber() const { return m_unitNumber; }
  int32_t GetCommandId() const { return m_commandId; }
  int32_t GetAddress() const { return m_address; }
  const CStr& GetSerialNumber() const { return m_serial; }
  const CStr& GetFirstField() const { return m_first; }
  const CStr& GetModelField() const { return m_model; }
  bool WasIdentifiedOnce() const { return m_identifiedOnce; }
  bool IsCommunicationLost() const { return m_lost; }
  COndrixCom* GetChannel() const { return m_channel.get(); }
  COndrixChain* GetChain() const { return m_chain; }
  COndrixSampleArray& GetSamples() const { return *m_samples; }
  const CFileSpec& GetUnitFile() const { return m_unitFile; }
  const SPort& GetPort(int port) const { return m_ports[static_cast<size_t>(port)]; }
  int32_t GetStartState(int port) const { return m_startState[static_cast<size_t>(port)]; }
  void SetStartState(int port, int32_t state) { m_startState[static_cast<size_t>(port)] = state; }
  // The degas conditions file of a port, beside the unit file and named after it.
  CFileSpec GetPortConditionsFile(int port) const;

 private:
  // Modal boxes and notices wait until the reply's events are done (a box's loop runs the link).
  void Hold(const CStr& text, bool box);
  void ShowHeld();
  std::shared_ptr<COndrixSample> Sample(int port) const;
  bool MessageSeen(uint16_t port, int32_t code, uint16_t minute, uint16_t step = 0);
  void LogAt(uint16_t port, uint16_t minute, const CStr& text);
  CStr StepText(uint16_t port, uint32_t id, uint16_t step, bool soaking, uint16_t remaining) const;
  void ShowPortText(int port);
  void ResetPorts();

  COndrixChain* m_chain;
  int32_t m_commandId;
  int32_t m_unitNumber;
  int32_t m_address;
  CFileSpec m_unitFile;
  int32_t m_state = kNew;
  CStr m_first;
  CStr m_model;
  CStr m_serial;
  std::unique_ptr<COndrixCom> m_channel;
  COndrixStatusView* m_window = nullptr;
  std::shared_ptr<COndrixSampleArray> m_samples;
  std::array<SPort, kPorts> m_ports;
  std::array<int32_t, kPorts> m_startState{};
  std::array<uint16_t, kPorts> m_resend{};
  std::array<std::shared_ptr<CDegasCond>, kPorts> m_startConditions;
  // A run of a port the host does not follow was cancelled and logged (once per run).
  std::array<bool, kPorts> m_cancelLogged{};
  bool m_identifiedOnce = false;
  bool m_lost = false;
  struct SHeld {
    CStr text;
    bool box;
  };
  std::vector<SHeld> m_held;
  bool m_showingHeld = false;
  CTickTimer m_heldTimer;
};
