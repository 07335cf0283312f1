/*
 * Opens documents through an installed launcher function and turns its numeric result into success
 * or a message box. The setters fill one shared state with the paths, the launcher and the window
 * list dialog, and the opening functions read it at the moment of use, so it has to be filled
 * first. Help commands pick a path or the web address; both end in the same launch step, where a
 * result above 32 counts as opened.
 */
#include "app/frame/ShellDocuments.h"

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"

namespace {

constexpr uint32_t kTextShellFailed = 1402;
constexpr uint32_t kTextWebAddressFailed = 1953;
constexpr int kShellNotFound = 2;

struct SShellState {
  SShellPaths paths;
  ShellLauncher launcher;
  WindowListDialog windowList;
};

SShellState& State() {
  static SShellState state;
  return state;
}

int Launch(const std::string& target) {
  platform::win::WindowSystem& s = platform::win::System();
  const int previous = s.SetCursor(platform::win::kWaitCursor);
  // A missing launcher or an empty target yields 2 without any call; as 2 is not above 32, callers
  // take their normal failure path.
  const int result = State().launcher && !target.empty() ? State().launcher(target) : kShellNotFound;
  s.SetCursor(previous);
  return result;
}

CFileSpec UnderHelpFolder(const CStr& folder, const CStr& fileName) {
  CStr path = State().paths.helpFile.GetFolder();
  // The separator is added only when missing, and an empty folder stays empty: "/opt/app" leads to
  // "/opt/app/manual/index.htm", no folder to "manual/index.htm".
  if (!path.IsEmpty() && path.c_str()[path.GetLength() - 1] != u'/') path += CStr(u"/");
  return CFileSpec(path + folder + CStr(u"/") + fileName);
}

}  // namespace

void SetShellPaths(SShellPaths paths) { State().paths = std::move(paths); }
const SShellPaths& GetShellPaths() { return State().paths; }
void SetShellLauncher(ShellLauncher launcher) { State().launcher = std::move(launcher); }
void SetWindowListDialog(WindowListDialog dialog) { State().windowList = std::move(dialog); }

void ShowWindowListDialog(CMainFrame& frame) {
  if (State().windowList) State().windowList(frame);
}

bool OpenWithShell(const CFileSpec& file, uint32_t failureTextId) {
  const int result = Launch(file.GetFullPath().ToUtf8());
  if (result > 32) return true;
  ShowMessageBox(FormatId(failureTextId, file.GetFullPath(), result), nullptr, kSeverityNormal);
  return false;
}

CStr GetWebAddress() {
  CStr address;
  if (!State().paths.settingsFile.IsEmpty())
    State().paths.settingsFile.GetProfileString(CStr(u"private"), CStr(u"WebAddress"), address, 512, CStr());
  address.Trim();
  return address;
}

bool OpenHelpTarget(unsigned commandId) {
  switch (commandId) {
    case 57670: return OpenWithShell(State().paths.helpFile, kTextShellFailed);
    case 1312: return OpenWithShell(UnderHelpFolder(CStr(u"manual"), CStr(u"index.htm")), kTextShellFailed);
    case 1313: return OpenWithShell(UnderHelpFolder(CStr(u"video"), CStr(u"videos.html")), kTextShellFailed);
    case 1311: {
      const CStr address = GetWebAddress();
      // The address goes to the launcher as text, not as a file path. With none set the result is
      // 2, and the message shows an empty address.
      const int result = Launch(address.ToUtf8());
      if (result > 32) return true;
      ShowMessageBox(FormatId(kTextWebAddressFailed, address, result), nullptr, kSeverityNormal);
      return false;
    }
    // An unknown command also answers false, but without a message.
    default: return false;
  }
}
