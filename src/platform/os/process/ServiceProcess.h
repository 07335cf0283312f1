// A long-lived helper program that this process talks to over a socket pair: started with an argument
// array (never through a shell) and the whole environment given, in its own process group, killed when
// this process ends, without core files and under an address-space limit; its input from /dev/null, its
// output and error streams into one pipe that this side reads, descriptor 3 its end of the socket pair.
// Messages on the socket are frames: a u32 length (little endian), then that many bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::os {

struct SServiceOptions {
  // The helper's whole environment ("NAME=value").
  std::vector<std::string> environment;
  // Bytes of address space; 0 leaves the limit as it is.
  std::uint64_t addressSpaceLimit = 0;
  // The working folder; empty keeps the caller's.
  std::string workingFolder;
};

class CServiceProcess {
 public:
  CServiceProcess() = default;
  CServiceProcess(const CServiceProcess&) = delete;
  CServiceProcess& operator=(const CServiceProcess&) = delete;
  // Kills the helper's group and reaps it.
  ~CServiceProcess();

  // Starts argv[0] (an absolute path); false when it could not be started (nothing is left running).
  bool Start(const std::vector<std::string>& argv, const SServiceOptions& options);
  bool Started() const { return pid_ > 0; }
  int Pid() const { return pid_; }
  // This side's end of the socket pair, and the read end of the helper's output pipe (-1 before a start).
  int Socket() const { return socket_; }
  int OutputStream() const { return output_; }
  // SIGKILL to the helper's process group.
  void Kill();
  // Kills, reaps and closes everything; the object can start again.
  void Stop();
  // Closes this side's socket first and gives the helper up to the milliseconds to end by itself (to end
  // what it started), then stops it.
  void Stop(int graceMs);
  // True when the helper has ended (then reaped); with wait, blocks until it has.
  bool Ended(bool wait);
  // How it ended: the exit code (-1 when killed by a signal), the signal (0 when it exited).
  int ExitCode() const { return exitCode_; }
  int Signal() const { return signal_; }

 private:
  int pid_ = -1;
  int socket_ = -1;
  int output_ = -1;
  bool reaped_ = false;
  int exitCode_ = -1;
  int signal_ = 0;
};

// Writes the whole frame (length and bytes); false when the other end is gone.
bool WriteFrame(int fd, std::string_view bytes);

// Frames out of a stream of untrusted bytes: a frame longer than the limit, or a stream that ends inside
// a frame, is an error (nothing of it is kept).
class CFrameReader {
 public:
  explicit CFrameReader(std::size_t limit) : limit_(limit) {}
  // Adds bytes read from the stream; false once the stream is in error.
  bool Add(std::string_view bytes);
  // Takes the next whole frame; false when there is none yet.
  bool Next(std::string& frame);
  bool Failed() const { return failed_; }
  // Bytes held of a frame not yet whole.
  bool Pending() const { return !buffer_.empty(); }

 private:
  std::size_t limit_;
  std::string buffer_;
  bool failed_ = false;
};

enum class EWaitResult { Readable, TimedOut, Failed };
// Waits until the descriptor is readable (or at its end) for at most the milliseconds (-1 without limit).
EWaitResult WaitReadable(int fd, int timeoutMs);
// Reads what is there (up to 64 KiB) into bytes; false at the stream's end or on an error.
bool ReadAvailable(int fd, std::string& bytes);

}  // namespace platform::os
