// The builder of a sample's user-defined-report parameter tree, as the document container asks it. The
// report framework implements it from the sample's report options and installs it at start-up.
#pragma once

#include "persistence/subsets/UDRParameterNode.h"

class CCoordSubset;

class CUDRParameterBuilder {
 public:
  virtual ~CUDRParameterBuilder() = default;

  // The sample's current tree.
  virtual UDRParameterNode MakeUDRParameterNode(const CCoordSubset& sample) = 0;

  // The installed builder, or none.
  static CUDRParameterBuilder*& Installed() {
    static CUDRParameterBuilder* builder = nullptr;
    return builder;
  }
};

inline void SetUDRParameterBuilder(CUDRParameterBuilder* builder) { CUDRParameterBuilder::Installed() = builder; }
// The sample's current tree; an empty tree before a builder is installed.
inline UDRParameterNode MakeUDRParameterNode(const CCoordSubset& sample) {
  CUDRParameterBuilder* builder = CUDRParameterBuilder::Installed();
  return builder ? builder->MakeUDRParameterNode(sample) : UDRParameterNode{};
}
