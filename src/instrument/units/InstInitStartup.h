// CInstInitStartup: the program's decisions in a unit's start-up protocol: the firmware file's version
// text against what the analyzer runs (loading the file when the user agrees), the boot error flags, the
// backplane's serial number, the start time and the session number; it finishes or abandons the start-up
// through its owner.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>

#include "foundation/files/FileSpec.h"
#include "foundation/runtime/TickTimer.h"
#include "instrument/link/CommStartupFE.h"
#include "instrument/model/InstConfigBase.h"
#include "platform/win/WindowTypes.h"

class CCommInstInitBase;

// The firmware file's version text: the u32 at offset 8 less 0x3E00000 is the offset of its 32 bytes
// (the last forced to 0). False when the file cannot be read or the text lies outside it.
bool ReadFirmwareVersionText(const CStr& path, std::array<char, 32>& text);
// The 16-bit CRC (0x1021, start 0) of the whole file; false when it cannot be read.
bool ComputeFileCrc16(const CStr& path, uint16_t& crc);
// Whether the dotted text is one of this computer's IPv4 addresses.
bool IsLocalIpAddress(const CStr& text);
// The firmware of the older boot blocks has "-v2" after its name.
CFileSpec FirmwareSpecForBootBlock(const CFileSpec& spec, const CStr& bootBlockText);

class CInstInitStartup : public CCommStartupFE, public CInstConfigData {
 public:
  static constexpr uint32_t kTextNoFirmwareFile = 2351;
  static constexpr uint32_t kTextTransferStatus = 2350;  // + status 0 to 4
  static constexpr uint32_t kTextTransferFailed = 2354;
  static constexpr uint32_t kTextStillDifferent = 2355;
  static constexpr uint32_t kTextBootFlags = 2356;  // to 2360 for flags 0x02 to 0x20
  static constexpr uint32_t kTextRefused = 2362;
  static constexpr uint32_t kTextSerialMismatch = 2368;
  static constexpr uint32_t kTextNotLocal = 3755;
  static constexpr uint32_t kStatusStarting = 2370;
  static constexpr uint32_t kStatusLoaderMode = 2372;
  static constexpr uint32_t kStatusStartingApplication = 2373;
  static constexpr uint32_t kStatusLoading = 2374;
  static constexpr uint32_t kStatusAsking = 2375;
  static constexpr uint32_t kStatusFirmwareCurrent = 2376;
  static constexpr uint32_t kEventLine1 = 2020;
  static constexpr uint32_t kEventLine2 = 2021;
  static constexpr uint32_t kLargeFlashSize = 0x400000;
  static constexpr uint32_t kBoardRecordSize = 128;
  static constexpr uint32_t kBoardRecords = 16;

  CInstInitStartup(CCommDataLink* link, CCommInstInitBase* owner, std::shared_ptr<CInstConfigBase> config);
  ~CInstInitStartup() override;

  void SetControlIds(int addressField, int addressButton, int boardButton);
  void Start(bool reload);
  // The board records: readable (a block per board) or as lines of quoted items separated by commas.
  void WriteBoardReport(std::ostream& out, bool readable) const;

  // What the analyzer reported: its two addresses (4 bytes each) and the board records (the backplane
  // first, then slots 1 to 15).
  const uint8_t* GetAddresses() const { return m_addresses; }
  const uint8_t* GetBoardRecord(int index) const { return m_board.data() + kBoardRecordSize * index; }
  const CFileSpec& GetFirmwareFile() const { return m_firmware; }

  bool OnLinkTrouble(uint32_t missed) override;

  // The unit information dialog: the instrument's address, the address and board buttons.
  void AddToInfoDialog(CMessageFormDlg& dialog) override;
  // The address dialog over the information dialog; OK stores "TCPAddr" and sends both addresses. In
  // secured mode only a user who may calibrate readdresses the unit.
  void EditAddresses();
  void ShowBoardDialog();
  static constexpr uint32_t kTextAddressesSent = 2346;

 protected:
  void OnBootInfo(const uint8_t* record) override;
  void OnApplicationInfo(const uint8_t* record) override;
  void OnBoardInfo(const uint8_t* record) override;
  void OnFileDone(uint8_t fileId, uint32_t status) override;
  void OnLoaderReady() override;
  void OnApplicationStarted() override;
  void OnLinkIdle() override;
  void OnSessionId(uint32_t number) override;
  void OnEventRecord(const uint8_t* record) override;
  void OnTimeRequest(const uint8_t* record) override;

 private:
  void ShowTexts(const uint8_t* bootText, const uint8_t* applicationText);
  void OnFirmwareDiffers();
  void ContinueByAction(uint8_t action);
  void AskUpdate();
  void Fail(uint32_t stringId);

  CCommInstInitBase* m_owner;
  std::shared_ptr<CInstConfigBase> m_config;
  CFileSpec m_firmware;
  std::array<char, 32> m_firmwareText{};
  bool m_loadedOnce = false;
  bool m_sessionDone = false;
  uint8_t m_addresses[8] = {};
  std::array<uint8_t, kApplicationInfoSize> m_applicationInfo{};
  std::array<uint8_t, kBoardRecordSize * kBoardRecords> m_board{};
  int m_addressField = 0;
  int m_addressButton = 0;
  int m_boardButton = 0;
  uint32_t m_question = 0;  // the posted call that asks the update question
  platform::win::Hwnd m_infoDialog = platform::win::kNoWindow;
};
