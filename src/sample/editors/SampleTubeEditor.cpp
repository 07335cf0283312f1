/*
 * Builds the form of a sample tube record and can fill it from a tube file or from a sample file's
 * collected data. The window editor adds its combo boxes where the template has the controls and
 * creates the field group, which picks its fields by template id; the fields are attached after
 * both steps. Fields bind straight to members of the tube record, so loads and imports write the
 * record first, then refresh the fields and mark the editor modified. The window editor also joins
 * the hub under the tube's identity and turns status notices for it into field locks.
 */
#include "sample/editors/SampleTubeEditor.h"

#include <cerrno>
#include <memory>

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/WindowSystem.h"
#include "sample/document/GasAdsSample.h"
#include "sample/editors/NoviceFileSubEditor.h"
#include "sample/tube/SampleTube.h"
#include "ui/container/Container.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/lists/FileSelectComboField.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kCapNonIdeality = 0x2011;
constexpr uint32_t kCapCheckSeal = 0x40E;
constexpr uint32_t kCapThirdSeal = 0x40D;
constexpr uint32_t kCheckSealTextId = 7606;
constexpr int32_t kTubeFileKind = 8;
constexpr int32_t kSampleDirectory = 5;

// Leaves the caller's file untouched when the selection is cancelled or empty, so the result must
// be checked before the file is used.
bool ChooseSampleFileBySelector(CFileSpec& file) {
  SFileSelectMode mode = GetFileSelectMode(3);
  mode.SetTitleId(1613);
  mode.SetActionTextId(2429);
  mode.SetListFlag(false);
  CFileSelectorInfo& info = GetDirectoryInfo(kSampleDirectory);
  CFileSpec initial;
  initial.SetFolder(info.GetFolder());
  initial.SetFileName(CStr(u"*.SMP"));
  CFileSelector selector(mode, initial, &info, 0, CStr(), nullptr);
  if (!selector.RunSelection() || selector.GetSelectedFile().IsEmpty()) return false;
  file = CFileSpec(selector.GetSelectedFile());
  return true;
}

// The function-local static is set up on first use, so the chooser is ready however early it is
// asked for or replaced. All editors share this one pointer.
CSampleTubeDataEditor::SampleFileChooser& Chooser() {
  static CSampleTubeDataEditor::SampleFileChooser chooser = &ChooseSampleFileBySelector;
  return chooser;
}

// Attribute 0 wins; attribute 8 is read only when it is empty. A subset without a subset file
// gives an empty string.
CStr FamilyOf(const CCoordSubset& subset) {
  const CSubsetFile* file = subset.GetSubsetFile();
  if (!file) return CStr();
  const CStr model = file->GetAttribute(0);
  return model.IsEmpty() ? file->GetAttribute(8) : model;
}

}  // namespace

// A null chooser brings back the built-in selector, so the stored pointer is never null and the
// import button calls it without a check.
void CSampleTubeDataEditor::SetSampleFileChooser(SampleFileChooser chooser) {
  Chooser() = chooser ? chooser : &ChooseSampleFileBySelector;
}

