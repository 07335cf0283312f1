// libFuzzer target: arbitrary bytes as the plain-text log of an earlier version.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "security/log/OldTextLog.h"
#include "security/log/Utf16Bytes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NFuzz::AddSeed("dated.log",
                 Utf16LeBytes(u"\uFEFFintro\r\n1/5/09 3:04:05 PM first\r\nmore\r\n12/31/2010 23:59:59 last\n"));
  NFuzz::AddSeed("markers.log", Utf16LeBytes(u"x 01/02/2003 12:00:00 am a\n13/1/09 1:2:3 bad\n1/1/1 1:1:1 PMx\n"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<SOldLogEntry> entries = NOldTextLog::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  size_t total = 0;
  for (const SOldLogEntry& entry : entries) total += static_cast<size_t>(entry.text.GetLength());
  // Every code unit of the input lands in at most one entry, plus the line ends added.
  if (total > size / 2 + 2 * entries.size() + 1) __builtin_trap();
  return 0;
}
