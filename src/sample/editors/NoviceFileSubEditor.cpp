/*
 * Lets the user replace a part of a sample, its tube or its degas conditions, by choosing a file
 * in a combo. A selection runs through OnFileChosen to LoadFile, which copies the file into the
 * part, takes over its description and has the host refresh. The combo is bound to m_description
 * by address, so that member has to hold the current text before the fields are redrawn. The tube
 * and degas classes supply the file kind and pattern, the degas one also state locks.
 */
#include "sample/editors/NoviceFileSubEditor.h"

#include <cerrno>
#include <memory>

#include "foundation/messages/UserMessage.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/CoordSubset.h"
#include "sample/degascond/DegasCond.h"
#include "sample/tube/SampleTube.h"
#include "ui/fields/StaticField.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

constexpr uint16_t kModelAttribute = 0;
constexpr uint16_t kFamilyAttribute = 8;

// The family the part's own file belongs to: attribute 0, else 8.
CStr FamilyOf(const CCoordSubset& part) {
  const CSubsetFile* file = part.GetSubsetFile();
  if (!file) return CStr();
  CStr family = file->GetAttribute(kModelAttribute);
  return family.IsEmpty() ? file->GetAttribute(kFamilyAttribute) : family;
}

}  // namespace

CNoviceFileSubEditor::CNoviceFileSubEditor(CHVEditorBase* host, CCoordSubset* part, int controlId, int32_t fileKind,
                                           const CStr& pattern)
    : CSubEditor(host), m_part(part) {
  MakeCombo(controlId, fileKind, pattern);
}

// The lookup parameter is called for m_part before it is moved into m_lookup. This rests on m_part
// being declared before m_lookup, as members are initialised in order of declaration; swapping
// them would call a moved-from function.
CNoviceFileSubEditor::CNoviceFileSubEditor(CHVEditorBase* host, std::function<CCoordSubset*()> lookup, int controlId,
                                           int32_t fileKind, const CStr& pattern)
    : CSubEditor(host), m_part(lookup ? lookup() : nullptr), m_lookup(std::move(lookup)) {
  MakeCombo(controlId, fileKind, pattern);
}

void CNoviceFileSubEditor::MakeCombo(int controlId, int32_t fileKind, const CStr& pattern) {
  // Without a part no combo is made, and a later successful lookup does not make one, since only
  // the constructors come here. The other methods therefore test m_combo.
  if (!m_part) return;
  m_description = m_part->GetDescription();
  // The part's description is kept as the bound entry, so the combo shows whatever file was chosen last,
  // also one browsed to outside the folder.
  m_combo = Add(std::make_unique<CFileSelectComboField>(controlId, &GetDirectoryInfoByType(fileKind), &m_description,
                                                        pattern, true, FamilyOf(*m_part), false, 0));
  if (m_combo) m_combo->SelChangedEvents().Bind(this, kEventSelChanged, &CNoviceFileSubEditor::OnFileChosen);
}

bool CNoviceFileSubEditor::OnFileChosen(zEvent* /*event*/) {
  CFileSpec file;
  if (m_combo && m_combo->ApplySelectionForced(file) && !file.IsEmpty()) LoadFile(file);
  return false;
}

bool CNoviceFileSubEditor::LoadFile(const CFileSpec& path) {
  // The owner may hold another document by now, so a part remembered from construction could be
  // the wrong one. If the lookup finds none, the load fails without a message.
  if (m_lookup) m_part = m_lookup();
  if (!m_part) return false;
  // A path that does not exist ends the test before CopyFromFile is called, so the part is not
  // asked to read it.
  if (!path.FileExists() || !m_part->CopyFromFile(path, kHVISharingReadOnly)) {
    // The part's own error code takes precedence. If it is zero, a file that exists but could not
    // be copied is reported as EINVAL and a missing one as ENOENT.
    const int error = m_part->GetFileError();
    PopupErrnoMessage(error != 0 ? error : (path.FileExists() ? EINVAL : ENOENT), path.GetFullPath(), 2);
    return false;
  }
  // Must come before RefreshFields, or the combo would be redrawn with the previous description.
  m_description = m_part->GetDescription();
  if (CHVEditorBase* host = GetOwner()) {
    host->RefreshFields();
    host->SetModified(true);
  }
  return true;
}

// Passes the text to the combo without calling LoadFile, so this method itself reads nothing into
// the part.
void CNoviceFileSubEditor::SetFileText(const CStr& text) {
  if (m_combo) m_combo->SetFileName(text);
}

void CNoviceFileSubEditor::EnableSelector(bool on) {
  if (m_combo) m_combo->Enable(on);
}

CNoviceSampleTubeEditor::CNoviceSampleTubeEditor(CHVEditorBase* host, int controlId, CSampleTube* tube)
    : CNoviceFileSubEditor(host, tube, controlId, kTubeFileKind, CStr(u"*.STB")) {}

// The wrapper turns a tube lookup into one for the base type. Since the wrapper itself is never
// empty, it has to test the inner lookup; an empty one answers null, which leaves the editor
// without a combo.
CNoviceSampleTubeEditor::CNoviceSampleTubeEditor(CHVEditorBase* host, int controlId,
                                                 std::function<CSampleTube*()> lookup)
    : CNoviceFileSubEditor(
          host, [lookup = std::move(lookup)]() -> CCoordSubset* { return lookup ? lookup() : nullptr; }, controlId,
          kTubeFileKind, CStr(u"*.STB")) {}

// A null record leaves GetCombo() null, hence the tests; the caption is added and locked
// independently of the combo.
CNoviceDegasCondEditor::CNoviceDegasCondEditor(CDegasCond* record, CHVEditorBase* host, int comboId, int captionId)
    : CNoviceFileSubEditor(host, record, comboId, kDegasFileKind, CStr(u"*.DEG")) {
  if (GetCombo()) AddStateLock(GetCombo(), kComboLockMask);
  if (captionId != 0)
    if (CHVStaticField* caption = AddStaticField(captionId)) AddStateLock(caption, kCaptionLockMask);
  if (GetCombo()) GetCombo()->Refill(true);
}

CNoviceSampleTubeEditor* AddNoviceSampleTubeEditor(CHVEditorBase* host, int controlId, CSampleTube* tube) {
  return new CNoviceSampleTubeEditor(host, controlId, tube);  // owned by the host
}

CNoviceDegasCondEditor* AddNoviceDegasCondEditor(CHVEditorBase* host, CDegasCond* record, int comboId, int captionId) {
  return new CNoviceDegasCondEditor(record, host, comboId, captionId);  // owned by the host
}
