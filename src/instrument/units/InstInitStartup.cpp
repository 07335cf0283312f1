/*
 * Runs the start-up exchange with one analyzer: it compares the analyzer's firmware with the
 * configured file, loads the file if needed, then handles the event, time and session records.
 * Start makes the local checks and sends the first request; from there the link's callbacks drive
 * the sequence, most of them answering a record with the next request. Matching firmware leads to
 * ContinueByAction, differing firmware to a question and then to loader mode. The result reaches
 * the owner through Finish, true from OnSessionId and false after a failed check or a declined
 * update. Addresses and board records kept on the way feed the report and the dialogs.
 */
#include "instrument/units/InstInitStartup.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/Crc16.h"
#include "foundation/text/Format.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/LinkWindow.h"
#include "instrument/model/UnitAddresses.h"
#include "instrument/units/CommInstInitBase.h"
#include "instrument/units/ConfigBoardID.h"
#include "platform/net/Socket.h"
#include "security/UserSecurity.h"
#include "ui/fields/ButtonField.h"

using NAnalyzer::Get32;

namespace {

// Subtracted from the pointer stored at file offset 8 to give the text's place in the file:
// 0x3E01000 means offset 0x1000.
constexpr uint32_t kVersionBase = 0x3E00000;
constexpr uint32_t kVersionPointer = 8;
constexpr int kProfileTextSize = 512;

// Boot information.
constexpr uint32_t kBootAction = 0;
constexpr uint32_t kBootHasApplication = 1;
constexpr uint32_t kBootFlags = 3;
constexpr uint32_t kBootFlashSize = 5;
constexpr uint32_t kBootText = 17;
constexpr uint32_t kBootApplicationText = 49;
constexpr uint32_t kBootAddresses = 81;
constexpr uint32_t kBootBoards = 89;
// Application information.
constexpr uint32_t kAppCompare = 4;
constexpr uint32_t kAppChecksum = 8;
constexpr uint32_t kAppBootText = 12;
constexpr uint32_t kAppApplicationText = 44;
constexpr uint32_t kAppAddresses = 76;
// Backplane record.
constexpr uint32_t kBackplaneSerial = 28;

// Stops at the first zero or at the width, so a field filled to its last byte needs no terminator.
CStr FixedText(const uint8_t* at, size_t width) {
  std::string text;
  for (size_t i = 0; i < width && at[i] != 0; ++i) text.push_back(static_cast<char>(at[i]));
  return CStr::FromUtf8(text);
}

// Byte by byte up to the first zero within the width; in the comma form a field with a byte that is not
// printable before its zero is written empty.
std::string BoardText(const uint8_t* at, size_t width, bool printableOnly) {
  std::string text;
  for (size_t i = 0; i < width && at[i] != 0; ++i) {
    if (printableOnly && (at[i] < 0x20 || at[i] > 0x7E)) return std::string();
    text.push_back(static_cast<char>(at[i]));
  }
  return text;
}

std::string BaseAddressText(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08lX", static_cast<unsigned long>(value));
  return buffer;
}

std::string BlockSizeText(uint8_t value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", static_cast<unsigned>(value));
  return buffer;
}

// Bytes after a common terminator do not count. The file's text ends in a zero at the latest in
// byte 32, set by ReadFirmwareVersionText, so a reported text without any zero never matches.
bool SameText(const uint8_t* reported, const std::array<char, 32>& file) {
  return std::strncmp(reinterpret_cast<const char*>(reported), file.data(), file.size()) == 0;
}

}  // namespace

bool ReadFirmwareVersionText(const CStr& path, std::array<char, 32>& text) {
  std::ifstream in(std::filesystem::path(path.ToUtf8()), std::ios::binary | std::ios::ate);
  if (!in) return false;
  // The file was opened at its end, so this first position is its size.
  const auto size = static_cast<uint64_t>(in.tellg());
  uint8_t pointer[4] = {};
  in.seekg(kVersionPointer);
  if (size < kVersionPointer + 4 || !in.read(reinterpret_cast<char*>(pointer), 4)) return false;
  // A pointer of 0x3E00100 puts the text at offset 256, and the file must then hold at least 256 +
  // 32 = 288 bytes. Testing against the base first keeps the subtraction from wrapping, and the
  // 64-bit sum cannot overflow.
  const uint32_t at = Get32(pointer);
  // The text must lie inside the file.
  if (at < kVersionBase || static_cast<uint64_t>(at - kVersionBase) + text.size() > size) return false;
  in.seekg(at - kVersionBase);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return false;
  text.back() = 0;
  return true;
}

