// The process-wide cache of the pictures that image windows play: each file opened once, shared by
// path, kept while some window holds it. A file that cannot be opened is kept as an empty entry.
#pragma once

#include <cstddef>

#include "foundation/text/Str.h"
#include "platform/picture/Picture.h"

namespace NPictureCache {

// Raises the use count of the path's entry, or opens the file into a new entry with one use.
void Acquire(const CStr& path);
// The path's picture; null when there is no entry or the file could not be opened.
const platform::picture::Picture* Find(const CStr& path);
// Lowers the use count; the entry is removed at 0.
void Release(const CStr& path);
// Uses of the path's entry; 0 when there is none.
size_t GetUseCount(const CStr& path);

}  // namespace NPictureCache
