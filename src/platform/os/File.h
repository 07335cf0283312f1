// A binary file opened for positioned reads and writes, with advisory locks between processes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class File {
 public:
  enum class Mode { Read, ReadWrite, Create };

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
  bool Flush();
  int LastError() const { return error_; }

  // Advisory whole-file locks, shared for reading and exclusive for writing. They block.
  bool LockShared();
  bool LockExclusive();
  void Unlock();

  // Test hook: every write first passes here and may be cut short (the bytes it allows are
  // written, then the write fails with ENOSPC). Empty to write normally.
  using WriteFault = std::function<size_t(uint64_t offset, size_t size)>;
  static void SetWriteFaultForTests(WriteFault fault);

 private:
  int fd_ = -1;
  std::string path_;  // for the file-system fault hook
  bool writable_ = false;
  int error_ = 0;
};

}  // namespace platform
