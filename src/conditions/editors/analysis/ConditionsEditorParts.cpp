/*
 * Opens, finds and closes the editors for the parts of one analysis-conditions record, on behalf
 * of the editor that owns this object. For most parts the record's capabilities choose a template,
 * and Open then shows the existing page or calls a maker bound to that part of the record. The gas
 * properties editor takes its own path, because the gas field is disabled while it is open and
 * restored by its close callback. The remaining functions load a chosen conditions file, set
 * record options and keep the Po button's caption current.
 */
#include "conditions/editors/analysis/ConditionsEditorParts.h"

#include <cerrno>

#include "app/MainFrameBase.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/editors/analysis/ChildPages.h"
#include "conditions/editors/analysis/ConditionsPartEditors.h"
#include "conditions/editors/analysis/GasAdsAnalysisBackfEditor.h"
#include "conditions/editors/analysis/GasAdsAnalysisEquilEditor.h"
#include "conditions/editors/analysis/GasAdsAnalysisPrepEditor.h"
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "conditions/parts/BackfillAdsorptiveData.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "gas/editors/GasAdsAdsorptiveDataEditor.h"
#include "persistence/subsets/CapabilityIds.h"
#include "ui/container/Container.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/editors/Editor.h"
#include "ui/lists/FileSelectComboField.h"

namespace win = platform::win;

namespace {

constexpr int kConditionsFileKind = 1;
constexpr int kPoButtonId = 11512;
constexpr uint32_t kPoButtonText = 6803;
constexpr uint32_t kAdsorptiveEditorTitle = 8248;
constexpr int kOpenLoadMode = 2;
constexpr uint16_t kAnalysisFreeSpaceType = 2;

}  // namespace

CConditionsEditorParts::CConditionsEditorParts(CHVEditor& editor, CGasAdsAnalysisCond& conditions)
    : m_editor(editor), m_conditions(conditions) {}

bool CConditionsEditorParts::HasCapability(uint32_t id) const { return m_conditions.HasCapability(id); }

CHVEditor* CConditionsEditorParts::Open(uint32_t templateId, const Maker& make, bool* shown) {
  // The temporary remembers no frames from earlier calls, so a page already open is recognised
  // only through the container's search by template id.
  return CChildPages().Open(m_editor, templateId, make, shown);
}

CHVEditorBase* CConditionsEditorParts::FindOpenEditor(uint32_t templateId) const {
  CContainer* container = m_editor.GetContainer();
  CContainer* child = container ? container->GetChild(container->FindChildIndex(templateId)) : nullptr;
  if (!child) return nullptr;
  for (CHVEditorBase* page : child->GetPages())
    if (page->GetTemplateId() == templateId) return page;
  return nullptr;
}

// Destroys the child at once and answers whether there was one; PostClose instead leaves the
// closing to the message loop.
bool CConditionsEditorParts::Close(uint32_t templateId) {
  CContainer* container = m_editor.GetContainer();
  const int index = container ? container->FindChildIndex(templateId) : -1;
  if (index < 0) return false;
  container->DestroyChild(index);
  return true;
}

// The posted message is handled after the current handler has returned, so an editor can be closed
// from within its own event. The close goes to the surrounding container when there is one, so
// that the frame goes with the page.
void CConditionsEditorParts::PostClose(CHVEditor* editor) {
  if (!editor) return;
  win::WindowSystem& s = win::System();
  CContainer* frame = editor->GetContainer();
  const win::Hwnd target = frame ? frame->GetSafeHwnd() : editor->GetSafeHwnd();
  if (target != win::kNoWindow) s.PostMessage(target, win::WM_CLOSE);
}

// Po at intervals takes precedence: a product that also has the heating mantle still gets 5034,
// and the mantle decides only between 5482 and 5212.
uint32_t CConditionsEditorParts::PreparationTemplate() const {
  if (HasCapability(NCapability::kPoAtIntervals)) return 5034;
  return HasCapability(NCapability::kHeatingMantle) ? 5482 : 5212;
}

// Cold free space is tested first, so a product with both capabilities gets 5279, not 5491.
uint32_t CConditionsEditorParts::FreeSpaceTemplate() const {
  if (HasCapability(NCapability::kColdFreeSpace)) return 5279;
  return HasCapability(NCapability::kSecondFreeSpace) ? 5491 : 5294;
}

uint32_t CConditionsEditorParts::EquilibrationTemplate() const {
  return HasCapability(NCapability::kPoAtIntervals) ? 5280 : 5214;
}

CHVEditor* CConditionsEditorParts::OpenPreparation() {
  const uint32_t templateId = PreparationTemplate();
  // The maker may capture locals by reference because Open calls it before returning and doesn't
  // keep it.
  return Open(templateId, [&](win::Hwnd parent) -> CHVEditor* {
    return new CGasAdsAnalysisPrepEditor(templateId, &m_conditions.GetPreparation(), parent, m_conditions.GetFileName(),
                                         &m_conditions.GetPrepBackfillAdsorptive());
  });
}

CHVEditor* CConditionsEditorParts::OpenFreeSpace() {
  const uint32_t templateId = FreeSpaceTemplate();
  return Open(templateId, [&](win::Hwnd parent) {
    return MakeConditionsPartEditor(EConditionsPart::FreeSpace, templateId, m_conditions, parent,
                                    m_conditions.GetFileName(), m_conditions.IsAbsolutePressure());
  });
}

