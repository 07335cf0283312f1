// Serial ports: the devices present, the Windows port names ("COMn") that stored settings hold, and
// raw non-blocking access to one device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::serial {

// The serial devices of the folder (ttyS*, ttyUSB*, ttyACM* followed by a number), as full paths:
// ttyS first, then ttyUSB, then ttyACM, each by number.
std::vector<std::string> ListSerialDevices(const std::string& devFolder = "/dev");

// The device a port name stands for: "COMn" or "COMn:" (n from 1) is ttyS(n-1) of the folder; a name
// without a folder is taken in the folder; anything else is answered as it is. The empty text when the
// name is empty or "COM0".
std::string DeviceForPortName(std::string_view name, const std::string& devFolder = "/dev");

// An open serial device; -1 when none.
using SerialHandle = int;
inline constexpr SerialHandle kNoSerial = -1;

// Opens an existing device for reading and writing, non-blocking, as its only user (a second open of
// it fails); kNoSerial with the error otherwise.
SerialHandle OpenSerialDevice(const std::string& path, int& error);
// Raw 19200 baud, 8 data bits, one stop bit, no parity, no flow control in either direction, reads
// that answer at once with what is there, DTR and RTS off. A device without modem lines (a
// pseudo-terminal) is accepted. 0, or the error of the first setting that failed.
int ConfigureSerialDevice(SerialHandle h);
// Bytes waiting to be read and bytes still in the output queue; false when the device cannot tell.
bool SerialQueues(SerialHandle h, uint32_t& input, uint32_t& output);
// Bytes written or read (0 when none could be), or -1 with the error.
long WriteSerial(SerialHandle h, const void* data, size_t size, int& error);
long ReadSerial(SerialHandle h, void* data, size_t size, int& error);
// Discards both directions of the device's buffers and closes it.
void CloseSerialDevice(SerialHandle h);

}  // namespace platform::serial
