// The document windows of sample files as the samples list and its sub-editor reach them: the main
// frame's windows of a file and its new-document command. The shell installs the hooks at start-up;
// until then no window is found and no document is made.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/files/FileSpec.h"

class CContainer;

struct SSampleWindowHooks {
  // Every open document window whose document lives in the file (same path), first found first.
  std::function<std::vector<CContainer*>(const CFileSpec& file)> findWindows;
  // A new document of the type on a new sample file, shown in its window; null when none was made.
  std::function<CContainer*(uint16_t type)> newAndShowDocument;
};

void SetSampleWindowHooks(SSampleWindowHooks hooks);

std::vector<CContainer*> FindSampleWindows(const CFileSpec& file);
// The first window of the file, or null (also for the empty path).
CContainer* FindSampleWindow(const CFileSpec& file);
CContainer* NewAndShowSampleDocument(uint16_t type);
