// The notebook document as the document container sees it: a subset that shows its own report. The
// report editors implement it.
#pragma once

#include "persistence/subsets/CoordSubset.h"

class CNotebook : public CCoordSubset {
 public:
  using CCoordSubset::CCoordSubset;

  // Builds the notebook's report model and opens it in a report window.
  virtual void ShowReport() = 0;
  void RunReport() { ShowReport(); }
};
