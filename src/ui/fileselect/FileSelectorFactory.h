// The analysis run's maker of plain file selectors: a selector over a mode record and an initial file,
// with no directory info, no status mask, no second text and no parent window.
#pragma once

#include <memory>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "ui/fileselect/FileSelector.h"

// The mode record must outlive the selector (the selector keeps a reference to it).
inline std::unique_ptr<CFileSelector> NewFileSelector(const SFileSelectMode& mode, const CFileSpec& initialSpec) {
  return std::make_unique<CFileSelector>(mode, initialSpec, nullptr, 0, CStr(), nullptr);
}
