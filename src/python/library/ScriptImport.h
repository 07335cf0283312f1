// Importing user report scripts from "*.PY" and "*.PYW" files into a script library.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/text/Str.h"

class CUDRScripts;
class CWnd;

enum EScriptImportCode : int32_t {
  kScriptImportDone = 0,
  kScriptImportUnreadable = 1,
  kScriptImportEncoding = 3,
  kScriptImportTooLong = 4,
  kScriptImportCancelled = 5,
};

// The longest script file accepted, in bytes.
constexpr int64_t kMaxScriptFileBytes = 1048576;

class CFileSpec;

// Whether the file's extension is ".PY" or ".PYW" in any case.
bool IsScriptFile(const CFileSpec& file);

using ScriptFileList = std::vector<std::pair<CStr, CStr>>;  // (file name without folder and extension, text)

// Reads at most maxFiles of the files, in order, into (name, text) pairs; texts of 8-bit files get CR LF line
// ends. Answers the code of the last failing file, or kScriptImportDone.
int32_t ReadScriptFiles(const std::vector<CStr>& paths, uint32_t maxFiles, ScriptFileList& out);

// Asks for the files (several when allowed is above 1) in the scripts' folder and reads them.
int32_t ImportScriptFiles(ScriptFileList& out, const CStr& title, uint32_t allowed);

// The add and replace buttons: imports into the library (replacing the script replaceId when it is not 0) and
// answers the identifiers given to the files; a failure shows its message and changes nothing.
std::vector<uint32_t> ImportScriptsIntoLibrary(CUDRScripts& library, const CStr& title, uint32_t replaceId,
                                               CWnd* owner);
// The same after the files are chosen (dropped files, tests).
std::vector<uint32_t> AddScriptFilesToLibrary(CUDRScripts& library, const std::vector<CStr>& paths, uint32_t replaceId,
                                              CWnd* owner);
