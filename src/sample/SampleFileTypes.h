// The file-type records of the sample documents, as the method wizard asks them. The sample documents
// implement it and install it at start-up.
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"

class CSampleFileTypes {
 public:
  virtual ~CSampleFileTypes() = default;

  // Applies the directory and extension of the type's file-type record to the path.
  virtual void SetFileSpecDefaultsForType(CFileSpec& spec, uint16_t type) = 0;

  // The installed records, or none.
  static CSampleFileTypes*& Installed() {
    static CSampleFileTypes* types = nullptr;
    return types;
  }
};

inline void SetFileSpecDefaultsSource(CSampleFileTypes* types) { CSampleFileTypes::Installed() = types; }
// The path stays as it is before the records are installed.
inline void SetFileSpecDefaultsForType(CFileSpec& spec, uint16_t type) {
  if (CSampleFileTypes* types = CSampleFileTypes::Installed()) types->SetFileSpecDefaultsForType(spec, type);
}
