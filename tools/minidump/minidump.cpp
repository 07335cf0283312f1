// The dump writer started by the crash handler of the program.
//
//   minidump <shared file> <mapping name> <request event> <done event>
//
// It maps the shared block, waits on the request event and, for a request with both markers, writes
// a dump of the failed process into the folder of the shared file: the request, the fault record,
// the process's status and memory map, and the failing thread's stack. It signals the done event and
// ends; an all-zero request ends it without a dump, and so does the end of the program.

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/process/CrashDump.h"

namespace crash = platform::crash;

namespace {

// Upper bound of the stack copy. AppendStack cuts it further where the mapping ends sooner.
constexpr size_t kStackBytes = 16 * 1024;
constexpr int kMaxCodeAddresses = 64;
// How far above an unmapped stack pointer AppendStack looks for the stack. With the pointer at
// 0x7000 and a mapping from 0x8000, the gap of 0x1000 is within 0x100000, so that mapping is
// taken.
constexpr uint64_t kGuardReach = 1024 * 1024;

// Takes decimal digits alone: a sign, a blank or an empty text fails. The limit is checked after
// each digit, so with a max of 1048576 the value never passes 10485769 and cannot overflow. On
// failure the value may hold the digits read so far.
bool ParseNumber(const char* text, unsigned long max, unsigned long& value) {
  if (text == nullptr || *text == '\0') return false;
  value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<unsigned long>(*p - '0');
    if (value > max) return false;
  }
  return true;
}

// The width is fixed at 18 characters so that columns line up: 0x1f gives 0x000000000000001f.
std::string Hex(uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
  return text;
}

// A failure comes back as text in parentheses, so the dump goes on and shows the reason in that
// section. ParseMaps finds no mapping in such a text. The closing newline keeps the next section's
// heading on a line of its own.
std::string ReadProcFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(not readable: " + std::string(std::strerror(errno)) + ")\n";
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  if (!s.empty() && s.back() != '\n') s.push_back('\n');
  return s;
}

// One line of the memory map. The range is half open: end is the first address after it. The
// offset is the place of start in the mapped file, so address - start + offset is a place in that
// file.
struct SMapping {
  uint64_t start = 0, end = 0, offset = 0;
  bool executable = false;
  std::string path;
};

std::vector<SMapping> ParseMaps(const std::string& maps) {
  std::vector<SMapping> out;
  std::istringstream lines(maps);
  std::string line;
  while (std::getline(lines, line)) {
    SMapping m;
    char perms[8] = {};
    unsigned long long start, end, offset;
    int pathAt = 0;
    // The four stored fields must convert; the skipped device and inode and the %n do not count in
    // the result. From "00400000-00401000 r-xp 00001000 08:01 42 /bin/x" come start 0x400000, end
    // 0x401000, offset 0x1000 and the index where /bin/x begins.
    if (std::sscanf(line.c_str(), "%llx-%llx %7s %llx %*s %*s %n", &start, &end, perms, &offset, &pathAt) < 4)
      continue;
    m.start = start;
    m.end = end;
    m.offset = offset;
    m.executable = perms[2] == 'x';
    // Takes the rest of the line, so a path with blanks stays whole. An anonymous mapping keeps an
    // empty path, which the dump prints as (anonymous).
    if (pathAt > 0 && static_cast<size_t>(pathAt) <= line.size()) m.path = line.substr(pathAt);
    out.push_back(m);
  }
  return out;
}

// The result points into the caller's vector, so it holds only as long as that vector is
// unchanged. Null means that no mapping has the address.
const SMapping* Containing(const std::vector<SMapping>& maps, uint64_t address) {
  for (const SMapping& m : maps)
    if (address >= m.start && address < m.end) return &m;
  return nullptr;
}

const char* KindText(uint32_t kind) {
  switch (kind) {
    case crash::kFaultSignal: return "fatal signal";
    case crash::kFaultRuntimeError: return "runtime error";
    case crash::kFaultUnhandledException: return "unhandled exception";
    default: return "unknown";
  }
}

