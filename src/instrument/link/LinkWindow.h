// The message-only windows of the links (TCP links, terminals, in-process ends): one of a class of its own
// each, made on first use and again when it was destroyed, with the sockets serviced from the loop.
#pragma once

#include "platform/win/WindowTypes.h"

// handler sees each message of the window before its default processing.
platform::win::Hwnd LinkMessageWindow(platform::win::Hwnd& window, const char16_t* className, const char16_t* title,
                                      void (*handler)(const platform::win::Message&));
