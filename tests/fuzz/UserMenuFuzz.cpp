// libFuzzer target: arbitrary bytes as a user menu file; every target it names resolves under the menu's
// folder or is refused.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/frame/UserMenuFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CFileSpec menu(u"/opt/help/menu.txt");
  for (const SUserMenuLine& line : CUserMenuFile::Parse(text)) {
    if (line.kind != SUserMenuLine::kEntry) continue;
    const auto file = CUserMenuFile::ResolveTarget(menu, line.target);
    if (!file) continue;
    const std::u16string path(file->GetFullPath().c_str());
    if (path.rfind(u"/opt/help/", 0) != 0 || path.find(u"/../") != std::u16string::npos) std::abort();
  }
  return 0;
}