#if defined(__x86_64__)
// Looked up by position: the order is that of the general registers in the Linux x86-64 signal
// context, and the fault record's register array has to follow it.
const char* const kRegisterNames[] = {"r8",  "r9",  "r10", "r11", "r12",    "r13", "r14", "r15",
                                      "rdi", "rsi", "rbp", "rbx", "rdx",    "rax", "rcx", "rsp",
                                      "rip", "efl", "csgsfs", "err", "trapno", "oldmask", "cr2"};
constexpr int kRegisterNameCount = sizeof kRegisterNames / sizeof kRegisterNames[0];
#else
const char* const* kRegisterNames = nullptr;
// With no names, DumpText labels the registers by index: r0, r1 and so on.
constexpr int kRegisterNameCount = 0;
#endif

void AppendStack(std::string& out, unsigned pid, uint64_t sp, const std::vector<SMapping>& maps) {
  uint64_t from = sp;
  const SMapping* stack = Containing(maps, sp);
  if (stack == nullptr && sp != 0) {
    // After a stack overflow the stack pointer lies in the guard below the stack: read the stack
    // from its lowest address.
    for (const SMapping& m : maps)
      if (m.start > sp && m.start - sp <= kGuardReach && (stack == nullptr || m.start < stack->start)) stack = &m;
    // The stack pointer itself cannot be read here, so the copy starts at the first mapped byte
    // above it.
    if (stack != nullptr) from = stack->start;
  }
  if (sp == 0 || stack == nullptr) {
    out += "--- stack\n(the stack pointer is not in a mapping)\n";
    return;
  }
  // The read must not run past the mapping: with 4096 bytes left above the start, 4096 are asked
  // for and not 16384.
  size_t length = static_cast<size_t>(std::min<uint64_t>(kStackBytes, stack->end - from));
  std::vector<unsigned char> bytes(length);
  struct iovec local = {bytes.data(), length};
  struct iovec remote = {reinterpret_cast<void*>(static_cast<uintptr_t>(from)), length};
  // Copies straight from the other process's memory. The kernel may deliver fewer bytes than
  // asked, so the buffer is then cut to what arrived and the loops below go by its size.
  ssize_t got = ::process_vm_readv(static_cast<pid_t>(pid), &local, 1, &remote, 1, 0);
  if (got <= 0) {
    out += "--- stack\n(not readable: " + std::string(std::strerror(errno)) + ")\n";
    return;
  }
  bytes.resize(static_cast<size_t>(got));
  out += "--- stack: " + std::to_string(bytes.size()) + " bytes from " + Hex(from) + "\n";
  for (size_t at = 0; at < bytes.size(); at += 16) {
    out += Hex(from + at) + ":";
    for (size_t i = at; i < at + 16 && i < bytes.size(); ++i) {
      char byte[4];
      std::snprintf(byte, sizeof byte, " %02x", bytes[i]);
      out += byte;
    }
    out += "\n";
  }
  out += "--- code addresses on the stack\n";
  int listed = 0;
  // Each whole 8-byte word that points into executable memory is listed as a possible return
  // address. Old values left on the stack are listed too, so this is a list of candidates and not
  // an exact call chain.
  for (size_t at = 0; at + 8 <= bytes.size() && listed < kMaxCodeAddresses; at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    const SMapping* m = Containing(maps, word);
    if (m == nullptr || !m->executable) continue;
    // The offset is the place in the file, which symbol tools can use whatever the load address:
    // 0x401234 in a mapping from 0x401000 with offset 0x1000 gives 0x1234.
    out += Hex(word) + " " + (m->path.empty() ? std::string("(anonymous)") : m->path) + "+" +
           Hex(word - m->start + m->offset) + "\n";
    ++listed;
  }
}