// Null alone doesn't mean failure: when the page was already open, shown is set to true and no
// editor is returned. A caller that doesn't need the difference can pass null for shown.
CHVEditor* CConditionsEditorParts::OpenEquilibration(bool* shown) {
  const uint32_t templateId = EquilibrationTemplate();
  return Open(
      templateId,
      [&](win::Hwnd parent) -> CHVEditor* {
        return new CGasAdsAnalysisEquilEditor(templateId, &m_conditions.GetEquilibration(), parent,
                                              m_conditions.GetFileName(), m_conditions.IsAbsolutePressure());
      },
      shown);
}

// The caller passes the capability to test, so different editors can tie the termination-gas form
// to different capabilities.
CHVEditor* CConditionsEditorParts::OpenBackfill(uint32_t capability) {
  const uint32_t templateId = HasCapability(capability) ? CGasAdsAnalysisBackfEditor::kTermGasTemplateId
                                                        : CGasAdsAnalysisBackfEditor::kTemplateId;
  return Open(templateId, [&](win::Hwnd parent) -> CHVEditor* {
    return new CGasAdsAnalysisBackfEditor(templateId, &m_conditions.GetBackfill(), parent, m_conditions.GetFileName(),
                                          &m_conditions.GetTermBackfillAdsorptive());
  });
}

// Answers true only when the record was loaded. No selection or an empty file name ends quietly,
// while a failed load shows a message with the record's error, or EINVAL when the record gives
// none.
bool CConditionsEditorParts::LoadChosenFile(CGasAdsAnalysisCond& conditions, CFileSelectComboField& combo) {
  CFileSpec file;
  if (!combo.ApplySelection(file) || file.IsEmpty()) return false;
  if (conditions.LoadFromFile(file, kOpenLoadMode)) return true;
  const int error = conditions.GetFileError();
  PopupErrnoMessage(error != 0 ? error : EINVAL, file.GetFullPath(), 2);
  return false;
}

// At most one gas editor is open per parts object: a second request shows the existing frame and
// returns before fieldWasEnabled is touched. Otherwise it would record the field as disabled, and
// closing would never enable it again.
void CConditionsEditorParts::OpenAdsorptiveProperties(CLocalAdsorptiveCombo* field, bool& fieldWasEnabled) {
  CContainer* container = m_editor.GetContainer();
  if (!container) return;
  CAnalysisCondAdsorptiveData& gas = m_conditions.GetAnalysisAdsorptive();
  if (m_adsorptiveEditor) {
    if (win::System().IsWindow(m_adsorptiveFrame)) win::System().ShowWindow(m_adsorptiveFrame, win::SW_SHOW);
    return;
  }
  const int index = container->OpenChild(&m_editor, &gas);
  CContainer* child = container->GetChild(index);
  if (!child) return;
  CHVEditor* editor = CreateGasAdsAdsorptiveEditor(gas, child->GetSafeHwnd());
  if (!editor) {
    container->DestroyChild(index);
    return;
  }
  m_adsorptiveEditor = editor;
  m_adsorptiveFrame = child->GetSafeHwnd();
  // The field's state is noted before it is disabled, so a field that was already locked stays
  // locked when the gas editor closes.
  fieldWasEnabled = field && field->IsEnabled();
  if (field) field->Enable(false);
  editor->SetTitle(CStr::CStrFromId(kAdsorptiveEditorTitle));
  const win::Hwnd window = child->GetSafeHwnd();
  // The callback holds the field pointer and a reference to fieldWasEnabled, so both must live as
  // long as the callback can run; a local variable won't do for the flag. Clearing the editor
  // pointer lets the next request open a new one.
  editor->SetEditorCallback([this, field, window, &fieldWasEnabled] {
    if (CMainFrameBase* frame = CMainFrameBase::GetMainFrame()) frame->RemoveModelessOwner(window);
    m_adsorptiveEditor = nullptr;
    m_adsorptiveFrame = win::kNoWindow;
    if (field && fieldWasEnabled) {
      // The gas editor worked on the same gas record, so the field reloads from it before the user
      // can choose again.
      field->ReloadFromRecord();
      field->Enable(true);
    }
  });
  container->ActivateChild(index);
  if (CMainFrameBase* frame = CMainFrameBase::GetMainFrame()) frame->AddModelessOwner(window);
}

// Puts the current Po unit's label into the button text, so it must be called again when the unit
// selection changes. Forms without the button are left alone.
void CConditionsEditorParts::UpdatePoButtonCaption() {
  const win::Hwnd button = win::System().GetDlgItem(m_editor.GetSafeHwnd(), kPoButtonId);
  if (button == win::kNoWindow) return;
  win::System().SetWindowText(button, FormatId(kPoButtonText, GetUT_GasPo().GetLabel()).Text());
}

// Writes straight to the record: the caller has to refresh the fields and mark the editor
// modified.
void CConditionsEditorParts::ForceAnalysisOptions() {
  m_conditions.GetFreeSpace().m_type = kAnalysisFreeSpaceType;
  CPoAndTDC& po = m_conditions.GetPoAndT();
  po.m_poOption = 0;
  po.m_temperatureOption = 0;
}

// The combo is bound to the record's description and lists *.ANC files from the conditions
// directory. The field is added to the given editor, and the pointer returned is for binding
// events and locks.
CFileSelectComboField* AddConditionsFileCombo(CHVFieldContainerBase& editor, int controlId,
                                              CGasAdsAnalysisCond& conditions) {
  return editor.Add(MakeFileSelectComboField(controlId, &GetDirectoryInfoByType(kConditionsFileKind),
                                             conditions.DescriptionMember(), CStr(u"*.ANC"), true,
                                             conditions.GetDisplayName()));
}
