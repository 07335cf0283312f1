// libFuzzer target: arbitrary bytes as a profile (INI) file: read keys, sections and numbers, then
// write a key, a section or a swap; a key just written must read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/os/files/Profile.h"

namespace prof = platform::profile;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!NFuzz::WantsSeeds()) return 0;
  std::string path = (NFuzz::TempDir() / "seed.ini").string();
  prof::WriteString(path, u"s", u"k", u"\"quoted value\"");
  prof::WriteString(path, u"Section", u"Number", u" -42 ");
  prof::WriteSection(path, u"t", {u"a=1", u"; note", u"b"});
  NFuzz::AddSeed("utf8.ini", NFuzz::ReadFile(path));
  std::string utf16("\xFF\xFE", 2);
  for (char16_t c : std::u16string(u"[S]\r\nK=\u00e9t\u00e9\r\n[T]\r\nA=1\r\n")) {
    utf16.push_back(static_cast<char>(c & 0xFF));
    utf16.push_back(static_cast<char>(c >> 8));
  }
  NFuzz::AddSeed("utf16.ini", utf16);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = NFuzz::WriteTempFile("profile.ini", data, size);
  for (const char16_t* section : {u"s", u"Section", u"t"}) prof::GetSection(path, section);
  prof::GetString(path, u"s", u"k", u"default  ", 8);
  prof::GetString(path, u"Section", u"Number", u"", 4096);
  prof::GetInt(path, u"Section", u"Number", 7);
  prof::GetInt(path, u"t", u"a", 7);
  // One write a run: every write is synced to the disk.
  switch (size % 3) {
    case 0:
      if (prof::WriteString(path, u"s", u"k", u"written") && prof::GetString(path, u"s", u"k", u"", 100) != u"written")
        std::abort();
      break;
    case 1: prof::WriteSection(path, u"t", {u"x=1", u"", u"y=2"}); break;
    default: prof::SwapSections(path, u"s", u"t"); break;
  }
  prof::GetSection(path, u"s");
  return 0;
}