// The words are the copy that main has checked; the fault record is still read from the shared
// block. Whatever cannot be read leaves a note in the text, so a dump always results.
std::string DumpText(const uint32_t* words, const std::string& mapping, const unsigned char* block) {
  unsigned pid = words[crash::kWordProcessId];
  std::string out = "Aldrane dump\n";
  out += "mapping: " + mapping + "\n";
  out += "written: " + std::to_string(static_cast<long long>(std::time(nullptr))) + "\n";
  out += "dump type: " + std::to_string(words[crash::kWordDumpType]) + "\n";
  out += "process: " + std::to_string(pid) + "\n";
  out += "installing thread: " + std::to_string(words[crash::kWordThreadId]) + "\n";

  const std::string procFolder = "/proc/" + std::to_string(pid);
  // Read once, so that the printed map and the address lookups agree.
  const std::string maps = ReadProcFile(procFolder + "/maps");
  const std::vector<SMapping> mappings = ParseMaps(maps);

  crash::SFaultRecord record = {};
  uint32_t offset = words[crash::kWordFaultInfo];
  bool haveRecord = false;
  // Offset 0 means that there is no record. The limit is the block size less the record, so a
  // large offset cannot wrap around as it could in a sum, and the copy stays inside the mapped
  // block.
  if (offset != 0 && offset <= crash::kBlockSize - sizeof record) {
    std::memcpy(&record, block + offset, sizeof record);
    // Checked on the local copy, which later writes to the block cannot change. The size must
    // match too, so a record of another layout is not read as this one.
    haveRecord = record.marker == crash::SFaultRecord::kMarker && record.size == sizeof record;
  }
  if (!haveRecord) {
    out += "fault: (no fault record)\n";
  } else {
    // The text comes from shared memory and may lack its terminator.
    record.text[sizeof record.text - 1] = '\0';
    out += "fault: " + std::string(KindText(record.kind)) + "\n";
    out += "failing thread: " + std::to_string(record.threadId) + "\n";
    if (record.signal != 0) {
      // Gives the name without its prefix, SEGV for 11, or null for a number it does not know.
      const char* name = ::sigabbrev_np(record.signal);
      out += "signal: " + std::to_string(record.signal) + " (SIG" + (name ? name : "?") + "), code " +
             std::to_string(record.code) + "\n";
      out += "fault address: " + Hex(record.faultAddress) + "\n";
    }
    if (record.text[0] != '\0') out += "message: " + std::string(record.text) + "\n";
    out += "instruction pointer: " + Hex(record.instructionPointer) + "\n";
    if (const SMapping* m = Containing(mappings, record.instructionPointer))
      out += "instruction in: " + (m->path.empty() ? std::string("(anonymous)") : m->path) + "+" +
             Hex(record.instructionPointer - m->start + m->offset) + "\n";
    out += "stack pointer: " + Hex(record.stackPointer) + "\n";
    out += "frame pointer: " + Hex(record.framePointer) + "\n";
    // The count comes from the record, so it is held to the size of the array that the loop reads.
    uint32_t count = std::min<uint32_t>(record.registerCount, crash::SFaultRecord::kMaxRegisters);
    if (count > 0) out += "--- registers\n";
    for (uint32_t i = 0; i < count; ++i) {
      std::string name = static_cast<int>(i) < kRegisterNameCount ? kRegisterNames[i] : "r" + std::to_string(i);
      out += name + " " + Hex(record.registers[i]) + "\n";
    }
  }
  out += "--- status\n" + ReadProcFile(procFolder + "/status");
  out += "--- maps\n" + maps;
  if (haveRecord) AppendStack(out, pid, record.stackPointer, mappings);
  return out;
}

