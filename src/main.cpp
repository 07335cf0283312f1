#include <cstdio>

#include "foundation/runtime/FileVersionInfo.h"
#include "foundation/text/Str.h"

int main() {
  CFileVersionInfo version;
  version.LoadFromModule(GetProgramModuleHandle());
  const struct {
    const char* label;
    int key;
  } lines[] = {{"ProductName", CFileVersionInfo::ProductName},
               {"ProductVersion", CFileVersionInfo::ProductVersion},
               {"CompanyName", CFileVersionInfo::CompanyName}};
  for (const auto& line : lines) {
    char16_t text[256];
    if (!version.GetString(line.key, text, 256)) text[0] = 0;
    std::printf("%s: %s\n", line.label, CStr(text).ToUtf8().c_str());
  }
  return 0;
}
