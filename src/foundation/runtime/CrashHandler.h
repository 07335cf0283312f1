// The crash handler: at start-up it starts the dump writer beside the program and shares a block of
// memory and two events with it; on a fatal error the failing thread hands it a dump request, waits
// for it at most 10 s and ends the process with exit code 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/process/Crash.h"

// The dump request, copied byte for byte to the start of the shared block.
struct SDumpRequest {
  uint32_t words[6];
  SDumpRequest();
};
static_assert(sizeof(SDumpRequest) == platform::crash::kRequestSize);

// The contact with the dump writer: the shared block and the request and done events.
struct SDumpChannel {
  platform::crash::SSharedBlock block;
  platform::crash::SEvent request;
  platform::crash::SEvent done;

  SDumpChannel() = default;
  SDumpChannel(const SDumpChannel&) = delete;
  SDumpChannel& operator=(const SDumpChannel&) = delete;
  ~SDumpChannel() { Release(); }
  void Release();  // async-signal-safe
};

struct SMiniDumpTypeName {
  const char* name;
  uint32_t value;
};
extern const SMiniDumpTypeName kMiniDumpTypeNames[21];
constexpr uint32_t kDefaultMiniDumpType = 2;  // "MiniDumpWithFullMemory"

// The dump type named by the environment variable HVL_MINI_DUMP_TYPE, else the default.
uint32_t GetMiniDumpType();

class CCrashHandler {
 public:
  static constexpr int kDumpWaitMs = 10000;
  static constexpr const char* kProgramName = "aldrane";  // names the private state folder

  // The process-wide object; the first call installs it.
  static CCrashHandler& Instance();

  CCrashHandler(const CCrashHandler&) = delete;
  CCrashHandler& operator=(const CCrashHandler&) = delete;
  ~CCrashHandler();

  bool IsInstalled() const { return m_request.has_value() && m_channel.has_value(); }

  // For the fatal-error handlers: hands the request with the fault record to the dump writer and
  // waits for it. Only the first failing thread gets through; any other waits for the process end.
  void RequestDump(const platform::crash::SFaultRecord* info);

  // The dump writer's argument vector: the writer beside the program, the shared file in the dump
  // folder (one per process), the mapping name from the start time, and the writer's numbers of
  // the request and done events. Each item is one argument, whatever characters it holds.
  static std::vector<std::string> BuildCommandLine(const std::string& programFolder, const std::string& dumpFolder,
                                                   int64_t seconds, unsigned processId);

 private:
  CCrashHandler();
  bool Install();
  void Fail();

  std::optional<SDumpRequest> m_request;
  std::optional<SDumpChannel> m_channel;
  std::string m_sharedFile;
};

inline CCrashHandler& GetCrashHandler() { return CCrashHandler::Instance(); }

// The fatal-error handlers installed by the crash handler. None of them returns.
[[noreturn]] void UnhandledExceptionHandler();                                      // terminate, exception active
[[noreturn]] void RuntimeErrorHandler();                                            // terminate, failed allocation
[[noreturn]] void FaultSignalHandler(const platform::crash::SFaultRecord& record);  // fatal signals
