/*
 * Lets a wizard frame switch between panes through a combo box in its header. The choices must be
 * added before the header is made, because its constructor copies them into the combo box. A
 * change in the box calls SelectPane, which sets the box in turn and creates the pane;
 * m_lastSelected keeps this from going round in a circle.
 */
#include "instrument/wizard/WizardFrameBase.h"

#include <algorithm>

#include "instrument/wizard/WizzardButtonView.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/StaticField.h"
#include "ui/lists/ComboBoxField.h"

namespace win = platform::win;

namespace {

int LineHeight() {
  const win::TextMetrics& tm = GetDialogTextMetrics();
  return tm.height + tm.externalLeading;
}

// Gives a zero size when the window has no device context.
win::Size Extent(win::Hwnd window, const CStr& text) {
  std::unique_ptr<win::DeviceContext> dc = win::System().GetDC(window);
  if (!dc) return {0, 0};
  dc->SelectFont(CreateDialogFont());
  return dc->GetTextExtent(text.Text());
}

}  // namespace

CWizardFrameBase::~CWizardFrameBase() {
  if (auto* header = dynamic_cast<CWizardHeaderViewBase*>(GetHeaderView())) {
    // Unhooked before the delete, so the header's destructor finds itself no longer registered.
    SetHeaderView(nullptr);
    delete header;
  }
  m_choices.clear();
}

// Refuses an id already in use, since panes and combo entries are looked up by id.
bool CWizardFrameBase::AddPaneChoice(const CStr& text, uint32_t paneId, bool stepPane) {
  if (std::any_of(m_choices.begin(), m_choices.end(), [&](const SPaneChoice& c) { return c.id == paneId; }))
    return false;
  m_choices.push_back({paneId, text, stepPane});
  return true;
}

// An id that isn't among the choices counts as a step pane. Without a header the id is only
// remembered and no pane is created.
void CWizardFrameBase::SelectPane(uint32_t paneId) {
  bool stepPane = true;
  for (const SPaneChoice& choice : m_choices)
    if (choice.id == paneId) stepPane = choice.stepPane;
  m_currentPane = paneId;
  auto* header = dynamic_cast<CWizardHeaderViewBase*>(GetHeaderView());
  if (!header) return;
  // The outgoing pane is set back to a step pane before the new one replaces it.
  if (m_pane) m_pane->SetStepPane(true);
  header->SelectEntryById(paneId);
  m_pane = CreatePane(paneId);
  if (m_pane) m_pane->SetStepPane(stepPane);
}

CWizardHeaderViewBase::CWizardHeaderViewBase(CWizardFrameBase* frame)
    : CHVView(frame, win::Rect{0, 0, std::max(1, frame ? frame->GetLayoutRect().Width() : 1), 3 * LineHeight()}),
      m_frame(frame) {
  if (frame) frame->PutView(this, CInstrumentSystemFrame::kOwnerHeader);
  const CStr show = CStr::CStrFromId(kTextShow);
  const win::Size label = Extent(GetEditorWindow(), show);
  auto text = std::make_unique<CHVStaticField>(this, win::Rect{0, 0, label.cx, label.cy},
                                               win::WS_CHILD | win::WS_VISIBLE | win::SS_CENTER, -1);
  if (text->HasWindow()) win::System().SetWindowText(text->GetSafeHwnd(), show.Text());
  AddBarField(std::move(text), kBarLeft);
  int widest = 0;
  int height = label.cy;
  const std::vector<CWizardFrameBase::SPaneChoice> choices =
      frame ? frame->GetPaneChoices() : std::vector<CWizardFrameBase::SPaneChoice>{};
  for (const auto& choice : choices) {
    const win::Size extent = Extent(GetEditorWindow(), choice.text);
    widest = std::max<int>(widest, extent.cx);
    height = std::max<int>(height, extent.cy);
  }
  // Counts at least one entry, so the box has a height even without choices. With a widest text of
  // 100, a height of 16 and 4 choices the box is 170 wide and 128 high.
  const int entries = std::max<int>(1, static_cast<int>(choices.size()));
  auto* combo = static_cast<CHVComboBoxField*>(
      AddBarField(std::make_unique<CHVComboBoxField>(this, win::Rect{0, 0, widest * 3 / 2 + 20, 2 * height * entries},
                                                     CHVComboBoxField::kDefaultViewStyle, kSelectorId),
                  kBarLeft));
  m_selector = combo;
  if (m_selector) {
    m_selector->SelChangedEvents().AddBinding(this, kEventSelChanged, 0, 0, [this](zEvent*) {
      OnSelectorChanged(m_selector->GetSelection());
      return 1;
    });
    // Added in the order of the choices, because a combo index is used directly as an index into
    // them.
    for (const auto& choice : choices) m_selector->AddItem(choice.text, static_cast<int32_t>(choice.id), false);
  }
  if (frame) frame->SetHeaderView(this);
}

// Keeps the frame from holding a pointer to a deleted header.
CWizardHeaderViewBase::~CWizardHeaderViewBase() {
  if (m_frame && m_frame->GetHeaderView() == this) m_frame->SetHeaderView(nullptr);
}

int CWizardHeaderViewBase::GetPreferredHeight() const { return 3 * LineHeight(); }

void CWizardHeaderViewBase::SelectEntryById(uint32_t paneId) {
  if (!m_frame) return;
  const auto& choices = m_frame->GetPaneChoices();
  for (size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].id != paneId) continue;
    // Set before SetSelection, so a change event raised by it finds the index unchanged and
    // doesn't select the pane again.
    m_selected = m_lastSelected = static_cast<int32_t>(i);
    if (m_selector) m_selector->SetSelection(static_cast<int>(i), true);
    return;
  }
}

// Ignores an empty selection (-1) and the entry already chosen. The index is remembered before
// SelectPane, which comes back to this header through SelectEntryById.
void CWizardHeaderViewBase::OnSelectorChanged(int index) {
  if (!m_frame || index == -1 || index == m_lastSelected) return;
  const auto& choices = m_frame->GetPaneChoices();
  if (index < 0 || static_cast<size_t>(index) >= choices.size()) return;
  m_lastSelected = index;
  m_frame->SelectPane(choices[static_cast<size_t>(index)].id);
}
