// The windows of the report viewer are of classes of their own with the default procedure: each class
// is registered on first use.
#pragma once

#include "platform/win/WindowSystem.h"

// Registers the class once and creates a window of it with the parameters.
platform::win::Hwnd CreateReportWindow(const char16_t* className, platform::win::CreateParams params);
