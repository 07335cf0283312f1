/*
 * Carries the bytes of the simple device link over a TCP socket or a serial port. Each constructor
 * opens its device and leaves a failure in the link state, not with the caller. The overrides then
 * turn the platform's results into what the base class expects, where a read of 0 covers both
 * silence and an error.
 */
#include "degas/prep/SimpleComTransports.h"

#include "foundation/text/Format.h"
#include "platform/net/Socket.h"
#include "platform/os/SerialPorts.h"

namespace {
constexpr uint32_t kStrSerialDescription = 8406;
// A single read takes at most this much, so a 600-byte reply needs at least three ReadSome calls
// (255 + 255 + 90).
constexpr size_t kTcpReadChunk = 255;
}  // namespace

CSimpleComTCP::CSimpleComTCP(uint16_t linkId, const CStr& address, int32_t port)
    : m_address(address), m_linkId(linkId), m_socket(platform::net::kNoSocket) {
  int error = 0;
  m_socket = platform::net::TcpSocket(error);
  if (m_socket == platform::net::kNoSocket) {
    SetState(kOpenFailed);
    return;
  }
  uint32_t ip = 0;
  // An address that is not IPv4 text leaves the connection unmade; the time-outs absorb it.
  if (platform::net::ParseIPv4(address.ToUtf8(), ip)) platform::net::Connect(m_socket, ip, static_cast<uint16_t>(port));
}

CSimpleComTCP::~CSimpleComTCP() {
  if (m_socket != platform::net::kNoSocket) platform::net::CloseSocket(m_socket);
}

void CSimpleComTCP::WriteAll(const std::string& bytes) {
  size_t sent = 0;
  // Send may accept only part of the data: if 6 of 10 bytes go out, the next pass offers the last
  // 4 from offset 6.
  while (sent < bytes.size()) {
    int error = 0;
    const long n = platform::net::Send(m_socket, bytes.data() + sent, bytes.size() - sent, error);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

size_t CSimpleComTCP::ReadSome(char* buffer, size_t size) {
  int error = 0;
  const long n = platform::net::Recv(m_socket, buffer, size < kTcpReadChunk ? size : kTcpReadChunk, error);
  // A negative result must not reach the cast, where it would become a huge unsigned count.
  return n > 0 ? static_cast<size_t>(n) : 0;
}

CSimpleComRS232::CSimpleComRS232(int32_t port) : m_port(port), m_handle(platform::serial::kNoSerial) {
  Open(platform::serial::DeviceForPortName("COM" + std::to_string(port) + ":"));
}

CSimpleComRS232::CSimpleComRS232(const std::string& device, int32_t port)
    : m_port(port), m_handle(platform::serial::kNoSerial) {
  Open(device);
}

void CSimpleComRS232::Open(const std::string& device) {
  int error = 0;
  // An empty device name counts as a failed open without asking the platform.
  m_handle = device.empty() ? platform::serial::kNoSerial : platform::serial::OpenSerialDevice(device, error);
  if (m_handle == platform::serial::kNoSerial) {
    SetState(kOpenFailed);
    return;
  }
  if (platform::serial::ConfigureSerialDevice(m_handle) != 0) {
    // Dropping the handle here makes the later reads, writes and queue checks see no port, while
    // the state still tells a setup failure from an open failure.
    platform::serial::CloseSerialDevice(m_handle);
    m_handle = platform::serial::kNoSerial;
    SetState(kSetupFailed);
  }
}

CSimpleComRS232::~CSimpleComRS232() { platform::serial::CloseSerialDevice(m_handle); }

CStr CSimpleComRS232::GetDescription() const { return FormatId(kStrSerialDescription, m_port); }

void CSimpleComRS232::WriteAll(const std::string& bytes) {
  if (m_handle == platform::serial::kNoSerial) return;
  int error = 0;
  platform::serial::WriteSerial(m_handle, bytes.data(), bytes.size(), error);
}

size_t CSimpleComRS232::ReadSome(char* buffer, size_t size) {
  if (m_handle == platform::serial::kNoSerial) return 0;
  int error = 0;
  const long n = platform::serial::ReadSerial(m_handle, buffer, size, error);
  return n > 0 ? static_cast<size_t>(n) : 0;
}

bool CSimpleComRS232::OutputPending() {
  uint32_t in = 0, out = 0;
  // The order matters: out is meaningful only after SerialQueues has filled it, and a failed query
  // counts as nothing pending.
  return m_handle != platform::serial::kNoSerial && platform::serial::SerialQueues(m_handle, in, out) && out > 0;
}
