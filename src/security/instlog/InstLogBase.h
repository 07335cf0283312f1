// The abstract side of the instrument logs: a store of entries, an iterator over them, a listener for new
// entries, the unit a log belongs to, and the unit's log object (CInstLog of the instrument link, which
// implements CInstLogBase; its configuration implements CUnitConfig).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "security/instlog/InstLogEntry.h"
#include "security/instlog/InstLogFilter.h"

namespace NInstLog {

class CObserver {
 public:
  virtual ~CObserver() = default;
  // A new entry; copyToAppLog asks for a copy in the application log.
  virtual void OnNewEntry(const SInstLogEntry& /*entry*/, bool /*copyToAppLog*/) {}
};

class CIteratorImpl {
 public:
  virtual ~CIteratorImpl() = default;
  // Moves to the next entry; nothing at the end.
  virtual void Next() = 0;
  virtual bool AtEnd() const = 0;
  // The current entry; a shared empty entry at the end.
  virtual const SInstLogEntry& Current() const = 0;
};

// A log store; as an observer it writes every new entry it is offered.
class CData : public CObserver {
 public:
  virtual CFileSpec GetFile() const = 0;
  virtual void SetFile(const CFileSpec& file) = 0;
  // At most maxCount entries (0 or less: no limit), the newest of those the filter admits.
  virtual std::unique_ptr<CIteratorImpl> Iterate(int32_t maxCount, const SInstLogFilter& filter) = 0;
  virtual void Write(const SInstLogEntry& entry, bool copyToAppLog) = 0;
};

// The unit as its log sees it.
class CUnitConfig {
 public:
  virtual ~CUnitConfig() = default;
  virtual int32_t GetUnitNumber() const = 0;
  virtual CStr GetSerialNumber() const = 0;
  // The serial number as the unit's file names use it.
  virtual CStr GetFileSerial() const { return GetSerialNumber(); }
  // The unit's data folder, with its trailing separator.
  virtual CStr GetDataFolder() const = 0;
  // A key of the unit's section of the settings file; the default when the value is empty.
  virtual CStr GetUnitSetting(const CStr& key, const CStr& defaultValue) const = 0;
  virtual void SetUnitSetting(const CStr& key, const CStr& value) = 0;
};

// The instrument log of a unit.
class CInstLogBase {
 public:
  virtual ~CInstLogBase() = default;
  virtual CUnitConfig& GetUnitConfig() = 0;
  // Writes an entry to the store and offers it to the observers.
  virtual void WriteEntry(const SInstLogEntry& entry, bool copyToAppLog) = 0;
  virtual std::unique_ptr<CIteratorImpl> Iterate(int32_t maxCount, const SInstLogFilter& filter) = 0;
  virtual void ListEventDescs(std::vector<TEventDescPtr>& out) const { NInstLog::ListEventDescs(out); }
  virtual void AddObserver(CObserver* observer) = 0;
  virtual void RemoveObserver(CObserver* observer) = 0;
};

}  // namespace NInstLog
