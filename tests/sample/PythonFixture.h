// Fixtures made by Debian's programs: bytes built by Python's struct module from a record's layout table,
// and times as GNU date reads them.
#pragma once

#include <cstdint>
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

// Seconds since 1970 of a local date text as GNU date reads it in the test's zone; -1 when it fails.
inline int64_t GnuDate(const std::string& when) {
  const auto result = testsupport::RunProgram({"/usr/bin/date", "-d", when, "+%s"});
  return result.exitCode == 0 ? std::stoll(result.output) : -1;
}

// Python helpers the fixtures share: the wide text form and a point of the point table.
inline constexpr char kPythonHelpers[] = R"(
def cstr(s):
    if not s:
        return b'\xe0' + struct.pack('<HI', 1, 0)
    b = s.encode('utf-16-le') + b'\0\0'
    return b'\xe0' + struct.pack('<HI', 1, len(b)) + b
def point(values, minutes=0, flag=0, ids=(), step=(0.0, 0.0, 0.0, 5)):
    v = (list(values) + [0.0] * 3)[:3]
    return (b'\xe0' + struct.pack('<Q', 0x7FF8000000000000) + struct.pack('<H3dHH', 5, *v, minutes, len(ids)) +
            struct.pack('<%dH' % len(ids), *ids) + struct.pack('<B3dH', flag, *step))
def table(points, absolute=1, flag=0):
    return (bytes([7]) + struct.pack('<HH', len(points), 0) + point([]) + b''.join(points) +
            struct.pack('<HH', absolute, flag))
)";

}  // namespace sampletest
