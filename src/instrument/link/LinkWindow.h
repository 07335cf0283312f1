// The message-only windows of the links (TCP links, terminals, in-process ends): one of a class of its own
// each, made on first use and again when it was destroyed, with the sockets serviced from the loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/win/WindowTypes.h"

// handler sees each message of the window before its default processing.
platform::win::Hwnd LinkMessageWindow(platform::win::Hwnd& window, const char16_t* className, const char16_t* title,
                                      void (*handler)(const platform::win::Message&));

// Runs the call from the loop, outside the link callback that posts it: a question asked inside a callback
// would hold the data link's pump (and with it every frame of the unit) until it is answered. Calls run in
// the order posted; the answer is the token with which the poster cancels its call (0: none was posted).
uint32_t PostLinkCall(std::function<void()> call);
void CancelLinkCall(uint32_t token);

// How many modal loops run now. A link's event arriving while its own handling of an earlier one is still
// on the stack comes either from that handling (re-entry: held back) or from a modal loop opened inside it
// (the depth is higher than when the handling began): the link serves it there, so that a window opened
// from a link callback never stops the link.
size_t ModalLoopDepth();
