// A binary file opened for positioned reads and writes, with advisory locks between processes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class File {
 public:
  enum class Mode { Read, ReadWrite, Create };
  // The durable steps a test can count, stop or kill at.
  enum class Step { Write, Sync, Rename };

  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // Opens the file; Create makes it new (truncating). Answers 0 or the errno value.
  int Open(const std::string& path, Mode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  bool IsWritable() const { return writable_; }

  // Positioned transfers; they answer the bytes moved (short at the end of the file or on error)
  // and keep the errno value of a failure in LastError().
  size_t ReadAt(uint64_t offset, void* data, size_t size);
  size_t WriteAt(uint64_t offset, const void* data, size_t size);
  uint64_t Size() const;
  // The path names the open file still: it was not replaced (renamed over) or removed since it was opened.
  bool IsStillAt(const std::string& path) const;
  // Makes the written data durable (fdatasync).
  bool Flush();
  // Something was written (or the file made) through this handle since it was opened or last flushed.
  bool HasUnsyncedWrites() const { return unsynced_; }
  int LastError() const { return error_; }

  // Advisory whole-file locks, shared for reading and exclusive for writing. They block.
  bool LockShared();
  bool LockExclusive();
  void Unlock();

  // Creates a new file beside finalPath under a name no other file has, locked exclusively until the
  // first Unlock; its path goes to tempPath. Temporary files of earlier calls for finalPath whose
  // process has ended and whose lock nobody holds are removed first.
  int CreateBeside(const std::string& finalPath, std::string& tempPath);
  // Renames from to to (replacing it) and makes the rename durable in to's folder; 0 or errno.
  static int Rename(const std::string& from, const std::string& to);
  static int Remove(const std::string& path);

  // Test hook: every write first passes here and may be cut short (the bytes it allows are
  // written, then the write fails with ENOSPC). Empty to write normally.
  using WriteFault = std::function<size_t(uint64_t offset, size_t size)>;
  static void SetWriteFaultForTests(WriteFault fault);
  // Test hook: called after each write, sync and rename has reached the system.
  using StepHook = std::function<void(Step step)>;
  static void SetStepHookForTests(StepHook hook);
  // Test switch: Flush skips the system call (a killed process loses nothing the system holds).
  static void SetSyncForTests(bool sync);

 private:
  int fd_ = -1;
  std::string path_;  // for the file-system fault hook
  bool writable_ = false;
  bool unsynced_ = false;
  int error_ = 0;
};

}  // namespace platform