// A write may take only part of the text, so it is repeated from where the last one stopped; an
// interrupted call is simply made again.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void WriteDump(const std::string& folder, const std::string& mapping, const std::string& text, unsigned pid) {
  std::string stem = folder + "/" + mapping + "-" + std::to_string(pid);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = stem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + ".dump";
    // O_EXCL makes an existing file an error, so no earlier dump is overwritten: the next try adds
    // -1, then -2, up to -99. Mode 0600 keeps the copied process memory to its owner. Errors other
    // than an existing name end the tries.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    bool ok = WriteAll(fd, text);
    // The close stands first so that it runs even after a failed write. It can also report a write
    // error of its own.
    ok = ::close(fd) == 0 && ok;
    if (!ok) std::fprintf(stderr, "minidump: could not write %s\n", path.c_str());
    return;
  }
  std::fprintf(stderr, "minidump: could not create a dump file in %s: %s\n", folder.c_str(), std::strerror(errno));
}

void SetDone(int fd) {
  const char one = 1;
  while (::write(fd, &one, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  unsigned long requestFd = 0, doneFd = 0;
  // The mapping name becomes part of the dump's file name, so it needs the fixed 13-character
  // prefix and no slash, which would lead to another folder.
  if (argc != 5 || !ParseNumber(argv[3], 1 << 20, requestFd) || !ParseNumber(argv[4], 1 << 20, doneFd) ||
      std::strncmp(argv[2], "hvl-minidump-", 13) != 0 || std::strchr(argv[2], '/') != nullptr) {
    std::fprintf(stderr, "usage: minidump <shared file> <mapping name> <request event> <done event>\n");
    return crash::kWriterBadStart;
  }
  const std::string shared = argv[1];
  const std::string mapping = argv[2];
  const size_t slash = shared.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : shared.substr(0, slash);

  int fd = ::open(shared.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  // The file must be a regular one of this user and hold the full block: reading a mapped page
  // past the end of a file raises SIGBUS.
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      st.st_size < static_cast<off_t>(crash::kBlockSize)) {
    if (fd >= 0) ::close(fd);
    return crash::kWriterBadStart;
  }
  // Shared, so that what the program writes into the block later is seen here. The mapping
  // outlives the descriptor, which is closed next.
  void* view = ::mmap(nullptr, crash::kBlockSize, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (view == MAP_FAILED) return crash::kWriterBadStart;
  const auto* block = static_cast<const unsigned char*>(view);

  for (;;) {
    char byte;
    ssize_t n = ::read(static_cast<int>(requestFd), &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    // End of file means that every write end of the request pipe is closed, as when the program
    // has ended.
    if (n <= 0) {
      ::unlink(shared.c_str());
      return crash::kWriterOrphaned;
    }
    uint32_t words[6];
    // Copied once, so the checks and the dump use the same values even if the block changes
    // meanwhile.
    std::memcpy(words, block, sizeof words);
    bool zero = true;
    for (uint32_t w : words) zero = zero && w == 0;
    if (zero) {
      ::unlink(shared.c_str());
      return crash::kWriterEnded;
    }
    bool valid = words[crash::kWordStartMarker] == crash::kRequestStartMarker &&
                 words[crash::kWordEndMarker] == crash::kRequestEndMarker;
    if (!valid) {
      std::fprintf(stderr, "minidump: request without its markers ignored\n");
    } else if (words[crash::kWordProcessId] != static_cast<uint32_t>(::getppid())) {
      // Only the parent process, which started this writer, may be dumped.
      std::fprintf(stderr, "minidump: request names process %u, not the program\n", words[crash::kWordProcessId]);
    } else {
      // The dump is complete before the done event, so a program that waits for the event still
      // has its memory and /proc entries while they are read.
      WriteDump(folder, mapping, DumpText(words, mapping, block), words[crash::kWordProcessId]);
      SetDone(static_cast<int>(doneFd));
      ::unlink(shared.c_str());
      return crash::kWriterEnded;
    }
    // A refused request is answered as well, so that its sender does not wait for nothing; the
    // loop then waits for the next one.
    SetDone(static_cast<int>(doneFd));
  }
}