bool ComputeFileCrc16(const CStr& path, uint16_t& crc) {
  std::ifstream in(std::filesystem::path(path.ToUtf8()), std::ios::binary);
  if (!in) return false;
  crc = 0;
  std::vector<uint8_t> block(2048);
  // The last read normally comes up short and ends the loop, but gcount still covers its bytes:
  // 5000 bytes go through as 2048, 2048 and 904. Reaching the end of the file gives true, a read
  // error false.
  while (in) {
    in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
    crc = UpdateCrc16(block.data(), static_cast<size_t>(in.gcount()), crc);
  }
  return in.eof();
}

// Compares text, so the setting must be written exactly as FormatIPv4 writes an address.
bool IsLocalIpAddress(const CStr& text) {
  for (uint32_t address : platform::net::LocalIPv4Addresses())
    if (FormatIPv4(address) == text) return true;
  return false;
}

// The versions are compared as text: "BootBlock 2.10" sorts before "BootBlock 3.00" and selects
// the file with "-v2" added to its name. The caller's spec stays unchanged.
CFileSpec FirmwareSpecForBootBlock(const CFileSpec& spec, const CStr& bootBlockText) {
  CFileSpec copy = spec;
  if (bootBlockText.CompareNoCase(CStr(u"BootBlock 3.00")) < 0) copy.SetName(spec.GetName() + CStr(u"-v2"));
  return copy;
}

// The base classes are initialised before m_config, so *config is read while the parameter still
// holds the pointer that is moved afterwards.
CInstInitStartup::CInstInitStartup(CCommDataLink* link, CCommInstInitBase* owner,
                                   std::shared_ptr<CInstConfigBase> config)
    : CCommStartupFE(link), CInstConfigData(*config), m_owner(owner), m_config(std::move(config)) {
  Register();
}

CInstInitStartup::~CInstInitStartup() { CancelLinkCall(m_question); }

void CInstInitStartup::SetControlIds(int addressField, int addressButton, int boardButton) {
  m_addressField = addressField;
  m_addressButton = addressButton;
  m_boardButton = boardButton;
}

void CInstInitStartup::Fail(uint32_t stringId) {
  m_owner->ShowError(stringId);
  m_owner->Finish(false);
}

// The local checks come first, so no request goes out without a readable version text in the
// firmware file or, outside the demonstration, with a PCIP that is not an address of this
// computer. Clearing m_loadedOnce allows one firmware load per start; a reload skips the handshake
// and asks for the application directly.
void CInstInitStartup::Start(bool reload) {
  m_loadedOnce = false;
  m_firmware = m_config->GetFirmwareFile();
  m_firmwareText.fill(0);
  if (!ReadFirmwareVersionText(m_firmware.GetFullPath(), m_firmwareText)) return Fail(kTextNoFirmwareFile);
  if (!m_config->IsDemo()) {
    CStr pcip;
    m_config->GetSettingsIniFile().GetProfileString(CStr(u"private"), CStr(u"PCIP"), pcip, kProfileTextSize, CStr());
    if (!IsLocalIpAddress(pcip)) return Fail(kTextNotLocal);
  }
  if (reload) {
    m_owner->SetStatusTextId(kStatusStartingApplication);
    RequestApplicationStart();
  } else {
    RestartHandshake();
  }
}

void CInstInitStartup::OnLinkIdle() {
  // A started unit keeps its link through later resets: nothing is asked again.
  if (m_sessionDone) return;
  m_owner->SetStatusTextId(kStatusAsking);
  SendRequest4();
}

// Asks again as on an idle link. After a transfer m_loadedOnce is set, so a difference that
// remains becomes a failure instead of a second question.
void CInstInitStartup::OnApplicationStarted() { OnLinkIdle(); }

