/*
 * Gives the Po and temperature pages helpers that look a control up by id and do nothing when the
 * template lacks it, so callers can use one code path for different templates. The unit box writes
 * the shared gas-pressure unit selection and then notifies the listeners, which read that
 * selection again to refresh their texts. The adsorptive editor opener ties a second, modeless
 * page to the adsorptive box and undoes that tie when the page closes.
 */
#include "conditions/editors/poandt/PoAndTPages.h"

#include "app/MainFrameBase.h"
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/GasAdsAdsorptiveDataEditor.h"
#include "gas/po/PsatVsTDC.h"
#include "ui/container/Container.h"
#include "ui/editors/Editor.h"
#include "ui/fields/StaticField.h"

namespace win = platform::win;

namespace NPoAndTPage {

bool HasControl(win::Hwnd page, int id) { return win::System().GetDlgItem(page, id) != win::kNoWindow; }

void ShowControl(win::Hwnd page, int id, bool shown) {
  if (win::Hwnd control = win::System().GetDlgItem(page, id); control != win::kNoWindow)
    win::System().ShowWindow(control, shown ? win::SW_SHOW : win::SW_HIDE);
}

void EnableControl(win::Hwnd page, int id, bool enabled) {
  if (win::Hwnd control = win::System().GetDlgItem(page, id); control != win::kNoWindow)
    win::System().EnableWindow(control, enabled);
}

void SetControlText(win::Hwnd page, int id, const CStr& text) {
  if (win::Hwnd control = win::System().GetDlgItem(page, id); control != win::kNoWindow)
    win::System().SetWindowText(control, text.Text());
}

void ShowPoTitle(CHVEditor& page) { page.SetTitle(FormatId(kPoAndTTitle, GetUT_GasPo().GetLabel())); }

void ShowCurrentPoUnitInCaptions(win::Hwnd page) {
  const CStr current = GetUT_GasPo().GetLabel();
  // Any current label that is not string 10118 makes 10118 the one to look for; only 10118 itself
  // makes it 10114.
  const CStr other = CStr::CStrFromId(current == CStr::CStrFromId(10118) ? 10114 : 10118);
  // An empty search text has no meaningful match, and replacing a label by itself would be wasted
  // work.
  if (other.IsEmpty() || other == current) return;
  for (win::Hwnd child = win::System().GetWindow(page, win::GW_CHILD); child != win::kNoWindow;
       child = win::System().GetWindow(child, win::GW_HWNDNEXT)) {
    CStr caption(win::System().GetWindowText(child));
    bool replaced = false;
    // The search resumes behind the inserted label, so inserted text is never searched again. With
    // "Po" as the current label, "p° (p°)" first becomes "Po (p°)", the next search starts at 2
    // and finds the second label at 4.
    for (int at = caption.FindText(other); at >= 0; at = caption.FindText(other, at + current.GetLength())) {
      caption = caption.Left(at) + current + caption.Mid(at + other.GetLength());
      replaced = true;
    }
    if (replaced) win::System().SetWindowText(child, caption.Text());
  }
}

CPoUnitBox::CPoUnitBox(int controlId) : CHVComboBoxField(controlId) {
  const int32_t selected = GetUnitSelection_GasPressureSym()->GetSelectedId();
  AddItem(CStr::CStrFromId(10114), kPoUnit, selected == kPoUnit);
  AddItem(CStr::CStrFromId(10118), kPSymbolUnit, selected == kPSymbolUnit);
  SelChangedEvents().Bind(this, kEventSelChanged, &CPoUnitBox::OnUnitChosen);
}

// When the shared selection holds neither of the two units, no entry matches and the box keeps the
// selection it had.
void CPoUnitBox::UpdateControl() {
  const int32_t selected = GetUnitSelection_GasPressureSym()->GetSelectedId();
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItemValue(i) == selected) SetSelection(i, true);
}

