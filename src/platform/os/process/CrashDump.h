// The hand-off between the program and its dump writer: the layout of the shared block, the dump
// request at its start and the fault record that a fatal-error handler writes into it. Both sides
// include this header; it uses the standard library only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::crash {

// Size of the shared block.
constexpr std::size_t kBlockSize = 1024;

// The request: six 32-bit words at the start of the block.
constexpr std::size_t kRequestSize = 24;
constexpr uint32_t kRequestStartMarker = 0x4C564844;  // "DHVL" read little-endian
constexpr uint32_t kRequestEndMarker = 0x504D5544;    // "DUMP" read little-endian
enum ERequestWord : int {
  kWordStartMarker = 0,
  kWordDumpType = 1,
  kWordThreadId = 2,  // the thread that installed the handler
  kWordProcessId = 3,
  kWordFaultInfo = 4,  // offset of the fault record in the block; 0 until a failure
  kWordEndMarker = 5,
};

// What kind of failure a fault record describes.
enum EFaultKind : uint32_t {
  kFaultSignal = 1,              // a fatal signal, with the signal's own context
  kFaultRuntimeError = 2,        // terminate, failed allocation: state captured in the handler
  kFaultUnhandledException = 3,  // an exception that nothing caught
};

// The exception information of a failure, written into the block at kFaultRecordOffset.
struct SFaultRecord {
  static constexpr uint32_t kMarker = 0x544C4146;  // "FALT" read little-endian
  static constexpr int kMaxRegisters = 32;
  static constexpr int kTextSize = 256;

  uint32_t marker;
  uint32_t size;          // sizeof(SFaultRecord)
  uint32_t kind;          // EFaultKind
  int32_t signal;         // 0 when no signal
  int32_t code;           // the signal's si_code
  uint32_t threadId;      // the failing thread
  uint64_t faultAddress;  // the signal's si_addr
  uint64_t instructionPointer;
  uint64_t stackPointer;
  uint64_t framePointer;
  uint32_t registerCount;  // valid entries of registers
  uint32_t reserved;
  uint64_t registers[kMaxRegisters];  // the general registers in the platform's order
  char text[kTextSize];               // UTF-8, zero-terminated: the unhandled exception's message
};

constexpr std::size_t kFaultRecordOffset = 64;
static_assert(kRequestSize <= kFaultRecordOffset);
static_assert(kFaultRecordOffset + sizeof(SFaultRecord) <= kBlockSize);
static_assert(sizeof(SFaultRecord) % 8 == 0);

// Descriptor numbers under which the dump writer receives the two events.
constexpr int kWriterRequestFd = 3;
constexpr int kWriterDoneFd = 4;

// Exit codes of the dump writer.
enum EWriterExit : int {
  kWriterEnded = 0,     // told to end, or a dump was written
  kWriterBadStart = 2,  // bad command line, or the shared block could not be opened
  kWriterOrphaned = 3,  // the program went away without telling it to end
};

}  // namespace platform::crash