void CInstInitStartup::ShowTexts(const uint8_t* bootText, const uint8_t* applicationText) {
  const CStr boot = FixedText(bootText, 32);
  const CStr application = FixedText(applicationText, 32);
  m_owner->SetBootBlockText(boot);
  m_owner->SetFirmwareText(application);
  m_config->SetVersionTexts(boot, application);
}

void CInstInitStartup::OnBootInfo(const uint8_t* record) {
  std::memcpy(m_addresses, record + kBootAddresses, sizeof m_addresses);
  std::memcpy(m_board.data(), record + kBootBoards, kBootInfoSize - kBootBoards);
  ShowTexts(record + kBootText, record + kBootApplicationText);
  const uint8_t flags = record[kBootFlags];
  const bool largeFlash = Get32(record + kBootFlashSize) > kLargeFlashSize;
  bool stop = false;
  // Tests the flags 0x02 to 0x20 and shows one text for each that is set: 0x10 is bit 3 and shows
  // kTextBootFlags + 3. Flags up to 0x08 stop the start-up, but only after the loop, so the
  // remaining messages still appear; 0x10 and 0x20 are only shown. Large flash suppresses 0x04.
  for (uint32_t bit = 0; bit < 5; ++bit) {
    const uint8_t flag = static_cast<uint8_t>(0x02u << bit);
    if ((flags & flag) == 0 || (flag == 0x04 && largeFlash)) continue;
    m_owner->ShowError(kTextBootFlags + bit);
    stop = stop || flag <= 0x08;
  }
  if (stop) return m_owner->Finish(false);
  // Goes straight to sending the file, without the question that differing firmware brings up.
  if (record[kBootHasApplication] == 0) return OnLoaderReady();
  if (!SameText(record + kBootApplicationText, m_firmwareText)) return OnFirmwareDiffers();
  m_owner->SetStatusTextId(kStatusFirmwareCurrent);
  ContinueByAction(record[kBootAction]);
}

// The board records follow the application information in one record. Outside the demonstration,
// the first four characters of the configured serial number must equal the backplane's, ignoring
// case, before the front part is handled as application information.
void CInstInitStartup::OnBoardInfo(const uint8_t* record) {
  std::memcpy(m_board.data(), record + kApplicationInfoSize, m_board.size());
  const CStr backplane = FixedText(record + kApplicationInfoSize + kBackplaneSerial, 4);
  if (!m_config->IsDemo() && m_config->GetSerialNumber().Left(4).CompareNoCase(backplane) != 0)
    return Fail(kTextSerialMismatch);
  OnApplicationInfo(record);
}

void CInstInitStartup::OnApplicationInfo(const uint8_t* record) {
  std::memcpy(m_applicationInfo.data(), record, kApplicationInfoSize);
  std::memcpy(m_addresses, record + kAppAddresses, sizeof m_addresses);
  ShowTexts(record + kAppBootText, record + kAppApplicationText);
  // Has to come before the checksum, which is computed from m_firmware, the same file that
  // OnLoaderReady sends. Once "-v2" is added the name no longer equals K607, so a later record
  // does not add it again.
  if (m_firmware.GetName().CompareNoCase(CStr(u"K607")) == 0)
    m_firmware = FirmwareSpecForBootBlock(m_firmware, FixedText(record + kAppBootText, 32));
  if (record[kAppCompare] == 0) return OnLoaderReady();
  uint16_t crc = 0;
  if (!ComputeFileCrc16(m_firmware.GetFullPath(), crc)) return Fail(kTextNoFirmwareFile);
  // The reported value is read as 32 bits, so anything above 0xFFFF counts as different. The boot
  // record is compared by version text instead.
  if (crc != Get32(record + kAppChecksum)) return OnFirmwareDiffers();
  m_owner->SetStatusTextId(kStatusFirmwareCurrent);
  ContinueByAction(record[0]);
}

void CInstInitStartup::OnFirmwareDiffers() {
  // Ends the start-up when one load did not help, which prevents an endless cycle of loading and
  // comparing.
  if (m_loadedOnce) return Fail(kTextStillDifferent);
  // Deferred to the loop, outside the link's callbacks and its tick, which go on while it is asked.
  CancelLinkCall(m_question);
  m_question = PostLinkCall([this] {
    m_question = 0;
    AskUpdate();
  });
}

