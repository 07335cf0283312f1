/*
 * Turns script files into entries of a script library in two stages: files are first read into a
 * list of names and texts, and the library is touched only if that whole stage succeeded. The
 * dialog route and the ready-made path route differ just in the reader they pass to ImportInto,
 * which works out the free room, reports a failure and does the adding. Both end in
 * ReadScriptFiles, so extension, size and encoding rules are the same for either.
 */
#include "python/library/ScriptImport.h"

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/files/FileSpec.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/TextEncoding.h"
#include "python/library/UDRScripts.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

constexpr int32_t kScriptFileKind = 16;
constexpr int32_t kPyFilter = 35;
constexpr int32_t kPywFilter = 36;
constexpr uint32_t kTextImportAction = 2432;
constexpr int32_t kSeverityError = 2;

// Detects the encoding, checks the size, then reads from behind the byte order mark and decodes.
// The text is meaningful only when the result is kScriptImportDone.
int32_t ReadScriptFile(const CFileSpec& file, CStr& text) {
  std::ifstream in(file.GetFullPath().ToUtf8(), std::ios::binary);
  if (!in) return kScriptImportUnreadable;
  const NDataImport::CTextEncoding encoding(in);
  const int32_t kind = encoding.GetKind();
  if (kind != NDataImport::CTextEncoding::Ansi && kind != NDataImport::CTextEncoding::Utf8 &&
      kind != NDataImport::CTextEncoding::Utf16LE)
    return kScriptImportEncoding;
  // Checked before the content is loaded into memory. A file of exactly 1048576 bytes still
  // passes; one byte more is refused.
  if (encoding.GetByteLength() > kMaxScriptFileBytes) return kScriptImportTooLong;
  // Detection has already read from the stream. A fail state left by it would make seekg do
  // nothing, so the flags are cleared first.
  in.clear();
  in.seekg(encoding.GetMarkLength());
  std::string bytes;
  if (kind == NDataImport::CTextEncoding::Utf16LE) {
    // UTF-16 is taken byte for byte, because a line end there is made of two-byte units; its line
    // ends stay as they are in the file.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    std::ostringstream normalised;
    NormaliseLineEnds(normalised, in, kind);
    bytes = normalised.str();
  }
  if (in.bad()) return kScriptImportUnreadable;
  if (!DecodeTextBytes(text, bytes, kind)) return kScriptImportEncoding;
  return kScriptImportDone;
}

void ShowImportFailure(int32_t code, CWnd* owner) {
  switch (code) {
    case kScriptImportUnreadable: ShowMessageBoxId(3050, owner, kSeverityError); break;
    case kScriptImportEncoding: ShowMessageBoxId(3052, owner, kSeverityError); break;
    case kScriptImportTooLong: ShowMessageBoxId(3053, owner, kSeverityError); break;
    // Cancelling the dialog ends here too and shows nothing.
    default: break;
  }
}

uint32_t FreeRoom(const CUDRScripts& library, uint32_t replaceId) {
  // A replacement takes exactly one file, even when the library is full.
  if (replaceId != 0) return 1;
  const uint32_t count = library.GetScriptCount();
  // With 8 of 10 places taken this gives 2. The comparison keeps the unsigned subtraction from
  // wrapping if the count is ever above the maximum.
  return count < library.GetMaxScriptCount() ? library.GetMaxScriptCount() - count : 0;
}

std::vector<uint32_t> AddRead(CUDRScripts& library, const ScriptFileList& files, uint32_t replaceId) {
  std::vector<uint32_t> ids;
  // Removing first frees the place that the new script needs in a full library. The new script
  // gets a new identifier, not the one it replaces.
  if (replaceId != 0) library.RemoveScript(replaceId);
  for (const auto& [name, text] : files) ids.push_back(library.AddScript(name, text));
  return ids;
}

}  // namespace

bool IsScriptFile(const CFileSpec& file) {
  const CStr& extension = file.GetExtension();
  return extension.CompareNoCaseText(u".PY") == 0 || extension.CompareNoCaseText(u".PYW") == 0;
}

int32_t ReadScriptFiles(const std::vector<CStr>& paths, uint32_t maxFiles, ScriptFileList& out) {
  out.clear();
  int32_t code = kScriptImportDone;
  for (const CStr& path : paths) {
    // The limit counts texts read, not paths tried. With maxFiles 2 and a.py, b.txt, c.py, d.py,
    // the result holds a and c, and d is not opened.
    if (out.size() >= maxFiles) break;
    if (path.IsEmpty()) continue;
    const CFileSpec file(path);
    if (!IsScriptFile(file)) continue;
    CStr text;
    if (const int32_t result = ReadScriptFile(file, text); result != kScriptImportDone) {
      // Reading goes on after a failure, so out can hold good files although the code reports an
      // error; callers must look at the code.
      code = result;
      continue;
    }
    out.emplace_back(file.GetName(), std::move(text));
  }
  return code;
}

int32_t ImportScriptFiles(ScriptFileList& out, const CStr& title, uint32_t allowed) {
  out.clear();
  CFileSelectorInfo& info = GetDirectoryInfoOfKind(kScriptFileKind);
  CFileSpec start;
  start.SetFolder(info.GetFolder());
  start.SetFileName(CStr(u"*.PY"));
  SFileSelectMode mode = GetFileSelectMode(1);
  mode.caption = title;
  mode.SetActionTextId(kTextImportAction);
  // Several files can be chosen only when there is room for more than one, so a replacement offers
  // a single choice.
  mode.SetListFlag(allowed > 1);
  mode.SetOptionFlag(true);
  CFileSelector selector(mode, start, &info, 0, CStr(), nullptr);
  selector.AddFileKindFilter(kPyFilter);
  selector.AddFileKindFilter(kPywFilter);
  if (!selector.RunSelection()) return kScriptImportCancelled;
  std::vector<CStr> paths;
  for (const CFileSpec& file : selector.GetSelectedFiles()) paths.push_back(file.GetFullPath());
  return ReadScriptFiles(paths, allowed, out);
}

namespace {

// Reads the allowed files with the reader, shows a failure and adds nothing then, else adds them all.
template <typename Reader>
std::vector<uint32_t> ImportInto(CUDRScripts& library, uint32_t replaceId, CWnd* owner, const Reader& read) {
  const uint32_t allowed = FreeRoom(library, replaceId);
  // A full library returns before the reader runs, so no file dialog opens and no message appears.
  if (allowed == 0) return {};
  ScriptFileList files;
  const int32_t code = read(allowed, files);
  // One bad file among three discards the other two as well; the library stays unchanged.
  if (code != kScriptImportDone) {
    ShowImportFailure(code, owner);
    return {};
  }
  return AddRead(library, files, replaceId);
}

}  // namespace

std::vector<uint32_t> ImportScriptsIntoLibrary(CUDRScripts& library, const CStr& title, uint32_t replaceId,
                                               CWnd* owner) {
  return ImportInto(library, replaceId, owner, [&title](uint32_t allowed, ScriptFileList& files) {
    return ImportScriptFiles(files, title, allowed);
  });
}

std::vector<uint32_t> AddScriptFilesToLibrary(CUDRScripts& library, const std::vector<CStr>& paths, uint32_t replaceId,
                                              CWnd* owner) {
  return ImportInto(library, replaceId, owner, [&paths](uint32_t allowed, ScriptFileList& files) {
    return ReadScriptFiles(paths, allowed, files);
  });
}
