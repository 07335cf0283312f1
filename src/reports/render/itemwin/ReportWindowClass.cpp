/*
 * Creates a window in two steps, since creation fails for an unregistered class; className
 * replaces any name already in the parameters.
 */
#include "reports/render/itemwin/ReportWindowClass.h"

using namespace platform::win;

Hwnd CreateReportWindow(const char16_t* className, CreateParams params) {
  WindowSystem& system = System();
  if (!system.IsClassRegistered(className))
    system.RegisterClass(className, [](WindowSystem& s, const Message& m) { return s.DefWindowProc(m); });
  params.className = className;
  return system.CreateWindowEx(params);
}