void CInstInitStartup::ContinueByAction(uint8_t action) {
  switch (action) {
    case 0: SendRequest4(); break;
    case 1: SendRequest11(); break;
    default: Fail(kTextRefused); break;
  }
}

// The unit may begin to leave while the question is open, so that is tested before the reply is
// used. Agreeing only requests loader mode; the file goes out from OnLoaderReady.
void CInstInitStartup::AskUpdate() {
  const SMessageReply reply = m_owner->Ask(FormatId(m_owner->GetUpdateQuestionId(), m_owner->GetUnitName()));
  if (m_owner->IsLeaving()) return;
  if (!reply.IsYesOrOk()) return m_owner->Finish(false);
  m_owner->SetStatusTextId(kStatusLoaderMode);
  RequestLoaderMode();
}

void CInstInitStartup::OnLoaderReady() {
  m_owner->SetStatusTextId(kStatusLoading);
  SendFile(m_firmware.GetFullPath(), 1);
}

void CInstInitStartup::OnFileDone(uint8_t, uint32_t status) {
  if (status == 0) {
    m_owner->SetStatusTextId(kStatusStartingApplication);
    m_loadedOnce = true;
    RequestApplicationStart();
    return;
  }
  // Statuses 1 to 4 have consecutive texts, so status 3 shows kTextTransferStatus + 2; higher ones
  // share a single text.
  Fail(status <= 4 ? kTextTransferStatus + status - 1 : kTextTransferFailed);
}

void CInstInitStartup::OnEventRecord(const uint8_t* r) {
  // One OR tells whether any of the five single-byte fields is set; the wider values between them
  // are logged but do not decide. The start time is sent in either case.
  if ((r[0] | r[3] | r[4] | r[9] | r[14]) != 0) {
    const auto u = [](uint32_t v) { return CStr::FromUtf8(std::to_string(v)); };
    LogMessage(FormatId(kEventLine1, u(r[0]), u(NAnalyzer::Get16(r + 1)), u(r[3]), u(r[4]), u(Get32(r + 5))),
               kSeverityNormal);
    LogMessage(FormatId(kEventLine2, u(r[9]), u(Get32(r + 10)), u(r[14]), u(Get32(r + 15))), kSeverityNormal);
    SendRequest13();
  }
  SendStartTime();
}

void CInstInitStartup::OnTimeRequest(const uint8_t*) { SendStartTime(); }

// The first session number completes the start-up. The flag also keeps OnLinkIdle from asking
// again after later link resets.
void CInstInitStartup::OnSessionId(uint32_t number) {
  if (m_sessionDone) return;
  m_sessionDone = true;
  m_config->UpdateSessionId(number);
  m_owner->Finish(true);
}

bool CInstInitStartup::OnLinkTrouble(uint32_t missed) {
  const bool taken = m_owner->OnLinkTrouble(missed);
  if (taken) m_owner->ReleaseStatusDialog();
  return taken;
}

