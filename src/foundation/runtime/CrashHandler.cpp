/*
 * Prepares at start-up what a dump needs, so that a failing thread has little more to do than copy
 * bytes and signal an event. The first Instance() call runs Install, which fills in the request,
 * creates the shared block and events, starts the writer and then hooks fatal signals,
 * std::terminate and failed allocations. The hooks meet in DumpAndEnd, which finds the object
 * through g_active and ends the process even when there is none. A failed step goes through Fail
 * and leaves the object uninstalled; the destructor restores the hooks and tells the writer to
 * end.
 */
#include "foundation/runtime/CrashHandler.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "platform/resources/Resources.h"

namespace crash = platform::crash;

// Apart from the zero entry and the final mask, each value is a single bit. GetMiniDumpType
// returns the value of one entry, so names cannot be combined.
const SMiniDumpTypeName kMiniDumpTypeNames[21] = {
    {"MiniDumpNormal", 0},
    {"MiniDumpWithDataSegs", 1},
    {"MiniDumpWithFullMemory", 2},
    {"MiniDumpWithHandleData", 4},
    {"MiniDumpFilterMemory", 8},
    {"MiniDumpScanMemory", 16},
    {"MiniDumpWithUnloadedModules", 32},
    {"MiniDumpWithIndirectlyReferencedMemory", 64},
    {"MiniDumpFilterModulePaths", 128},
    {"MiniDumpWithProcessThreadData", 256},
    {"MiniDumpWithPrivateReadWriteMemory", 512},
    {"MiniDumpWithoutOptionalData", 1024},
    {"MiniDumpWithFullMemoryInfo", 2048},
    {"MiniDumpWithThreadInfo", 4096},
    {"MiniDumpWithCodeSegs", 8192},
    {"MiniDumpWithoutAuxiliaryState", 16384},
    {"MiniDumpWithFullAuxiliaryState", 32768},
    {"MiniDumpWithPrivateWriteCopyMemory", 65536},
    {"MiniDumpIgnoreInaccessibleMemory", 131072},
    {"MiniDumpWithTokenInformation", 262144},
    {"MiniDumpValidTypeFlags", 2097151},
};

namespace {

// The installed handler, for the fatal-error handlers; null before installation and after release.
std::atomic<CCrashHandler*> g_active{nullptr};

std::terminate_handler g_previousTerminate = nullptr;
std::new_handler g_previousNew = nullptr;

[[noreturn]] void DumpAndEnd(const crash::SFaultRecord& record) {
  if (CCrashHandler* handler = g_active.load()) handler->RequestDump(&record);
  crash::EndProcess(1);
}

}  // namespace

SDumpRequest::SDumpRequest() {
  std::memset(words, 0, sizeof words);
  words[crash::kWordStartMarker] = crash::kRequestStartMarker;
  words[crash::kWordEndMarker] = crash::kRequestEndMarker;
}

// RequestDump reaches this through m_channel.reset() on the fatal-signal path, so whatever is
// added here must be allowed inside a signal handler.
void SDumpChannel::Release() {
  crash::ReleaseSharedBlock(block);
  crash::CloseEvent(request);
  crash::CloseEvent(done);
}

// The match is exact and case-sensitive: "MiniDumpWithThreadInfo" gives 4096, while "4096", a
// lower-case name or an unset variable gives 2.
uint32_t GetMiniDumpType() {
  const char* text = std::getenv("HVL_MINI_DUMP_TYPE");
  if (text != nullptr)
    for (const SMiniDumpTypeName& entry : kMiniDumpTypeNames)
      if (std::strcmp(text, entry.name) == 0) return entry.value;
  return kDefaultMiniDumpType;
}

CCrashHandler& CCrashHandler::Instance() {
  static CCrashHandler handler;
  return handler;
}

CCrashHandler::CCrashHandler() { Install(); }

// With folders "/opt/app" and "/tmp/d", 1700000000 seconds and process 42, the first three items
// are "/opt/app/minidump", "/tmp/d/hvl-minidump.42" and "hvl-minidump-1700000000". Install takes
// item 1 as the shared file, so the order matters on both sides.
std::vector<std::string> CCrashHandler::BuildCommandLine(const std::string& programFolder,
                                                         const std::string& dumpFolder, int64_t seconds,
                                                         unsigned processId) {
  return {programFolder + "/minidump", dumpFolder + "/hvl-minidump." + std::to_string(processId),
          "hvl-minidump-" + std::to_string(seconds), std::to_string(crash::kWriterRequestFd),
          std::to_string(crash::kWriterDoneFd)};
}

