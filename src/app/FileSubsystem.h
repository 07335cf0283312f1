// The process-wide file subsystem: the records of the registered file and subset types. Only the
// type records are here so far; the file subsystem of the shell fills them at start-up.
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

 private:
  static CFileSubsystem*& Slot() {
    static CFileSubsystem* instance = nullptr;
    return instance;
  }

  std::map<uint16_t, SFileTypeInfo> m_types;
  SFileTypeInfo m_default;
};

inline CFileSubsystem* GetFileSubsystem() { return CFileSubsystem::Get(); }
