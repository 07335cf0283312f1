// The process-wide file subsystem: the records of the registered file and subset types and the
// settings the document containers read. Only these are here so far; the file subsystem of the shell
// fills them at start-up.
#pragma once

#include <cstdint>
#include <map>

class CCoordSubset;

// The record of one file or subset type.
struct SFileTypeInfo {
  uint16_t type = 0;
  // The default persistent object of the type (it lives in the type's default file), or none.
  CCoordSubset* defaultSubset = nullptr;
};

class CFileSubsystem {
 public:
  CFileSubsystem() { Slot() = this; }
  CFileSubsystem(const CFileSubsystem&) = delete;
  CFileSubsystem& operator=(const CFileSubsystem&) = delete;
  virtual ~CFileSubsystem() {
    if (Slot() == this) Slot() = nullptr;
  }

  // The process-wide file subsystem, or none before start-up made it.
  static CFileSubsystem* Get() { return Slot(); }

  // The record of the type; type 0 and unknown types give the default record.
  const SFileTypeInfo& GetFileTypeInfo(uint16_t type) const {
    auto it = type != 0 ? m_types.find(type) : m_types.end();
    return it != m_types.end() ? it->second : m_default;
  }
  void SetFileTypeInfo(const SFileTypeInfo& info) { m_types[info.type] = info; }

  // Non-zero: top-level document containers edit in mode 1, else mode 0.
  uint16_t GetEditMode() const { return m_editMode; }
  void SetEditMode(uint16_t mode) { m_editMode = mode; }
  // 1 selects the second view choice when no other rule chose one.
  int32_t GetDefaultView() const { return m_defaultView; }
  void SetDefaultView(int32_t view) { m_defaultView = view; }
  // When set, named report views are not offered first.
  uint8_t GetRestricted() const { return m_restricted; }
  void SetRestricted(uint8_t restricted) { m_restricted = restricted; }
  // The number of the next untitled document: the counter is incremented for every new one.
  int32_t NextUntitledNumber() { return ++m_untitledCounter; }
  int32_t GetUntitledCounter() const { return m_untitledCounter; }

 private:
  static CFileSubsystem*& Slot() {
    static CFileSubsystem* instance = nullptr;
    return instance;
  }

  std::map<uint16_t, SFileTypeInfo> m_types;
  SFileTypeInfo m_default;
  uint16_t m_editMode = 0;
  int32_t m_defaultView = 0;
  uint8_t m_restricted = 0;
  int32_t m_untitledCounter = 0;
};

inline CFileSubsystem* GetFileSubsystem() { return CFileSubsystem::Get(); }
