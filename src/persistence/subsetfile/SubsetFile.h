// One open subset file: its stream, header, directory with free list, and attribute subset, with
// the operations that read a record, write it in place or elsewhere, and delete records.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "persistence/files/FileHVI.h"
#include "persistence/subsetfile/DirectoryData.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsetfile/SubsetFileFormat.h"
#include "platform/os/files/File.h"

// The directory subset (type 101): entry table, free list and the stream threshold.
class CDirectory : public CFileHVI {
 public:
  explicit CDirectory(bool legacyLayout = false) : m_data(legacyLayout) {}
  uint16_t GetSubsetType() const override { return NSubsetFile::kTypeDirectory; }
  uint8_t GetVersion() const override { return 2; }
  void SetDefaults() override { m_data.SetDefaults(); }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override { m_data.SerializeMembers(archive, version); }
  CDirectoryData& GetData() { return m_data; }
  const CDirectoryData& GetData() const { return m_data; }
  uint16_t GetStreamThreshold() const { return m_streamThreshold; }
  void SetStreamThreshold(uint16_t type) { m_streamThreshold = type; }

 private:
  CDirectoryData m_data;
  uint16_t m_streamThreshold = NSubsetFile::kDefaultStreamThreshold;
};

// The attribute subset (type 100).
class CFAttrSubset : public CFileHVI {
 public:
  uint16_t GetSubsetType() const override { return NSubsetFile::kTypeAttributes; }
  uint8_t GetVersion() const override { return 2; }
  void SetDefaults() override {
    SetLoaded(true);
    m_group.Clear();
  }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  CFAttrGroup& GetGroup() { return m_group; }
  const CFAttrGroup& GetGroup() const { return m_group; }

 private:
  CFAttrGroup m_group;
};

// An open stream segment of one dynamic subset; kept by its file so that it follows its block when
// the block moves.
class CSubsetSegmentLink {
 public:
  virtual ~CSubsetSegmentLink() = default;
  virtual uint16_t GetSegmentType() const = 0;
  virtual bool IsWritable() const = 0;
  // The block moved or grew: take the range from the directory entry again.
  virtual void TakeRangeFromEntry() = 0;
  // The segment's holder, tested at Release; null when it has none.
  virtual CBaseHVI* GetSegmentOwner() const = 0;
  // The file closes the segment: reason 0 file destroyed, 1 owner no longer joined.
  virtual void CloseSegment(int reason) = 0;
};

// Reads a file's attributes from a stream at the start of a subset file, without opening it.
class ReadSubsetFileAttributes {
 public:
  explicit ReadSubsetFileAttributes(std::istream& in);
  bool IsRead() const { return m_read; }
  const CFAttrGroup& GetGroup() const { return m_group; }
  const NSubsetFile::SFileHeader& GetHeader() const { return m_header; }

 private:
  NSubsetFile::SFileHeader m_header;
  CFAttrGroup m_group;
  bool m_read = false;
};

class CReadSegment;
class CWriteSegment;

class CSubsetFileErrorNotifyInterface {
 public:
  virtual ~CSubsetFileErrorNotifyInterface() = default;
  virtual void ReportError(int error) = 0;
};

class CSubsetFile : public CBaseHVI, public CSubsetFileErrorNotifyInterface {
 public:
  // Open modes: 1 and 3 read only; 2 creates a missing file (in memory until the first write).
  enum EOpenMode { kModeReadWrite = 0, kModeRead = 1, kModeCreate = 2, kModeReadShared = 3 };

  CSubsetFile(const CFileSpec& file, const SHVIIdentity& identity, int mode);
  ~CSubsetFile() override;

  bool IsOpened() const { return m_opened; }
  bool IsReadOnly() const { return m_readOnly; }
  bool HasStream() const { return m_stream.IsOpen(); }
  int GetLastError() const { return m_lastError; }
  void SetLastError(int error) { m_lastError = error; }
  const CFileSpec& GetFileSpec() const { return m_file; }
  const SHVIIdentity& GetIdentity() const { return m_identity; }
  void SetIdentity(const SHVIIdentity& identity) { m_identity = identity; }
  uint16_t GetUsers() const { return m_users; }
  void AddUser() { ++m_users; }
  const NSubsetFile::SFileHeader& GetHeader() const { return m_header; }
  CDirectory& GetDirectory() { return *m_directory; }
  CFAttrSubset& GetAttributeSubset() { return *m_attributes; }

  void ReportError(int error) override;

  bool CreateOnDisk();
  // Opens the file on disk again (the stream then reads a file replaced meanwhile), after making what was
  // written durable. While a keep-open scope is held, a stream without unsynced writes stays as it is.
  bool Reopen();
  // Held by a document while its parts are read one after another from the file it has just reopened.
  class CKeepOpenScope {
   public:
    explicit CKeepOpenScope(CSubsetFile* file) : m_file(file) {
      if (m_file) ++m_file->m_keepOpen;
    }
    ~CKeepOpenScope() {
      if (m_file) --m_file->m_keepOpen;
    }
    CKeepOpenScope(const CKeepOpenScope&) = delete;
    CKeepOpenScope& operator=(const CKeepOpenScope&) = delete;

