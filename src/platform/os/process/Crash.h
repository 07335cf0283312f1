// The crash-handling layer: a private dump folder, a shared block mapped from a file, one-way events
// over pipes, the start of the dump writer, and fatal-signal handlers on an alternate stack.
// Everything a fatal-error path calls here is async-signal-safe.
#pragma once

#include <string>
#include <vector>

#include "platform/os/process/CrashDump.h"

namespace platform::crash {

// The user's private dump folder: $XDG_STATE_HOME/<program>/dumps when XDG_STATE_HOME is an
// absolute path, else $HOME/.local/state/<program>/dumps. Missing folders are made with mode 0700;
// the dump folder itself must be a directory (not a link) of the user and is set to 0700.
// Empty when there is none.
std::string PrivateDumpFolder(const std::string& programName);

// A block of kBlockSize bytes shared through a file of mode 0600, created anew.
struct SSharedBlock {
  void* view = nullptr;
  int file = -1;
};
bool CreateSharedBlock(const std::string& path, SSharedBlock& block);
void ReleaseSharedBlock(SSharedBlock& block);  // unmaps and closes; async-signal-safe

// A one-way event: Set on the write end, Wait on the read end. Both ends are close-on-exec.
struct SEvent {
  int readEnd = -1;
  int writeEnd = -1;
};
bool CreateEvent(SEvent& event);
void SetEvent(const SEvent& event);
// True when the event was set; false on time-out or when no writer is left.
bool WaitEvent(const SEvent& event, int timeoutMs);
void CloseEnd(int& end);
void CloseEvent(SEvent& event);

// Starts the dump writer: argv[0] is run as it stands (never searched for, never through a shell);
// requestRead and doneWrite become kWriterRequestFd and kWriterDoneFd in the writer, which gets no
// other descriptor of the program but its standard output and error, standard input from
// /dev/null, default signal handling and a process group of its own. The writer may read the
// program's memory. Returns the writer's process id, or -1.
int StartDumpWriter(const std::vector<std::string>& argv, int requestRead, int doneWrite);

// Whether other processes of the same user may read this process's memory or trace it (the kernel's
// dumpable flag; off, no core file is written either). Async-signal-safe.
void SetProcessReadable(bool readable);

unsigned CurrentThreadId();
unsigned CurrentProcessId();

// Ends the process at once with the exit code; no clean-up runs.
[[noreturn]] void EndProcess(int exitCode);

// Fills the record with the processor state of the caller (kind kFaultRuntimeError).
void CaptureContext(SFaultRecord& record);

// Called on the failing thread with the record of a fatal signal; must not return.
using FaultCallback = void (*)(const SFaultRecord& record);

// Installs the handler of the fatal signals (segment violation, bus error, floating-point error,
// illegal instruction, abort) and an alternate signal stack for the calling thread. Termination
// requests (SIGTERM, SIGINT) are left alone: they end the program the normal way, without a dump.
bool InstallFaultHandlers(FaultCallback callback);
// Restores the dispositions that were in place before InstallFaultHandlers.
void RemoveFaultHandlers();

// One dump per process. The first failing thread gets true; a second thread waits for the first to
// end the process (at most waitMs, then ends it itself); the same thread failing again inside its
// own handler ends the process at once.
bool EnterFatalSection(int waitMs);

}  // namespace platform::crash
