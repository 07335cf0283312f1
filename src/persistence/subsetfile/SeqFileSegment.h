// Byte-stream access to one dynamic subset of a subset file: segments that read or write the
// payload of a stream block piece by piece, and a stream buffer over a segment.
#pragma once

#include <cstdint>
#include <memory>
#include <streambuf>
#include <vector>

#include "persistence/subsetfile/SubsetFile.h"

class CSeqFileSegment : public CSubsetSegmentLink {
 public:
  // The low four bits of the state word; a segment is usable while they are above 2.
  enum EState : uint16_t { kStateClosed = 1, kStateOpen = 4 };
  // Reason codes in the high bits of a closed segment's state word.
  enum EReason : uint16_t {
    kReasonClosed = 0,
    kReasonNotJoined = 1,
    kReasonWriterOpen = 2,
    kReasonNoFile = 3,
    kReasonShortRead = 4,
    kReasonStreamFailed = 5,
    kReasonNoNumber = 6,
    kReasonTooLong = 8,
    kReasonReadOnly = 9,
  };
  static constexpr uint32_t kMaxPayload = 40100000;
  static constexpr uint16_t StateWord(uint16_t reason) { return static_cast<uint16_t>(reason * 16 + kStateClosed); }

  // Opens the segment over the type's block, positioned at its end. With check set the owner must be
  // joined to the hub under the file. An unlisted type, or an entry too short for a stream block,
  // gives an empty closed segment.
  CSeqFileSegment(CSubsetFile* file, CBaseHVI* owner, uint16_t type, bool check);
  // A closed segment that never had a file.
  explicit CSeqFileSegment(uint16_t reason);
  ~CSeqFileSegment() override;
  CSeqFileSegment(const CSeqFileSegment&) = delete;
  CSeqFileSegment& operator=(const CSeqFileSegment&) = delete;

  // Reads up to n bytes at the current position; the state afterwards. Without count, or when no
  // byte came, a short read closes the segment (reason 4).
  uint16_t Read(void* buffer, uint32_t n, uint32_t* count = nullptr);
  // Appends n bytes (writable segments only) and records the new length in the directory.
  uint16_t Write(const void* buffer, uint32_t n);
  void Close(uint16_t reason);
  // Takes start and length again from the directory entry when usable and of the type.
  void Refresh(uint16_t type);

  bool IsUsable() const { return (m_state & 0x0F) > 2; }
  uint16_t GetState() const { return m_state; }
  uint16_t GetReason() const { return static_cast<uint16_t>(m_state >> 4); }
  uint16_t GetType() const { return m_type; }
  uint32_t GetPayloadStart() const { return m_start; }
  uint32_t GetPayloadLength() const { return m_length; }
  uint32_t GetPosition() const { return m_position; }
  void SetPosition(uint32_t position) { m_position = position; }
  uint32_t GetLastCount() const { return m_lastCount; }
  CSubsetFile* GetFile() const { return m_file; }
  CBaseHVI* GetOwner() const { return m_owner; }
  void SetWritable() { m_writable = true; }

  // Whether the owner is joined to the hub under the file.
  static bool IsOwnerJoined(const CSubsetFile& file, const CBaseHVI* owner);

  uint16_t GetSegmentType() const override { return m_type; }
  bool IsWritable() const override { return m_writable; }
  void TakeRangeFromEntry() override { Refresh(m_type); }
  CBaseHVI* GetSegmentOwner() const override { return m_owner; }
  void CloseSegment(int reason) override { Close(static_cast<uint16_t>(reason)); }

 private:
  bool TakeRange();

  CSubsetFile* m_file = nullptr;
  CBaseHVI* m_owner = nullptr;
  uint32_t m_start = 0;
  uint32_t m_length = 0;
  uint32_t m_position = 0;
  uint32_t m_lastCount = 0;
  uint16_t m_state = kStateOpen;
  uint16_t m_type = 0;
  bool m_writable = false;
};

class CReadSegment : public CSeqFileSegment {
 public:
  using CSeqFileSegment::CSeqFileSegment;
};

class CWriteSegment : public CSeqFileSegment {
 public:
  using CSeqFileSegment::CSeqFileSegment;
};

// A byte stream buffer over one read or one write segment. Position queries answer the bytes
// delivered (reading) or taken (writing) so far; seeking is not supported and answers 0.
class CSeqSegmentStreambuff : public std::streambuf {
 public:
  static constexpr size_t kMinBufferSize = 2048;

  explicit CSeqSegmentStreambuff(std::shared_ptr<CReadSegment> segment, size_t bufferSize = kMinBufferSize);
  explicit CSeqSegmentStreambuff(std::shared_ptr<CWriteSegment> segment, size_t bufferSize = kMinBufferSize);
  ~CSeqSegmentStreambuff() override;
  CSeqSegmentStreambuff(const CSeqSegmentStreambuff&) = delete;
  CSeqSegmentStreambuff& operator=(const CSeqSegmentStreambuff&) = delete;

  uint64_t GetBytesWritten() const { return m_written; }

 protected:
  int_type underflow() override;
  int_type overflow(int_type c) override;
  int sync() override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

 private:
  bool FlushBuffer();

  std::shared_ptr<CReadSegment> m_reader;
  std::shared_ptr<CWriteSegment> m_writer;
  std::vector<char> m_buffer;
  uint64_t m_written = 0;   // bytes handed to the write segment
  uint64_t m_consumed = 0;  // bytes of the read buffers before the current one
};
