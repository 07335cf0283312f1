#include "instrument/views/StandInViews.h"

#include "foundation/text/Format.h"
#include "instrument/model/InstConfigBase.h"

CSchematicStandInView::CSchematicStandInView(CHVViewFrame* frame, const CInstConfigBase& config)
    : CTextView(frame, platform::win::Rect{}) {
  SetText(FormatId(kText, config.GetDisplayName()));
}

CDiagStandInView::CDiagStandInView(CHVViewFrame* frame, const CInstConfigBase& config)
    : CTextView(frame, platform::win::Rect{}) {
  SetText(FormatId(kText, config.GetDisplayName()));
}
