// A file-backed hub participant: a record stored as one subset of a subset file.
#pragma once

#include <cstdint>

#include "persistence/containers/DataContainer.h"
#include "persistence/files/HVIHub.h"

class CFileHVI : public CBaseHVI, public CDataContainer {
 public:
  virtual uint16_t GetSubsetType() const = 0;
  bool IsLoaded() const { return m_loaded; }
  void SetLoaded(bool loaded) { m_loaded = loaded; }

 private:
  bool m_loaded = false;
};
