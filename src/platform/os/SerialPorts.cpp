/*
 * Finds serial devices, maps port names to device paths, and opens, configures and transfers data
 * over a port. The usual order is DeviceForPortName, OpenSerialDevice, ConfigureSerialDevice, then
 * reads and writes, and CloseSerialDevice at the end. Handles are non-blocking descriptors, so a
 * transfer that would have to wait answers 0 bytes.
 */
#include "platform/os/SerialPorts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <tuple>

#include <boost/filesystem.hpp>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace platform::serial {

namespace {

// The position in this list is also the first sort key of ListSerialDevices.
constexpr std::string_view kFamilies[] = {"ttyS", "ttyUSB", "ttyACM"};

// The family index and number of a device name, or false when it is none of the families.
bool ParseDeviceName(std::string_view name, size_t& family, unsigned& number) {
  for (size_t f = 0; f < std::size(kFamilies); ++f) {
    std::string_view prefix = kFamilies[f];
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
    std::string_view digits = name.substr(prefix.size());
    // The digit test is needed because a name such as "ttyS1a" would otherwise have a valid number
    // at its start.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A number too large for unsigned gives an error here and the name is rejected.
    if (ec != std::errc() || end != digits.data() + digits.size()) continue;
    family = f;
    return true;
  }
  return false;
}

std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  return path.append(name);
}

}  // namespace

std::vector<std::string> ListSerialDevices(const std::string& devFolder) {
  // Tuples compare family, then number, then name, so ttyS2 comes before ttyS10 and both before
  // ttyUSB0; sorting plain names would put ttyS10 first.
  std::vector<std::tuple<size_t, unsigned, std::string>> found;
  boost::system::error_code ec;
  for (fs::directory_iterator it(devFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    size_t family = 0;
    unsigned number = 0;
    if (!ParseDeviceName(name, family, number)) continue;
    boost::system::error_code typeEc;
    if (fs::is_directory(it->path(), typeEc)) continue;
    found.emplace_back(family, number, name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (const auto& entry : found) paths.push_back(Join(devFolder, std::get<2>(entry)));
  return paths;
}

std::string DeviceForPortName(std::string_view name, const std::string& devFolder) {
  if (name.empty()) return {};
  std::string_view rest = name;
  // COM ports count from 1 and ttyS from 0: "COM3" and "COM3:" both give ttyS2 in the device
  // folder. "COM0" gives an empty result, and "COMX" falls through to be taken as a device name.
  if (rest.size() > 3 && rest.substr(0, 3) == "COM") {
    rest.remove_prefix(3);
    // The size test above leaves at least one character here; "COM:" becomes empty and then fails
    // the number test.
    if (rest.back() == ':') rest.remove_suffix(1);
    unsigned n = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (!rest.empty() && ec == std::errc() && end == rest.data() + rest.size()) {
      if (n == 0) return {};
      return Join(devFolder, "ttyS" + std::to_string(n - 1));
    }
  }
  // A name with a slash is already a path and is returned unchanged.
  if (name.find('/') == std::string_view::npos) return Join(devFolder, name);
  return std::string(name);
}

SerialHandle OpenSerialDevice(const std::string& path, int& error) {
  // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the device
  // from becoming the process's controlling terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return kNoSerial;
  }
  // Exclusive use: TIOCEXCL refuses later opens by others, the lock refuses a second open of ours.
  if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
    error = errno;
    ::close(fd);
    return kNoSerial;
  }
  // LOCK_NB makes a held lock fail at once, and that case is reported as EBUSY, like a device in
  // use.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    return kNoSerial;
  }
  error = 0;
  return fd;
}

int ConfigureSerialDevice(SerialHandle h) {
  termios t{};
  if (::tcgetattr(h, &t) != 0) return errno;
  ::cfmakeraw(&t);
  // The size bits must be cleared before CS8 is set. Clearing HUPCL keeps the last close from
  // dropping the modem lines.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | CRTSCTS | HUPCL);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNBRK | BRKINT | PARMRK | ISTRIP);
  // With both values 0 a read returns at once with whatever has arrived, possibly nothing.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::cfsetispeed(&t, B19200) != 0 || ::cfsetospeed(&t, B19200) != 0) return errno;
  if (::tcsetattr(h, TCSANOW, &t) != 0) return errno;
  int lines = TIOCM_DTR | TIOCM_RTS;
  // Lowers DTR and RTS. Devices without modem lines, such as pseudo-terminals, refuse the request
  // with these two errors, which are accepted.
  if (::ioctl(h, TIOCMBIC, &lines) != 0 && errno != ENOTTY && errno != EINVAL) return errno;
  return 0;
}

bool SerialQueues(SerialHandle h, uint32_t& input, uint32_t& output) {
  int in = 0, out = 0;
  if (::ioctl(h, FIONREAD, &in) != 0) return false;
  // The output count is optional: a device that cannot report it is shown as having an empty
  // queue, while a missing input count fails the call.
  if (::ioctl(h, TIOCOUTQ, &out) != 0) out = 0;
  input = in > 0 ? static_cast<uint32_t>(in) : 0;
  output = out > 0 ? static_cast<uint32_t>(out) : 0;
  return true;
}

long WriteSerial(SerialHandle h, const void* data, size_t size, int& error) {
  const long n = ::write(h, data, size);
  error = n < 0 ? errno : 0;
  // A full output queue answers 0, but error still holds EAGAIN. Other failures answer -1, and a
  // partial write answers the bytes accepted, so the caller must send the rest.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  return n;
}

long ReadSerial(SerialHandle h, void* data, size_t size, int& error) {
  const long n = ::read(h, data, size);
  error = n < 0 ? errno : 0;
  // No data yet answers 0 as well; error then tells EAGAIN from a read that returned nothing
  // without failing.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  return n;
}

void CloseSerialDevice(SerialHandle h) {
  // Pending bytes in both directions are dropped before the close, so unsent output is lost rather
  // than waited for.
  if (h == kNoSerial) return;
  ::tcflush(h, TCIOFLUSH);
  ::close(h);
}

}  // namespace platform::serial
