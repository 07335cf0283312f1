// libFuzzer target: arbitrary bytes as an instrument log file, read by the iterator.
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "security/instlog/FileIterator.h"
#include "security/instlog/InstLogRecord.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ostringstream out(std::ios::binary);
  CDateTime time(1700000000);
  NInstLog::WriteInstLogRecord(out, 0, CStr(u"analysis started"), time);
  NInstLog::WriteInstLogRecord(out, 9, CStr(), time);
  out << std::string(
             "\x01\x00\x03\x00"
             "abc\x02\x00",
             9)
      << std::string(18, '\x01');
  NFuzz::AddSeed("records.log", out.str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
  NInstLog::SInstLogFilter filter;
  filter.AdmitAllCategories();
  CFileIterator it(in, 100, filter);
  // A record takes at least 24 bytes: version, the count of an empty version-1 text, category, time.
  if (it.GetCount() > size / 24) __builtin_trap();
  size_t total = 0;
  for (; !it.AtEnd(); it.Next()) total += static_cast<size_t>(it.Current().text.GetLength());
  if (total > size) __builtin_trap();
  return 0;
}
