// The user-defined-report parameter tree of a sample: named groups holding parameters (name, label,
// value) and further groups. Only the tree and its builder hook are here so far; the report framework
// builds it from the sample's report options.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "foundation/text/Str.h"

class CCoordSubset;

struct UDRParameterNode {
  CStr name;
  CStr label;
  CStr value;
  std::vector<UDRParameterNode> parameters;
  std::vector<UDRParameterNode> groups;

  bool operator==(const UDRParameterNode& other) const = default;
};

namespace NUDRParameters {
using Builder = std::function<UDRParameterNode(const CCoordSubset& sample)>;
inline Builder& InstalledBuilder() {
  static Builder builder;
  return builder;
}
}  // namespace NUDRParameters

inline void SetUDRParameterBuilder(NUDRParameters::Builder builder) {
  NUDRParameters::InstalledBuilder() = std::move(builder);
}
// The sample's current tree; an empty tree before a builder is installed.
inline UDRParameterNode MakeUDRParameterNode(const CCoordSubset& sample) {
  return NUDRParameters::InstalledBuilder() ? NUDRParameters::InstalledBuilder()(sample) : UDRParameterNode{};
}
