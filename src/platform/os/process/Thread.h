// Threads at the platform boundary: thread ids and detached worker threads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::thread {

// The calling thread's id (the kernel's thread id; never 0).
uint32_t CurrentThreadId();

// Starts a detached thread that runs proc(arg), with the stack size (0 = default) and a priority
// relative to normal (-2 lowest to +2 highest; a raise the process may not make is left out).
// Answers false when the thread cannot be created; otherwise *id holds the new thread's id.
bool StartDetached(void (*proc)(void*), void* arg, size_t stackSize, int priority, uint32_t* id);

}  // namespace platform::thread