bool CPoUnitBox::OnUnitChosen(zEvent* /*event*/) {
  const int selection = GetSelection();
  if (selection < 0) return false;
  const std::shared_ptr<CUnitSelection> units = GetUnitSelection_GasPressureSym();
  const int32_t chosen = GetItemValue(selection);
  // Choosing the unit already in force ends here, so listeners are not told of a change that did
  // not happen.
  if (chosen == units->GetSelectedId()) return false;
  // Select comes before the notice because listeners read the shared selection when told, as this
  // box does in UpdateControl.
  units->Select(chosen);
  NotifyUnitSelectionChanged();
  return true;
}

CPoUnitBox* AddPoUnitBox(CHVEditor& page, uint16_t lock) {
  const win::Hwnd window = page.GetSafeHwnd();
  CPoUnitBox* box = HasControl(window, kPoUnitBoxId) ? page.Add(std::make_unique<CPoUnitBox>(kPoUnitBoxId)) : nullptr;
  if (box) page.AddStateLock(box, lock);
  if (HasControl(window, kPoUnitTextId))
    page.Add(std::make_unique<CUnitText>(kPoUnitTextId, GetUT_GasPo(), CStr(), CStr()));
  return box;
}

namespace {

// One range text: the first and last value of the table formatted by the typed number T with its unit.
template <typename T>
void ShowRange(win::Hwnd page, int id, uint32_t text, double first, double last) {
  if (!HasControl(page, id)) return;
  const T low(first);
  const T high(last);
  SetControlText(page, id, FormatId(text, low.FormatForField(), high.FormatForField(), low.GetUnitLabel()));
}

}  // namespace

void ShowPsatRanges(win::Hwnd page, const CPsatVsTDC& table) {
  ShowRange<DPoPress>(page, kPsatPressureRangeId, kPsatPressureRangeText, table.GetFirstPressure(),
                      table.GetLastPressure());
  ShowRange<DPsatTemperature>(page, kPsatTemperatureRangeId, kPsatTemperatureRangeText, table.GetFirstTemperature(),
                              table.GetLastTemperature());
}

CStr SelectedText(CHVListBoxBase* box) {
  const int selection = box ? box->GetSelection() : -1;
  return selection >= 0 ? box->GetItemText(selection) : CStr();
}

bool CAdsorptiveEditorOpener::Open(CHVEditor& opener, CGasAdsAdsorptiveData& adsorptive, CLocalAdsorptiveCombo* box) {
  bool shown = false;
  CHVEditor* editor = m_pages.Open(
      opener, static_cast<uint32_t>(adsorptive.GetEditorTemplateId()),
      [&](win::Hwnd parent) -> CHVEditor* { return CreateGasAdsAdsorptiveEditor(adsorptive, parent); }, &shown);
  // No new editor means that either nothing is shown or an open one was raised. The box is already
  // disabled and the callback already set in the second case, so neither is repeated.
  if (!editor) return shown;
  m_editor = editor;
  if (box) box->Enable(false);
  editor->SetTitle(CStr::CStrFromId(kAdsorptiveEditorTitle));
  const CContainer* frame = editor->GetContainer();
  const win::Hwnd window = frame ? frame->GetSafeHwnd() : editor->GetSafeHwnd();
  // The callback can outlive the opener, so it holds only a weak pointer. The flag is needed as
  // well: m_alive is declared before m_pages and so destroyed after it, which means the pointer
  // can still be locked while the pages are being destroyed, but the flag is already false.
  const std::weak_ptr<bool> alive = m_alive;
  editor->SetEditorCallback([this, alive, box, window] {
    // The main frame must drop the window in either case, so this stands before the test; this and
    // box are touched only after it.
    if (CMainFrameBase* main = CMainFrameBase::GetMainFrame()) main->RemoveModelessOwner(window);
    const std::shared_ptr<bool> still = alive.lock();
    if (!still || !*still) return;
    m_editor = nullptr;
    if (!box) return;
    CRedrawLock redraw(box->GetSafeHwnd(), true);
    box->ReloadFromRecord();
    box->Enable(true);
  });
  if (CMainFrameBase* main = CMainFrameBase::GetMainFrame()) main->AddModelessOwner(window);
  return true;
}

}  // namespace NPoAndTPage
