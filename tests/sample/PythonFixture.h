// Byte fixtures built by Debian's Python with the struct module from a record's layout table.
#pragma once

#include <string>

#include "common/RunProgram.h"

namespace sampletest {

// Runs the script with struct imported and "out" a bytearray the script fills; answers the bytes,
// or an empty string when Python could not run it.
inline std::string PythonBytes(const std::string& script) {
  const std::string program = "import struct, sys\nout = bytearray()\n" + script + "\nsys.stdout.write(out.hex())\n";
  const auto result = testsupport::RunProgram({testsupport::kSystemPython, "-c", program});
  if (result.exitCode != 0) return {};
  std::string bytes;
  for (size_t i = 0; i + 1 < result.output.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(result.output.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Python helpers the fixtures share: the wide text form and a point of the point table.
inline constexpr char kPythonHelpers[] = R"(
def cstr(s):
    if not s:
        return b'\xe0' + struct.pack('<HI', 1, 0)
    b = s.encode('utf-16-le') + b'\0\0'
    return b'\xe0' + struct.pack('<HI', 1, len(b)) + b
def point(values, minutes=0, mark=0, flags=0):
    v = list(values) + [0.0] * (11 - len(values))
    return struct.pack('<11dHHI', *v, minutes, mark, flags)
def table(points, switch=0):
    return bytes([4]) + struct.pack('<I', len(points)) + b''.join(points) + struct.pack('<H', switch)
)";

}  // namespace sampletest
