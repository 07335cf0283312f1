// The subset-type registry: a factory per subset type number, so that a file opens as the document
// of its main type.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "foundation/files/FileSpec.h"
#include "persistence/subsets/CoordSubset.h"

using SubsetFactory = std::function<std::unique_ptr<CCoordSubset>(const CFileSpec& path, EHVIState hubMode)>;

struct SSubsetTypeEntry {
  SubsetFactory factory;
  int32_t rank = 0;    // decides the main type of a file (OpenSubsetFile)
  uint16_t value = 0;  // kept, not consulted
};

// Adds the entry unless the type is registered already (the first registration stays).
void RegisterSubsetType(uint16_t type, SubsetFactory factory, int32_t rank, uint16_t value = 0);
const std::map<uint16_t, SSubsetTypeEntry>& GetSubsetTypeRegistry();
// Forgets every registration (tests).
void ClearSubsetTypeRegistry();

// The main type among the registered types present: rank 4 wins, then rank 3, else the highest
// rank, the higher type number on equal ranks; 0 when no registered type is present.
uint16_t ChooseMainSubsetType(const std::set<uint16_t>& types);

// A new document of the registered type bound to the file; none for an unknown type. The answer
// may be unloaded (IsLoaded): the reason has then been shown when the report flag is set.
std::unique_ptr<CCoordSubset> CreateSubsetByType(uint16_t type, const CFileSpec& path, int hubMode, bool report);
// The document of the file's main type; none when the file cannot be read or holds no registered type.
std::unique_ptr<CCoordSubset> OpenSubsetFile(const CFileSpec& path, int hubMode, bool report);
