// libFuzzer target: arbitrary text as the stored "MainWinPos" placement; the main window is placed by it
// and the placement it then writes reads back as the window has it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/TempFolder.h"
#include "foundation/files/FileSpec.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/AutoReposition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testsupport::TempFolder folder("mainwinpos");
  const CFileSpec ini(CStr::FromUtf8((folder.Path() / "aldrane.ini").string()));
  CStr value;
  value.AssignAnsiString(std::string(reinterpret_cast<const char*>(data), size));
  if (ini.WriteProfileString(CStr(u"private"), CStr(u"MainWinPos"), value) == 0) return 0;  // line breaks

  platform::win::WindowSystem& s = platform::win::System();
  s.Reset();
  platform::win::CreateParams p;
  p.className = platform::win::kPlainWindowClass;
  p.style = platform::win::WS_OVERLAPPEDWINDOW;
  p.rect = {0, 0, 640, 480};
  const platform::win::Hwnd window = s.CreateWindowEx(p);
  {
    CAutoReposition keeper(ini, CStr(u"private"), CStr(u"MainWinPos"), false);
    keeper.Attach(window, true);
    keeper.Detach(true);
  }
  CAutoReposition again(ini, CStr(u"private"), CStr(u"MainWinPos"), false);
  if (again.GetPlacement().rcNormalPosition != s.GetWindowPlacement(window).rcNormalPosition) std::abort();
  s.DestroyWindow(window);
  return 0;
}
