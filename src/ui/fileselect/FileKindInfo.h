// The built-in tables of the file selector: the file kinds (pattern, description text, library key)
// and the status list (the status bits a file's attribute 3 carries).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"

struct SFileKindInfo {
  int32_t kind = 0;
  CStr pattern;
  int32_t descriptionId = -1;  // -1: none
  int32_t infoKey = 13;        // key of the kind's library and library info; 13: none

  CStr GetDescription() const;
};

enum : int32_t { kNoInfoKey = 13, kFirstFilterKind = 1, kLastFilterKind = 65 };

// Lookups return the first match, the table's first entry (kind 0) when nothing matches. By text:
// the extension of a pattern, full path or bare extension, compared without regard to case.
const SFileKindInfo& FindFileKindInfo(int32_t kind);
const SFileKindInfo& FindFileKindByText(const CStr& pattern);
const SFileKindInfo& FindFileKindByKey(int32_t key);
const std::vector<SFileKindInfo>& GetFileKindTable();

struct SStatusEntry {
  CStr description;
  uint32_t textId = 0;
  int32_t status = 0;
};

// The status list in its order, loaded from its ids on first use.
const std::vector<SStatusEntry>& GetStatusList();
void ReloadStatusList();
// The description of a status value, or an empty text.
const CStr& FindKeyedText(int32_t status);

// Status values above 255 before a bit test: 256 becomes 16, 512 becomes 32, others stay.
inline int32_t NormalizeStatus(int32_t status) {
  if (status == 256) return 16;
  if (status == 512) return 32;
  return status;
}
