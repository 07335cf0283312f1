/*
 * Runs an editing session on the quick-start conditions, with one temporary copy per port as the
 * state to fall back to. FillPage makes the copies and enables only the rows that have one;
 * OnRowButton opens one editor at a time, and OnContainerClosing hands the rows back.
 * StartSelected brings the copies up to the edited values, while MayClose keeps the edits or
 * restores them from the copies. MayClose, OnSelectEnd and the destructor end in
 * ReleaseTemporaries.
 */
#include "degas/wizards/WizTypeQuickStart.h"

#include "degas/model/DegasSamplesData.h"
#include "degas/unit/InstConfigQ41.h"
#include "foundation/text/Format.h"
#include "persistence/files/HVIHub.h"
#include "sample/degascond/DegasCond.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;

const SUnitViewDesc CWizTypeQuickStart::kWindow{31, 0, u"QuickStartWindow", 8542, 2013, 8543};

CWizTypeQuickStart::CWizTypeQuickStart(std::shared_ptr<NKTR::CQuickStartData> data,
                                       std::shared_ptr<CInstConfigQ41> config)
    : CWizTypeSelect(kWindow, kOperationNumber, kPageTemplate, false),
      m_data(std::move(data)),
      m_config(std::move(config)) {}

CWizTypeQuickStart::~CWizTypeQuickStart() { ReleaseTemporaries(); }

int CWizTypeQuickStart::GetDefaultWidth() const { return 93 * GetDialogTextMetrics().aveCharWidth; }

int CWizTypeQuickStart::GetDefaultHeight() const {
  const win::TextMetrics& tm = GetDialogTextMetrics();
  return 22 * (tm.height + tm.externalLeading);
}

CFileSpec CWizTypeQuickStart::GetTemporaryFile(int port) const {
  const CDegasCond* temporary = GetTemporary(port);
  return temporary ? temporary->GetFileName() : CFileSpec();
}

void CWizTypeQuickStart::FillPage() {
  m_modified = false;
  // Earlier copies go first, or their files would still occupy names in the search below.
  ReleaseTemporaries();
  const CFileSpec& stateFile = m_config->GetSettingsFile();
  for (int i = 0; i < kKTRPortCount; ++i) {
    const CDegasCond* quick = m_data->GetConditions(i);
    // Each port has its own block of 100 numbers: port 2 tries QSTEMP200.DEG to QSTEMP299.DEG and
    // takes the first name not on disk. A failed load or save ends the search; the row then stays
    // empty and disabled, as it does when all 100 names are taken.
    for (int k = kNamesPerPort * i; k < kNamesPerPort * (i + 1) && quick; ++k) {
      CFileSpec name = stateFile;
      name.SetFileName(FormatStr(CStr(u"QSTEMP%1%.DEG"), k));
      if (name.FileExists()) continue;
      auto temporary = std::make_unique<CDegasCond>(name, kHVIEditing);
      if (!temporary->IsLoaded()) break;
      temporary->CopyValues(*quick);
      if (!temporary->SaveAsFile(CFileSpec())) break;
      m_temporary[static_cast<size_t>(i)] = std::move(temporary);
      break;
    }
    const bool held = m_temporary[static_cast<size_t>(i)] != nullptr;
    SetRow(i, held ? quick->GetDescription() : CStr(), held);
  }
  if (CWizConfMonWizard* wizard = GetRunningWizard()) {
    wizard->SetButtonText(0, CStr().LoadString(kTextApply));
    wizard->SetButtonText(3, CStr().LoadString(kTextClose));
  }
  EnableStart(false);
}

void CWizTypeQuickStart::OnRowButton(int port) {
  CDegasCond* quick = m_data->GetConditions(port);
  if (!quick || m_editor) return;
  CContainer* editor = quick->OpenWindow();
  if (!editor) return;
  m_editor = editor;
  editor->AddModelessOwner(this);
  editor->SetHoldFlag(0);
  // The rows keep their texts but stay disabled until the editor closes, since m_editor can follow
  // only one editor.
  for (int i = 0; i < kKTRPortCount; ++i) SetRow(i, GetRowText(i), false);
  EnableStart(false);
}

void CWizTypeQuickStart::OnContainerClosing(CContainer* container) {
  if (container != m_editor) return;
  m_editor = nullptr;
  // m_editor is cleared before this test, so no stale pointer remains even when the page is no
  // longer updated.
  if (HasEnded()) return;
  for (int i = 0; i < kKTRPortCount; ++i)
    if (m_temporary[static_cast<size_t>(i)]) SetRow(i, m_data->GetConditions(i)->GetDescription(), true);
  if (CWizConfMonWizard* wizard = GetRunningWizard()) wizard->EnableButton(3, 1);
  EnableStart(m_modified);
}

// Copying into the temporaries makes the applied values the new state that "No" returns to. A
// temporary exists only where FillPage found conditions, so GetConditions is dereferenced without
// a test.
bool CWizTypeQuickStart::StartSelected() {
  for (int i = 0; i < kKTRPortCount; ++i)
    if (CDegasCond* temporary = m_temporary[static_cast<size_t>(i)].get())
      temporary->CopyValues(*m_data->GetConditions(i));
  // The applied values are those the front panel starts with from now on, also after a restart.
  m_data->Save();
  EnableStart(false);
  m_modified = false;
  return false;
}

bool CWizTypeQuickStart::MayClose() {
  if (m_editor && !m_editor->RequestClose(true)) return false;
  if (m_modified) {
    const CStr question = CStr().LoadString(kTextSaveQuestion);
    const SMessageReply reply = m_asker ? m_asker(question) : AskYesNoCancel(question, nullptr, 1);
    if (reply.IsCancel()) return false;
    // No: the values of the last fill or apply come back. Both answers keep the quick-start file in step with
    // what the unit's front panel will start.
    if (reply.IsNo())
      for (int i = 0; i < kKTRPortCount; ++i)
        if (const CDegasCond* temporary = m_temporary[static_cast<size_t>(i)].get())
          m_data->GetConditions(i)->CopyValues(*temporary);
    m_data->Save();
  }
  // Released only after the copying above, which reads from them; a cancelled close keeps them for
  // the next attempt.
  ReleaseTemporaries();
  return true;
}

void CWizTypeQuickStart::OnSelectEnd() { ReleaseTemporaries(); }

void CWizTypeQuickStart::ReleaseTemporaries() {
  for (auto& temporary : m_temporary) {
    if (!temporary) continue;
    // The name is copied out because reset destroys the object that holds it.
    const CFileSpec file = temporary->GetFileName();
    temporary.reset();
    if (!file.IsEmpty()) file.DeleteFile();
  }
}
