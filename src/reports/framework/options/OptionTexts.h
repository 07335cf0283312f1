// Value and element texts shared by the option records' descriptions and summaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "foundation/text/Str.h"

// The text of the string id at the value's index; the no-value text outside the list.
CStr IndexedText(const std::initializer_list<uint32_t>& ids, int32_t value);
// An element naming function of NMeta::DescribeIndexedArray over a text function of the index.
std::function<CStr(size_t)> ElementNames(CStr (*name)(int32_t));
