// The views of a unit's schematic and diagnostics windows until manual control and the diagnostics views
// are part of the program: each shows one text naming what the window will hold. They are made by the
// factories the analyzer's system hands its view controllers, which is where the real views plug in.
#pragma once

#include "foundation/text/Str.h"
#include "ui/views/DrawView.h"

class CInstConfigBase;

class CSchematicStandInView : public CTextView {
 public:
  static constexpr uint32_t kText = 30430;
  CSchematicStandInView(CHVViewFrame* frame, const CInstConfigBase& config);
};

class CDiagStandInView : public CTextView {
 public:
  static constexpr uint32_t kText = 30431;
  CDiagStandInView(CHVViewFrame* frame, const CInstConfigBase& config);
};
