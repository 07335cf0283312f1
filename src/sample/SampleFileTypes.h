// The file-type records of the sample documents, as the method wizard asks them. The sample documents
// implement it and install it at start-up.
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"
#include "foundation/runtime/ServiceSlot.h"

class CSampleFileTypes : public TServiceSlot<CSampleFileTypes> {
 public:
  CSampleFileTypes(const CSampleFileTypes&) = delete;
  CSampleFileTypes& operator=(const CSampleFileTypes&) = delete;
  virtual ~CSampleFileTypes() = default;

  // Applies the directory and extension of the type's file-type record to the path.
  virtual void SetFileSpecDefaultsForType(CFileSpec& spec, uint16_t type) = 0;

 protected:
  CSampleFileTypes() = default;
};

inline void SetFileSpecDefaultsSource(CSampleFileTypes* types) { CSampleFileTypes::Install(types); }
// The path stays as it is before the records are installed.
inline void SetFileSpecDefaultsForType(CFileSpec& spec, uint16_t type) {
  if (CSampleFileTypes* types = CSampleFileTypes::Get()) types->SetFileSpecDefaultsForType(spec, type);
}
