// The member descriptions of the report framework's records, registered once.
#pragma once

// Registers the descriptions of the report options, the overlay list, the report list and the part
// list; later calls do nothing.
bool RegisterReportDescriptions();

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"

// An array of 16-bit flags indexed by an enumeration (the value at the address is a
// std::vector<uint16_t>): a node {empty, empty, label} with one child per element, its value in
// decimal, shown as yes or no, and named by the element's enumeration text.
NMeta::SMemberEntry DescribeFlagArrayMember(TextFunction label, std::function<CStr(int32_t)> elementName);

// A label of a text id, and "A (B)" of two.
inline TextFunction TextOf(uint32_t id) { return MakeTextFunctionFromId(id); }
inline TextFunction TextParen(uint32_t a, uint32_t b) { return MakeTextFunctionParen(TextOf(a), TextOf(b)); }

// A switch of a record T that getter reads: a 16-bit value shown as yes or no.
template <typename T, typename Getter>
NMeta::SMemberEntry DescribeSwitchMember(Getter getter, TextFunction label) {
  return NMeta::MakeMemberAccessor<T>(
      [getter](const T& t) { return static_cast<int16_t>(getter(t)); },
      NMeta::DescribeInt16Member(0, std::move(label), [](int16_t v) { return BoolToStr(v); }));
}
