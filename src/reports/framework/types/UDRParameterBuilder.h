// The builder of a sample's user-defined-report parameter tree, as the document container asks it. The
// report framework implements it from the sample's report options and installs it at start-up.
#pragma once

#include "foundation/runtime/ServiceSlot.h"
#include "persistence/subsets/UDRParameterNode.h"

class CCoordSubset;

class CUDRParameterBuilder : public TServiceSlot<CUDRParameterBuilder> {
 public:
  CUDRParameterBuilder(const CUDRParameterBuilder&) = delete;
  CUDRParameterBuilder& operator=(const CUDRParameterBuilder&) = delete;
  virtual ~CUDRParameterBuilder() = default;

  // The sample's current tree.
  virtual UDRParameterNode MakeUDRParameterNode(const CCoordSubset& sample) = 0;

 protected:
  CUDRParameterBuilder() = default;
};

inline void SetUDRParameterBuilder(CUDRParameterBuilder* builder) { CUDRParameterBuilder::Install(builder); }
// The sample's current tree; an empty tree before a builder is installed.
inline UDRParameterNode MakeUDRParameterNode(const CCoordSubset& sample) {
  CUDRParameterBuilder* builder = CUDRParameterBuilder::Get();
  return builder ? builder->MakeUDRParameterNode(sample) : UDRParameterNode{};
}
