// A small program for the crash handler's tests: it installs the crash handler, prints
// "installed <0|1> pid <pid> tid <tid>" and then fails (or ends) the way its argument names.
#include <barrier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "foundation/runtime/CrashHandler.h"

namespace {

volatile int* g_nowhere = nullptr;

// The fault is the point: the undefined-behaviour sanitizer must let it reach the crash handler.
__attribute__((no_sanitize("undefined"))) void Fault() { *g_nowhere = 1; }

int Recurse(int depth) {
  volatile char pad[256];
  pad[0] = static_cast<char>(depth);
  return depth < 0 ? 0 : Recurse(depth + 1) + pad[0];
}

}  // namespace

// Under AddressSanitizer: leave SIGSEGV to the crash handler, or to the default action when none is installed.
extern "C" const char* __asan_default_options() { return "handle_segv=0"; }

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const char* mode = argv[1];
  bool installed = GetCrashHandler().IsInstalled();
  std::printf("installed %d pid %u tid %u\n", installed ? 1 : 0, platform::crash::CurrentProcessId(),
              platform::crash::CurrentThreadId());
  std::fflush(stdout);

  if (std::strcmp(mode, "segv") == 0) Fault();
  if (std::strcmp(mode, "overflow") == 0) return Recurse(0);
  if (std::strcmp(mode, "abort") == 0) std::abort();
  if (std::strcmp(mode, "throw") == 0) throw std::runtime_error("helper failure");
  if (std::strcmp(mode, "term") == 0) std::raise(SIGTERM);
  if (std::strcmp(mode, "int") == 0) std::raise(SIGINT);
  if (std::strcmp(mode, "threads") == 0) {
    std::barrier start(2);
    auto fail = [&start] {
      start.arrive_and_wait();
      Fault();
    };
    std::thread a(fail), b(fail);
    a.join();
    b.join();
  }
  return std::strcmp(mode, "exit") == 0 ? 0 : 3;
}