   private:
    CSubsetFile* m_file;
  };
  // Holds the file's shared lock while a document's parts are read one after the other: one lock, and one look
  // whether another writer changed the file, for all of them (a write meanwhile takes the exclusive lock). The
  // blocks are read from one copy of the file taken under that lock, until something is written.
  class CReadAllScope {
   public:
    explicit CReadAllScope(CSubsetFile* file)
        : m_file(file && file->HasStream() && file->Lock(false) ? file : nullptr) {
      if (m_file) ++m_file->m_readAll;
    }
    ~CReadAllScope() {
      if (!m_file) return;
      if (--m_file->m_readAll == 0) m_file->DropSnapshot();
      m_file->Unlock();
    }
    CReadAllScope(const CReadAllScope&) = delete;
    CReadAllScope& operator=(const CReadAllScope&) = delete;

   private:
    CSubsetFile* m_file;
  };
  bool RewindStream();
  bool ReadSubset(CFileHVI& subset, bool shared);
  bool ReadSubsetFromFile(CFileHVI& subset);
  bool WriteSubset(CFileHVI& subset);
  void DeleteSubset(uint16_t type);
  void DeleteAllSubsets();
  std::set<uint16_t> ListSubsetTypes() const;
  uint32_t GetSubsetLength(uint16_t type) const;
  bool HasSubset(uint16_t type) const { return m_directory->GetData().Find(type) != nullptr; }
  // The file lists its attributes but they could not be read: they are defaults in memory, and never saved.
  bool AreAttributesUnread() const { return m_attributesUnread; }
  const NSubsetFile::SDirEntry* FindEntry(uint16_t type) const { return m_directory->GetData().Find(type); }

  CFAttrGroup& GetAttributeGroup() { return m_attributes->GetGroup(); }
  CStr GetAttribute(uint16_t id) const { return m_attributes->GetGroup().GetText(id); }
  bool HasAttribute(const SFAttrEntry& entry) const { return m_attributes->GetGroup().HasAttribute(entry); }
  bool HasAttributeEntry(const SFAttrEntry& entry) const { return HasAttribute(entry); }
  void SetAttribute(uint16_t id, const CStr& text) { m_attributes->GetGroup().SetAttribute(id, text); }
  void SetRecordVersionAttribute(int number);
  bool SaveAttributes();

  // Lowers the user count after closing the segments whose owner left the hub; the new count.
  uint16_t Release();

  // Room at the end of the used data (the stream block being written stays last).
  uint32_t PrepareAppend(uint32_t needed);
  uint32_t GetEndOfUsedData() const;

  // Raw access for stream segments: positioned transfers on the file's stream.
  size_t ReadBytes(uint64_t offset, void* data, size_t size);
  size_t WriteBytes(uint64_t offset, const void* data, size_t size);
  // Writes the directory record (type 101) in its current state.
  bool WriteDirectory();
  void AddSegment(CSubsetSegmentLink* segment);
  void RemoveSegment(CSubsetSegmentLink* segment);
  const std::vector<CSubsetSegmentLink*>& GetSegments() const { return m_segments; }
  // Keeps a stream block last in the file: when another block ends behind it, it is copied to the
  // end of the used data and its old range freed; free blocks in its way are dropped. The directory
  // is written by the caller. False when the type is not listed or the copy failed.
  bool KeepStreamBlockLast(uint16_t type);

  // Stream subsets (SeqFileSegment.cpp).
  // Types at or above the threshold are stream blocks.
  void SetDirectoryWord(uint16_t type) { m_directory->SetStreamThreshold(type); }
  std::shared_ptr<CReadSegment> OpenReadSegment(CBaseHVI* owner, uint16_t type, bool check);
  // A write segment on the first free stream number from 2000 + first; check its state.
  std::shared_ptr<CWriteSegment> OpenWriteSegment(CBaseHVI* owner, uint16_t first);
  // Copies every listed dynamic subset into the target under the same number; error 1010 on failure.
  bool CopyDynamicSubsets(CBaseHVI& sample, CSubsetFile& target);
  // The stream block of the type now ends at end: records it and writes the directory; the new
  // payload length, 0 when the type is not listed. written tells whether the directory was stored.
  uint32_t UpdateStreamLength(uint16_t type, uint64_t end, bool* written = nullptr);
  // A new empty stream block of the type at the end of the used data.
  bool CreateStreamBlock(uint16_t type);

