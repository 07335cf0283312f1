// A container's answers to the interaction hub about its file.
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/subsets/CoordSubset.h"
#include "ui/container/Container.h"

namespace win = platform::win;

// Responds only for its own file and the two exclusive states. It then refuses on editor errors,
// on a No to the question about unsaved edits, or when the save fails.
EHVIResponse CContainer::AskJoin(const SHVIIdentity& id, int state) {
  CCoordSubset* subset = EffectiveSubset();
  if (!subset || !id.file.IsSamePath(subset->GetFileName()) || (state != kHVIExclusive4 && state != kHVIExclusive5))
    return kHVINotConcerned;
  const CStr caption(win::System().GetWindowText(GetSafeHwnd()));
  if (HasEditorError()) {
    ShowMessageBox(FormatId(2075, caption), nullptr, kSeverityNormal);
    return kHVIRefused;
  }
  if (IsModified() && AskYesNo(FormatId(2076, caption), nullptr, kSeverityNormal).IsNo()) return kHVIRefused;
  const int16_t saved = Save(0);
  // The close is posted rather than sent, so this frame still exists while the answer travels back
  // to the hub.
  if (saved != 0 && QueryClose() != 0) win::System().PostMessage(GetSafeHwnd(), win::WM_CLOSE);
  return saved != 0 ? kHVIGranted : kHVIRefused;
}

EHVIResponse CContainer::AskOnSampleChange(const SHVIIdentity& id, uint16_t status) {
  CCoordSubset* subset = EffectiveSubset();
  if (subset && id.file.IsSamePath(subset->GetFileName()) && !subset->IsInDefaultFile()) {
    // Only the low three bits count: a status of 2 refreshes the report button, while 8 gives
    // zero, so the button is disabled and the view list rebuilt. The answer is the same either
    // way, as this is a notice and not a vote.
    if (status & 7) {
      UpdateReportButton();
    } else {
      SetButtonEnabled(m_reportButton, false);
      RebuildViewList();
    }
    if (m_tabPanel) LayoutTabPanel(win::System().GetClientRect(GetSafeHwnd()).Width());
  }
  return kHVINotConcerned;
}

void CContainer::OnHubStateNotice(const SHVIIdentity& id, uint16_t status) {
  CCoordSubset* subset = EffectiveSubset();
  // Notices about other files are dropped here, so the subset hears only of its own.
  if (subset && id.file.IsSamePath(subset->GetFileName())) subset->OnContainerState(this, status);
}