// Backplane and slot records agree only in bytes 0 to 23. From 24 on the backplane has model and
// serial number, a slot its base address and block size, so the readable form writes the backplane
// separately. The last field fills each record to 128 bytes: 32 + 96 and 29 + 99.
void CInstInitStartup::WriteBoardReport(std::ostream& out, bool readable) const {
  const uint8_t* back = GetBoardRecord(0);
  if (readable) {
    out << "\n"
        << "Backplane"
        << "\n";
    out << "   Version:  " << static_cast<int>(back[0]) << "\n";
    out << "   Date:     " << BoardText(back + 1, 6, false) << "\n";
    out << "   Part #:   " << BoardText(back + 7, 15, false) << "\n";
    out << "   Revision: " << BoardText(back + 22, 2, false) << "\n";
    out << "   Model #:  " << BoardText(back + 24, 4, false) << "\n";
    out << "   Serial #: " << BoardText(back + 28, 4, false) << "\n";
    out << "   App info: " << BoardText(back + 32, 96, false) << "\n";
    for (int slot = 1; slot < static_cast<int>(kBoardRecords); ++slot) {
      const uint8_t* r = GetBoardRecord(slot);
      out << "\n"
          << "Slot " << slot << "\n";
      out << "   Version:    " << static_cast<int>(r[0]) << "\n";
      out << "   Date:       " << BoardText(r + 1, 6, false) << "\n";
      out << "   Part #:     " << BoardText(r + 7, 15, false) << "\n";
      out << "   Revision:   " << BoardText(r + 22, 2, false) << "\n";
      out << "   Base Addr:  " << BaseAddressText(Get32(r + 24)) << "\n";
      out << "   Block Size: " << BlockSizeText(r[28]) << "\n";
      out << "   App info:   " << BoardText(r + 29, 99, false) << "\n";
    }
    return;
  }
  // The comma form uses only fields that lie at the same offsets in both kinds of record, so one
  // loop serves all of them. Each line holds seven quoted items, beginning for slot 3 with
  // "Slot3","PN".
  for (int slot = 0; slot < static_cast<int>(kBoardRecords); ++slot) {
    const uint8_t* r = GetBoardRecord(slot);
    const std::string label = slot == 0 ? std::string("Backplane") : "Slot" + std::to_string(slot);
    const std::string items[] = {label,
                                 "PN",
                                 BoardText(r + 7, 15, true),
                                 "REV",
                                 BoardText(r + 22, 2, true),
                                 "DateCode",
                                 BoardText(r + 1, 6, true)};
    for (size_t i = 0; i < 7; ++i) out << (i ? "," : "") << '"' << items[i] << '"';
    out << "\r\n";
  }
}

// A control whose id is 0 is left out. The click handlers keep a reference to the dialog, so it
// must exist for as long as its buttons can be clicked.
void CInstInitStartup::AddToInfoDialog(CMessageFormDlg& dialog) {
  m_infoDialog = dialog.GetParentWindow();
  if (m_addressField != 0)
    dialog.AddStaticField(m_addressField, m_config->GetUnitSetting(CStr(u"TCPAddr"), CStr(u"192.168.77.101")));
  const bool demo = m_config->IsDemo();
  if (m_addressButton != 0) {
    auto* button = dialog.Add(std::make_unique<CHVButtonField>(m_addressButton));
    // The dialog window is the parent of the two dialogs.
    button->ClickedEvents().AddBinding(this, kEventClicked, 0, 0, [this, &dialog](zEvent*) {
      m_infoDialog = dialog.GetEditorWindow();
      EditAddresses();
      return 1;
    });
    // Decided once, when the dialog is filled; EditAddresses tests the user's right again at the
    // click.
    if (m_config->IsBusy() || demo || !CanCurrentUserCalibrate()) button->Enable(false);
  }
  if (m_boardButton != 0) {
    auto* button = dialog.Add(std::make_unique<CHVButtonField>(m_boardButton));
    button->ClickedEvents().AddBinding(this, kEventClicked, 0, 0, [this, &dialog](zEvent*) {
      m_infoDialog = dialog.GetEditorWindow();
      ShowBoardDialog();
      return 1;
    });
    if (demo) button->Enable(false);
  }
}

void CInstInitStartup::ShowBoardDialog() {
  CConfigBoardID dialog(m_infoDialog, m_board.data());
  dialog.RunModal();
}

void CInstInitStartup::EditAddresses() {
  // Readdressing a unit is a change of its calibration-level settings.
  if (!CanCurrentUserCalibrate()) return;
  CAddressDlg dialog(m_infoDialog, m_addresses, static_cast<uint16_t>(m_config->GetUnitNumber()));
  if (!dialog.RunModal()) return;
  const CStr first = dialog.GetAddressText(0);
  const CStr second = dialog.GetAddressText(1);
  // Only the first address is stored as the unit's TCPAddr, while both go to the analyzer. The
  // dialog edits numbers of its own, so m_addresses keeps what the analyzer last reported.
  m_config->SetUnitSetting(CStr(u"TCPAddr"), first);
  SendAddresses(first, second);
  ShowMessageBoxId(kTextAddressesSent, nullptr, kSeverityNormal);
}