  // Services of the file manager and the attribute cache, installed by them.
  using FallbackReader = std::function<bool(CSubsetFile& file, CFileHVI& subset)>;
  using AttributeStore = std::function<void(const CFileSpec& file, const CFAttrGroup& group, int64_t time)>;
  using ApplicationAttributes = std::function<bool(CFAttrGroup& out)>;
  static void SetFallbackReader(FallbackReader reader);
  static void SetAttributeStore(AttributeStore store);
  static void SetApplicationAttributes(ApplicationAttributes source);
  // The clock of header times (seconds since 1970); tests set a fixed one.
  static void SetClock(std::function<int64_t()> clock);
  static int64_t Now();

 private:
  struct SPlace {
    uint32_t offset = 0;
    uint32_t length = 0;
    bool listed = false;
  };

  void Open(int mode);
  bool ReadHeaderAndDirectory(const std::string& state);
  bool CheckDirectoryAgainstFile();
  int ReadBlock(uint16_t type, CDataContainer& record, bool notify);
  bool WriteHeader();
  bool WriteRecordAt(uint32_t place, uint16_t type, const std::string& payload);
  bool WriteFreeHeader(uint32_t offset, uint32_t length);
  bool IsStreamType(uint16_t type) const { return type >= m_directory->GetStreamThreshold(); }
  // The bytes a listed block occupies.
  uint32_t BlockLength(uint16_t type, uint32_t length) const {
    return length + (IsStreamType(type) ? 0 : static_cast<uint32_t>(NSubsetFile::kBlockHeaderSize));
  }
  SPlace OldPlace(uint16_t type) const;
  // Room for needed bytes that no stored block uses; 0 when the 32-bit offsets cannot reach it.
  uint32_t Allocate(uint32_t needed);
  // Where appended data goes: behind the used data and behind every block still stored.
  uint32_t AppendPoint() const;
  uint64_t GetEndOfOtherBlocks(uint16_t type) const;
  bool WriteDirectoryRecord();

  // Saves: the record (when payload is given) and the directory are written to free space, synced,
  // and the header switch commits them; only then are the blocks they replace given up.
  bool Commit(uint16_t type, const std::string* payload);
  // A new file is built under a temporary name and renamed into place by its first commit.
  bool CreateTemporary();
  // The lock of every access, shared for reads and exclusive for writes; under it the header,
  // directory and free list are read again when another writer changed them.
  bool Lock(bool exclusive);
  void Unlock();
  bool RefreshFromDisk();
  // The whole file as read under the shared lock of a read-all scope, or null (outside one, under the
  // exclusive lock, for a large file, or when it could not be read whole).
  std::shared_ptr<std::string> Snapshot();
  void DropSnapshot();
  // Every write of the file's bytes goes through here: the copy no longer stands for the file.
  size_t StreamWriteAt(uint64_t offset, const void* data, size_t size);
  // RefreshFromDisk once under the lock held: a shared lock keeps other writers out until it is let go.
  bool RefreshForRead();
  // Remembers the stored header and directory bytes that the directory in memory stands for.
  void RememberDiskState(std::string state);
  // The stored header and directory block (the header alone when the directory is not in the file whole).
  std::string ReadStoredState();
  // The file's size, asked once while a shared lock is held.
  uint64_t FileSize();
  struct SLockScope {
    SLockScope(CSubsetFile& file, bool exclusive) : m_file(file), m_locked(file.Lock(exclusive)) {}
    ~SLockScope() {
      if (m_locked) m_file.Unlock();
    }
    SLockScope(const SLockScope&) = delete;
    SLockScope& operator=(const SLockScope&) = delete;
    CSubsetFile& m_file;
    bool m_locked;
  };

  bool m_readOnly = false;
  uint16_t m_users = 0;
  CFileSpec m_file;
  SHVIIdentity m_identity;
  platform::File m_stream;
  bool m_opened = false;
  int m_lastError = 0;
  std::set<int> m_reportedErrors;  // the errors shown for this file
  NSubsetFile::SFileHeader m_header;
  std::unique_ptr<CFAttrSubset> m_attributes;
  std::unique_ptr<CDirectory> m_directory;
  std::vector<CSubsetSegmentLink*> m_segments;
  bool m_attributesUnread = false;
  bool m_directoryPending = false;  // the directory in memory differs from the stored one
  // Blocks the stored directory still lists but memory no longer does; freed by the next commit.
  std::vector<SFreeBlock> m_pendingFree;
  std::set<uint16_t> m_pendingDeletes;  // deleted in memory since the last commit
  std::string m_tempPath;               // a new file's name until its first commit
  int m_lockDepth = 0;
  bool m_lockExclusive = false;    // the lock held is the exclusive one
  bool m_refreshedInLock = false;  // the lock held has seen the disk's state
  int m_keepOpen = 0;
  int m_readAll = 0;  // read-all scopes open
  std::shared_ptr<std::string> m_snapshot;
  std::optional<uint64_t> m_sizeInLock;  // the size under the shared lock held
  std::string m_storedState;             // header and directory block as read or committed
  uint32_t m_storedEnd = 0;              // end of the used data of the stored state
};