CSampleTubeDataEditor::CSampleTubeDataEditor(CSampleTubeData& record, CHVEditorBase* parent, uint32_t templateId)
    : CSubEditor(parent), m_record(record) {
  CSampleTubeData& r = m_record;
  AddCheckField(&r.optionFlag1, 106);
  AddCheckField(&r.optionFlag2, 107);
  const auto number = [&](int id, TFormattedNumeric<double>& value, int unit = 0) {
    return ::AddNumericEditField(*this, id, value, 0, unit);
  };
  // This template takes only the two check fields, the volumes and the stem size. The return keeps
  // the free-space, seal and import fields below from being added.
  if (templateId == kVolumesTemplateId) {
    number(105, r.tubeVolume);
    AddRadioField(&r.stemSize, 102, 104);
    const CDefaults* defaults = GetDefaults();
    // The system volumes need both stored system data in the record and service mode. If either is
    // lacking, no field is bound to them and their controls are hidden.
    if (r.hasSystemData != 0 && defaults && defaults->IsServiceMode()) {
      // Each quantity has its own run of ids, one per stem size: index 1 takes 202, 205, 208 and
      // 211. The runs start three apart, so a fourth stem size would collide, with 201 + 3 giving
      // the 204 of the next run.
      for (int i = 0; i < kStemSizeCount; ++i) {
        number(201 + i, r.systemData.ambientStemVolume[static_cast<size_t>(i)]);
        number(204 + i, r.systemData.coldStemVolume[static_cast<size_t>(i)]);
        number(207 + i, r.systemData.ambientExtraVolume[static_cast<size_t>(i)]);
        number(210 + i, r.systemData.coldExtraVolume[static_cast<size_t>(i)]);
      }
    } else if (parent) {
      // The range also takes in ids, such as 200, that no field above uses.
      for (int id = 200; id <= 225; ++id) parent->ShowFieldById(id, false);
    }
    return;
  }
  number(110, r.warmFreeSpace, 117);
  number(111, r.coldFreeSpace, 118);
  CHVRadioField* seal = AddRadioField(&r.sealType, 113, kThirdSealId);
  // The sealed template matches neither branch and keeps just the fields common to the free-space
  // templates.
  if (templateId == kCalibratedTemplateId) {
    if (HasCapability(kCapNonIdeality)) {
      number(kNonIdealityId, r.nonIdeality);
    } else if (parent) {
      parent->ShowFieldById(kNonIdealityId, false);
      parent->ShowFieldById(119, false);
    }
    if (seal && HasCapability(kCapCheckSeal)) seal->SetChoiceText(114, CStr::CStrFromId(kCheckSealTextId));
  } else if (templateId == kOpenTemplateId) {
    number(kNonIdealityId, r.nonIdeality, 119);
    // The choice is hidden, not left out: the radio field stays bound over ids 113 to 115 on every
    // free-space template.
    if (seal && !HasCapability(kCapThirdSeal)) seal->ShowChoice(kThirdSealId, false);
  }
  if (CHVButtonField* import = AddButtonField(kImportButtonId))
    import->Bind(this, kEventClicked, &CSampleTubeDataEditor::OnImportFreeSpace);
}

bool CSampleTubeDataEditor::HasCapability(uint32_t id) const {
  return m_record.GetSharedState().HasCapability(id) != 0;
}

bool CSampleTubeDataEditor::OnImportFreeSpace(zEvent* /*event*/) {
  CFileSpec file;
  if (Chooser()(file)) ImportFreeSpaceFrom(file);
  return true;
}

// Every check comes before the first write, so a false result leaves the tube record as it was.
bool CSampleTubeDataEditor::ImportFreeSpaceFrom(const CFileSpec& sampleFile) {
  if (!sampleFile.FileExists()) return false;
  // The unique pointer owns the sample and the cast pointer only borrows it, so the owner must
  // live until the last value is read. The cast gives null for an object of another type.
  std::unique_ptr<CCoordSubset> made = NewGasAdsSample(sampleFile, kHVIReading);
  auto* sample = dynamic_cast<CGasAdsSample*>(made.get());
  // Only a file that holds a sample record gives free spaces (another file would give the defaults).
  const CSubsetFile* file = sample ? sample->GetSubsetFile() : nullptr;
  if (!sample || !sample->IsLoaded() || !sample->GetCollectedData() || !file ||
      !file->HasSubset(CGasAdsSample::kSubsetType))
    return false;
  double warm = 0.0;
  double cold = 0.0;
  sample->GetCollectedData()->GetFreeSpaceValues(false, warm, cold);
  m_record.warmFreeSpace.SetValue(warm);
  m_record.coldFreeSpace.SetValue(cold);
  m_record.nonIdeality.SetValue(sample->GetCollectedData()->GetNonIdealityFactor());
  if (CHVEditorBase* owner = GetOwner()) {
    owner->RefreshFields();
    owner->SetModified(true);
  }
  return true;
}

