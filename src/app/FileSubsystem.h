// The process-wide file subsystem as the document containers see it: the records of the registered file
// and subset types and the settings the containers read. The file type table of the shell
// (app/FileTypeTable.h) implements it and installs itself at start-up.
#pragma once

#include <cstdint>

#include "foundation/runtime/ServiceSlot.h"

class CCoordSubset;

// The record of one file or subset type.
struct SFileTypeInfo {
  uint16_t type = 0;
  // The default persistent object of the type (it lives in the type's default file), or none.
  CCoordSubset* defaultSubset = nullptr;
};

class CFileSubsystem : public TServiceSlot<CFileSubsystem> {
 public:
  CFileSubsystem(const CFileSubsystem&) = delete;
  CFileSubsystem& operator=(const CFileSubsystem&) = delete;
  virtual ~CFileSubsystem() = default;

  // The record of the type; type 0 and unknown types give the default record.
  virtual const SFileTypeInfo& GetFileTypeInfo(uint16_t type) const = 0;
  virtual void SetFileTypeInfo(const SFileTypeInfo& info) = 0;

  // Non-zero: top-level document containers edit in mode 1, else mode 0.
  virtual uint16_t GetEditMode() const = 0;
  virtual void SetEditMode(uint16_t mode) = 0;
  // 1 selects the second view choice when no other rule chose one.
  virtual int32_t GetDefaultView() const = 0;
  virtual void SetDefaultView(int32_t view) = 0;
  // When set, named report views are not offered first.
  virtual uint8_t GetRestricted() const = 0;
  virtual void SetRestricted(uint8_t restricted) = 0;
  // The "RestrictUser" application option: while it is set, the graphs of interactive editing are not
  // interactive. Not pure, so that implementations that do not keep the option answer off.
  virtual bool IsRestrictUser() const { return false; }
  // The number of the next untitled document: the counter is incremented for every new one.
  virtual int32_t NextUntitledNumber() = 0;
  virtual int32_t GetUntitledCounter() const = 0;

 protected:
  CFileSubsystem() = default;
};

inline CFileSubsystem* GetFileSubsystem() { return CFileSubsystem::Get(); }
