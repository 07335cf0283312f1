// Serial ports: the devices present and the Windows port names ("COMn") that stored settings hold.
#pragma once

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

}  // namespace platform::serial