CSampleTubeEditor::CSampleTubeEditor(uint32_t templateId, CSampleTube* tube, CContainer* container, win::Hwnd parent)
    : CHVEditor(templateId, container, tube, tube ? tube->GetFileName() : CFileSpec(), {}, parent), m_tube(tube) {
  // Without a tube or a window the editor stays empty, and the data editor and file combo pointers
  // remain null.
  if (!m_tube || GetSafeHwnd() == win::kNoWindow) return;
  auto& windows = win::System();
  const auto has = [&](int id) { return windows.GetDlgItem(GetSafeHwnd(), id) != win::kNoWindow; };
  if (has(kOwnTubeComboId)) AddNoviceSampleTubeEditor(this, kOwnTubeComboId, m_tube);
  m_dataEditor = new CSampleTubeDataEditor(m_tube->GetData(), this, templateId);  // owned by the editor
  if (has(kTubeFileComboId)) {
    // Set before the combo is made, because the combo receives both this member's address and its
    // current text.
    m_description = m_tube->GetDescription();
    m_fileCombo = Add(std::make_unique<CFileSelectComboField>(kTubeFileComboId, &GetDirectoryInfoByType(kTubeFileKind),
                                                              &m_description, CStr(u"*.STB"), m_description, false,
                                                              FamilyOf(*m_tube), false, 0));
    if (m_fileCombo) m_fileCombo->SelChangedEvents().Bind(this, kEventSelChanged, &CSampleTubeEditor::OnTubeFileChosen);
  }
  AttachFields();
  if (CHVIHub* hub = GetHub()) {
    m_tubeIdentity = hub->JoinSubset(this, m_tube->GetSubsetType(), m_tube->GetFileName(), kHVIReading);
    uint16_t status = 0;
    // Sets the starting locks from the tube's current status. They are applied only if joining
    // gave an identity and the hub granted the question.
    if (!m_tubeIdentity.IsEmpty() && hub->AskStatus(this, m_tubeIdentity, status) == kHVIGranted)
      ApplyStateLocks(status, false);
  }
}

CSampleTubeEditor::~CSampleTubeEditor() = default;

void CSampleTubeEditor::OnHubStateNotice(const SHVIIdentity& id, uint16_t status) {
  // The tube's identity is kept apart from the one the base class handles. The empty test keeps an
  // editor that never joined from matching a notice; notices for other identities go to the base
  // class.
  if (!m_tubeIdentity.IsEmpty() && id.Matches(m_tubeIdentity)) {
    ApplyStateLocks(status, false);
    return;
  }
  CHVEditor::OnHubStateNotice(id, status);
}

bool CSampleTubeEditor::OnTubeFileChosen(zEvent* /*event*/) {
  CFileSpec file;
  if (m_fileCombo && m_fileCombo->ApplySelectionForced(file) && !file.IsEmpty()) LoadTubeFile(file);
  return false;
}

bool CSampleTubeEditor::LoadTubeFile(const CFileSpec& file) {
  if (!file.FileExists() || !m_tube->CopyFromFile(file, kHVISharingReadOnly)) {
    const int error = m_tube->GetFileError();
    // When the tube reports no error code, a file that exists but could not be copied is shown as
    // EINVAL and a missing one as ENOENT.
    PopupErrnoMessage(error != 0 ? error : (file.FileExists() ? EINVAL : ENOENT), file.GetFullPath(), 2);
    return false;
  }
  // The file combo holds this member's address, so the text is renewed before the fields are
  // refreshed.
  m_description = m_tube->GetDescription();
  // With a container the whole container is refreshed, not just this editor.
  if (CContainer* container = GetContainer())
    container->RefreshAll();
  else
    RefreshFields();
  SetModified(true);
  return true;
}
