// libFuzzer target: arbitrary bytes as a stored script library (a read that succeeds must write back the
// same record) and as an imported script file.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/TempFolder.h"
#include "python/library/ScriptImport.h"
#include "python/library/UDRScripts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CUDRScripts library;
  std::istringstream in(bytes);
  if (library.Read(in)) {
    std::ostringstream out;
    library.Write(out);
    CUDRScripts again;
    std::istringstream back(out.str());
    if (!again.Read(back) || again.GetScriptCount() != library.GetScriptCount()) std::abort();
  } else if (library.GetScriptCount() != 0) {
    std::abort();
  }

  static testsupport::TempFolder folder("udrscripts_fuzz");
  const std::string path = (folder.Path() / "s.py").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  ScriptFileList files;
  const int32_t code = ReadScriptFiles({CStr::FromUtf8(path)}, 1, files);
  if ((code == kScriptImportDone) != (files.size() == 1)) std::abort();
  return 0;
}