bool CCrashHandler::Install() {
  m_request.emplace();
  m_channel.emplace();

  std::string programFolder = platform::resources::ProgramFolder();
  std::string dumpFolder = crash::PrivateDumpFolder(kProgramName);
  if (programFolder.empty() || programFolder[0] != '/' || dumpFolder.empty()) {
    Fail();
    return false;
  }
  int64_t seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::vector<std::string> argv = BuildCommandLine(programFolder, dumpFolder, seconds, crash::CurrentProcessId());

  m_request->words[crash::kWordThreadId] = crash::CurrentThreadId();
  m_request->words[crash::kWordProcessId] = crash::CurrentProcessId();
  m_request->words[crash::kWordDumpType] = GetMiniDumpType();

  // Remembered before the block is created, so that Fail can remove the file whichever of the next
  // steps goes wrong.
  m_sharedFile = argv[1];
  if (!crash::CreateSharedBlock(m_sharedFile, m_channel->block) || !crash::CreateEvent(m_channel->request) ||
      !crash::CreateEvent(m_channel->done)) {
    Fail();
    return false;
  }
  if (crash::StartDumpWriter(argv, m_channel->request.readEnd, m_channel->done.writeEnd) < 0) {
    Fail();
    return false;
  }
  // Only the writer keeps the done event's write end, so a writer that has gone is seen at once.
  crash::CloseEnd(m_channel->done.writeEnd);

  // Published before the signal handlers go in, so that a fault right after their installation
  // already finds the object; withdrawn again if they cannot be installed.
  g_active.store(this);
  if (!crash::InstallFaultHandlers(FaultSignalHandler)) {
    g_active.store(nullptr);
    Fail();
    return false;
  }
  g_previousTerminate = std::set_terminate(UnhandledExceptionHandler);
  g_previousNew = std::set_new_handler(RuntimeErrorHandler);
  return true;
}

// Emptying both optionals makes IsInstalled false, so the destructor later leaves the process-wide
// handlers alone.
void CCrashHandler::Fail() {
  m_request.reset();
  m_channel.reset();  // a writer already started sees the events close and ends
  if (!m_sharedFile.empty()) std::remove(m_sharedFile.c_str());
  m_sharedFile.clear();
}

CCrashHandler::~CCrashHandler() {
  if (!IsInstalled()) return;
  // Cleared before the handlers are removed: a fault from here on ends the process without
  // touching a channel that is being torn down.
  g_active.store(nullptr);
  crash::RemoveFaultHandlers();
  std::set_terminate(g_previousTerminate);
  std::set_new_handler(g_previousNew);
  if (m_channel->block.view != nullptr) {
    // An all-zero request tells the dump writer to end.
    std::memset(m_channel->block.view, 0, crash::kBlockSize);
    crash::SetEvent(m_channel->request);
  }
  // The running writer removes the shared file when it ends; it may not have opened it yet.
  m_request.reset();
  m_channel.reset();
}

void CCrashHandler::RequestDump(const crash::SFaultRecord* info) {
  // First, so that a second failing thread never ends the process while a dump is being written.
  crash::EnterFatalSection(kDumpWaitMs + 1000);
  // Both optionals are empty after a failed installation or an earlier request; the caller then
  // ends the process without a dump.
  if (!m_request || !m_channel || m_channel->block.view == nullptr) return;
  auto* block = static_cast<unsigned char*>(m_channel->block.view);
  if (info != nullptr) {
    std::memcpy(block + crash::kFaultRecordOffset, info, sizeof *info);
    // The word holds an offset from the start of the block, not an address, so it does not depend
    // on where a process maps the block. Without a record it stays 0.
    m_request->words[crash::kWordFaultInfo] = crash::kFaultRecordOffset;
  }
  std::memcpy(block, m_request->words, sizeof m_request->words);
  // The program keeps its memory from other processes of the user (the Python worker's scripts among
  // them); the dump writer must read it now.
  crash::SetProcessReadable(true);
  // Signalled last, when the record and the request are complete in the block and the memory is
  // readable; any earlier and the writer could act on a half-written request.
  crash::SetEvent(m_channel->request);
  crash::WaitEvent(m_channel->done, kDumpWaitMs);
  m_request.reset();
  m_channel.reset();
}

void FaultSignalHandler(const crash::SFaultRecord& record) { DumpAndEnd(record); }

// A new handler that returned would make operator new try again. This one ends the process, so
// while it is installed a failed allocation produces a dump instead of std::bad_alloc.
void RuntimeErrorHandler() {
  crash::SFaultRecord record;
  crash::CaptureContext(record);
  DumpAndEnd(record);
}

void UnhandledExceptionHandler() {
  std::exception_ptr failure = std::current_exception();
  // std::terminate can also be called with no exception in flight. RuntimeErrorHandler does not
  // return, so the rethrow below has an exception to work on.
  if (!failure) RuntimeErrorHandler();
  crash::SFaultRecord record;
  crash::CaptureContext(record);
  record.kind = crash::kFaultUnhandledException;
  const char* text = "unknown exception";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  std::strncpy(record.text, text, sizeof record.text - 1);
  DumpAndEnd(record);
}
